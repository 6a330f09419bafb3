// The producers: the data-bound entry screen and the list, on a real database.
#include "masterdata/registerscreen.h"
#include "masterdata/tfrmmustahsil.h"
#include "masterdata/tfrmmustahsillistesi.h"
#include "platform/ui/dataeditors.h"
#include "tests/masterdata/registersfixture.h"

#include <QLineEdit>

namespace hal::test {
namespace {

// Three committed producers take their ids from the generator; each agent list is a
// comma-separated text, not a set of separate rows.
class Producers : public RegistersTest {
protected:
    void SetUp() override {
        RegistersTest::SetUp();
        // Name, identity number and agent list in that order. "14,23" and "40" both contain a 4,
        // which the agent-matching test below relies on.
        const char *rows[][3] = {{"ALİ ÇİFTÇİ", "11111111110", "14,23"},
                                 {"VELİ BAHÇE", "22222222220", "40"},
                                 {"AYŞE TARLA", "33333333330", "5,6"}};
        // The three values are bound in the order of the :a, :t and :k markers.
        for (const auto &r : rows)
            stored(QStringLiteral("insert into mustahsil (id, unvani, tckimlikno, "
                                  "calistigikomisyonlar) values (next value for gen_mustahsil_id, "
                                  ":a, :t, :k)"),
                   {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
        // As the login leaves it.
        dm->TblMustahsil->open();
    }
    // Counts through the program's own transaction, so records the screen has posted count whether
    // or not they are committed; committed() opens a separate session instead.
    int producers() { return pending(QStringLiteral("select count(*) from mustahsil")).toInt(); }
    // Returns a null QVariant when no producer has that identity number.
    QVariant committedName(const QString &tc) {
        return committed(QStringLiteral("select unvani from mustahsil where tckimlikno = :t"),
                         {tc});
    }
    // Selects the box content first, so typing replaces it instead of being appended.
    static void typeInto(ui::TextEdit *box, const QString &text) {
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        typeText(box->lineEdit(), text);
    }
};

TEST_F(Producers, AProducerSavedAgainFindsItselfAndAsksThenTheNextRecordStarts) {
    TFrmMustahsil screen;
    show(&screen);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Müstahsil Girişi"));
    // The dataset's current producer, not an empty record.
    EXPECT_EQ(screen.cxDBTextEdit2->text(), QStringLiteral("11111111110"));
    EXPECT_EQ(screen.cxDBTextEdit3->text(), QStringLiteral("14,23"));
    EXPECT_EQ(screen.cxDBTextEdit1->text(), QStringLiteral("ALİ ÇİFTÇİ"));
    // Focus starts on the identity-number box, not on the name box.
    EXPECT_EQ(QApplication::focusWidget(), screen.cxDBTextEdit2->lineEdit());

    // The name of an existing producer is changed while its identity number stays 11111111110,
    // which the save treats as a person already entered.
    typeInto(screen.cxDBTextEdit1, QStringLiteral("ALİ ÇİFTÇİ OĞLU"));
    // The reply is queued before the key, so the question F2 raises is answered No.
    messages.reply(false);
    key(Qt::Key_F2);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Bu kişiyi daha önce girdiniz!\nDevam Etmek İstiyor musunuz?"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Onay"));
    EXPECT_EQ(messages.last().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(messages.last().buttons, ui::MessageButtons::YesNo);
    // No: the record stays as typed, unsaved.
    EXPECT_EQ(dm->TblMustahsil->state(), db::DataSetState::Edit);
    // After No, the dataset stays in Edit with the typed name, while another session still reads
    // the old name.
    EXPECT_EQ(screen.cxDBTextEdit1->text(), QStringLiteral("ALİ ÇİFTÇİ OĞLU"));
    EXPECT_EQ(committedName(QStringLiteral("11111111110")).toString(),
              QStringLiteral("ALİ ÇİFTÇİ"));

    messages.reply(true);
    // The toolbar button runs the same save as F2, this time answered Yes.
    screen.dxBarButton1->trigger();
    // Two messages in all: the question answered No and the question answered Yes; no third
    // message reports the save.
    EXPECT_EQ(messages.count(), 2); // no message reports success
    // The change is committed, since another session reads the new name.
    EXPECT_EQ(committedName(QStringLiteral("11111111110")).toString(),
              QStringLiteral("ALİ ÇİFTÇİ OĞLU"));
    // The next new record: empty boxes, a new number drawn, the focus on the identity box.
    EXPECT_EQ(dm->TblMustahsil->state(), db::DataSetState::Insert);
    EXPECT_TRUE(screen.cxDBTextEdit2->text().isEmpty());
    EXPECT_TRUE(screen.cxDBTextEdit1->text().isEmpty());
    // The new record already has an ID while still in Insert, before anything is posted.
    EXPECT_FALSE(dm->TblMustahsil->field(QStringLiteral("ID")).isNull());
    EXPECT_EQ(QApplication::focusWidget(), screen.cxDBTextEdit2->lineEdit());
    shot(&screen, QStringLiteral("tfrmmustahsil"));

    // Closing now stores nothing and leaves the dataset open for the invoice lines.
    key(Qt::Key_Escape);
    EXPECT_FALSE(screen.isVisible());
    // Still 3 after Escape: the pending new record with its drawn ID was not posted.
    EXPECT_EQ(producers(), 3);
    // The dataset stays active after the screen closes.
    EXPECT_TRUE(dm->TblMustahsil->active());
}

TEST_F(Producers, ANewProducerIsStoredWithoutAQuestionAndDeletesAreCommitted) {
    TFrmMustahsil screen;
    show(&screen);
    // F7 starts a new record with the focus on the identity box, where typing starts.
    key(Qt::Key_F7);
    // Enter walks the three boxes in order.
    typeText(QApplication::focusWidget(), QStringLiteral("44444444440"));
    // Return moves from the identity box to the agents box, and the next Return moves on to the
    // name box.
    key(Qt::Key_Return);
    typeText(QApplication::focusWidget(), QStringLiteral("4,14"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen.cxDBTextEdit1->lineEdit());
    typeText(QApplication::focusWidget(), QStringLiteral("YENİ ÜRETİCİ"));
    key(Qt::Key_F2);
    // A new identity number raises no question and no message.
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(committedName(QStringLiteral("44444444440")).toString(),
              QStringLiteral("YENİ ÜRETİCİ"));
    EXPECT_EQ(committed(QStringLiteral(
                            "select calistigikomisyonlar from mustahsil where tckimlikno = :t"),
                        {QStringLiteral("44444444440")})
                  .toString(),
              QStringLiteral("4,14"));

    // "SİL [F3]" on the pending new record only drops it.
    messages.reply(true);
    // After the save the screen is on a fresh pending record, so F3 drops only that record: the
    // count stays 4 and the dataset returns to Browse.
    key(Qt::Key_F3);
    EXPECT_EQ(messages.last().text, QStringLiteral("Seçili Müstahsili Silmek İstiyor musunuz?"));
    EXPECT_EQ(messages.last().buttons, ui::MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(producers(), 4);
    EXPECT_EQ(dm->TblMustahsil->state(), db::DataSetState::Browse);

    // Makes VELİ BAHÇE the dataset's current record, which the toolbar delete acts on.
    ASSERT_TRUE(
        dm->TblMustahsil->locate(QStringLiteral("TCKIMLIKNO"), QStringLiteral("22222222220")));
    messages.reply(false);
    screen.dxBarButton2->trigger();
    EXPECT_EQ(producers(), 4);
    messages.reply(true);
    // Yes deletes the record and commits it: a separate session no longer finds it and counts 3
    // rows.
    screen.dxBarButton2->trigger();
    EXPECT_EQ(messages.count(), 3); // the three questions, and no other message
    EXPECT_TRUE(committedName(QStringLiteral("22222222220")).isNull());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from mustahsil")).toInt(), 3);
}

// The invoice entry screen offers the producers whose agent list holds the agent's
// number anywhere: agent 4 also finds the lists with 14 and 40. A list opened then
// shows that narrowing until its search box is used.
TEST_F(Producers, TheAgentsProducersMatchByCharactersAndTheListShowsThemUntilASearch) {
    // Requeries the shared producer dataset with LIKE and lists the names it holds after each
    // requery.
    const auto narrow = [&](int agent) {
        RegisterScreen::requery(dm->TblMustahsil,
                                {QStringLiteral("Select * From mustahsil"),
                                 QStringLiteral("Where CALISTIGIKOMISYONLAR like :sd")},
                                {QStringLiteral("%%1%").arg(agent)});
        QStringList names;
        for (dm->TblMustahsil->first(); !dm->TblMustahsil->eof(); dm->TblMustahsil->next())
            names << dm->TblMustahsil->field(QStringLiteral("UNVANI")).asString();
        // Sorted so the comparison does not depend on the order the database returns rows.
        names.sort();
        return names;
    };
    const std::pair<int, QStringList> cases[] = {
        {4, {QStringLiteral("ALİ ÇİFTÇİ"), QStringLiteral("VELİ BAHÇE")}},
        {14, {QStringLiteral("ALİ ÇİFTÇİ")}},
        {23, {QStringLiteral("ALİ ÇİFTÇİ")}},
        {40, {QStringLiteral("VELİ BAHÇE")}},
        {6, {QStringLiteral("AYŞE TARLA")}},
        {7, {}},
    };
    for (const auto &[agent, names] : cases)
        EXPECT_EQ(narrow(agent), names) << agent;

    // Leaves the dataset narrowed to agent 4's two producers before the list is opened.
    narrow(4);
    TFrmMustahsilListesi list;
    show(&list);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Müstahsil Listesi"));
    EXPECT_EQ(QApplication::focusWidget(), list.cxTextEdit1->lineEdit());
    EXPECT_EQ(column(list.cxGrid1DBTableView1, 1).size(), 2);
    EXPECT_EQ(list.cxGrid1DBTableView1->footerText(1), QStringLiteral("2"));
    // "AY" finds AYŞE TARLA, who was outside the narrowed pair, so the search runs over the whole
    // table and not over the narrowing.
    typeText(list.cxTextEdit1->lineEdit(), QStringLiteral("AY"));
    EXPECT_EQ(column(list.cxGrid1DBTableView1, 1), QStringList{QStringLiteral("AYŞE TARLA")});
    list.cxTextEdit1->lineEdit()->selectAll();
    // Emptying the search box shows all three producers and updates the footer count to match.
    QTest::keyClick(list.cxTextEdit1->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(column(list.cxGrid1DBTableView1, 1).size(), 3);
    EXPECT_EQ(list.cxGrid1DBTableView1->footerText(1), QStringLiteral("3"));
    shot(&list, QStringLiteral("tfrmmustahsillistesi"));
}

TEST_F(Producers, TheListDeletesWithoutCommitAndOpensTheEntryScreenNewOrOnTheCurrentOne) {
    TFrmMustahsilListesi list;
    show(&list);
    // Row 1 is the second seeded producer.
    selectRow(list.cxGrid1DBTableView1, 1); // VELİ BAHÇE
    messages.reply(true);
    // F3 pressed in the search box deletes without committing: pending shows 2, another session
    // still counts 3, and the grid keeps showing 3 rows.
    QTest::keyClick(list.cxTextEdit1->lineEdit(), Qt::Key_F3);
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Silindi"));
    EXPECT_EQ(producers(), 2);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from mustahsil")).toInt(), 3);
    EXPECT_EQ(column(list.cxGrid1DBTableView1, 1).size(), 3); // still shown

    QStringList shown;
    // Each modal entry screen that opens records its name box and returns 0 to close, and the
    // handler checks that FrmMustahsil points at that screen while it is open.
    messages.onDialog([&](QDialog &d) {
        auto &entry = dynamic_cast<TFrmMustahsil &>(d);
        EXPECT_EQ(FrmMustahsil, &entry);
        shown << entry.cxDBTextEdit1->text();
        return 0;
    });
    selectRow(list.cxGrid1DBTableView1, 2);
    // F4 opens the entry screen on the current producer, AYŞE TARLA, and F7 opens it on a new,
    // empty record.
    QTest::keyClick(list.cxTextEdit1->lineEdit(), Qt::Key_F4);
    QTest::keyClick(list.cxTextEdit1->lineEdit(), Qt::Key_F7);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("AYŞE TARLA"), QString()}));
    EXPECT_EQ(dm->TblMustahsil->state(), db::DataSetState::Insert);
    // Once the dialog closes, FrmMustahsil is null again, while the dataset stays in Insert.
    EXPECT_EQ(FrmMustahsil, nullptr);

    // Closed by any way, the list leaves the dataset open.
    dm->TblMustahsil->close();
    // The dataset was closed just before, so the active check shows the list's closing makes it
    // active again.
    list.dxBarButton3->trigger();
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(dm->TblMustahsil->active());
}

} // namespace
} // namespace hal::test
