// The statistics report on the fixture's invoices: the three groupings, their
// filters and orders, the averages, and the four prints.
#include "reports/tfrmrpristatistik.h"

#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "tests/reports/reportsfixture.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace hal::test {
namespace {

// The statements over the view that the screen's faster ones must answer alike.
const QString kPerProductView = QStringLiteral(
    "Select Turu,kodu ParcaNo,smadi ParcaAdi,Sum(safi) Miktari,Sum(Tutar) Tutari,"
    "Sum(tutar)/nullif(sum(coalesce(safi,0)),0) Ortalama,Min(Fiyat) Minumum,Max(Fiyat) Maximum "
    "From vw_istatistik");
// This is the per-day grouping: the same columns with tarih first.
const QString kPerDayAndProductView = QStringLiteral(
    "Select tarih,Turu,kodu ParcaNo,smadi ParcaAdi,Sum(safi) Miktari,Sum(Tutar) Tutari,"
    "Sum(tutar)/nullif(sum(coalesce(safi,0)),0) Ortalama,Min(Fiyat) Minumum,Max(Fiyat) Maximum "
    "From vw_istatistik");
// Both bounds are inclusive, so a start after the end selects nothing.
const QString kPeriod = QStringLiteral("Where Tarih>=:Tarih1 And Tarih<=:Tarih2");
const QString kHaving1 = QStringLiteral("having");
// Together the two having lines drop a group only when both its quantity and its amount sum to
// zero, nulls counted as 0. So MARUL, with no quantity and no amount, goes, while KABAK, with
// quantity 0 and amount −10, stays.
const QString kHaving2 = QStringLiteral("sum(coalesce(safi,0))<>0 or Sum(coalesce(tutar,0)) <> 0");

using Screen = TFrmRprIstatistik;

class IstatistikTest : public ReportsTest {
protected:
    // Every test starts with the period 1 to 28 February set on the screen.
    void SetUp() override {
        ReportsTest::SetUp();
        screen = std::make_unique<Screen>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        screen->cxDateEdit1->setDate(feb(1));
        screen->cxDateEdit2->setDate(feb(28));
    }
    void TearDown() override {
        screen.reset();
        ReportsTest::TearDown();
    }
    // The order radio is passed as a member pointer so cases can name it. artan true ticks
    // cxRadioButton4, which the cases' order lines show as ASC, and false ticks cxRadioButton5,
    // shown as DESC.
    void choose(QRadioButton *Screen::*order, bool artan) {
        (screen.get()->*order)->setChecked(true);
        (artan ? screen->cxRadioButton4 : screen->cxRadioButton5)->setChecked(true);
    }
    // The view statement's rows for the dataset's parameters.
    std::vector<db::Row> viewRows(const QStringList &lines) {
        // The lines are joined and the parameters written in: both dates quoted as dd.MM.yyyy, and
        // the agent code as typed without quotes. With no agent the statement has no :Kod, so
        // replacing it with the empty text changes nothing.
        QString sql = lines.join(QLatin1Char('\n'));
        sql.replace(QStringLiteral(":Tarih1"), QStringLiteral("'%1'").arg(
                        screen->cxDateEdit1->date().toString(QStringLiteral("dd.MM.yyyy"))));
        sql.replace(QStringLiteral(":Tarih2"), QStringLiteral("'%1'").arg(
                        screen->cxDateEdit2->date().toString(QStringLiteral("dd.MM.yyyy"))));
        sql.replace(QStringLiteral(":Kod"), screen->cxTextEdit1->text());
        return query(sql);
    }
    // Same rows in the same order; sums of amounts may differ in the last bits only.
    static void expectSameRows(const std::vector<db::Row> &got, const std::vector<db::Row> &want) {
        // Sizes are checked first, so a length mismatch stops before indexing.
        ASSERT_EQ(got.size(), want.size());
        for (size_t r = 0; r < got.size(); ++r) {
            ASSERT_EQ(got[r].size(), want[r].size());
            for (size_t c = 0; c < got[r].size(); ++c) {
                const QVariant &a = got[r][c];
                const QVariant &b = want[r][c];
                // Nullness and type must match, so a null amount against a 0 fails.
                EXPECT_EQ(a.isNull(), b.isNull()) << "row " << r << " column " << c;
                EXPECT_EQ(a.typeId(), b.typeId()) << "row " << r << " column " << c;
                // Doubles are compared with a relative allowance, about 4.8e-7 for an amount of
                // 480.
                if (a.typeId() == QMetaType::Double)
                    EXPECT_NEAR(a.toDouble(), b.toDouble(), 1e-9 * (1 + std::abs(b.toDouble())))
                        << "row " << r << " column " << c;
                else
                    EXPECT_EQ(a, b) << "row " << r << " column " << c;
            }
        }
    }
    // A column of the result, row by row.
    QStringList column(const char *field) {
        QStringList out;
        // The column is looked up by name in the dataset, so the result's column positions don't
        // matter.
        const int i = dm->QryIstatistik->fieldIndex(QString::fromLatin1(field));
        for (const auto &row : rows(dm->QryIstatistik))
            out << row.at(size_t(i)).toString();
        return out;
    }

