// The commission agents: the entry screen and the list, on a real database.
#include "core/schema/createdatabase.h"
#include "masterdata/tfrmkomisyoncu.h"
#include "masterdata/tfrmkomisyonculistesi.h"
#include "platform/db/dberror.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/toolbar.h"
#include "tests/masterdata/registersfixture.h"
#include "tests/support/privateserver.h"
#include "tests/support/guiapp.h"

#include <QComboBox>
#include <QLineEdit>

namespace hal::test {
namespace {

// Fixture for the entry screen: stores agent 4 with every column filled and agent 12 with only a
// name, then builds and shows the screen, so every test starts with two agents the searches and
// the duplicate checks can find.
class AgentEntry : public RegistersTest {
protected:
    // The base setup runs first and the two rows are stored before the screen exists, so the tests
    // below can count on 2 agents at the start, and on 3 once one is saved.
    void SetUp() override {
        RegistersTest::SetUp();
        stored(QStringLiteral("insert into kmsy (komno, komadi, unvani, m2, gunlukkirasi, sicilno) "
                              "values (4, 'AHMET YILMAZ', 'YILMAZ KOMİSYON', 30, 2.5, '77')"));
        stored(QStringLiteral("insert into kmsy (komno, komadi) values (12, 'MEHMET ÖZ')"));
        screen = std::make_unique<Tfrmkomisyoncu>();
        show(screen.get());
    }
    void TearDown() override {
        // The screen is destroyed before the base teardown runs, the reverse of the order SetUp
        // built them in.
        screen.reset();
        RegistersTest::TearDown();
    }
    // Counts through pending, which sees this connection's own uncommitted work: after the
    // confirmed delete below it gives 1 while another connection still counts 2.
    int agents() { return pending(QStringLiteral("select count(*) from kmsy")).toInt(); }
    // The column name is spliced into the SQL text with arg, because a column cannot be bound as a
    // parameter; only the agent number is bound, as :k. Callers pass fixed literal column names.
    QVariant agentColumn(int komno, const char *column) {
        return pending(
            QStringLiteral("select %1 from kmsy where komno = :k").arg(QLatin1String(column)),
            {komno});
    }
    // Clicks the centre of the column-1 cell of the given row on the grid's viewport, where a real
    // mouse press lands, so the grid's own press handling loads the row.
    void clickRow(int row) {
        auto *grid = screen->cxGrid1DBTableView1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 1)).center());
    }
    // Types into a box as the clerk does: focus, the text, then on.
    static void typeInto(QLineEdit *edit, const QString &text) {
        // Focus comes first so the screen's focus handling runs as it would for a clerk. Selecting
        // all before inserting replaces the old text: typing "0" over "-" leaves "0", not "-0".
        edit->setFocus();
        edit->selectAll();
        edit->insert(text);
    }

    std::unique_ptr<Tfrmkomisyoncu> screen;
};

