// The daily product prices: the list's statements and commands, the day entry's
// rows, and what its save and its close leave in the database.
#include "masterdata/tfrmurunfiyat.h"
#include "masterdata/tfrmurunfiyatgir.h"
#include "platform/db/dataset.h"
#include "platform/report/reportcomponent.h"
#include "platform/ui/dataeditors.h"
#include "tests/masterdata/registersfixture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace hal::test {
namespace {

// The list is joined with '|' so that SQL line comparisons and SCOPED_TRACE labels read as one
// string.
std::string str(const QStringList &l) {
    return l.join(QLatin1Char('|')).toStdString();
}

// Each test gets five products with codes 1 to 5 and works in a temporary folder. Report previews
// are only counted.
class PricesTest : public RegistersTest {
protected:
    void SetUp() override {
        RegistersTest::SetUp();
        // The print reads the program's templates from the working folder.
        oldCwd = QDir::currentPath();
        // The working folder is changed before the link is made, so the relative link "taslak" is
        // created inside the temporary folder.
        QDir::setCurrent(work.path());
        ASSERT_TRUE(
            QFile::link(QStringLiteral(HAL_SOURCE_DIR "/taslak"), QStringLiteral("taslak")));
        // The report's preview dialog is replaced by a counter so that printing never blocks the
        // test.
        dm->frReport1->setDialogRunner([this](QDialog &) { ++previews; });
        // D'ANJOU has an apostrophe. The product case for it expects the bound parameter :urun in
        // the query text.
        const char *const names[] = {"ELMA", "DOMATES", "ARMUT", "KABAK", "D'ANJOU"};
        for (int i = 0; i < 5; ++i)
            stored(QStringLiteral("insert into sbzmyv (kodu, smadi) values (:k, :n)"),
                   {i + 1, QString::fromUtf8(names[i])});
    }
    // The screens are destroyed before the working folder is restored and the base fixture's
    // teardown runs.
    void TearDown() override {
        list.reset();
        entry.reset();
        QDir::setCurrent(oldCwd);
        RegistersTest::TearDown();
    }

    void openList() {
        list = std::make_unique<TFrmUrunFiyat>();
        show(list.get());
    }
    // The products table is opened before the entry screen is built. The day is set before the
    // screen is shown.
    void openEntry(QDate day) {
        dm->TblUrunler->open();
        entry = std::make_unique<TFrmUrunFiyatGir>();
        entry->cxDateEdit1->setDate(day);
        show(entry.get());
    }
    // Prices of a day: what this workstation sees and what is committed.
    int pendingRows(QDate day) {
        return pending(QStringLiteral("select count(*) from urunfiyat where tarih = :t"), {day})
            .toInt();
    }
    int committedRows(QDate day) {
        return committed(QStringLiteral("select count(*) from urunfiyat where tarih = :t"), {day})
            .toInt();
    }
    // Types a price into row r of the entry grid, as the clerk does.
    void typePrice(int r, const QString &text) {
        auto *model = entry->cxGrid1DBTableView1->model();
        ASSERT_TRUE(model->setData(model->index(r, 3), text, Qt::EditRole));
        dm->TblUrunFiyat->post();
    }
    void chooseProduct(const QString &name) {
        QComboBox *combo = list->cxLookupComboBox1->comboBox();
        combo->setCurrentIndex(combo->findText(name));
    }

    static QDate feb(int d) { return {2009, 2, d}; }