    std::unique_ptr<Screen> screen;
};

TEST_F(IstatistikTest, PerProductFiltersAndOrders) {
    struct Case {
        QString type, agent;
        QRadioButton *Screen::*order;
        bool artan;
        QStringList filterLines; // between the period and the grouping
        QString orderLine;
        QStringList products; // in order, or sorted when the order leaves them free
        bool sorted = false;
    };
    // Within February MARUL has no quantity or amount and drops out, while ELMA 200, ARMUT 10,
    // DOMATES 80 and KABAK 0 remain.
    const std::vector<Case> cases = {
        // Types ascending, names descending within each.
        {"",
         "",
         &Screen::cxRadioButton6,
         false,
         {},
         " Order By Turu,smadi DESC",
         {"ELMA", "ARMUT", "KABAK", "DOMATES"}},
        // Typed in another case, the type is the item's own text and filters.
        {"meyve",
         "",
         &Screen::cxRadioButton1,
         true,
         {" And Turu='Meyve'"},
         " Order By Turu,smadi ASC",
         {"ARMUT", "ELMA"}},
        {"MEYVE",
         "",
         &Screen::cxRadioButton3,
         true,
         {" And Turu='Meyve'"},
         " Order By Turu ASC",
         {"ARMUT", "ELMA"},
         true},
        {"SEBZE",
         "3",
         &Screen::cxRadioButton2,
         true,
         {" And KomisyoncuKodu=:Kod", " And Turu='Sebze'"},
         " Order By Turu,Miktari ASC",
         {"KABAK", "DOMATES"}},
        {"",
         "10",
         &Screen::cxRadioButton2,
         false,
         {" And KomisyoncuKodu=:Kod"},
         " Order By Turu,Miktari DESC",
         {"ELMA", "ARMUT"}},
    };
    // Agent 3's vegetables by ascending quantity are KABAK 0, then DOMATES 50 + 30 = 80. Agent
    // 10's products descending are ELMA 40, then ARMUT 10. cxRadioButton3 orders by type only, so
    // that case's names are sorted.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type.toStdString() + "/" + c.agent.toStdString() +
                     c.orderLine.toStdString());
        screen->cxComboBox1->setValue(c.type);
        screen->cxTextEdit1->setText(c.agent);
        choose(c.order, c.artan);
        screen->dxBarButton1->trigger();

