// The constants screen: the SABIT row through tblsabit and the stamp text in kase.ini.
#include "tests/admin/adminfixture.h"

#include "admin/tfrmsabit.h"
#include "platform/db/win1254.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

namespace hal::test {
namespace {

using ui::MessageIcon;

// Setup for the constants screen; every test starts from a kase.ini written in the Windows-1254
// code page with CRLF line ends.
class SabitTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        // Written before any form is built, because the form reads the stamp file when it is
        // created.
        writeFile(QStringLiteral("kase.ini"),
                  db::toWin1254(QStringLiteral("T.C.\r\nHAL MÜDÜRLÜĞÜ\r\n")));
    }
    // Types a rate into a box and leaves it, as a clerk would.
    static void type(ui::CurrencyEdit *box, const QString &text, bool leave = true) {
        // A focus-in reaches the line edit first, as a Tab into the box would, and selectAll lets
        // the typed text replace the old value, e.g. "0,02" over "0,01", instead of adding to it.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box->lineEdit(), &in);
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        if (leave) {
            // With leave false no focus-out is sent, so the text is still in the box, not yet
            // left, when KAYDET runs.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box->lineEdit(), &out);
        }
    }
    // Reads through pending(), so it sees what the form stored before any commit; in these tests
    // the table holds at most one row.
    double storedRusum() { return pending(QStringLiteral("select rusum from sabit")).toDouble(); }
};

TEST_F(SabitTest, TypingIntoAnEmptyTableStartsARowThatKaydetInsertsWithItsKeyAndStoresAgain) {
    // Opened on an empty table, so the form starts with no current record.
    dm->tblsabit->open();
    Tfrmsabit frm;
    EXPECT_TRUE(frm.cxCurrencyEdit1->text().isEmpty());

    // The comma is the decimal separator: "0,01" stores as 0.01. Typing into the empty dataset
    // puts it in Insert by itself.
    type(frm.cxCurrencyEdit1, QStringLiteral("0,01"));
    EXPECT_EQ(dm->tblsabit->state(), db::DataSetState::Insert);
    frm.cxTextEdit1->setText(QStringLiteral("ŞÜKRÜ IŞIK"));
    frm.dxBarButton1Click();

    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, QStringLiteral("Bilgiler Kaydedildi"));
    EXPECT_EQ(messages->last().icon, MessageIcon::Information);
    EXPECT_TRUE(messages->last().caption.isEmpty());
    EXPECT_EQ(pending(QStringLiteral("select count(*) from sabit")).toInt(), 1);
    // The key the database assigned must equal the dataset's SIRA field, otherwise the next store
    // would look for an unknown row.
    const QVariant sira = pending(QStringLiteral("select sira from sabit"));
    ASSERT_FALSE(sira.isNull());
    EXPECT_EQ(dm->tblsabit->field(QStringLiteral("SIRA")).value().toInt(), sira.toInt());
    EXPECT_DOUBLE_EQ(storedRusum(), 0.01);
    EXPECT_EQ(pending(QStringLiteral("select halmuduru from sabit")).toString(),
              QStringLiteral("ŞÜKRÜ IŞIK"));
    // Nothing was committed.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from sabit")).toInt(), 0);

    // The row stored in this showing is stored again, not lost against an unknown key.
    type(frm.cxCurrencyEdit1, QStringLiteral("0,02"));
    frm.dxBarButton1Click();
    // Still one row, now holding 0.02.
    EXPECT_EQ(pending(QStringLiteral("select count(*) from sabit")).toInt(), 1);
    EXPECT_DOUBLE_EQ(storedRusum(), 0.02);
}

