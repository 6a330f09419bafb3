// The movement report on the fixture's invoices, with producers and merchants added:
// the statement its filters build, its refusals, picking, and its three prints.
#include "reports/tfrmrapor2.h"

#include "core/pickregistry.h"
#include "core/reportvariables.h"
#include "masterdata/tfrmkomisyonculistesi.h"
#include "masterdata/tfrmmustahsillistesi.h"
#include "masterdata/tfrmtuccarliste.h"
#include "platform/db/dataset.h"
#include "platform/report/reportcomponent.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/screens.h"
#include "tests/reports/reportsfixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace hal::test {
namespace {

// This is the fixed head of every statement, as two lines over vw_genel. Each filter adds a line
// after them, so selectSql is this list plus the conditions.
const QStringList kSelect = {
    QStringLiteral("Select FATURANO,FATURATARIHI,TOPLAM,UNVANI,SMADI,KOMADI,"),
    QStringLiteral("UNVANI1,FIYAT,SAFI,TUTAR,VDAIRE,VNO,tckimlikno from vw_genel")};

// The list is joined with '|' so two lists compare as one string and a failure prints both in
// full.
std::string str(const QStringList &l) {
    return l.join(QLatin1Char('|')).toStdString();
}

class Rapor2Test : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        // Producers 1 ALİ and 2 VELİ, merchants 7 KARDEŞLER and 8 YILDIZ; the lines of
        // each invoice alternate between the producers, so ordering by invoice
        // number scatters every producer's lines.
        for (const char *sql :
             {"insert into mustahsil (id, unvani, tckimlikno) values (1, 'ALİ', '111')",
              "insert into mustahsil (id, unvani, tckimlikno) values (2, 'VELİ', '222')",
              "insert into tuccar (id, unvani, vergidairesi, vergino) "
              "values (7, 'KARDEŞLER', 'MERKEZ', '700')",
              "insert into tuccar (id, unvani, vergidairesi, vergino) "
              "values (8, 'YILDIZ', 'KUZEY', '800')",
              "update fatura set mustahsilkodu = 1 + mod(sira, 2)",
              "update alttoplam set alicikodu = case when faturano in ('F1', 'F3') then 7 "
              "else 8 end",
              "insert into sbzmyv (kodu, smadi, turu) values (6, 'D''ANJOU', 'Meyve')"})
            pending(QString::fromUtf8(sql));
        // This is a second F4 line, sira 50, for product 6 whose name holds a quote, with its date
        // passed as a bound parameter. With it the database holds 12 invoice lines, the count an
        // unfiltered query returns.
        pending(QStringLiteral("insert into fatura (faturano, ustsira, sira, komisyoncukodu, "
                               "tarih, parcano, safi, fiyat, mustahsilkodu) values ('F4', 4, "
                               "50, 40, :t, 6, 7, 2, 1)"),
                {feb(28)});
        screen = std::make_unique<TFrmRapor2>();
        // This window has its own report, and its preview dialog is replaced by a counter so
        // prints open no window.
        screen->frReport1->setDialogRunner([this](QDialog &) { ++previews; });
        screen->show();
        QApplication::setActiveWindow(screen.get());
    }
    void TearDown() override {
        // The pick test installs a dialog handler on the recorder, and it is reset before the
        // screen goes.
        if (messages)
            messages->onDialog({});
        // The registry outlives the screen, so the last pick target is emptied for the next test.
        pickRegistry().PickTarget.clear();
        screen.reset();
        ReportsTest::TearDown();
    }

    void chooseProduct(const QString &name) {
        QComboBox *combo = screen->cxLookupComboBox1->comboBox();
        // findText gives -1 for a name the list lacks, and index -1 leaves no product chosen; the
        // tests pass an empty name to clear the product.
        combo->setCurrentIndex(combo->findText(name));
    }
    // The invoice numbers of the result, in order.
    QStringList invoices() {
        QStringList out;
        // Column 0 is FATURANO.
        for (const auto &row : rows(screen->IBDataSet1))
            out << row.at(0).toString();
        return out;
    }
    // The texts of what this window's report prepared last.
    QStringList printed() const { return screen->frReport1->preparedReport().texts(); }
    // Only whole texts equal to the given one are counted, so a group heading printed twice counts
    // 2.
    int count(const QString &text) const { return int(printed().count(text)); }
    // The prepared report as build/shots/<name>.pdf, for looking at.
    void pdf(const QString &name) const {
        // The folder is made first; mkpath also succeeds when it already exists.
        QDir().mkpath(QStringLiteral(HAL_BINARY_DIR "/shots"));
        EXPECT_TRUE(screen->frReport1->exportPdf(QStringLiteral(HAL_BINARY_DIR "/shots/") + name +
                                                 QStringLiteral(".pdf")));
    }

    std::unique_ptr<TFrmRapor2> screen;
};

