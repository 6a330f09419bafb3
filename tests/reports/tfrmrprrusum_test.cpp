// The market fee report on the fixture's invoices: the statements it builds, the
// rows and totals they return, its refusals and its print.
#include "reports/tfrmrprrusum.h"

#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "tests/reports/reportsfixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace hal::test {
namespace {

const QString kSelect = QStringLiteral(
    "Select sicilno,komadi komisyoncukodu,komno KomAdi,Sum(Toplam) as ciro,Sum(rusum) "
    "Rusum_Toplami From vw_rusum");
// The expected statement is these lines in this order, compared element by element with selectSql,
// followed by the order line each case chooses.
const QString kPeriod = QStringLiteral("Where (Faturatarihi>=:Tarih1 And Faturatarihi<=:Tarih2)");
const QString kRange = QStringLiteral(" And (komno>=:Kom1 And komno<=:Kom2)");
const QString kGroup = QStringLiteral("Group By sicilno,komno,komadi,komisyoncukodu");

class RusumTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        screen = std::make_unique<TFrmRprRusum>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
    }
    void TearDown() override {
        screen.reset();
        ReportsTest::TearDown();
    }
    // Only fills the four boxes; nothing is queried until dxBarButton1Click or a key runs the
    // report.
    void filter(QDate d1, QDate d2, const QString &k1, const QString &k2) {
        screen->cxDateEdit1->setDate(d1);
        screen->cxDateEdit2->setDate(d2);
        screen->cxTextEdit1->setText(k1);
        screen->cxTextEdit2->setText(k2);
    }
    // The agent numbers of the grid's rows, in order.
    QList<int> agents() {
        QList<int> out;
        // Column 2 of the select is komno, aliased KomAdi, which holds the agent number.
        for (const auto &row : rows(dm->QryRusum))
            out << row.at(2).toInt();
        return out;
    }

    std::unique_ptr<TFrmRprRusum> screen;
};