// The save path: the screen's starting state, a full row typed in and saved with F2, the row
// checked from a second connection, then the same command refused for number 4, which SetUp
// already stored.
TEST_F(AgentEntry, SaveStoresEveryBoxCommitsAndRefusesATakenNumber) {
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("KOMİSYONCU TANIMLARI"));
    EXPECT_EQ(screen->cxComboBox1->items(),
              (QStringList{QStringLiteral("Tüccar"), QStringLiteral("Müstahsil"),
                           QStringLiteral("Diğer")}));
    // A fresh screen starts with the number box at 0 and the cursor in it.
    EXPECT_EQ(screen->cxSpinEdit1->text(), QStringLiteral("0"));
    EXPECT_EQ(QApplication::focusWidget(), screen->cxSpinEdit1->lineEdit());

    typeInto(screen->cxSpinEdit1->lineEdit(), QStringLiteral("21"));
    typeInto(screen->cxTextEdit2->lineEdit(), QStringLiteral("ŞÜKRÜ O'NEİL"));
    typeInto(screen->cxTextEdit3->lineEdit(), QStringLiteral("ÖZ HAL"));
    typeInto(screen->cxTextEdit4->lineEdit(), QStringLiteral("ANTALYA"));
    typeInto(screen->cxTextEdit5->lineEdit(), QStringLiteral("1234567890"));
    typeInto(screen->cxTextEdit6->lineEdit(), QStringLiteral("0242 111"));
    typeInto(screen->cxTextEdit7->lineEdit(), QStringLiteral("0532 222"));
    // "42,5" uses the comma as the decimal mark and is stored in m2 as 42.5.
    typeInto(screen->cxCalcEdit1->lineEdit(), QStringLiteral("42,5"));
    // Turkish input: the point groups thousands, the comma is the decimal mark.
    screen->cxCurrencyEdit1->lineEdit()->setFocus();
    // Per the comment above, "1.250,5" reads as 1250.5, which is the value expected in
    // gunlukkirasi below.
    screen->cxCurrencyEdit1->lineEdit()->setText(QStringLiteral("1.250,5"));
    screen->cxComboBox1->setValue(QStringLiteral("Müstahsil"));
    typeInto(screen->cxTextEdit8->lineEdit(), QStringLiteral("S-9"));
    // F2 is sent to the focused widget, the last box, and runs the save.
    key(Qt::Key_F2);

    // Exactly one message: an error before the confirmation would make the count 2, and the
    // streamed text then shows which message came last.
    ASSERT_EQ(messages.count(), 1) << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Kaydedildi"));
    EXPECT_EQ(messages.last().icon, ui::MessageIcon::Information);
    EXPECT_TRUE(messages.last().caption.isEmpty());
    // Committed: another workstation sees the whole row.
    Session other(tdb.location());
    const auto rows = other.rows(QStringLiteral(
        "select komadi, unvani, vdaire, vno, tel, ceptel, m2, gunlukkirasi, turu, sicilno "
        "from kmsy where komno = 21"));
    // 1u because rows.size() is unsigned.
    ASSERT_EQ(rows.size(), 1u);
    const QVariantList expected = {QStringLiteral("ŞÜKRÜ O'NEİL"),
                                   QStringLiteral("ÖZ HAL"),
                                   QStringLiteral("ANTALYA"),
                                   QStringLiteral("1234567890"),
                                   QStringLiteral("0242 111"),
                                   QStringLiteral("0532 222"),
                                   42.5,
                                   1250.5,
                                   QStringLiteral("Müstahsil"),
                                   QStringLiteral("S-9")};
    // Streaming i names the failing column: i = 6 is m2 (42.5) and i = 7 is gunlukkirasi (1250.5).
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(rows[0][i], expected[i]) << i;
    // The boxes start again; the grid is not searched.
    EXPECT_EQ(screen->cxSpinEdit1->text(), QStringLiteral("0"));
    EXPECT_TRUE(screen->cxTextEdit2->text().isEmpty());
    EXPECT_EQ(screen->cxCalcEdit1->number(), 0.0);
    // The currency box shows three decimals with a comma, so zero appears as "0,000" and 2.5 as
    // "2,500".
    EXPECT_EQ(screen->cxCurrencyEdit1->lineEdit()->text(), QStringLiteral("0,000"));
    EXPECT_TRUE(screen->cxComboBox1->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), screen->cxSpinEdit1->lineEdit());
    // The save leaves the search query inactive; the delete test below shows that the delete does
    // run it.
    EXPECT_FALSE(dm->QryKomisAra->active());

    // A number that is taken: refused, nothing stored, the boxes keep what was typed.
    screen->cxSpinEdit1->setValue(4);
    screen->cxTextEdit2->setValue(QStringLiteral("BAŞKA"));
    screen->dxBarButton1->trigger();
    EXPECT_EQ(messages.last().text, QStringLiteral("Bu Komisyoncuyu Daha Önce Girdiniz!"));
    EXPECT_EQ(messages.last().icon, ui::MessageIcon::Information);
    // 3 = the two seeded agents + agent 21; the refused save added nothing.
    EXPECT_EQ(agents(), 3);
    EXPECT_EQ(agentColumn(4, "komadi").toString(), QStringLiteral("AHMET YILMAZ"));
    EXPECT_EQ(screen->cxTextEdit2->text(), QStringLiteral("BAŞKA"));
}