TEST_F(Rapor2Test, FiltersMakeWhereThenAndLinesWithBoundValues) {
    struct Case {
        const char *name;
        QDate start, end;
        const char *agent, *merchant, *producer, *product, *order;
        QStringList conditions;
        QStringList invoices; // sorted unless ordered
    };
    // Agent 10 owns F2 (two lines) and F6. Merchant 7 within the period is F1's two lines and F3's
    // four. ELMA lies in F1, F2 and F4. The quoted name matches only the added F4 line. An end
    // date without a start adds no period line, and every filter together leaves only F3.
    const std::vector<Case> cases = {
        {"nothing", {}, {}, "", "", "", "", "", {}, {}},
        {"agent only",
         {},
         {},
         "10",
         "",
         "",
         "",
         "",
         {" where komisyoncukodu=:kom"},
         {"F2", "F2", "F6"}},
        {"period and merchant",
         feb(1),
         feb(20),
         "",
         "7",
         "",
         "",
         "",
         {"Where (FaturaTarihi>=:tar1 and FaturaTarihi<=:tar2)", " and tuccarkodu=:tuc"},
         {"F1", "F1", "F3", "F3", "F3", "F3"}},
        {"product only",
         {},
         {},
         "",
         "",
         "",
         "ELMA",
         "",
         {" where smadi=:urun"},
         {"F1", "F2", "F4"}},
        {"a quote in the product's name",
         {},
         {},
         "",
         "",
         "",
         "D'ANJOU",
         "",
         {" where smadi=:urun"},
         {"F4"}},
        {"end date alone is no period, producer and order",
         {},
         feb(1),
         " 2 ",
         "",
         "",
         "",
         "Fatura No",
         {" where komisyoncukodu=:kom", " order by faturano"},
         {}},
        {"every filter",
         feb(1),
         feb(28),
         "3",
         "7",
         "2",
         "DOMATES",
         "Müstahsil",
         {"Where (FaturaTarihi>=:tar1 and FaturaTarihi<=:tar2)", " and komisyoncukodu=:kom",
          " and tuccarkodu=:tuc", " and mustahsilkodu=:mus", " and smadi=:urun",
          " order by mustahsilkodu"},
         {"F3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screen->cxDateEdit1->setDate(c.start);
        screen->cxDateEdit2->setDate(c.end);
        screen->cxButtonEdit1->setText(QString::fromUtf8(c.agent));
        screen->cxButtonEdit2->setText(QString::fromUtf8(c.merchant));
        screen->cxButtonEdit3->setText(QString::fromUtf8(c.producer));
        chooseProduct(QString::fromUtf8(c.product));
        screen->cxComboBox1->setValue(QString::fromUtf8(c.order));
        // runQuery reports whether the statement ran, and every case here is one it accepts.
        ASSERT_TRUE(screen->runQuery());
        EXPECT_EQ(str(screen->IBDataSet1->selectSql()), str(kSelect + c.conditions));
        QStringList got = invoices();
        // With no filter all 12 lines come back, so only the count is checked.
        if (c.conditions.isEmpty()) {
            EXPECT_EQ(got.size(), 12);
            continue;
        }
        // Without an order the row order is free, so rows are sorted before comparing, and
        // expected lists are written sorted.
        if (QString::fromUtf8(c.order).isEmpty())
            got.sort();
        // An empty expected list leaves the rows unchecked, as in the case for agent 2.
        if (!c.invoices.isEmpty()) {
            EXPECT_EQ(str(got), str(c.invoices));
        }
    }
    // Ordered by invoice number with agent 3 and nothing else, the result is F1's two lines, F3's
    // four and the March F5, in that order, since no period is set.
    screen->cxComboBox1->setValue(QStringLiteral("Fatura No"));
    screen->cxButtonEdit1->setText(QStringLiteral("3"));
    screen->cxDateEdit1->clear();
    screen->cxDateEdit2->clear();
    for (auto *box : {screen->cxButtonEdit2, screen->cxButtonEdit3})
        box->clear();
    chooseProduct({});
    ASSERT_TRUE(screen->runQuery());
    EXPECT_EQ(str(invoices()), str({"F1", "F1", "F3", "F3", "F3", "F3", "F5"}));
}

TEST_F(Rapor2Test, TemizleKeepsProductAndOrderSoTheNextQueryStillFiltersByProduct) {
    screen->cxDateEdit1->setDate(feb(1));
    screen->cxDateEdit2->setDate(feb(28));
    screen->cxButtonEdit1->setText(QStringLiteral("3"));
    chooseProduct(QStringLiteral("ELMA"));
    screen->cxComboBox1->setValue(QStringLiteral("Fatura Tarihi"));
    screen->cxDateEdit1->setFocus();
    // cxButton2 empties the three code boxes and both dates but, as checked below, not the product
    // or the order.
    screen->cxButton2->click();
    for (auto *box : {screen->cxButtonEdit1, screen->cxButtonEdit2, screen->cxButtonEdit3}) {
        EXPECT_TRUE(box->text().isEmpty());
    }
    EXPECT_TRUE(screen->cxDateEdit1->text().isEmpty());
    EXPECT_TRUE(screen->cxDateEdit2->text().isEmpty());
    screen->cxButton1->click();
    // The kept ELMA and date order give F1, F2 and F4 in date order.
    EXPECT_EQ(str(screen->IBDataSet1->selectSql()),
              str(kSelect + QStringList{" where smadi=:urun", " order by faturatarihi"}));
    EXPECT_EQ(str(invoices()), str({"F1", "F2", "F4"}));

    // Delete in the product box takes the product filter away.
    screen->cxLookupComboBox1->comboBox()->setFocus();
    // Delete with focus in the product combo empties it, so the next statement has only the order
    // line.
    QTest::keyClick(screen->cxLookupComboBox1->comboBox(), Qt::Key_Delete);
    EXPECT_TRUE(screen->cxLookupComboBox1->text().isEmpty());
    screen->cxButton1->click();
    EXPECT_EQ(str(screen->IBDataSet1->selectSql()),
              str(kSelect + QStringList{" order by faturatarihi"}));
}

TEST_F(Rapor2Test, RefusalsWarnAndKeepTheCommandsAsTheyWere) {
    // Before any query all four commands are disabled.
    for (QAction *a :
         {screen->dxBarButton1, screen->dxBarButton2, screen->dxBarButton3, screen->dxBarButton4})
        EXPECT_FALSE(a->isEnabled());
    // A start date without an end date is refused before the query opens.
    screen->cxDateEdit1->setDate(feb(1));
    screen->cxButton1->click();
    EXPECT_EQ(messages->last().text.toStdString(),
              std::string("Başlangıç tarihi girildiğinde bitiş tarihi de girilmelidir."));
    EXPECT_EQ(messages->last().icon, ui::MessageIcon::Warning);
    EXPECT_FALSE(screen->IBDataSet1->active());
    EXPECT_FALSE(screen->dxBarButton2->isEnabled());

    screen->cxDateEdit1->clear();
    // A merchant code holding a quote is not an integer. The message repeats the text as typed
    // between quotes, and the query stays closed.
    screen->cxButtonEdit2->setText(QStringLiteral("7'"));
    screen->cxButton1->click();
    EXPECT_EQ(messages->last().text.toStdString(),
              std::string("'7'' geçerli bir tüccar kodu değil: kod bir tam sayı olmalı."));
    EXPECT_FALSE(screen->IBDataSet1->active());

    screen->cxButtonEdit2->clear();
    // With the box empty the query runs, and every command becomes available.
    screen->cxButton1->click();
    EXPECT_TRUE(screen->IBDataSet1->active());
    for (QAction *a :
         {screen->dxBarButton1, screen->dxBarButton2, screen->dxBarButton3, screen->dxBarButton4})
        EXPECT_TRUE(a->isEnabled());
}

TEST_F(Rapor2Test, PickButtonsOpenTheirListAndTheChosenCodeLandsInTheBox) {
    struct Case {
        ui::ButtonEdit *box;
        QString target;
        PickKind kind;
    };
    const Case cases[] = {{screen->cxButtonEdit1, "rapor2", PickKind::Agent},
                          {screen->cxButtonEdit2, "rapor2tuccar", PickKind::Merchant},
                          {screen->cxButtonEdit3, "genelmustahsil", PickKind::Producer}};
    QString opened;
    // Each list's dialog is answered by recording its class and delivering code 40 as an Agent
    // pick. The same delivery is used for all three lists, and each box is expected to show 40.
    messages->onDialog([&](QDialog &list) {
        opened = list.metaObject()->className();
        pickRegistry().deliver(PickKind::Agent, 40);
        return 0;
    });
    const char *const lists[] = {"hal::TFrmKomisyoncuListesi", "hal::TFrmTuccarListe",
                                 "hal::TFrmMustahsilListesi"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].target.toStdString());
        cases[i].box->setFocus();
        // F4 in a box's line edit opens that box's list and sets the pick target to the name for
        // that box.
        QTest::keyClick(cases[i].box->lineEdit(), Qt::Key_F4);
        EXPECT_EQ(opened.toStdString(), lists[i]);
        EXPECT_EQ(pickRegistry().PickTarget.toStdString(), cases[i].target.toStdString());
        EXPECT_EQ(cases[i].box->text().toStdString(), "40");
    }
    // Destroying the screen must leave no receiver registered under any of the three targets.
    screen.reset();
    for (const Case &c : cases) {
        EXPECT_FALSE(pickRegistry().hasReceiver(c.target));
    }
}