TEST_F(RusumTest, FiltersBuildTheStatementWithBoundValuesAndReturnWhatTheSplicedOneDid) {
    struct Case {
        QDate d1, d2;
        QString k1, k2;
        // A pointer to member, so each case names which of the three order buttons to check; artan
        // picks cxRadioButton4 when true and cxRadioButton5 otherwise.
        QRadioButton *TFrmRprRusum::*order;
        bool artan;
        QString orderLine;
        QList<int> agents; // empty: compared with the direct statement only
    };
    // With the same period and range, ordering by Sum(Toplam) desc gives 3, 40, 10 and asc the
    // reverse, 10, 40, 3, while komno gives 3, 10, 40.
    const std::vector<Case> cases = {
        {feb(1),
         feb(28),
         "1",
         "40",
         &TFrmRprRusum::cxRadioButton3,
         false,
         "Order By Sum(Toplam) desc",
         {3, 40, 10}},
        {feb(1),
         feb(28),
         "1",
         "40",
         &TFrmRprRusum::cxRadioButton3,
         true,
         "Order By Sum(Toplam) asc",
         {10, 40, 3}},
        // The direction makes no difference to the number order.
        {feb(1),
         feb(28),
         "1",
         "40",
         &TFrmRprRusum::cxRadioButton1,
         false,
         "Order By komno",
         {3, 10, 40}},
        {feb(1),
         feb(28),
         "1",
         "40",
         &TFrmRprRusum::cxRadioButton1,
         true,
         "Order By komno",
         {3, 10, 40}},
        {feb(1), feb(28), "1", "40", &TFrmRprRusum::cxRadioButton2, true, "Order By komisyoncukodu", {10, 3, 40}},
        // One day; agents outside the range, and agent 12 without invoices, give no row.
        {feb(1), feb(1), "1", "40", &TFrmRprRusum::cxRadioButton1, true, "Order By komno", {3, 10}},
        {feb(1),
         feb(28),
         " 4",
         "40",
         &TFrmRprRusum::cxRadioButton1,
         true,
         "Order By komno",
         {10, 40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orderLine.toStdString() + " " + c.k1.toStdString());
        filter(c.d1, c.d2, c.k1, c.k2);
        (screen.get()->*c.order)->setChecked(true);
        (c.artan ? screen->cxRadioButton4 : screen->cxRadioButton5)->setChecked(true);
        screen->dxBarButton1Click();

        db::DataSet *q = dm->QryRusum;
        EXPECT_EQ(q->selectSql(), (QStringList{kSelect, kPeriod, kRange, kGroup, c.orderLine}));
        EXPECT_EQ(q->param(QStringLiteral("Tarih1")), QVariant(c.d1));
        EXPECT_EQ(q->param(QStringLiteral("Tarih2")), QVariant(c.d2));
        // The test expects the first agent box to be trimmed before conversion, so " 4" binds Kom1
        // = 4 and agent 3 falls outside the range.
        EXPECT_EQ(q->param(QStringLiteral("Kom1")), QVariant(c.k1.trimmed().toInt()));
        EXPECT_EQ(q->param(QStringLiteral("Kom2")), QVariant(c.k2.toInt()));
        // Every case must return the same rows as spliced(q) for the same query, whether or not it
        // also lists its agents.
        EXPECT_EQ(rows(q), spliced(q));
        if (!c.agents.isEmpty()) {
            EXPECT_EQ(agents(), c.agents);
        }

        // The totals statement takes the same period and range but has no grouping or order, so it
        // sums over all agents in the range at once.
        EXPECT_EQ(
            dm->QryTmp->selectSql(),
            (QStringList{QStringLiteral("Select Sum(toplam) Toplam ,sum(rusum) rusum,sum(kdv) "
                                        "kdv,sum(msf) msf,sum(stopaj) stopaj,sum(komisyon) "
                                        "komisyon From vw_rusum"),
                         QStringLiteral("Where Faturatarihi>=:Tarih1 And Faturatarihi<=:Tarih2"),
                         kRange}));
        EXPECT_EQ(rows(dm->QryTmp), spliced(dm->QryTmp));
    }
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(RusumTest, GridAndTotalsShowTheFeesStoredOnTheHeaders) {
    filter(feb(1), feb(28), "1", "40");
    screen->dxBarButton1Click();
    // The narrow column holds the number, the wide one the name.
    auto *grid = screen->cxGrid1DBTableView1;
    // Columns are found by caption, and their positions are then asserted, so the cell reads below
    // refer to the number and name columns.
    const int number = grid->columnOfCaption(QStringLiteral("Komisyoncu No"));
    const int name = grid->columnOfCaption(QStringLiteral("Komisyoncu Adı"));
    ASSERT_EQ(number, 0);
    ASSERT_EQ(name, 1);
    EXPECT_EQ(grid->dataModel()->cellText(0, number), QStringLiteral("3"));
    EXPECT_EQ(grid->dataModel()->cellText(0, name), QStringLiteral("ÇİFTÇİLER TİCARET"));
    // Grid amounts use a comma and four decimals, while the total boxes below use two.
    EXPECT_EQ(grid->dataModel()->cellText(0, 2), QStringLiteral("2,8000"));
    EXPECT_EQ(grid->dataModel()->cellText(0, 3), QStringLiteral("280,0000"));

    // F1 260, F2 140, F3 20, F4 180; the KDV is charged on each header's commission.
    const std::pair<ui::CurrencyEdit *, const char *> totals[] = {
        {screen->cxDBCurrencyEdit4, "600,00"}, {screen->cxDBCurrencyEdit5, "6,00"},
        {screen->cxDBCurrencyEdit6, "12,00"},  {screen->cxDBCurrencyEdit1, "48,00"},
        {screen->cxDBCurrencyEdit2, "3,00"},   {screen->cxDBCurrencyEdit3, "8,64"}};
    for (const auto &[box, text] : totals)
        EXPECT_EQ(box->lineEdit()->text(), QString::fromUtf8(text))
            << box->objectName().toStdString();

    // No invoice in the period and range: no rows, empty totals.
    filter(QDate(2009, 4, 1), QDate(2009, 4, 30), "1", "40");
    screen->dxBarButton1Click();
    EXPECT_TRUE(rows(dm->QryRusum).empty());
    // A SQL sum over no rows is NULL, so the total box is empty rather than showing 0,00.
    EXPECT_TRUE(screen->cxDBCurrencyEdit4->lineEdit()->text().isEmpty());
}

TEST_F(RusumTest, MissingOrNonNumericAgentNumbersAreRefusedBeforeAnythingRuns) {
    filter(feb(1), feb(28), "1", "40");
    screen->dxBarButton1Click();
    // The statement of a successful run is kept so that each refusal can be shown to leave it and
    // its three rows untouched.
    const QStringList statement = dm->QryRusum->selectSql();
    struct Case {
        QString k1, k2;
        QString message;
        ui::TextEdit *TFrmRprRusum::*focus;
    };
    const QString missing = QStringLiteral("Komisyoncu Kodunu Girmediniz!");
    // A missing number in either box puts the focus on cxTextEdit1, even when only the second box
    // is empty; a non-numeric value focuses the box that holds it.
    const std::vector<Case> cases = {
        {"3", "", missing, &TFrmRprRusum::cxTextEdit1},
        {"", "40", missing, &TFrmRprRusum::cxTextEdit1},
        {"3a", "40", TFrmRprRusum::notACodeText("3a"), &TFrmRprRusum::cxTextEdit1},
        {"1", "40' or '1'='1", TFrmRprRusum::notACodeText("40' or '1'='1"),
         &TFrmRprRusum::cxTextEdit2},
        {"1 --", "40", TFrmRprRusum::notACodeText("1 --"), &TFrmRprRusum::cxTextEdit1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.k1.toStdString() + "/" + c.k2.toStdString());
        filter(feb(1), feb(28), c.k1, c.k2);
        screen->dxBarButton1Click();
        // Asserting first keeps last() from being read on an empty record list.
        ASSERT_GT(messages->count(), 0);
        EXPECT_EQ(messages->last().text, c.message);
        EXPECT_EQ(messages->last().icon, ui::MessageIcon::Warning);
        EXPECT_TRUE(messages->last().caption.isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), (screen.get()->*c.focus)->lineEdit());
        // Nothing was queried: the last result stays as it was.
        EXPECT_EQ(dm->QryRusum->selectSql(), statement);
        EXPECT_EQ(rows(dm->QryRusum).size(), 3U);
        // Clearing the records makes last() in the next case that case's own message.
        messages->clearRecords();
    }
}

TEST_F(RusumTest, KeysWalkTheBoxesAndF5Queries) {
    // On show: today in both dates, empty agent boxes, the focus in the start date.
    EXPECT_EQ(screen->cxDateEdit1->date(), QDate::currentDate());
    EXPECT_EQ(screen->cxDateEdit2->date(), QDate::currentDate());
    EXPECT_EQ(QApplication::focusWidget(), screen->cxDateEdit1->lineEdit());
    QTest::keyClicks(screen->cxDateEdit1->lineEdit(), QStringLiteral("01022009"));
    // Return moves the focus from one box to the next, and Down does the same.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), screen->cxDateEdit2->lineEdit());
    QTest::keyClicks(screen->cxDateEdit2->lineEdit(), QStringLiteral("28022009"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), screen->cxTextEdit1->lineEdit());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
    // F5 from the second agent box runs the report; the default order matches the Sum(Toplam) desc
    // case, giving 3, 40, 10.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(dm->QryRusum->param(QStringLiteral("Tarih1")), QVariant(feb(1)));
    EXPECT_EQ(agents(), (QList<int>{3, 40, 10}));
    // Up moves the focus back to the previous box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), screen->cxTextEdit1->lineEdit());
    shot(screen.get(), QStringLiteral("tfrmrprrusum"));
    // Esc closes as the close box does: hidden, the grid's result closed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_FALSE(dm->QryRusum->active());
}

TEST_F(RusumTest, PrintShowsTheRowsTotalsAndPeriodAndAfterReopeningTheLastRowsWithToday) {
    // The print button stays disabled until a query has run, so triggering it opens no preview.
    EXPECT_FALSE(screen->dxBarButton2->isEnabled());
    screen->dxBarButton2->trigger();
    EXPECT_EQ(previews, 0);

    filter(feb(1), feb(28), "1", "40");
    screen->dxBarButton1Click();
    ASSERT_TRUE(screen->dxBarButton2->isEnabled());
    // F9 pressed in an agent box prints, the same as the enabled print button.
    QTest::keyClick(screen->cxTextEdit2->lineEdit(), Qt::Key_F9);
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(dm->frReport1->fileName(), QStringLiteral("taslak/rusum.frf"));
    QStringList texts = printedTexts();
    for (const char *expected : {"Dönem: 01.02.2009 - 28.02.2009", "ÇİFTÇİLER TİCARET", "ZİRVE",
                                 "600,00", "6,00", "8,64", "48,00", "Komisyoncu sayısı: 3"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    savePdf(QStringLiteral("rusum"));

    // Closing empties the grid and keeps the totals; the print re-runs the last statement.
    screen->close();
    EXPECT_FALSE(dm->QryRusum->active());
    EXPECT_TRUE(dm->QryTmp->active());
    screen->show();
    EXPECT_TRUE(screen->cxTextEdit1->text().isEmpty());
    screen->dxBarButton2->trigger();
    ASSERT_EQ(previews, 2);
    texts = printedTexts();
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Dönem: %1 - %1").arg(today)));
    EXPECT_TRUE(texts.contains(QStringLiteral("ZİRVE")));
    EXPECT_TRUE(texts.contains(QStringLiteral("600,00")));
}

} // namespace
} // namespace hal::test