TEST_F(SabitTest, AStoredChangeIsUndoneByARollbackAndKeptByACommit) {
    // A committed row with YIL 2009 gives the rollback below something to return to.
    pending(QStringLiteral("insert into sabit (rusum, kdv, yil) values (0.01, 0.18, 2009)"));
    dm->trans->commitRetaining();
    dm->tblsabit->open();
    Tfrmsabit frm;
    // The box shows the rate of the row the dataset opened on.
    EXPECT_FALSE(frm.cxCurrencyEdit1->text().isEmpty());

    type(frm.cxCurrencyEdit1, QStringLiteral("0,025"));
    frm.dxBarButton1Click();
    EXPECT_DOUBLE_EQ(storedRusum(), 0.025);
    // rollbackRetaining undoes the stored 0.025, and the database is back to the committed 0.01.
    dm->trans->rollbackRetaining();
    EXPECT_DOUBLE_EQ(storedRusum(), 0.01);
    // The screen goes on showing what was typed until the dataset is read again.
    EXPECT_DOUBLE_EQ(frm.cxCurrencyEdit1->number(), 0.025);

    type(frm.cxCurrencyEdit1, QStringLiteral("0,03"));
    frm.dxBarButton1Click();
    // commitRetaining keeps 0.03, which another connection then reads.
    dm->trans->commitRetaining();
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select rusum from sabit")).toDouble(), 0.03);
    // YIL is stored back as it was.
    EXPECT_EQ(committed(QStringLiteral("select yil from sabit")).toInt(), 2009);
}

TEST_F(SabitTest, TextThatIsNotANumberStopsTheStoreWithTheConversionError) {
    dm->tblsabit->open();
    Tfrmsabit frm;
    // A lone "-" is not a number, and it is left in the second rate box still being typed.
    type(frm.cxCurrencyEdit2, QStringLiteral("-"), false);
    // Calling the click handler directly lets the conversion error escape to the caller: no
    // message is shown and no row is inserted.
    EXPECT_ANY_THROW(frm.dxBarButton1Click());
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from sabit")).toInt(), 0);
}