    QTemporaryDir work;
    QString oldCwd;
    int previews = 0;
    std::unique_ptr<TFrmUrunFiyat> list;
    std::unique_ptr<TFrmUrunFiyatGir> entry;
};

// Each click adds one price-less row per product, with fresh ids. Two clicks on 3 February
// therefore give 10 rows with 10 distinct ids.
TEST_F(PricesTest, GettingProductsAddsOneEmptyPriceRowPerProductEachTime) {
    openEntry(feb(3));
    entry->cxButton1->click();
    EXPECT_EQ(pendingRows(feb(3)), 5);
    EXPECT_EQ(
        pending(QStringLiteral("select count(*) from urunfiyat where fiyati is null")).toInt(), 5);
    EXPECT_EQ(dm->TblUrunFiyat->recordCount(), 5);
    entry->cxButton1->click();
    EXPECT_EQ(pendingRows(feb(3)), 10);
    EXPECT_EQ(dm->TblUrunFiyat->recordCount(), 10);
    EXPECT_EQ(pending(QStringLiteral("select count(distinct id) from urunfiyat")).toInt(), 10);

    // Without a day the rows would belong to none.
    entry->cxDateEdit1->clear();
    entry->cxButton1->click();
    EXPECT_EQ(messages.last().text.toStdString(), "Fiyat girişi oluşturacağınız günü seçiniz.");
    EXPECT_EQ(pending(QStringLiteral("select count(*) from urunfiyat")).toInt(), 10);
}

TEST_F(PricesTest, KapatDiscardsTheDayAndKaydetKeepsIt) {
    openEntry(feb(3));
    entry->cxButton1->click();
    typePrice(0, QStringLiteral("12,5"));
    typePrice(1, QStringLiteral("3,1234"));
    // Kapat (dxBarButton3) closes the window and drops the day's unsaved rows, both from the
    // database and from the dataset.
    entry->dxBarButton3->trigger();
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(pendingRows(feb(3)), 0);
    EXPECT_EQ(dm->TblUrunFiyat->recordCount(), 0);

    openEntry(feb(4));
    entry->cxButton1->click();
    typePrice(0, QStringLiteral("12,5"));
    // Kaydet (dxBarButton1) closes the window and commits all 5 rows. Only one row has a price, so
    // the day's sum is 12.5.
    entry->dxBarButton1->trigger();
    EXPECT_FALSE(entry->isVisible());
    EXPECT_EQ(committedRows(feb(4)), 5);
    EXPECT_DOUBLE_EQ(
        committed(QStringLiteral("select sum(fiyati) from urunfiyat where tarih = :t"), {feb(4)})
            .toDouble(),
        12.5);

    // A row deleted after the question is gone only once saved; No keeps it.
    openEntry(feb(4));
    entry->cxButton1->click(); // the day's 5 rows and 5 more
    // Answering No leaves all 10 rows. Answering Yes removes one, leaving 9, but only on the
    // pending side.
    messages.reply(false);
    entry->dxBarButton2->trigger();
    EXPECT_EQ(pendingRows(feb(4)), 10);
    messages.reply(true);
    entry->dxBarButton2->trigger();
    EXPECT_EQ(messages.last().text.toStdString(), "Seçili Satırı Silmek İstiyor musunuz?");
    EXPECT_EQ(messages.last().buttons, ui::MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(pendingRows(feb(4)), 9);
    entry->close(); // the window's close box: nothing of this visit stays
    EXPECT_EQ(pendingRows(feb(4)), 5);
}

TEST_F(PricesTest, ListQueryBindsPeriodAndProductAndEnablesItsCommands) {
    // Products 1 and 2 have prices on 1 February, product 1 again on 2 February, and product 5
    // (D'ANJOU) on 3 February.
    stored(QStringLiteral("insert into urunfiyat (id, urunkodu, tarih, fiyati) select 1, 1, "
                          "'01.02.2009', 2 from rdb$database union all select 2, 2, "
                          "'01.02.2009', 1 from rdb$database union all select 3, 1, "
                          "'02.02.2009', 2.5 from rdb$database union all select 4, 5, "
                          "'03.02.2009', 4 from rdb$database"));
    openList();
    // Until a query runs, the entry, delete and print commands are disabled. Only dxBarButton9 is
    // enabled.
    for (QAction *a : {list->dxBarButton10, list->dxBarButton6, list->dxBarButton2}) {
        EXPECT_FALSE(a->isEnabled());
    }
    EXPECT_TRUE(list->dxBarButton9->isEnabled());

    // Start date without an end date: a warning, nothing run, nothing enabled.
    list->cxDateEdit1->setDate(feb(1));
    list->cxButton1->click();
    EXPECT_EQ(messages.last().text.toStdString(),
              "Başlangıç tarihi girildiğinde bitiş tarihi de girilmelidir.");
    EXPECT_FALSE(list->dxBarButton10->isEnabled());

    struct Case {
        QDate start, end;
        const char *product;
        QStringList lines;
        int rows;
    };
    // An empty product means no product filter, and an end date without a start date adds no date
    // filter. For example, ELMA (code 1) matches ids 1 and 3, so 2 rows. 1 to 2 February matches
    // ids 1 to 3, and adding ELMA narrows that to 2.
    const Case cases[] = {
        {{}, {}, "", {"select * from URUNFIYAT"}, 4},
        {{}, {}, "ELMA", {"select * from URUNFIYAT", " where urunkodu=:urun"}, 2},
        {{}, {}, "D'ANJOU", {"select * from URUNFIYAT", " where urunkodu=:urun"}, 1},
        {{}, feb(1), "", {"select * from URUNFIYAT"}, 4},
        {feb(1),
         feb(2),
         "",
         {"select * from URUNFIYAT", "Where (Tarih>=:tar1 and Tarih<=:tar2)"},
         3},
        {feb(1),
         feb(2),
         "ELMA",
         {"select * from URUNFIYAT", "Where (Tarih>=:tar1 and Tarih<=:tar2)",
          " and urunkodu=:urun"},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(str(c.lines) + c.product);
        list->cxDateEdit1->setDate(c.start);
        list->cxDateEdit2->setDate(c.end);
        chooseProduct(QString::fromUtf8(c.product));
        list->cxButton1->click();
        EXPECT_EQ(str(dm->TblUrunFiyat->selectSql()), str(c.lines));
        EXPECT_EQ(dm->TblUrunFiyat->recordCount(), c.rows);
    }
    // Once a query has run, all three commands are enabled.
    for (QAction *a : {list->dxBarButton10, list->dxBarButton6, list->dxBarButton2}) {
        EXPECT_TRUE(a->isEnabled());
    }
    // The last case is ELMA on 1 to 2 February. The price column's footer sums 2 + 2.5 = 4.5, and
    // the first row's product column shows ELMA.
    EXPECT_DOUBLE_EQ(list->cxGrid1DBTableView1->footerValue(3).toDouble(), 4.5);
    EXPECT_EQ(list->cxGrid1DBTableView1->dataModel()->cellText(0, 1).toStdString(), "ELMA");
}

TEST_F(PricesTest, PrintReadsTheBoxesAsTheyAreAndPrintsEachDayOnce) {
    // 1 February has codes 2 and 4, 2 February has codes 1 and 3, and 5 February has code 5.
    stored(QStringLiteral("insert into urunfiyat (id, urunkodu, tarih, fiyati) select 1, 1, "
                          "'02.02.2009', 2 from rdb$database union all select 2, 2, "
                          "'01.02.2009', 1 from rdb$database union all select 3, 3, "
                          "'02.02.2009', 2.5 from rdb$database union all select 4, 4, "
                          "'01.02.2009', 4 from rdb$database union all select 5, 5, "
                          "'05.02.2009', 4 from rdb$database"));
    openList();
    list->cxDateEdit1->setDate(feb(1));
    list->cxDateEdit2->setDate(feb(28));
    list->cxButton1->click();
    ASSERT_EQ(dm->TblUrunFiyat->recordCount(), 5);
    // The boxes change after the query; the print follows them, not the grid.
    list->cxDateEdit2->setDate(feb(2));
    list->dxBarButton2->trigger();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(dm->frReport1->fileName().toStdString(), "taslak/gunlukfiyat.frf");
    const QStringList texts = dm->frReport1->preparedReport().texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Dönem: 01.02.2009 - 02.02.2009")));
    EXPECT_EQ(texts.count(QStringLiteral("Tarih: 01.02.2009")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("Tarih: 02.02.2009")), 1);
    EXPECT_FALSE(texts.contains(QStringLiteral("Tarih: 05.02.2009")));
    EXPECT_EQ(dm->TblUrunFiyat->recordCount(), 5);
    QDir().mkpath(QStringLiteral(HAL_BINARY_DIR "/shots"));
    EXPECT_TRUE(dm->frReport1->exportPdf(QStringLiteral(HAL_BINARY_DIR "/shots/gunlukfiyat.pdf")));
    // Without the window's preview (the command line's way): the same pages.
    ASSERT_TRUE(list->preparePrint());
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(dm->frReport1->preparedReport().texts().count(QStringLiteral("Tarih: 01.02.2009")),
              1);

    // "Değiştir" opens the entry on the current row's day, with that day's rows.
    QDate entryDay;
    int entryRows = -1;
    // The entry dialog is caught before it runs. The handler records the dialog's day and the
    // dataset's row count, then returns 0.
    messages.onDialog([&](QDialog &d) {
        auto &e = static_cast<TFrmUrunFiyatGir &>(d);
        entryDay = e.cxDateEdit1->date();
        entryRows = dm->TblUrunFiyat->recordCount();
        return 0;
    });
    dm->TblUrunFiyat->first();
    const QDate day = dm->TblUrunFiyat->field(QStringLiteral("TARIH")).asDate();
    list->dxBarButton10->trigger();
    EXPECT_EQ(entryDay, day);
    // Both 1 and 2 February have two rows each, so whichever day is first gives 2 rows. Afterwards
    // the dataset keeps the single-day query.
    EXPECT_EQ(entryRows, 2);
    EXPECT_EQ(str(dm->TblUrunFiyat->selectSql()), "select * from URUNFIYAT|where tarih=:tar");
}

} // namespace
} // namespace hal::test
