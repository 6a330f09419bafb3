// The invoice list: the statement "&Sorgula" builds and what it finds, hostile text,
// the footer against the table, deleting, picking agents and merchants, the record
// information, and the statement outliving the screen.
#include "invoice/tfrmfaturagiris.h"
#include "invoice/tfrmfaturaliste.h"
#include "masterdata/tfrmkomisyonculistesi.h"
#include "masterdata/tfrmtuccarliste.h"
#include "platform/ui/dataeditors.h"
#include "tests/invoice/invoicefixture.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

namespace hal::test {
namespace {

using Params = std::vector<std::pair<QString, QVariant>>;

// Builds a fresh list screen after the invoice data is stored, and destroys it before the base
// teardown so the screen is gone before the data module it reads.
class FaturaListe : public InvoiceTest {
protected:
    void SetUp() override {
        InvoiceTest::SetUp();
        screen = std::make_unique<TFrmFaturaListe>();
    }
    void TearDown() override {
        screen.reset();
        InvoiceTest::TearDown();
    }

    // The SIRA of every listed invoice, in the order listed.
    std::vector<int> listed() {
        std::vector<int> out;
        db::DataSet *ds = dm->TblAltToplam;
        // An inactive data set has no rows to report, so the result stays empty.
        if (!ds->active())
            return out;
        // The grid's data set may hold only its first batch; fetching everything first makes the
        // SIRA list cover every row the statement finds.
        ds->fetchAll();
        for (int r = 0; r < ds->fetchedCount(); ++r)
            out.push_back(ds->valueAt(r, ds->fieldIndex(QStringLiteral("SIRA"))).toInt());
        return out;
    }
    // A list run without a sort clause has no defined order, so tests compare it after sorting.
    static std::vector<int> sorted(std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    // cxButton1 is the query button; clicking it runs the statement built from the boxes.
    void query() { screen->cxButton1->click(); }
    // Dates are parsed as dd.MM.yyyy; an empty string yields an invalid QDate, which the period
    // cases treat as no date.
    void fill(const QString &no, const QString &first, const QString &last, const QString &agent,
              const QString &merchant, const QString &sort) {
        screen->cxTextEdit1->setText(no);
        screen->cxDateEdit1->setDate(QDate::fromString(first, QStringLiteral("dd.MM.yyyy")));
        screen->cxDateEdit2->setDate(QDate::fromString(last, QStringLiteral("dd.MM.yyyy")));
        screen->cxButtonEdit1->setText(agent);
        screen->cxButtonEdit2->setText(merchant);
        screen->cxComboBox1->setValue(sort);
    }

    std::unique_ptr<TFrmFaturaListe> screen;
};

TEST_F(FaturaListe, EachFilterAddsItsBoundLineAndFindsWhatTheTableHolds) {
    const QString select = QStringLiteral("Select * from AltToplam");
    // Each case gives the expected statement lines and bound parameters; the first filter opens
    // with Where and each later one with And, in the order number, agent, merchant, period, then
    // the sort line.
    struct Case {
        const char *what;
        QString no, first, last, agent, merchant, sort;
        QStringList lines;
        Params params;
        std::vector<int> found; // SIRA, in the listed order when sorted
    };
    // These dates are the values the period parameters are expected to carry.
    const QDate jan1(2009, 1, 1), jan31(2009, 1, 31), feb28(2009, 2, 28);
    // The agent text " 17 " shows that surrounding spaces are dropped: the bound value is the
    // integer 17.
    const std::vector<Case> cases = {
        {"nothing given: every invoice", {}, {}, {}, {}, {}, {}, {select}, {}, {1, 2, 3, 4}},
        {"only the sort",
         {},
         {},
         {},
         {},
         {},
         QStringLiteral("Fatura Tarihi"),
         {select, QStringLiteral("order by FaturaTarihi")},
         {},
         {1, 2, 3, 4}},
        {"number: exact match",
         QStringLiteral("100"),
         {},
         {},
         {},
         {},
         {},
         {select, QStringLiteral("Where faturano=:faturano")},
         {{QStringLiteral("faturano"), QStringLiteral("100")}},
         {1, 4}},
        {"part of a number finds nothing",
         QStringLiteral("10"),
         {},
         {},
         {},
         {},
         {},
         {select, QStringLiteral("Where faturano=:faturano")},
         {{QStringLiteral("faturano"), QStringLiteral("10")}},
         {}},
        {"agent and merchant",
         {},
         {},
         {},
         QStringLiteral("4"),
         QStringLiteral("39"),
         QStringLiteral("Komisyoncu"),
         {select, QStringLiteral("Where komkodu=:komkodu"),
          QStringLiteral("And alicikodu=:alicikodu"), QStringLiteral("order by KomKodu")},
         {{QStringLiteral("komkodu"), 4}, {QStringLiteral("alicikodu"), 39}},
         {3}},
        {"a period, both days included",
         {},
         QStringLiteral("10.01.2009"),
         QStringLiteral("20.01.2009"),
         {},
         {},
         {},
         {select, QStringLiteral("Where FaturaTarihi>=:ilktarih and FaturaTarihi<=:sontarih")},
         {{QStringLiteral("ilktarih"), QDate(2009, 1, 10)},
          {QStringLiteral("sontarih"), QDate(2009, 1, 20)}},
         {1, 2}},
        {"first date alone: no period",
         {},
         QStringLiteral("01.02.2009"),
         {},
         {},
         {},
         {},
         {select},
         {},
         {1, 2, 3, 4}},
        {"last date alone: no period",
         {},
         {},
         QStringLiteral("31.01.2009"),
         {},
         {},
         {},
         {select},
         {},
         {1, 2, 3, 4}},
        {"all five and a sort",
         QStringLiteral("100"),
         QStringLiteral("01.01.2009"),
         QStringLiteral("28.02.2009"),
         QStringLiteral(" 17 "),
         QStringLiteral("39"),
         QStringLiteral("Tüccar"),
         {select, QStringLiteral("Where faturano=:faturano"),
          QStringLiteral("And komkodu=:komkodu"), QStringLiteral("And alicikodu=:alicikodu"),
          QStringLiteral("And FaturaTarihi>=:ilktarih and FaturaTarihi<=:sontarih"),
          QStringLiteral("order by Alicikodu")},
         {{QStringLiteral("faturano"), QStringLiteral("100")},
          {QStringLiteral("komkodu"), 17},
          {QStringLiteral("alicikodu"), 39},
          {QStringLiteral("ilktarih"), jan1},
          {QStringLiteral("sontarih"), feb28}},
         {4}},
        {"merchant and January, by number",
         {},
         QStringLiteral("01.01.2009"),
         QStringLiteral("31.01.2009"),
         {},
         QStringLiteral("8"),
         QStringLiteral("Fatura No"),
         {select, QStringLiteral("Where alicikodu=:alicikodu"),
          QStringLiteral("And FaturaTarihi>=:ilktarih and FaturaTarihi<=:sontarih"),
          QStringLiteral("order by Faturano")},
         {{QStringLiteral("alicikodu"), 8},
          {QStringLiteral("ilktarih"), jan1},
          {QStringLiteral("sontarih"), jan31}},
         {1, 2}},
    };
    // The cases run on one screen in turn; fill overwrites all six inputs, so no filter carries
    // over from the case before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(c.no, c.first, c.last, c.agent, c.merchant, c.sort);
        // The builder is checked before the click and the data set's statement after it, so what
        // is built and what runs must agree.
        const auto q = screen->buildQuery();
        EXPECT_EQ(q.lines, c.lines);
        EXPECT_EQ(q.params, c.params);
        query();
        EXPECT_EQ(dm->TblAltToplam->selectSql(), c.lines);
        const auto found = listed();
        // With a sort the listed order is checked as it is, e.g. "Fatura No" gives number 100 then
        // 101, SIRA 1 then 2; without one only the set of rows is compared.
        EXPECT_EQ(c.sort.isEmpty() ? sorted(found) : found, c.found);
    }
    // No case, not even a lone date, raises a message.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(FaturaListe, HostileTextFindsWhatHoldsItAndNeverWidensTheQuery) {
    // Three extra invoices whose numbers hold a quote, a semicolon and a comment marker, all on
    // agent 4 and merchant 8.
    invoice(5, QStringLiteral("A'B"), QStringLiteral("2009-03-01"), 4, 8, {{1, 1}});
    invoice(6, QStringLiteral("X;Y"), QStringLiteral("2009-03-01"), 4, 8, {{1, 1}});
    invoice(7, QStringLiteral("--Z"), QStringLiteral("2009-03-01"), 4, 8, {{1, 1}});
    show(screen.get());
    const std::pair<QString, std::vector<int>> numbers[] = {
        {QStringLiteral("A'B"), {5}},    {QStringLiteral("X;Y"), {6}},
        {QStringLiteral("--Z"), {7}},    {QStringLiteral("' or '1'='1"), {}},
        {QStringLiteral("100' --"), {}}, {QStringLiteral("1'; delete from alttoplam--"), {}},
    };
    // Each text is typed key by key into the number box; the last three are shaped like statement
    // fragments and must match no number at all, not every row.
    for (const auto &[typed, found] : numbers) {
        SCOPED_TRACE(typed.toStdString());
        screen->cxTextEdit1->clear();
        screen->cxTextEdit1->lineEdit()->setFocus();
        typeText(screen->cxTextEdit1->lineEdit(), typed);
        EXPECT_EQ(screen->cxTextEdit1->text(), typed);
        query();
        EXPECT_EQ(sorted(listed()), found);
    }
    // Seven headers remain, so the text naming a delete was only ever a bound value.
    EXPECT_EQ(pending(QStringLiteral("select count(*) from alttoplam")).toInt(), 7);