// KAYDET clicked with the mouse: the database's refusal stops in the command's own guard
// (not in Qt's dispatch), the typed rate stays in the record, and the corrected one stores.
TEST_F(SabitTest, ARefusedStoreFromAClickShowsTheErrorAndTheCorrectedRateStores) {
    // A database exception and a trigger that refuse any rusum above 1 on insert or update,
    // committed before the dataset opens.
    pending(QStringLiteral("create exception e_oran 'Oran 1 den büyük olamaz'"));
    pending(QStringLiteral("create trigger sabit_oran for sabit before insert or update as "
                           "begin if (new.rusum > 1) then exception e_oran; end"));
    dm->trans->commitRetaining();
    dm->tblsabit->open();
    Tfrmsabit frm;
    frm.show();
    // The real toolbar button for KAYDET, so the click goes through Qt's event handling rather
    // than a direct call to the handler.
    QWidget *button = frm.dxBarManager1->widgetForAction(frm.dxBarButton1);
    ASSERT_NE(button, nullptr);

    // 2 is above the limit, so the trigger refuses the insert.
    type(frm.cxCurrencyEdit1, QStringLiteral("2"));
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly one error message, carrying the exception's text from the database.
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().icon, MessageIcon::Error);
    EXPECT_TRUE(messages->last().text.contains(QStringLiteral("Oran 1 den büyük olamaz")))
        << messages->last().text.toStdString();
    // The dataset stays in Insert with the typed 2, so the clerk can correct the rate without
    // starting again.
    EXPECT_EQ(dm->tblsabit->state(), db::DataSetState::Insert);
    EXPECT_DOUBLE_EQ(frm.cxCurrencyEdit1->number(), 2);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from sabit")).toInt(), 0);

    // 0,02 is within the limit; the same button now stores it, a second message is shown, and the
    // dataset returns to Browse.
    type(frm.cxCurrencyEdit1, QStringLiteral("0,02"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(messages->count(), 2);
    EXPECT_EQ(messages->last().text, QStringLiteral("Bilgiler Kaydedildi"));
    EXPECT_EQ(dm->tblsabit->state(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(storedRusum(), 0.02);
}

TEST_F(SabitTest, StampTextRoundTripsThroughKaseIniInTheTurkishCodePageWithCrLf) {
    // Three CRLF-ended lines with Turkish letters in both cases, encoded in the Turkish code page.
    const QByteArray original =
        db::toWin1254(QStringLiteral("T.C.\r\nŞİŞLİ HAL MÜDÜRLÜĞÜ\r\nçğıöşü ÇĞİÖŞÜ\r\n"));
    writeFile(QStringLiteral("kase.ini"), original);
    Tfrmsabit frm;
    EXPECT_EQ(messages->count(), 0);
    // The box shows the lines joined by "\n", with no line end after the last.
    EXPECT_EQ(frm.Memo1->text(), QStringLiteral("T.C.\nŞİŞLİ HAL MÜDÜRLÜĞÜ\nçğıöşü ÇĞİÖŞÜ"));

    QVariant kase;
    // The report variable "kase" takes the box's current text.
    dm->frReport1GetValue(QStringLiteral("kase"), kase);
    EXPECT_EQ(kase.toString(), frm.Memo1->text());

    // Reports print the edited text at once; the file changes only on close.
    frm.show();
    // setValue changes only the box; the report sees the change at once, while the file still
    // holds the original bytes.
    frm.Memo1->setValue(QStringLiteral("ĞÜZEL KAŞE\nİkinci satır"));
    dm->frReport1GetValue(QStringLiteral("kase"), kase);
    EXPECT_EQ(kase.toString(), QStringLiteral("ĞÜZEL KAŞE\nİkinci satır"));
    EXPECT_EQ(readFile(QStringLiteral("kase.ini")), original);

    // KAPAT hides the screen and writes every line with CRLF, the last included: two lines in the
    // box become two CRLF-ended lines in the file.
    frm.dxBarButton3Click();
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(readFile(QStringLiteral("kase.ini")),
              db::toWin1254(QStringLiteral("ĞÜZEL KAŞE\r\nİkinci satır\r\n")));

    // Closing by the window's close box (and Esc) writes as well.
    frm.show();
    frm.Memo1->setValue(QStringLiteral("ÜÇÜNCÜ"));
    // The close box writes as well: "ÜÇÜNCÜ" becomes one CRLF-ended line.
    frm.close();
    EXPECT_EQ(readFile(QStringLiteral("kase.ini")), db::toWin1254(QStringLiteral("ÜÇÜNCÜ\r\n")));
    frm.show();
    frm.Memo1->setValue(QString());
    // reject (what Esc does) writes too, and an empty box writes an empty file, not a lone CRLF.
    frm.reject();
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(readFile(QStringLiteral("kase.ini")), QByteArray());
}

TEST_F(SabitTest, AMissingKaseIniIsReportedAtCreationAndTheCloseCreatesIt) {
    QFile::remove(QStringLiteral("kase.ini"));
    Tfrmsabit frm;
    // The missing file is reported once, while the form is being built, and the message names
    // kase.ini.
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().icon, MessageIcon::Error);
    EXPECT_TRUE(messages->last().text.contains(QStringLiteral("kase.ini")))
        << messages->last().text.toStdString();
    EXPECT_TRUE(frm.Memo1->text().isEmpty());
    // Pre-filled with "eski" to show that the report variable is set to empty text rather than
    // left as it was.
    QVariant kase = QStringLiteral("eski");
    dm->frReport1GetValue(QStringLiteral("kase"), kase);
    EXPECT_EQ(kase.toString(), QString());

    frm.show();
    frm.Memo1->setValue(QStringLiteral("YENİ"));
    // Closing creates the file that was missing.
    frm.close();
    EXPECT_EQ(readFile(QStringLiteral("kase.ini")), db::toWin1254(QStringLiteral("YENİ\r\n")));
}

// A stamp file that cannot be written is reported, the file stays whole, and the
// modal screen still closes (by its button, the close box and Esc); the box keeps the
// text for the reports and the next close.
TEST_F(SabitTest, AReadOnlyKaseIniIsReportedTheFileKeptWholeAndTheScreenStillCloses) {
    const QByteArray before = readFile(QStringLiteral("kase.ini"));
    // Owner and group may only read, so the write on close fails.
    QFile::setPermissions(QStringLiteral("kase.ini"),
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    Tfrmsabit frm;
    // Three ways of closing, run in turn on the same form.
    const std::vector<std::pair<const char *, std::function<void()>>> closes = {
        {"close box", [&] { frm.close(); }},
        {"KAPAT", [&] { frm.dxBarButton3Click(); }},
        {"Esc", [&] { QTest::keyClick(&frm, Qt::Key_Escape); }},
    };
    // Counts the error messages expected so far, one per close.
    int shown = 0;
    for (const auto &[name, closeIt] : closes) {
        SCOPED_TRACE(name);
        frm.show();
        frm.Memo1->setValue(QStringLiteral("DEĞİŞTİ"));
        closeIt();
        EXPECT_FALSE(frm.isVisible());
        ASSERT_EQ(messages->count(), ++shown);
        EXPECT_EQ(messages->last().icon, MessageIcon::Error);
        EXPECT_TRUE(messages->last().text.contains(QStringLiteral("kase.ini")));
        // After each failed write the file is byte for byte as before and the box keeps "DEĞİŞTİ"
        // for the reports and the next close.
        EXPECT_EQ(readFile(QStringLiteral("kase.ini")), before);
        EXPECT_EQ(frm.Memo1->text(), QStringLiteral("DEĞİŞTİ"));
    }
}

// Bytes the code page leaves undefined neither trap the screen nor get lost.
TEST_F(SabitTest, UndefinedBytesOfKaseIniSurviveOpeningAndClosing) {
    // The raw bytes between the two encoded parts are written exactly as they are, with no
    // conversion.
    const QByteArray original = db::toWin1254(QStringLiteral("HAL ")) +
                                QByteArray("\x81\x8d\x8e\x8f\x90\x9d\x9e") +
                                db::toWin1254(QStringLiteral(" MÜDÜRLÜĞÜ\r\n"));
    writeFile(QStringLiteral("kase.ini"), original);
    Tfrmsabit frm;
    frm.show();
    // Closing writes the file again, with no edit in between; it must come back byte for byte with
    // no message.
    frm.close();
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(messages->count(), 0);
    EXPECT_EQ(readFile(QStringLiteral("kase.ini")), original);
}

// A stamp file far too large is refused with a message; the screen opens empty.
TEST_F(SabitTest, AnOversizedKaseIniIsRefusedWithAMessage) {
    QFile f(QStringLiteral("kase.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // resize extends the empty file with zero bytes to 200 × 1024 × 1024 = 209,715,200 bytes.
    ASSERT_TRUE(f.resize(200 * 1024 * 1024));
    f.close();
    Tfrmsabit frm;
    ASSERT_EQ(messages->count(), 1);
    // One message containing "çok büyük", and the box is left empty.
    EXPECT_TRUE(messages->last().text.contains(QStringLiteral("çok büyük")))
        << messages->last().text.toStdString();
    EXPECT_TRUE(frm.Memo1->text().isEmpty());
}

TEST_F(SabitTest, EnterMovesOnFromEveryBoxTheStampBoxIncludedWithoutAddingALine) {
    Tfrmsabit frm;
    frm.show();
    frm.activateWindow();
    // Key clicks only move focus as expected once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    frm.cxCurrencyEdit1->setFocus();
    // Return in the first rate box moves focus to the second box's line edit, and Up moves it
    // back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), frm.cxCurrencyEdit2->lineEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), frm.cxCurrencyEdit1->lineEdit());

    frm.Memo1->setFocus();
    const QString before = frm.Memo1->text();
    // Return in the stamp box moves focus away and adds no line to the text.
    QTest::keyClick(frm.Memo1->textEdit(), Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), frm.Memo1->textEdit());
    EXPECT_EQ(frm.Memo1->text(), before);

    // Shift+Enter is how a second line is typed.
    frm.Memo1->setFocus();
    // The cursor goes to the end so the new line is added after the existing text, giving before +
    // "\nSON".
    frm.Memo1->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(frm.Memo1->textEdit(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(frm.Memo1->textEdit(), QStringLiteral("SON"));
    EXPECT_EQ(frm.Memo1->text(), before + QStringLiteral("\nSON"));
}

} // namespace
} // namespace hal::test