TEST_F(Rapor2Test, EachPrintShowsEveryGroupOnceWithItsSubtotal) {
    // The statistics screen's "tar2" (another meaning) must not reach this window.
    QObject statistics;
    // The variable is registered under another object, so its text İSTATİSTİK would show in the
    // printout if that tar2 were read.
    reportVariables().add(QStringLiteral("tar2"), &statistics,
                          [] { return QVariant(QStringLiteral("İSTATİSTİK")); });
    screen->cxDateEdit1->setDate(feb(1));
    screen->cxDateEdit2->setDate(feb(28));
    screen->cxComboBox1->setValue(QStringLiteral("Fatura No"));
    ASSERT_TRUE(screen->runQuery());
    // The count so far is kept, so the three prints below are counted on their own.
    const int before = previews;

    screen->dxBarButton2->trigger();
    EXPECT_EQ(screen->frReport1->fileName().toStdString(), "taslak/madde2.frf");
    EXPECT_TRUE(printed().join('\n').contains(QStringLiteral("01.02.2009")));
    EXPECT_FALSE(printed().join('\n').contains(QStringLiteral("İSTATİSTİK")));

    // Producers: ALİ has the even line numbers, VELİ the odd ones.
    screen->dxBarButton3->trigger();
    pdf(QStringLiteral("madde3"));
    EXPECT_TRUE(printed().contains(QStringLiteral("Dönem: 01.02.2009 - 28.02.2009")));
    for (const QString &producer : {QStringLiteral("ALİ"), QStringLiteral("VELİ")}) {
        EXPECT_EQ(count(producer + QStringLiteral(" Toplamı")), 1) << producer.toStdString();
    }
    // Each producer's sum comes from the view over the same period, with the dates written as
    // dd.MM.yyyy.
    const auto sums = query(QStringLiteral(
        "select unvani1, sum(tutar) from vw_genel where faturatarihi between '01.02.2009' and "
        "'28.02.2009' group by unvani1"));
    ASSERT_EQ(sums.size(), 2u);
    const QStringList texts = printed();
    for (const auto &row : sums) {
        const int at = int(texts.indexOf(row.at(0).toString() + QStringLiteral(" Toplamı")));
        ASSERT_GE(at, 0);
        // The subtotal must appear within the heading and the three texts after it, in Turkish
        // form with two decimals.
        EXPECT_TRUE(texts.mid(at, 4).contains(
            QLocale(QLocale::Turkish).toString(row.at(1).toDouble(), 'f', 2)))
            << texts.mid(at, 4).join('|').toStdString();
    }

    // Merchants: KARDEŞLER bought F1 and F3, YILDIZ F2, F4 and F6.
    screen->dxBarButton4->trigger();
    pdf(QStringLiteral("madde4"));
    EXPECT_EQ(count(QStringLiteral("KARDEŞLER Toplamı")), 1);
    EXPECT_EQ(count(QStringLiteral("YILDIZ Toplamı")), 1);
    EXPECT_EQ(previews, before + 3);
    // Without the preview (the command line's way): the same groups.
    screen->prepareTemplate(TFrmRapor2::kMadde3);
    EXPECT_EQ(previews, before + 3);
    EXPECT_EQ(count(QStringLiteral("ALİ Toplamı")), 1);
}

} // namespace
} // namespace hal::test