        // Rows must equal those of grouping the view, but the screen's statement text may differ;
        // only its last line, the order, is compared as text.
        db::DataSet *q = dm->QryIstatistik;
        // The rows of grouping the view with the case's filters and order.
        expectSameRows(rows(q), viewRows(QStringList{kPerProductView, kPeriod} + c.filterLines +
                                         QStringList{QStringLiteral("Group By Turu,kodu,smadi"),
                                                     kHaving1, kHaving2, c.orderLine}));
        EXPECT_EQ(q->selectSql().last(), c.orderLine);
        // The dates are bound as QDate values, not as text.
        EXPECT_EQ(q->param(QStringLiteral("Tarih1")), QVariant(feb(1)));
        EXPECT_EQ(q->param(QStringLiteral("Tarih2")), QVariant(feb(28)));
        if (!c.agent.isEmpty()) {
            // The agent code is bound as an integer.
            EXPECT_EQ(q->param(QStringLiteral("Kod")), QVariant(c.agent.toInt()));
        }
        QStringList products = column("ParcaAdi");
        // Only the type-only ordering leaves names free within a type, so those are sorted before
        // comparing.
        if (c.sorted)
            products.sort();
        EXPECT_EQ(products, c.products);
        // The spliced comparison is made only where the row order is fixed, since a direct run may
        // order ties differently.
        if (!c.sorted) {
            EXPECT_EQ(rows(q), spliced(q));
        }
    }
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(IstatistikTest, AveragesAreWeightedAndEmptyWhereTheQuantitiesSumToZero) {
    choose(&Screen::cxRadioButton6, true);
    // The click handler is called directly, with order by type and name ascending.
    screen->dxBarButton1Click();
    // ELMA: 100×2 + 40×2.5 + 60×3 = 480 over 200; KABAK: 10×2 and -10×3.
    const auto all = rows(dm->QryIstatistik);
    const auto find = [&](const char *name) {
        return *std::find_if(all.begin(), all.end(), [&](const db::Row &r) {
            return r.at(2).toString() == QLatin1String(name);
        });
    };
    const db::Row elma = find("ELMA");
    // Columns 3 to 7 hold quantity 200, amount 480, average 480 / 200 = 2.4, lowest price 2 and
    // highest price 3.
    EXPECT_EQ(elma.at(3).toInt(), 200);
    EXPECT_DOUBLE_EQ(elma.at(4).toDouble(), 480.0);
    EXPECT_DOUBLE_EQ(elma.at(5).toDouble(), 2.4);
    EXPECT_DOUBLE_EQ(elma.at(6).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(elma.at(7).toDouble(), 3.0);
    const db::Row kabak = find("KABAK");
    // KABAK has quantity 10 − 10 = 0 and amount 20 − 30 = −10. The having keeps it for its amount,
    // and nullif turns the zero divisor into a null average.
    EXPECT_EQ(kabak.at(3).toInt(), 0);
    EXPECT_DOUBLE_EQ(kabak.at(4).toDouble(), -10.0);
    EXPECT_TRUE(kabak.at(5).isNull());
    // The plain division fails the whole statement on that group.
    QString plain = dm->QryIstatistik->selectText();
    plain.replace(QStringLiteral("nullif(sum(coalesce(safi,0)),0)"),
                  QStringLiteral("sum(coalesce(safi,0))"));
    plain.replace(QStringLiteral(":Tarih1"), QStringLiteral("'01.02.2009'"));
    plain.replace(QStringLiteral(":Tarih2"), QStringLiteral("'28.02.2009'"));
    EXPECT_ANY_THROW(query(plain));
    EXPECT_EQ(messages->count(), 0);

    // A start after the end: no rows, no message.
    screen->cxDateEdit1->setDate(feb(28));
    screen->cxDateEdit2->setDate(feb(1));
    screen->dxBarButton1Click();
    EXPECT_TRUE(rows(dm->QryIstatistik).empty());
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(IstatistikTest, DailyPrintoutsGroupByDayAndTheSecondIgnoresOrderAndHaving) {
    choose(&Screen::cxRadioButton2, false);
    screen->dxBarButton5->trigger();
    db::DataSet *q = dm->QryIstatistik;
    // Day 1 gives Meyve ELMA 100 + 40 = 140 before ARMUT 10, then Sebze DOMATES 50. Day 15 gives
    // DOMATES 30 before KABAK 0. Day 20 has only MARUL, which the having drops. Day 28 gives ELMA
    // 60.
    expectSameRows(rows(q), viewRows({kPerDayAndProductView, kPeriod,
                                      QStringLiteral("Group By tarih,Turu,kodu,smadi"), kHaving1,
                                      kHaving2,
                                      QStringLiteral(" Order By tarih,Turu,Miktari DESC")}));
    // By day, then type, then quantity descending; MARUL's day has nothing to show.
    EXPECT_EQ(column("ParcaAdi"),
              (QStringList{"ELMA", "ARMUT", "DOMATES", "DOMATES", "KABAK", "ELMA"}));
    EXPECT_EQ(rows(q), spliced(q));
    // One preview so far, for this daily printout.
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(dm->frReport1->fileName(), QStringLiteral("taslak/gunlukistatistik.frf"));
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("Tarih: 15.02.2009")));
    savePdf(QStringLiteral("gunlukistatistik"));

    screen->cxComboBox1->setValue(QStringLiteral("MEYVE"));
    choose(&Screen::cxRadioButton6, true);
    // dxBarButton6 gives day totals only. The order radio and the having lines are not used, so
    // the order stays by tarih.
    screen->dxBarButton6->trigger();
    expectSameRows(rows(q),
                   viewRows({QStringLiteral("Select tarih,Sum(Tutar) Tutari From vw_istatistik"),
                             kPeriod, QStringLiteral(" And Turu='Meyve'"),
                             QStringLiteral("Group By tarih"), QStringLiteral(" Order By tarih")}));
    EXPECT_EQ(q->selectSql().last(), QStringLiteral(" Order By tarih"));
    // Meyve by day: 1 February is ELMA 200 + 100 plus ARMUT 40 = 340, and 28 February is ELMA 180.
    // Days with only vegetables drop out by the type filter.
    EXPECT_EQ(column("Tutari"), (QStringList{"340", "180"}));
    // Without the type, the day whose one line has no quantity stays, empty.
    screen->cxComboBox1->setValue(QString());
    screen->dxBarButton6->trigger();
    EXPECT_EQ(column("Tarih"),
              (QStringList{"2009-02-01", "2009-02-15", "2009-02-20", "2009-02-28"}));
    // With all types, 1 February is 200 + 60 + 100 + 40 = 400, 15 February is 20 − 30 + 30 = 20,
    // 20 February is a null sum shown empty, and 28 February is 180. The printout's total is 400 +
    // 20 + 180 = 600.
    EXPECT_EQ(column("Tutari"), (QStringList{"400", "20", "", "180"}));
    // The daily printout plus this one run twice make three previews.
    ASSERT_EQ(previews, 3);
    EXPECT_EQ(dm->frReport1->fileName(), QStringLiteral("taslak/gunlukistatistik2.frf"));
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("600,00")));
    savePdf(QStringLiteral("gunlukistatistik2"));
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(IstatistikTest, PrintsReadTheScreensVariablesAndTheCurrentResult) {
    // Before any query of the run there is no statement: the layout prints empty.
    screen->dxBarButton2->trigger();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("Ürün sayısı: 0")));
    EXPECT_TRUE(printedTexts().contains(QStringLiteral("Komisyoncu: ")));

    screen->cxTextEdit1->setText(QStringLiteral("3"));
    // F5 in the agent box runs the query for agent 3.
    QTest::keyClick(screen->cxTextEdit1->lineEdit(), Qt::Key_F5);
    // Both prints use that one result. Agent 3's February is ELMA 200, DOMATES 60 + 30 = 90 and
    // KABAK −10, a total of 280 over three products, with MARUL dropped.
    const std::pair<QAction *, const char *> prints[] = {
        {screen->dxBarButton2, "taslak/istatistik.frf"},
        {screen->dxBarButton3, "taslak/toplam.frf"}};
    for (const auto &[command, file] : prints) {
        command->trigger();
        EXPECT_EQ(dm->frReport1->fileName(), QString::fromLatin1(file));
        const QStringList texts = printedTexts();
        for (const char *expected : {"Dönem: 01.02.2009 - 28.02.2009", "Komisyoncu: 3", "ELMA",
                                     "280,00", "Ürün sayısı: 3"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << file << " " << expected;
        // baseName gives istatistik and toplam as the PDF names.
        savePdf(QFileInfo(QString::fromLatin1(file)).baseName());
    }
    EXPECT_EQ(previews, 3);
    // The print used the result as it stood: no new query.
    EXPECT_EQ(dm->QryIstatistik->param(QStringLiteral("Kod")), QVariant(3));

    // A code that is no number stops the daily printout before it queries or prints.
    screen->cxTextEdit1->setText(QStringLiteral("3'--"));
    // The daily command checks the code first, so there is no preview, one message, and the
    // dataset still holds the per-product statement.
    screen->dxBarButton5->trigger();
    EXPECT_EQ(previews, 3);
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, Screen::notACodeText(QStringLiteral("3'--")));
    EXPECT_TRUE(dm->QryIstatistik->selectSql().first().startsWith(QStringLiteral("Select Turu,")));
}