    // The date boxes take no such text at all: nothing is typed, so no period.
    screen->cxTextEdit1->clear();
    // Typed quote, semicolon and dash characters leave each date box without a valid date.
    for (ui::DateEdit *box : {screen->cxDateEdit1, screen->cxDateEdit2}) {
        box->lineEdit()->setFocus();
        typeText(box->lineEdit(), QStringLiteral("'; --"));
        EXPECT_FALSE(box->date().isValid());
    }
    query();
    // With no number and no period, all seven invoices come back.
    EXPECT_EQ(sorted(listed()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(FaturaListe, ACodeBoxWithoutAWholeNumberSaysSoAndKeepsTheList) {
    fill({}, {}, {}, QStringLiteral("4"), {}, {});
    query();
    // The agent-4 statement is kept to show that a rejected query leaves it in place.
    const QStringList before = dm->TblAltToplam->selectSql();
    ASSERT_EQ(sorted(listed()), (std::vector<int>{1, 3}));
    // Letters, statement fragments, and 99999999999, which is too large for a 32-bit int, must all
    // fail as whole numbers.
    const QString typedTexts[] = {QStringLiteral("x"), QStringLiteral("4'; --"),
                                  QStringLiteral("4 or 1=1"), QStringLiteral("99999999999")};
    for (const QString &typed : typedTexts) {
        // Each text is tried in the agent box and then in the merchant box, with every other input
        // emptied.
        for (const auto &[box, label] :
             {std::pair{screen->cxButtonEdit1, QStringLiteral("Komisyoncu Kodu")},
              std::pair{screen->cxButtonEdit2, QStringLiteral("Tüccar Kodu")}}) {
            SCOPED_TRACE((label + QStringLiteral(": ") + typed).toStdString());
            fill({}, {}, {}, {}, {}, {});
            box->setText(typed);
            // Records are cleared before each query so the count covers only this query's message.
            ui::Messages::clearRecords();
            query();
            ASSERT_EQ(messages.count(), 1);
            // The message names the box's label and repeats the typed text as it was entered.
            EXPECT_EQ(messages.last().text,
                      QStringLiteral("%1 bir tam sayı olmalıdır: '%2'").arg(label, typed));
            EXPECT_EQ(messages.last().icon, ui::MessageIcon::Error);
            // The data set stays open on the earlier statement instead of closing or widening to
            // every row.
            EXPECT_TRUE(dm->TblAltToplam->active());
            EXPECT_EQ(dm->TblAltToplam->selectSql(), before);
        }
    }
}

TEST_F(FaturaListe, TemizleEmptiesTheFiveBoxesAndKeepsTheSort) {
    show(screen.get());
    fill(QStringLiteral("100"), QStringLiteral("01.01.2009"), QStringLiteral("31.01.2009"),
         QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("Tüccar"));
    // Space on the focused button presses it, as a keyboard user would.
    screen->cxButton2->setFocus();
    QTest::keyClick(screen->cxButton2, Qt::Key_Space);
    // The two code boxes are cast to the text-box type so one list can hold all three boxes.
    for (ui::TextEdit *box :
         {screen->cxTextEdit1, static_cast<ui::TextEdit *>(screen->cxButtonEdit1),
          static_cast<ui::TextEdit *>(screen->cxButtonEdit2)})
        EXPECT_EQ(box->text(), QString()) << box->objectName().toStdString();
    EXPECT_FALSE(screen->cxDateEdit1->date().isValid());
    EXPECT_FALSE(screen->cxDateEdit2->date().isValid());
    // The sort combo keeps its value and focus goes back into the number box.
    EXPECT_EQ(screen->cxComboBox1->text(), QStringLiteral("Tüccar"));
    EXPECT_TRUE(screen->cxTextEdit1->isAncestorOf(QApplication::focusWidget()));
    // "&Sorgula" now runs the query with the sort alone.
    query();
    EXPECT_EQ(dm->TblAltToplam->selectSql(), (QStringList{QStringLiteral("Select * from AltToplam"),
                                                          QStringLiteral("order by Alicikodu")}));
}

TEST_F(FaturaListe, FooterSumsComeFromOneStatementOverTheSameFilters) {
    // More invoices than the grid reads at once: the sums cannot come from the rows read.
    for (int i = 0; i < 6; ++i)
        invoice(10 + i, QStringLiteral("2%1").arg(i), QStringLiteral("2009-01-15"), 4, 8,
                {{i + 1, 3.25}, {2, 1.5}});
    auto *grid = screen->cxGrid3DBTableView1;
    // A batch size of 2 leaves the grid's data set only partly fetched, which the allFetched check
    // confirms.
    grid->dataModel()->setBatchSize(2);
    fill({}, QStringLiteral("01.01.2009"), QStringLiteral("31.01.2009"), QStringLiteral("4"), {},
         QStringLiteral("Fatura Tarihi"));
    query();
    // Queued events are handled before the footer is refreshed and read.
    QCoreApplication::processEvents();
    grid->updateFooter();
    EXPECT_FALSE(dm->TblAltToplam->allFetched());
    EXPECT_TRUE(grid->footerFromStatement());
    // The same filters written out as one direct statement, to compare each footer sum with.
    const QString where = QStringLiteral(" from alttoplam where komkodu = 4 and faturatarihi "
                                         "between '2009-01-01' and '2009-01-31'");
    // Agent 4 inside the period: invoice 1 and the six new ones make 7; invoice 3 is agent 4 but
    // falls outside the period.
    EXPECT_EQ(grid->footerValue(grid->columnOfField(QStringLiteral("FATURANO"))).toInt(), 7);
    for (const char *f : {"TOPLAM", "KOMISYON", "MSF", "KDV", "RUSUM", "STOPAJ"}) {
        SCOPED_TRACE(f);
        const double direct =
            pending(QStringLiteral("select sum(%1)").arg(QLatin1String(f)) + where).toDouble();
        EXPECT_GT(direct, 0);
        EXPECT_DOUBLE_EQ(grid->footerValue(grid->columnOfField(QLatin1String(f))).toDouble(),
                         direct);
    }
    EXPECT_EQ(grid->footerText(grid->columnOfField(QStringLiteral("TOPLAM"))),
              QStringLiteral("113,25")); // invoice 1: 27; the six: 68,25 + 6 × 3
}

// Over a period or over every invoice the footer reads the day totals the database
// keeps; through committed and pending changes it stays the plain sum of the rows.
TEST_F(FaturaListe, FooterOverAPeriodOrEverythingFollowsEveryChange) {
    // Each of the six new invoices has a single line of (i + 1) × 3.25.
    for (int i = 0; i < 6; ++i)
        invoice(10 + i, QStringLiteral("2%1").arg(i), QStringLiteral("2009-01-15"), 4, 8,
                {{i + 1, 3.25}});
    auto *grid = screen->cxGrid3DBTableView1;
    grid->dataModel()->setBatchSize(2);
    struct Step {
        const char *what;
        QStringList sql;
        bool commit;
    };
    // Steps are cumulative: each runs on top of the ones before, and only the last leaves its
    // changes uncommitted.
    const std::vector<Step> steps = {
        {"as stored", {}, true},
        // Invoice 2 is the only one of its day.
        {"headers deleted", {"delete from alttoplam where sira in (2, 11)"}, true},
        {"a line's price lowered", {"update fatura set fiyat = 1 where ustsira = 12"}, true},
        {"an invoice moved out of the period",
         {"update alttoplam set faturatarihi = '2009-03-01' where sira = 13"},
         true},
        {"a header without a date", {"insert into alttoplam (faturano, sira) values ('X', 90)"},
         true},
        {"a pending invoice and a pending deletion",
         {"insert into alttoplam (faturano, sira, faturatarihi, komkodu) "
          "values ('P', 91, '2009-01-16', 4)",
          "insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, parcano, safi, "
          "fiyat) values ('P', 91, 9100, 4, '2009-01-16', 1, 3, 3)",
          "delete from alttoplam where sira = 14"},
         false},
    };
    struct Filter {
        const char *first, *last, *where;
    };
    // The period filter and the no-filter case; the dateless header 90 counts only in the second,
    // since a between test on a null date is not true.
    const Filter filters[] = {
        {"01.01.2009", "31.01.2009", " where faturatarihi between '2009-01-01' and '2009-01-31'"},
        {"", "", ""}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // The step's statements run first, and commitRetaining then commits them while keeping the
        // transaction open, except in the last step.
        for (const QString &sql : step.sql)
            pending(sql);
        if (step.commit)
            dm->trans->commitRetaining();
        for (const Filter &f : filters) {
            SCOPED_TRACE(f.where);
            fill({}, QString::fromLatin1(f.first), QString::fromLatin1(f.last), {}, {},
                 QStringLiteral("Fatura Tarihi"));
            query();
            grid->updateFooter();
            // Every step still leaves more than two rows, so the footer must come from its
            // statement, not from the fetched batch.
            ASSERT_FALSE(dm->TblAltToplam->allFetched());
            EXPECT_TRUE(grid->footerFromStatement());
            const QString where = QString::fromLatin1(f.where);
            EXPECT_EQ(grid->footerValue(grid->columnOfField(QStringLiteral("FATURANO"))).toInt(),
                      pending(QStringLiteral("select count(*) from alttoplam") + where).toInt());
            for (const char *c : {"TOPLAM", "KOMISYON", "MSF", "KDV", "RUSUM", "STOPAJ"}) {
                SCOPED_TRACE(c);
                // coalesce turns a sum over no rows into 0 to match a footer over an empty set;
                // 1e-9 absorbs floating rounding.
                EXPECT_NEAR(grid->footerValue(grid->columnOfField(QLatin1String(c))).toDouble(),
                            pending(QStringLiteral("select coalesce(sum(%1), 0) from alttoplam")
                                        .arg(QLatin1String(c)) +
                                    where)
                                .toDouble(),
                            1e-9);
            }
        }
        // The footer folded what was committed; pending work stays logged.
        EXPECT_EQ(pending(QStringLiteral("select count(*) from toplam_kirli")).toInt() == 0,
                  step.commit);
    }
}

TEST_F(FaturaListe, DeleteAsksWithHayirFirstAndRemovesTheHeaderAndItsLines) {
    show(screen.get());
    // The first opening lists nothing: F3 asks nothing and deletes nothing.
    ASSERT_TRUE(listed().empty());
    // F3 on an empty list shows no confirmation.
    QTest::keyClick(screen.get(), Qt::Key_F3);
    EXPECT_EQ(messages.count(), 0);

    fill({}, {}, {}, {}, {}, QStringLiteral("Fatura Tarihi"));
    query();
    ASSERT_EQ(listed(), (std::vector<int>{1, 2, 3, 4}));
    // Listed by date, row 2 is SIRA 3.
    selectRow(screen->cxGrid3DBTableView1, 2);
    ASSERT_EQ(dm->TblAltToplam->field(QStringLiteral("SIRA")).asInteger(), 3);

    // reply scripts the answer to the next question; No leaves every invoice in the list.
    messages.reply(false);
    QTest::keyClick(screen.get(), Qt::Key_F3);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Seçili Fatura Silinecek Onaylıyor musunuz?"));
    // The question defaults to No, so only an explicit Yes deletes.
    EXPECT_EQ(messages.last().buttons, ui::MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(messages.last().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(listed(), (std::vector<int>{1, 2, 3, 4}));

    messages.reply(true);
    QTest::keyClick(screen.get(), Qt::Key_F3);
    // After Yes the header leaves the list and the remaining rows keep their order.
    EXPECT_EQ(listed(), (std::vector<int>{1, 2, 4}));
    // Committed: another workstation no longer sees the invoice nor its line.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from alttoplam where sira = 3")).toInt(),
              0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura where ustsira = 3")).toInt(),
              0);
    // The fixture stored five lines and invoice 3 had one, so four remain.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura")).toInt(), 4);
    // Footer column 0 counts invoices: three are left.
    EXPECT_EQ(screen->cxGrid3DBTableView1->footerValue(0).toInt(), 3);
}

TEST_F(FaturaListe, PickButtonsFillTheAgentAndMerchantBoxes) {
    show(screen.get());
    QString targetSeen;
    // Every modal list opened by a pick is handled here: it records the target the registry was
    // given, moves the list's cursor to agent 17 or merchant 39, and Return picks that row.
    messages.onDialog([&](QDialog &d) {
        targetSeen = pickRegistry().PickTarget;
        auto &list = dynamic_cast<RegisterList &>(d);
        show(&list);
        const bool agents = dynamic_cast<TFrmKomisyoncuListesi *>(&list) != nullptr;
        EXPECT_TRUE(list.cxGrid1DBTableView1->dataSet()->locate(
            agents ? QStringLiteral("KOMNO") : QStringLiteral("ID"), agents ? 17 : 39));
        QTest::keyClick(list.cxGrid1DBTableView1, Qt::Key_Return);
        return 0;
    });
    // F4 in the box does what its button does.
    screen->cxButtonEdit1->lineEdit()->setFocus();
    QTest::keyClick(screen->cxButtonEdit1->lineEdit(), Qt::Key_F4);
    // Each box registers its own target name with the pick registry.
    EXPECT_EQ(targetSeen, QStringLiteral("faturalistesi"));
    EXPECT_EQ(screen->cxButtonEdit1->text(), QStringLiteral("17"));
    screen->cxButtonEdit2->button()->click();
    EXPECT_EQ(targetSeen, QStringLiteral("raportuccar"));
    EXPECT_EQ(screen->cxButtonEdit2->text(), QStringLiteral("39"));
    // Both list forms' global pointers are cleared once the pick is done.
    EXPECT_EQ(FrmKomisyoncuListesi, nullptr);
    EXPECT_EQ(FrmTuccarListe, nullptr);
    // Agent 17 with merchant 39 matches only invoice 4.
    query();
    EXPECT_EQ(listed(), (std::vector<int>{4}));

    // The receivers go with the screen.
    screen.reset();
    EXPECT_FALSE(pickRegistry().hasReceiver(QStringLiteral("faturalistesi")));
    EXPECT_FALSE(pickRegistry().hasReceiver(QStringLiteral("raportuccar")));
}

TEST_F(FaturaListe, RecordInformationAndTheNamesOfTheListedInvoice) {
    show(screen.get());
    // Number 101 is SIRA 2: agent 17, merchant 8, and one line of 4 × 10 = 40, shown with a
    // decimal comma as 40,00.
    fill(QStringLiteral("101"), {}, {}, {}, {}, {});
    query();
    auto *grid = screen->cxGrid3DBTableView1;
    auto *model = grid->dataModel();
    EXPECT_EQ(model->cellText(0, grid->columnOfCaption(QStringLiteral("Komisyoncu Adı"))),
              QStringLiteral("MEHMET"));
    EXPECT_EQ(model->cellText(0, grid->columnOfCaption(QStringLiteral("Tüccar Adı"))),
              QStringLiteral("ŞEKER"));
    EXPECT_EQ(model->cellText(0, grid->columnOfCaption(QStringLiteral("Toplam"))),
              QStringLiteral("40,00"));
    auto *lines = screen->cxGrid1DBTableView1;
    EXPECT_EQ(lines->dataModel()->recordCount(), 1);
    EXPECT_EQ(lines->dataModel()->cellText(0, 0), QStringLiteral("ALİ"));
    EXPECT_EQ(lines->dataModel()->cellText(0, 1), QStringLiteral("ELMA"));

    // Before the action the first panel holds only its caption, with a space before the colon.
    EXPECT_EQ(screen->dxStatusBar1Panel[0]->text(), QStringLiteral("Kayıt Tarihi :"));
    // The action fills each panel with caption and value; the correction date and changing user
    // stay empty because the fixture never sets them.
    screen->KaytBilgisi1->trigger();
    const QString recorded = dm->TblAltToplam->field(QStringLiteral("TARIH")).asString();
    EXPECT_FALSE(recorded.isEmpty());
    EXPECT_EQ(screen->dxStatusBar1Panel[0]->text(), QStringLiteral("Kayıt Tarihi:") + recorded);
    EXPECT_EQ(screen->dxStatusBar1Panel[1]->text(), QStringLiteral("Düzeltme Tarihi:"));
    // User 1 comes from the recorder the fixture stores on every header.
    EXPECT_EQ(screen->dxStatusBar1Panel[2]->text(), QStringLiteral("Kaydeden Kullanıcı:1"));
    EXPECT_EQ(screen->dxStatusBar1Panel[3]->text(), QStringLiteral("Değiştiren Kullanıcı:"));
}

// The logged-in user whose code the entry screen stamps.
void logIn(Tdmodul &dm) {
    // Closed first so the new statement takes effect when the query opens again.
    dm.QryUser->close();
    dm.QryUser->setSelectSql({QStringLiteral("select * from kullanici where kulkodu = 1")});
    dm.QryUser->open();
}

TEST_F(FaturaListe, CorrectionOpensTheEntryOnTheInvoiceUnderTheCursorAndSorgulaShowsIt) {
    logIn(*dm);
    show(screen.get());
    int opened = 0;
    // First handler: only the entry form may open, and F2 on an empty list must not open it at
    // all.
    messages.onDialog([&](QDialog &d) {
        ++opened;
        EXPECT_EQ(&d, FrmFaturaGiris);
        return 0;
    });
    // Nothing listed: nothing to correct.
    QTest::keyClick(screen.get(), Qt::Key_F2);
    EXPECT_EQ(opened, 0);

    fill({}, {}, {}, {}, {}, QStringLiteral("Fatura Tarihi"));
    query();
    selectRow(screen->cxGrid3DBTableView1, 1); // "101", agent 17, merchant 8
    // A double click opens it, with the agent step run; closing changes nothing.
    messages.onDialog([&](QDialog &) {
        ++opened;
        auto &entry = *FrmFaturaGiris;
        EXPECT_EQ(entry.mode(), QStringLiteral("Duzeltme"));
        EXPECT_EQ(entry.cxDBTextEdit7->text(), QStringLiteral("101"));
        EXPECT_EQ(entry.cxDBTextEdit1->text(), QStringLiteral("MEHMET"));
        entry.dxBarButton3->trigger(); // KAPAT [F12]
        return 0;
    });
    auto *grid = screen->cxGrid3DBTableView1;
    // The centre of row 1's first cell, in viewport coordinates.
    const QPoint at = grid->visualRect(grid->model()->index(1, 0)).center();
    // The press and the double click as the window system delivers them.
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
    // Both the local and the global position are given so the viewport receives a complete event.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, grid->viewport()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &dbl);
    // The double click opened the entry exactly once and raised no message.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(messages.count(), 0);

    // F2: the merchant corrected and saved there.
    messages.onDialog([&](QDialog &) {
        ++opened;
        auto &entry = *FrmFaturaGiris;
        EXPECT_EQ(entry.cxDBTextEdit7->text(), QStringLiteral("101"));
        entry.cxDBButtonEdit2->setText(QStringLiteral("39"));
        entry.dxBarButton1->trigger(); // KAYDET [F2]
        entry.dxBarButton3->trigger(); // KAPAT [F12]
        return 0;
    });
    // F2 reopens the entry on the same invoice, where the merchant is saved as 39.
    QTest::keyClick(screen.get(), Qt::Key_F2);
    EXPECT_EQ(opened, 2);
    // Read as committed data, so the save reached the database and not just the screen.
    EXPECT_EQ(committed(QStringLiteral("select alicikodu from alttoplam where sira = 2")).toInt(),
              39);
    // A fresh query shows the new merchant name in row 1 of the date-sorted list.
    query();
    selectRow(grid, 1);
    EXPECT_EQ(dm->TblAltToplam->field(QStringLiteral("SIRA")).asInteger(), 2);
    EXPECT_EQ(grid->dataModel()->cellText(1, grid->columnOfCaption(QStringLiteral("Tüccar Adı"))),
              QStringLiteral("ÇINAR"));
    screen->KaytBilgisi1->trigger();
    // logIn made user 1 the changing user stamped on the save.
    EXPECT_EQ(screen->dxStatusBar1Panel[3]->text(), QStringLiteral("Değiştiren Kullanıcı:1"));
    // Changing the merchant moves no invoice in or out of an unfiltered list.
    EXPECT_EQ(listed(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(FaturaListe, NewInvoiceOpensTheEntryAndTheSavedInvoiceIsListedAfterwards) {
    logIn(*dm);
    show(screen.get());
    // The list is filtered to agent 4 before the new invoice is made.
    fill({}, {}, {}, QStringLiteral("4"), {}, QStringLiteral("Fatura Tarihi"));
    query();
    ASSERT_EQ(listed(), (std::vector<int>{1, 3}));
    messages.onDialog([&](QDialog &) {
        auto &entry = *FrmFaturaGiris;
        EXPECT_EQ(entry.mode(), QStringLiteral("yenikayit"));
        // Insert state shows the entry works on a new header row of the list's own data set.
        EXPECT_EQ(dm->TblAltToplam->state(), db::DataSetState::Insert);
        entry.cxDBTextEdit7->setText(QStringLiteral("200"));
        entry.cxDBDateEdit1->setDate(QDate(2009, 3, 1));
        entry.cxDBButtonEdit1->setText(QStringLiteral("4"));
        entry.cxDBButtonEdit2->setText(QStringLiteral("8"));
        entry.dxBarButton1->trigger(); // KAYDET [F2]
        entry.dxBarButton3->trigger(); // KAPAT [F12]
        return 0;
    });
    // F7 opens the entry for a new invoice.
    QTest::keyClick(screen.get(), Qt::Key_F7);
    // The entry's global pointer is cleared once it closes.
    EXPECT_EQ(FrmFaturaGiris, nullptr);
    const auto found = listed();
    // The list ran its statement again: the new agent-4 invoice joins 1 and 3 and comes last by
    // date.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(dm->TblAltToplam->valueAt(2, dm->TblAltToplam->fieldIndex(QStringLiteral("FATURANO")))
                  .toString(),
              QStringLiteral("200"));
    EXPECT_EQ(
        committed(QStringLiteral("select count(*) from alttoplam where faturano = '200'")).toInt(),
        1);
    // The re-run keeps the sort line of the last query.
    EXPECT_EQ(dm->TblAltToplam->selectSql().last(), QStringLiteral("order by FaturaTarihi"));
}

TEST_F(FaturaListe, BothGridsKeepTheirColumnsUnderFaturaliste) {
    auto *invoices = screen->cxGrid3DBTableView1;
    auto *lines = screen->cxGrid1DBTableView1;
    const int msf = invoices->columnOfCaption(QStringLiteral("Msf"));
    const int fiyat = lines->columnOfCaption(QStringLiteral("Fiyat"));
    // One column is hidden and widths are changed in both grids.
    invoices->setColumnVisible(msf, false);
    invoices->setColumnWidth(0, 140);
    lines->setColumnWidth(fiyat, 155);
    // Destroying the screen writes the column layout to its settings file.
    screen.reset();
    EXPECT_TRUE(QFileInfo::exists(settings.filePath(QStringLiteral("_faturaliste.ini"))));
    screen = std::make_unique<TFrmFaturaListe>();
    // A new screen restores the hidden column and the widths from that file.
    EXPECT_FALSE(screen->cxGrid3DBTableView1->isColumnVisible(msf));
    EXPECT_EQ(screen->cxGrid3DBTableView1->columnWidth(0), 140);
    // The lines grid's Fiyat column was never hidden, so it stays visible while its width is
    // restored.
    EXPECT_TRUE(screen->cxGrid1DBTableView1->isColumnVisible(fiyat));
    EXPECT_EQ(screen->cxGrid1DBTableView1->columnWidth(fiyat), 155);
}

TEST_F(FaturaListe, TheFirstOpeningListsNothingAndTheNextRunsTheLastQueryAgain) {
    show(screen.get());
    // The first opening leaves the data set active but empty.
    EXPECT_TRUE(dm->TblAltToplam->active());
    EXPECT_TRUE(listed().empty());
    fill({}, {}, {}, QStringLiteral("4"), {}, {});
    query();
    // Closing after an agent-4 query keeps that statement for the next opening.
    screen.reset();
    // An invoice stored meanwhile shows when the list opens again.
    invoice(5, QStringLiteral("103"), QStringLiteral("2009-03-01"), 4, 8, {{1, 1}});
    screen = std::make_unique<TFrmFaturaListe>();
    show(screen.get());
    // The reopened screen runs it again, so invoice 5, also agent 4, appears beside 1 and 3.
    EXPECT_EQ(sorted(listed()), (std::vector<int>{1, 3, 5}));
}

} // namespace
} // namespace hal::test
