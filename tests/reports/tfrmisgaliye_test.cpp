// The occupancy fee list on the fixture's agents: the day count, both statements,
// the checks before the query and the print.
#include "reports/tfrmisgaliye.h"

#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "tests/reports/reportsfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace hal::test {
namespace {

// Both statements end with these two lines, compared word for word with the leading space: the two
// agent boxes bound as Kom1 and Kom2, and rows in KOMNO order.
const QStringList kRange = {QStringLiteral(" Where (komno>=:Kom1 And komno<=:Kom2)"),
                            QStringLiteral("Order By komno")};

class IsgaliyeTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        screen = std::make_unique<TFrmIsgaliye>();
        screen->show();
        // The screen is made the active window because Qt gives focus only to widgets of the
        // active window, and the refusal test checks where focus lands.
        QApplication::setActiveWindow(screen.get());
    }
    void TearDown() override {
        // The screen is dropped first, before the base teardown takes away the database it was
        // shown against.
        screen.reset();
        ReportsTest::TearDown();
    }
    // Start is set before end because setting the end date is what recounts the days, so the count
    // reflects both dates once this returns.
    void dates(QDate start, QDate end) {
        screen->cxDateEdit1->setDate(start);
        screen->cxDateEdit2->setDate(end);
    }
    QString days() const { return screen->cxSpinEdit1->text(); }
    // (KOMNO, price, amount) of every row.
    std::vector<std::tuple<int, QVariant, QVariant>> result() {
        std::vector<std::tuple<int, QVariant, QVariant>> out;
        // Columns 0, 3 and 4 of the select list are komno, the price and Tutar.
        for (const auto &r : rows(dm->QryIsgal))
            out.emplace_back(r.at(0).toInt(), r.at(3), r.at(4));
        return out;
    }

    std::unique_ptr<TFrmIsgaliye> screen;
};

TEST_F(IsgaliyeTest, TheDayCountFollowsTheEndDateAndTheFirstAgentBox) {
    // The count is the distance between the dates in either order. 1 to 31 March gives 30 both
    // ways round, the same day gives 0, and 31.12.2008 to 01.03.2009 gives 31 + 28 + 1 = 60.
    const struct {
        QDate start, end;
        const char *days;
    } cases[] = {{{2009, 3, 1}, {2009, 3, 31}, "30"},
                 {{2009, 3, 31}, {2009, 3, 1}, "30"},
                 {{2009, 3, 1}, {2009, 3, 1}, "0"},
                 {{2008, 12, 31}, {2009, 3, 1}, "60"}};
    for (const auto &c : cases) {
        dates(c.start, c.end);
        EXPECT_EQ(days(), QString::fromLatin1(c.days)) << c.days;
    }
    // A change of the start date alone leaves the count; the first agent box's text
    // and leaving the end date count again.
    dates({2009, 3, 1}, {2009, 3, 31});
    // With the start moved to 21 March the count stays 30 until something recounts. The first
    // agent box's change then gives 31 − 21 = 10.
    screen->cxDateEdit1->setDate({2009, 3, 21});
    EXPECT_EQ(days(), QStringLiteral("30"));
    screen->cxTextEdit1->setText(QStringLiteral("1"));
    EXPECT_EQ(days(), QStringLiteral("10"));
    // The overtyped 17 survives entering the end date and is replaced by 10 once focus leaves it.
    screen->cxSpinEdit1->setValue(17);
    screen->cxDateEdit2->setFocus();
    screen->cxTextEdit2->setFocus();
    EXPECT_EQ(days(), QStringLiteral("10"));

    // Showing again resets the dates only: the overtyped count stays.
    screen->cxSpinEdit1->setValue(17);
    screen->cxTextEdit2->setText(QStringLiteral("40"));
    screen->close();
    screen->show();
    EXPECT_EQ(screen->cxDateEdit1->date(), QDate::currentDate());
    EXPECT_EQ(screen->cxDateEdit2->date(), QDate::currentDate());
    EXPECT_EQ(days(), QStringLiteral("17"));
    EXPECT_EQ(screen->cxTextEdit1->text(), QStringLiteral("1"));
    EXPECT_EQ(screen->cxTextEdit2->text(), QStringLiteral("40"));
}