TEST_F(IstatistikTest, ProductsMissingFromTheRegisterKeepTheNamesTheirLinesCarry) {
    // Product 7 was renamed between its lines and then deleted; a line has no product
    // code. Both groupings must answer as over the view.
    pending(QStringLiteral("insert into sbzmyv (kodu, smadi, turu) values (7, 'ERİK', 'Meyve')"));
    pending(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu) "
                           "values ('F9', 9, '10.02.2009', 3)"));
    // Each line belongs to invoice F9 of 10 February for agent 3: %1 is sira, %2 the product code
    // and %3 the quantity, all at price 2.
    const char *line = "insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, "
                       "parcano, safi, fiyat) values ('F9', 9, %1, 3, '10.02.2009', %2, %3, 2)";
    pending(QString::fromLatin1(line).arg(91).arg(7).arg(5));
    pending(QString::fromLatin1(line).arg(92).arg(7).arg(6));
    pending(QStringLiteral("update sbzmyv set smadi = 'ERİK (CAN)' where kodu = 7"));
    pending(QString::fromLatin1(line).arg(93).arg(7).arg(7));
    pending(QString::fromLatin1(line).arg(94).arg(QStringLiteral("null")).arg(8));
    pending(QStringLiteral("delete from sbzmyv where kodu = 7"));

    // The loop orders first by type and name, then by type only.
    for (QRadioButton *Screen::*order : {&Screen::cxRadioButton6, &Screen::cxRadioButton3}) {
        choose(order, true);
        screen->dxBarButton1Click();
        const auto got = rows(dm->QryIstatistik);
        expectSameRows(got, viewRows({kPerProductView, kPeriod,
                                      QStringLiteral("Group By Turu,kodu,smadi"), kHaving1,
                                      kHaving2, dm->QryIstatistik->selectSql().last()}));
        QStringList names;
        for (const auto &r : got)
            names << r.at(2).toString();
        EXPECT_TRUE(names.contains(QStringLiteral("ERİK")));
        EXPECT_TRUE(names.contains(QStringLiteral("ERİK (CAN)")));
        EXPECT_TRUE(names.contains(QString())); // the line without a product code
    }
    // The daily grouping must match the view for these lines too.
    choose(&Screen::cxRadioButton2, false);
    screen->dxBarButton5->trigger();
    expectSameRows(rows(dm->QryIstatistik),
                   viewRows({kPerDayAndProductView, kPeriod,
                             QStringLiteral("Group By tarih,Turu,kodu,smadi"), kHaving1, kHaving2,
                             QStringLiteral(" Order By tarih,Turu,Miktari DESC")}));
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(IstatistikTest, ShowingAgainEmptiesTheFiltersAndTheGrid) {
    screen->cxComboBox1->setValue(QStringLiteral("SEBZE"));
    screen->cxTextEdit1->setText(QStringLiteral("3"));
    screen->dxBarButton1Click();
    shot(screen.get(), QStringLiteral("tfrmrpristatistik"));
    screen->close();
    // Closing leaves the result open; showing closes it.
    EXPECT_TRUE(dm->QryIstatistik->active());
    screen->show();
    // The window is made active again, since focus goes only to widgets of the active window.
    QApplication::setActiveWindow(screen.get());
    EXPECT_FALSE(dm->QryIstatistik->active());
    EXPECT_TRUE(screen->cxComboBox1->text().isEmpty());
    EXPECT_TRUE(screen->cxTextEdit1->text().isEmpty());
    EXPECT_EQ(screen->cxDateEdit2->date(), QDate::currentDate());
    EXPECT_EQ(QApplication::focusWidget(), screen->cxDateEdit1->lineEdit());
    EXPECT_EQ(screen->cxComboBox1->items(), (QStringList{"MEYVE", "SEBZE"}));
}

} // namespace
} // namespace hal::test