// The database itself refuses a second agent with a number that is stored (the
// reports join agents by number), and the screen says so as for its own check.
TEST_F(AgentEntry, TheDatabaseRefusesASecondAgentWithTheSameNumber) {
    // This insert goes straight to the database, not through the screen, so any refusal can only
    // come from the database itself.
    Session other(tdb.location());
    EXPECT_THROW(
        other.exec(QStringLiteral("insert into kmsy (komno, komadi) values (4, 'İKİNCİ')")),
        db::DbError);
    // Two rows with a null number are both accepted, so the rule covers only numbers that are
    // stored, not missing ones.
    other.exec(QStringLiteral("insert into kmsy (komno, komadi) values (null, 'NUMARASIZ')"));
    other.exec(QStringLiteral("insert into kmsy (komno, komadi) values (null, 'NUMARASIZ 2')"));
}

TEST_F(AgentEntry, GridPressLoadsTheRowChangeCommitsAndKeepsTheBoxes) {
    screen->cxTextEdit1->setText(QStringLiteral("YIL"));
    screen->cxTextEdit1->setFocus();
    // Return in the search box runs the search; only AHMET YILMAZ contains "YIL".
    key(Qt::Key_Return);
    ASSERT_EQ(column(screen->cxGrid1DBTableView1, 1), QStringList{QStringLiteral("AHMET YILMAZ")});
    // 99 is put in first so the click is seen overwriting it with 4.
    screen->cxSpinEdit1->setValue(99);
    clickRow(0);
    EXPECT_EQ(screen->cxSpinEdit1->text(), QStringLiteral("4"));
    EXPECT_EQ(screen->cxTextEdit3->text(), QStringLiteral("YILMAZ KOMİSYON"));
    EXPECT_EQ(screen->cxCalcEdit1->number(), 30.0);
    EXPECT_EQ(screen->cxCurrencyEdit1->lineEdit()->text(), QStringLiteral("2,500"));
    EXPECT_EQ(screen->cxTextEdit8->text(), QStringLiteral("77"));
    // cxTextEdit4 holds vdaire, which agent 4 has as null; a null column shows as an empty box.
    EXPECT_TRUE(screen->cxTextEdit4->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), screen->cxSpinEdit1->lineEdit());

    screen->cxTextEdit2->setValue(QStringLiteral("AHMET YILMAZ VE OĞULLARI"));
    screen->cxCalcEdit1->setValue(31.0);
    // dxBarButton4 is the change command; unlike the delete, its result is committed, since
    // committed() sees the new name and m2.
    screen->dxBarButton4->trigger();
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Değiştirildi"));
    EXPECT_EQ(committed(QStringLiteral("select komadi from kmsy where komno = 4")).toString(),
              QStringLiteral("AHMET YILMAZ VE OĞULLARI"));
    EXPECT_EQ(committed(QStringLiteral("select m2 from kmsy where komno = 4")).toDouble(), 31.0);
    // After a change the boxes keep their values, whereas a save empties them.
    EXPECT_EQ(screen->cxTextEdit2->text(), QStringLiteral("AHMET YILMAZ VE OĞULLARI"));
    // Searched again with the same text.
    EXPECT_EQ(column(screen->cxGrid1DBTableView1, 1),
              QStringList{QStringLiteral("AHMET YILMAZ VE OĞULLARI")});
}