TEST_F(IsgaliyeTest, BothStatementsBindPriceDaysAndRange) {
    screen->cxTextEdit1->setText(QStringLiteral("1"));
    screen->cxTextEdit2->setText(QStringLiteral("40"));
    dates({2009, 3, 1}, {2009, 3, 31});

    // The typed price, written the Turkish way: 2,5 × 30 days × 12 m² = 900 for agent 3,
    // whatever rent the register holds; no area gives no amount.
    QTest::mouseClick(screen->CheckBox1, Qt::LeftButton);
    ASSERT_TRUE(screen->cxCurrencyEdit1->isEnabled());
    screen->cxCurrencyEdit1->setFocus();
    // The price is typed into the line edit with a comma as the decimal mark, and F5 from that box
    // runs the query.
    QTest::keyClicks(screen->cxCurrencyEdit1->lineEdit(), QStringLiteral("2,5"));
    QTest::keyClick(screen->cxCurrencyEdit1->lineEdit(), Qt::Key_F5);
    db::DataSet *q = dm->QryIsgal;
    EXPECT_EQ(q->selectSql(),
              QStringList{QStringLiteral("Select komno,KomAdi,m2,cast(:Fiyat as double precision) "
                                         "fiyati,(cast(:Fiyat as double precision)*cast(:Gun as "
                                         "integer)*m2) Tutar From Kmsy")} +
                  kRange);
    // These are bound values, not spliced text: Fiyat is the double 2.5 and Gun the integer 30,
    // matching the casts in the statement.
    EXPECT_EQ(q->param(QStringLiteral("Fiyat")), QVariant(2.5));
    EXPECT_EQ(q->param(QStringLiteral("Gun")), QVariant(30));
    using R = std::tuple<int, QVariant, QVariant>;
    // Agent 10 has 0 m², so 2.5 × 30 × 0 = 0. Agent 12 has no area, so its product is null. Agent
    // 40 gives 2.5 × 30 × 20 = 1500.
    EXPECT_EQ(result(),
              (std::vector<R>{
                  {3, 2.5, 900.0}, {10, 2.5, 0.0}, {12, 2.5, QVariant()}, {40, 2.5, 1500.0}}));
    // spliced writes the same values into the text and runs it directly, so equal rows show that
    // binding gives the same result.
    EXPECT_EQ(rows(q), spliced(q));

    // Unticked: each agent's own rent; the typed price is kept for later.
    QTest::mouseClick(screen->CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(screen->cxCurrencyEdit1->isEnabled());
    EXPECT_EQ(screen->cxCurrencyEdit1->value(), QVariant(2.5));
    // The range 4 to 12 leaves agents 10 and 12, giving 2 × 30 × 0 = 0 and 1 × 30 × no area =
    // null.
    screen->cxTextEdit1->setText(QStringLiteral("4"));
    screen->cxTextEdit2->setText(QStringLiteral("12"));
    screen->cxSpinEdit1->setValue(30);
    screen->dxBarButton1Click2();
    EXPECT_EQ(q->selectSql(),
              QStringList{QStringLiteral("Select komno,KomAdi,m2,gunlukkirasi Fiyati,(gunlukkirasi*"
                                         "(cast(:Gun as integer))*m2) Tutar From Kmsy")} +
                  kRange);
    EXPECT_EQ(result(), (std::vector<R>{{10, 2.0, 0.0}, {12, 1.0, QVariant()}}));
    EXPECT_EQ(rows(q), spliced(q));
    screen->cxTextEdit1->setText(QStringLiteral("1"));
    screen->cxTextEdit2->setText(QStringLiteral("40"));
    screen->cxSpinEdit1->setValue(30);
    screen->dxBarButton1Click2();
    // With their own rents over 1 to 40, agent 3 gives 1.5 × 30 × 12 = 540 and agent 40 gives 0.75
    // × 30 × 20 = 450.
    EXPECT_EQ(result(),
              (std::vector<R>{
                  {3, 1.5, 540.0}, {10, 2.0, 0.0}, {12, 1.0, QVariant()}, {40, 0.75, 450.0}}));

    // Ticked with the price box emptied: every amount is 0.
    QTest::mouseClick(screen->CheckBox1, Qt::LeftButton);
    screen->cxCurrencyEdit1->clear();
    screen->dxBarButton1Click2();
    // An emptied price box binds 0.0 rather than null, so agent 3 gets 0 × 30 × 12 = 0 instead of
    // no amount.
    EXPECT_EQ(q->param(QStringLiteral("Fiyat")), QVariant(0.0));
    EXPECT_EQ(std::get<2>(result().front()), QVariant(0.0));
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(IsgaliyeTest, MissingAgentsMissingDaysAndNonNumericAgentsStopTheQuery) {
    // The same start and end make the count 0, which the screen treats as no day count given.
    dates({2009, 3, 1}, {2009, 3, 1});
    struct Case {
        QString k1, k2;
        QString message;
        QWidget *focus;
    };
    // Each refusal checks the message and which box's line edit takes focus. The missing first
    // agent code comes first, then the zero day count once a code is given.
    const std::vector<Case> cases = {
        {"", "40", QStringLiteral("Komisyoncu Kodunu Girmediniz!"),
         screen->cxTextEdit1->lineEdit()},
        {"1", "40", QStringLiteral("Gün Sayısını Girmediniz!"), screen->cxSpinEdit1->lineEdit()},
    };
    for (const Case &c : cases) {
        screen->cxTextEdit1->setText(c.k1);
        screen->cxTextEdit2->setText(c.k2);
        screen->dxBarButton1Click2();
        EXPECT_EQ(messages->last().text, c.message);
        EXPECT_EQ(messages->last().icon, ui::MessageIcon::Warning);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
    }
    // Neither refusal opened the query, so the print command stays disabled.
    EXPECT_FALSE(dm->QryIsgal->active());
    EXPECT_FALSE(screen->dxBarButton2->isEnabled());

    // Overtyping the count lets it run; letters and quotes never reach the statement.
    screen->cxSpinEdit1->setValue(30);
    screen->cxTextEdit2->setText(QStringLiteral("40) or (1=1"));
    screen->dxBarButton1Click2();
    // An end code that is not an integer is refused with the screen's own wording, and focus goes
    // back to the second box.
    EXPECT_EQ(messages->last().text, TFrmIsgaliye::notACodeText(QStringLiteral("40) or (1=1")));
    EXPECT_EQ(QApplication::focusWidget(), screen->cxTextEdit2->lineEdit());
    EXPECT_FALSE(dm->QryIsgal->active());
    screen->cxTextEdit2->setText(QStringLiteral("40"));
    screen->dxBarButton1Click2();
    // The two refusals above plus this one make three messages. The valid range then runs over all
    // four agents.
    EXPECT_EQ(messages->count(), 3);
    EXPECT_EQ(rows(dm->QryIsgal).size(), 4U);
}

TEST_F(IsgaliyeTest, PrintListsTheRowsWithTheirTotalAndClosingEmptiesTheGrid) {
    EXPECT_FALSE(screen->dxBarButton2->isEnabled());
    screen->cxTextEdit1->setText(QStringLiteral("1"));
    screen->cxTextEdit2->setText(QStringLiteral("40"));
    dates({2009, 3, 1}, {2009, 3, 31});
    screen->dxBarButton1->trigger();
    ASSERT_TRUE(screen->dxBarButton2->isEnabled());
    shot(screen.get(), QStringLiteral("tfrmisgaliye"));
    screen->dxBarButton2->trigger();
    // The fixture counts preview windows instead of showing them, so exactly one print is
    // expected.
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(dm->frReport1->fileName(), QStringLiteral("taslak/isgaliye.frf"));
    const QStringList texts = printedTexts();
    // 540 + 450 = 990 is the total. BEREKET is listed though it has no amount, and the count
    // covers all four agents.
    for (const char *expected :
         {"ÇİFTÇİLER TİCARET", "BEREKET", "540,00", "450,00", "990,00", "Komisyoncu sayısı: 4"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    savePdf(QStringLiteral("isgaliye"));

    // Closing closes the query, yet after showing again the print command is checked to be still
    // enabled.
    screen->close();
    EXPECT_FALSE(dm->QryIsgal->active());
    screen->show();
    EXPECT_TRUE(screen->dxBarButton2->isEnabled());
}

} // namespace
} // namespace hal::test