namespace hal::test {
namespace {

// The day totals the database keeps stand in for the lines once committed; after
// every kind of change, committed or still pending in this workstation's own
// transaction, each grouping answers as the view does.
TEST_F(IstatistikTest, KeptDayTotalsAnswerAsTheLinesThroughEveryChange) {
    // Each step applies its statements in this workstation's transaction, and commit says whether
    // they are committed before the groupings are compared.
    struct Step {
        const char *what;
        QStringList sql;
        bool commit;
    };
    const std::vector<Step> steps = {
        {"as entered", {}, true},
        {"a line deleted", {"delete from fatura where faturano = 'F2' and parcano = 3"}, true},
        // ELMA's highest price was F4's 3; lowered, the day's and the month's fall.
        {"the highest price lowered", {"update fatura set fiyat = 1.5 where faturano = 'F4'"}, true},
        {"an invoice moved to another day",
         {"update alttoplam set faturatarihi = '16.02.2009' where faturano = 'F3'"},
         true},
        {"a header deleted with its lines", {"delete from alttoplam where faturano = 'F1'"}, true},
        {"a product renamed and its line stored again",
         {"update sbzmyv set smadi = 'ELMA (AMASYA)' where kodu = 1",
          "update fatura set safi = safi + 1 where faturano = 'F2' and parcano = 1"},
         true},
        {"lines of this workstation not yet committed",
         {"insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, parcano, safi, "
          "fiyat) values ('F4', 4, 50, 40, '28.02.2009', 4, 7, 9)",
          "delete from fatura where faturano = 'F2'",
          "update fatura set fiyat = 0.5 where faturano = 'F4' and parcano = 1"},
         false},
    };
    const QString perProduct = QStringLiteral("Group By Turu,kodu,smadi");
    // Steps build on each other, so each starts from the data the earlier steps left.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        for (const QString &sql : step.sql)
            pending(sql);
        // Only steps marked commit are committed here; the last step's statements stay pending.
        if (step.commit)
            dm->trans->commitRetaining();
        // Each step is checked with no type and with MEYVE, which adds the Turu='Meyve' line.
        for (const QString type : {"", "MEYVE"}) {
            SCOPED_TRACE(type.toStdString());
            const QStringList typeLine =
                type.isEmpty() ? QStringList{} : QStringList{QStringLiteral(" And Turu='Meyve'")};
            screen->cxComboBox1->setValue(type);
            choose(&Screen::cxRadioButton2, false);
            // The three groupings run through their handlers in turn: per product, per day and
            // product, and day totals, each compared with the view under the same filter.
            screen->dxBarButton1Click();
            expectSameRows(rows(dm->QryIstatistik),
                           viewRows(QStringList{kPerProductView, kPeriod} + typeLine +
                                    QStringList{perProduct, kHaving1, kHaving2,
                                                QStringLiteral(" Order By Turu,Miktari DESC")}));
            screen->dxBarButton5Click();
            expectSameRows(rows(dm->QryIstatistik),
                           viewRows(QStringList{kPerDayAndProductView, kPeriod} + typeLine +
                                    QStringList{QStringLiteral("Group By tarih,Turu,kodu,smadi"),
                                                kHaving1, kHaving2,
                                                QStringLiteral(" Order By tarih,Turu,Miktari DESC")}));
            screen->dxBarButton6Click();
            expectSameRows(rows(dm->QryIstatistik),
                           viewRows(QStringList{QStringLiteral(
                                                    "Select tarih,Sum(Tutar) Tutari From vw_istatistik"),
                                                kPeriod} +
                                    typeLine +
                                    QStringList{QStringLiteral("Group By tarih"),
                                                QStringLiteral(" Order By tarih")}));
        }
        // Committed work is folded into the totals by the query; pending work stays
        // logged and is read from the lines.
        EXPECT_EQ(query(QStringLiteral("select count(*) from toplam_kirli")).at(0).at(0).toInt() == 0,
                  step.commit);
        // Day totals exist after every step, and the screen's statement reads them through
        // GUNLUK_URUNLER.
        EXPECT_GT(query(QStringLiteral("select count(*) from gunluk_urun")).at(0).at(0).toInt(), 0);
        EXPECT_TRUE(dm->QryIstatistik->selectText().contains(QStringLiteral("GUNLUK_URUNLER")));
    }
    EXPECT_EQ(messages->count(), 0);
}

// A database made by an older program has no day totals: the screen sums the lines. A
// database filled by other means (no mark that the totals cover it) has them rebuilt.
TEST_F(IstatistikTest, DatabasesWithoutKeptTotalsAreSummedFromTheLines) {
    // The fixture's pending rows are committed first, so the deletes below act on committed data.
    dm->trans->commitRetaining();
    // This is one per-product run compared with the view, ordered by type and name ascending.
    const auto perProductMatchesTheView = [&] {
        choose(&Screen::cxRadioButton6, true);
        screen->dxBarButton1Click();
        expectSameRows(rows(dm->QryIstatistik),
                       viewRows({kPerProductView, kPeriod, QStringLiteral("Group By Turu,kodu,smadi"),
                                 kHaving1, kHaving2, QStringLiteral(" Order By Turu,smadi ASC")}));
    };
    // Rows that came without their log (the triggers off, as a bulk load does).
    pending(QStringLiteral("delete from toplam_durum"));
    pending(QStringLiteral("delete from gunluk_urun"));
    pending(QStringLiteral("delete from gunluk_fatura"));
    pending(QStringLiteral("delete from toplam_kirli"));
    dm->trans->commitRetaining();
    // The query found no mark and rebuilt the totals: toplam_durum holds one row again and the log
    // is empty.
    perProductMatchesTheView();
    EXPECT_EQ(query(QStringLiteral("select count(*) from toplam_durum")).at(0).at(0).toInt(), 1);
    EXPECT_EQ(query(QStringLiteral("select count(*) from toplam_kirli")).at(0).at(0).toInt(), 0);

    // The objects are dropped from a connection of their own while the program is away.
    dm->Database->disconnect();
    {
        Session old(tdb.location());
        for (const char *ddl :
             {"drop trigger fatura_toplam_kirli", "drop trigger alttoplam_toplam_kirli",
              "drop procedure gunluk_urunler", "drop procedure gunluk_faturalar",
              "drop procedure toplamlari_toparla", "drop table gunluk_urun",
              "drop table gunluk_fatura", "drop table toplam_kirli", "drop table toplam_durum"}) {
            // Each drop is committed before the next, with the triggers and procedures going
            // before the tables.
            old.exec(QString::fromLatin1(ddl));
            old.tr->commit();
        }
    }
    dm->Database->connect();
    // A pending change is added, so the check also covers uncommitted lines without the totals.
    pending(QStringLiteral("update fatura set fiyat = 1.5 where faturano = 'F4'"));
    perProductMatchesTheView();
    // The statement names no GUNLUK object, since it sums the lines.
    EXPECT_FALSE(dm->QryIstatistik->selectText().contains(QStringLiteral("GUNLUK")));
    EXPECT_EQ(messages->count(), 0);
}

} // namespace
} // namespace hal::test