TEST_F(AgentEntry, DeleteAsksAndEmptiesTheBoxesWhateverTheAnswer) {
    screen->cxSpinEdit1->setValue(12);
    screen->cxTextEdit2->setValue(QStringLiteral("MEHMET ÖZ"));
    // Queues a No answer for the next question box.
    messages.reply(false);
    // F3 pressed in the name box still reaches the delete command.
    QTest::keyClick(screen->cxTextEdit2->lineEdit(), Qt::Key_F3);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Seçili Komisyoncuyu Silmek İstediğinize Emin misiniz?"));
    EXPECT_EQ(messages.last().buttons, ui::MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(messages.last().icon, ui::MessageIcon::Warning);
    // With No, nothing is deleted, yet the boxes are emptied all the same, as the next two checks
    // show.
    EXPECT_EQ(agents(), 2);
    EXPECT_EQ(screen->cxSpinEdit1->text(), QStringLiteral("0"));
    EXPECT_TRUE(screen->cxTextEdit2->text().isEmpty());

    // The name box stays empty; the delete reads the number box only.
    screen->cxSpinEdit1->setValue(12);
    messages.reply(true);
    // dxBarButton2 is the delete command that F3 ran, answered Yes this time.
    screen->dxBarButton2->trigger();
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Silindi"));
    EXPECT_EQ(agents(), 1);
    EXPECT_EQ(screen->cxSpinEdit1->text(), QStringLiteral("0"));
    EXPECT_TRUE(dm->QryKomisAra->active()); // searched again
    // Not committed: another workstation still sees the agent.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from kmsy")).toInt(), 2);
}

// A number box holding something that is not a number stops the command in the
// general error box before anything is read or written.
TEST_F(AgentEntry, TextThatIsNotANumberStopsEveryCommandInTheErrorBox) {
    // Each case names a box, the bad text typed into it, the error expected, and the command keys
    // to try; F2 saves, F4 changes and F3 deletes.
    const struct {
        QLineEdit *box;
        QString text;
        QString error;
        std::vector<Qt::Key> commands;
    } boxes[] = {
        {screen->cxSpinEdit1->lineEdit(),
         QStringLiteral("-"),
         QStringLiteral("'-' geçerli bir tam sayı değil"),
         {Qt::Key_F2, Qt::Key_F4, Qt::Key_F3}},
        {screen->cxSpinEdit1->lineEdit(),
         QStringLiteral("99999999999"),
         QStringLiteral("'99999999999' geçerli bir tam sayı değil"),
         {Qt::Key_F2, Qt::Key_F4, Qt::Key_F3}},
        // The delete reads the number box only.
        {screen->cxCalcEdit1->lineEdit(),
         QStringLiteral(","),
         QStringLiteral("',' geçerli bir sayı değil"),
         {Qt::Key_F2, Qt::Key_F4}},
    };
    // In the cases, "-" is no integer; 99999999999 is larger than 2147483647, the largest 32-bit
    // int; "," alone is no number.
    for (const auto &b : boxes) {
        for (const Qt::Key command : b.commands) {
            // Before each command the number is reset to agent 12 and the name to a marker. A
            // command that got through would then change agent 12's row, or empty the name box as
            // a save does.
            screen->cxSpinEdit1->setValue(12);
            screen->cxTextEdit2->setValue(QStringLiteral("DEĞİŞMEMELİ"));
            typeInto(b.box, b.text);
            // Clearing the records means records.back() can only come from this command.
            messages.clearRecords();
            // Yes is queued for the delete question, so a delete that got past the check would
            // really remove agent 12 and fail the checks below.
            if (command == Qt::Key_F3)
                messages.reply(true);
            // The key goes to the bad box itself, as when the clerk presses it there.
            QTest::keyClick(b.box, command);
            const auto &records = messages.records();
            ASSERT_FALSE(records.empty()) << b.text.toStdString();
            EXPECT_EQ(records.back().icon, ui::MessageIcon::Error) << b.text.toStdString();
            EXPECT_EQ(records.back().text, b.error);
            EXPECT_EQ(agents(), 2);
            EXPECT_EQ(agentColumn(12, "komadi").toString(), QStringLiteral("MEHMET ÖZ"));
            EXPECT_EQ(screen->cxTextEdit2->text(), QStringLiteral("DEĞİŞMEMELİ"));
            // Typing "0" back means the bad text does not linger into the next case.
            typeInto(b.box, QStringLiteral("0"));
        }
    }
}

// Keyboard navigation: Enter and Tab walk the eleven boxes, Up steps back, Down wraps, Ctrl+F
// reaches the search, the grid is entered and left, a row is taken, and Escape closes the screen.
TEST_F(AgentEntry, EnterWalksTheElevenBoxesInOrderAndUpGoesBack) {
    const std::vector<QWidget *> order = {
        screen->cxSpinEdit1->lineEdit(),     screen->cxTextEdit2->lineEdit(),
        screen->cxTextEdit3->lineEdit(),     screen->cxTextEdit4->lineEdit(),
        screen->cxTextEdit5->lineEdit(),     screen->cxTextEdit6->lineEdit(),
        screen->cxTextEdit7->lineEdit(),     screen->cxCalcEdit1->lineEdit(),
        screen->cxCurrencyEdit1->lineEdit(), screen->cxComboBox1->comboBox(),
        screen->cxTextEdit8->lineEdit()};
    screen->cxSpinEdit1->setFocus();
    for (size_t i = 1; i < order.size(); ++i) {
        // Odd steps press Return and even steps press Tab, so both keys are shown to move forward.
        key(i % 2 ? Qt::Key_Return : Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // Focus may land on a child of the box rather than the box itself, so the parent is
        // accepted too.
        EXPECT_TRUE(focus == order[i] || focus->parentWidget() == order[i]) << i;
    }
    // Up from the last box, index 10, goes back to the combo box at index 9.
    key(Qt::Key_Up);
    EXPECT_TRUE(QApplication::focusWidget() == order[9] ||
                QApplication::focusWidget()->parentWidget() == order[9]);
    // The search box, its button and the grid are out of the walk.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), order[0]);
    // The search area by keyboard: Ctrl+F, the text, Enter searches and goes into the
    // grid, Enter there takes the row; Up from the first row goes back to the box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), screen->cxTextEdit1->lineEdit());
    // "E" matches both seeded names, so the grid gets 2 rows.
    typeText(QApplication::focusWidget(), QStringLiteral("E"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen->cxGrid1DBTableView1);
    EXPECT_EQ(column(screen->cxGrid1DBTableView1, 1).size(), 2);
    // Up from the first grid row goes back to the search box.
    key(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), screen->cxTextEdit1->lineEdit());
    // The first Down enters the grid and the second moves to the next row; Return takes that row,
    // here agent 12.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(screen->cxSpinEdit1->text(), QStringLiteral("12"));
    EXPECT_EQ(screen->cxTextEdit2->text(), QStringLiteral("MEHMET ÖZ"));
    EXPECT_EQ(QApplication::focusWidget(), order[0]);
    shot(screen.get(), QStringLiteral("tfrmkomisyoncu"));
    // Escape closes the screen.
    key(Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
}

// ---------------------------------------------------------------- the list

class AgentList : public RegistersTest {
protected:
    void SetUp() override {
        RegistersTest::SetUp();
        // Six agents, each with a number and a name. The number text is read as Latin-1 and turned
        // into an int; the name is read as UTF-8 because of its Turkish letters.
        const char *names[][2] = {{"4", "AHMET YILMAZ"}, {"12", "MEHMET ÖZ"},  {"7", "AHMET ER"},
                                  {"9", "HASAN METE"},   {"30", "O'NEİL HAL"}, {"31", "ZEKİ"}};
        for (const auto &n : names)
            stored(QStringLiteral("insert into kmsy (komno, komadi) values (:k, :a)"),
                   {QString::fromLatin1(n[0]).toInt(), QString::fromUtf8(n[1])});
        list = std::make_unique<TFrmKomisyoncuListesi>();
        show(list.get());
    }
    void TearDown() override {
        list.reset();
        RegistersTest::TearDown();
    }
    // Column 1 holds the names; its footer shows how many rows the grid holds.
    QStringList names() { return column(list->cxGrid1DBTableView1, 1); }
    QString footer() { return list->cxGrid1DBTableView1->footerText(1); }

    std::unique_ptr<TFrmKomisyoncuListesi> list;
};

TEST_F(AgentList, ShowsEveryAgentCountsThemAndNarrowsOnEveryKeystroke) {
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Komisyoncu Listesi"));
    EXPECT_EQ(QApplication::focusWidget(), list->cxTextEdit1->lineEdit());
    EXPECT_EQ(names().size(), 6);
    EXPECT_EQ(footer(), QStringLiteral("6"));

    // Each keystroke searches again, for the text anywhere in the name.
    const QString typed = QStringLiteral("AHMET E");
    // Trace for each prefix of "AHMET E": "A" matches AHMET YILMAZ, AHMET ER, HASAN METE and
    // O'NEİL HAL (4). From "AH" to "AHMET " only the two AHMETs match (2). "AHMET E" leaves only
    // AHMET ER (1).
    const int counts[] = {4, 2, 2, 2, 2, 2, 1};
    for (int i = 0; i < typed.size(); ++i) {
        typeText(list->cxTextEdit1->lineEdit(), typed.mid(i, 1));
        EXPECT_EQ(names().size(), counts[i]) << list->cxTextEdit1->text().toStdString();
        EXPECT_EQ(footer(), QString::number(counts[i]));
    }
    EXPECT_EQ(names(), QStringList{QStringLiteral("AHMET ER")});
    // The text reaches the database as a parameter, quotes and all.
    list->cxTextEdit1->lineEdit()->selectAll();
    // Backspace on the selection empties the box, and the empty text shows all 6 again.
    QTest::keyClick(list->cxTextEdit1->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(names().size(), 6);
    // "O'N" contains a quote; a match for O'NEİL HAL shows the text did not break the query.
    typeText(list->cxTextEdit1->lineEdit(), QStringLiteral("O'N"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("O'NEİL HAL")});
    // This appends to "O'N", giving "O'N%' or 1=1 --". No name contains it, so an empty grid and a
    // footer of 0 show it was matched as text rather than run as SQL.
    typeText(list->cxTextEdit1->lineEdit(), QStringLiteral("%' or 1=1 --"));
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(footer(), QStringLiteral("0"));
    list->cxTextEdit1->setText(QString());
    shot(list.get(), QStringLiteral("tfrmkomisyonculistesi"));
}

TEST_F(AgentList, ADeletedAgentStaysOnScreenUntilTheSearchChanges) {
    selectRow(list->cxGrid1DBTableView1, 1); // MEHMET ÖZ
    // Two answers are queued: No for the first trigger, so the count stays 6, then Yes for the
    // second.
    messages.reply(false).reply(true);
    list->dxBarButton2->trigger();
    EXPECT_EQ(pending(QStringLiteral("select count(*) from kmsy")).toInt(), 6);
    list->dxBarButton2->trigger();
    EXPECT_EQ(messages.records().at(0).text,
              QStringLiteral("Seçili Komisyoncuyu Silmek İstediğinize Emin misiniz?"));
    EXPECT_EQ(messages.records().at(0).buttons, ui::MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Silindi"));
    EXPECT_EQ(pending(QStringLiteral("select count(*) from kmsy where komno = 12")).toInt(), 0);
    // The deleted agent stays in the grid and the footer still says 6: the list is not searched
    // again after a delete.
    EXPECT_TRUE(names().contains(QStringLiteral("MEHMET ÖZ")));
    EXPECT_EQ(footer(), QStringLiteral("6"));
    // Nothing committed.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from kmsy")).toInt(), 6);
    // Typing searches again, and the deleted row is gone.
    typeText(list->cxTextEdit1->lineEdit(), QStringLiteral("E"));
    EXPECT_FALSE(names().contains(QStringLiteral("MEHMET ÖZ")));
}

TEST_F(AgentList, NewAndChangeOpenAnEmptyEntryScreenAndTheListIsNotSearchedAgain) {
    selectRow(list->cxGrid1DBTableView1, 2);
    int opened = 0;
    // Runs when the entry screen opens modally. It checks that the global frmkomisyoncu points at
    // the open screen and that the screen starts empty, saves agent 50 and then 51, and returns 0
    // as the dialog's result.
    messages.onDialog([&](QDialog &d) {
        auto &entry = dynamic_cast<Tfrmkomisyoncu &>(d);
        EXPECT_EQ(frmkomisyoncu, &entry);
        EXPECT_EQ(entry.cxSpinEdit1->text(), QStringLiteral("0"));
        EXPECT_TRUE(entry.cxTextEdit2->text().isEmpty());
        entry.cxSpinEdit1->setValue(50 + opened++);
        entry.cxTextEdit2->setValue(QStringLiteral("YENİ"));
        entry.dxBarButton1->trigger();
        return 0;
    });
    // F7 opens the screen for a new agent and F4 for a change; even with row 2 selected, both open
    // it empty.
    QTest::keyClick(list->cxTextEdit1->lineEdit(), Qt::Key_F7);
    QTest::keyClick(list->cxTextEdit1->lineEdit(), Qt::Key_F4);
    EXPECT_EQ(opened, 2);
    // Once each screen closes, the global pointer is null again.
    EXPECT_EQ(frmkomisyoncu, nullptr);
    // 8 = six seeded agents + 50 and 51, all committed by the saves. The grid still shows 6
    // because the list was not searched again.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from kmsy")).toInt(), 8);
    EXPECT_EQ(names().size(), 6);
}

// Two workstations on one server press "KAYDET [F2]" for the same new number at
// the same moment: both checks find nothing, and the second insert must not store a
// second agent. The other workstation's insert is pending when this one stores.
TEST(AgentServer, TwoWorkstationsCannotBothStoreTheSameAgentNumber) {
    // Runs against its own server and skips when that server cannot start. The block below holds
    // the data module, the connections and the screen, so they are destroyed before the database
    // is dropped.
    ensureApplication();
    hal::test::PrivateServer server(3073);
    if (!server.error().isEmpty())
        GTEST_SKIP() << "Firebird server could not start: " << server.error().toStdString();
    const QString location = server.location(QStringLiteral("HAL.FDB"));
    createDatabase(location);

    ui::ModalScript messages;
    {
        // The data module is connected to the new database before the screen is built.
        Tdmodul dm;
        dm.Database->setDatabaseName(location);
        dm.Database->connect();
        Session other(location);
        Tfrmkomisyoncu screen;
        screen.show();
        // Pass 1, number 7: the other workstation's row is still pending when this screen saves.
        // Pass 2, number 8: that row is already committed. Both passes must end in the same
        // refusal.
        for (const bool otherCommits : {false, true}) {
            const int number = otherCommits ? 8 : 7;
            other.exec(QStringLiteral("insert into kmsy (komno, komadi) values (:k, 'ÖTEKİ')"),
                       {number});
            if (otherCommits)
                other.tr->commitRetaining();
            screen.cxSpinEdit1->setValue(number);
            screen.cxTextEdit2->setValue(QStringLiteral("BU"));
            messages.clearRecords();
            // The other workstation's pending row is invisible to the check; its
            // committed one is found by it.
            screen.dxBarButton1Click();
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QStringLiteral("Bu Komisyoncuyu Daha Önce Girdiniz!"))
                << messages.last().text.toStdString();
            EXPECT_EQ(screen.cxTextEdit2->text(), QStringLiteral("BU"));
            // The other row is committed afterwards, so a fresh third connection can see the final
            // state.
            other.tr->commitRetaining();
            Session third(location);
            // Exactly one row with the number, and it is the other workstation's ÖTEKİ, not this
            // screen's BU.
            EXPECT_EQ(
                third.exec(QStringLiteral("select count(*) from kmsy where komno = :k"), {number})
                    .toInt(),
                1);
            EXPECT_EQ(
                third.exec(QStringLiteral("select komadi from kmsy where komno = :k"), {number})
                    .toString(),
                QStringLiteral("ÖTEKİ"));
        }
        // The screen's transaction goes on: the next agent is stored.
        screen.cxSpinEdit1->setValue(9);
        screen.dxBarButton1Click();
        EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Kaydedildi"));
        EXPECT_EQ(Session(location).exec(QStringLiteral("select count(*) from kmsy")).toInt(), 3);
    }
    // The database is dropped only after the block has closed every connection to it.
    db::Connection::dropDatabase(location, QStringLiteral("SYSDBA"), QStringLiteral("plumtrove"));
}

} // namespace
} // namespace hal::test
