// The database location screen: datayol.cfg, the main window's data path box, the address.
#include "tests/admin/adminfixture.h"

#include "admin/tfrmserver.h"
#include "platform/db/win1254.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/screens.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <functional>

namespace hal::test {
namespace {

// Helpers for the database location screen; dataPath is passed to the screen as the main window's
// data path box, which the screen fills on a save.
class ServerTest : public AdminTest {
protected:
    // Opens the screen as "Data Yolu ..." does and lets a step act on it.
    int run(const std::function<void(Tfrmserver &)> &step) {
        // The dialog hook runs the step while the modal screen is open; it returns the dialog's
        // result once the step has closed it, or -1 if the screen is still visible.
        messages->onDialog([&](QDialog &d) {
            auto &frm = static_cast<Tfrmserver &>(d);
            // frmserver must point at the running dialog while it is open.
            EXPECT_EQ(frmserver, &frm);
            frm.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&frm));
            step(frm);
            return frm.isVisible() ? -1 : frm.result();
        });
        // runPerUse creates the screen in frmserver and runs it, and after it returns frmserver is
        // expected to be null again.
        const int result = ui::runPerUse<Tfrmserver>(frmserver, {}, &dataPath);
        EXPECT_EQ(frmserver, nullptr);
        return result;
    }
    ui::TextEdit dataPath;
};

TEST_F(ServerTest, KaydetWritesTheBoxAsTheOnlyLineAndSetsTheDataPathBox) {
    // Each case gives the file before, what the box shows from it, and what is then saved.
    const struct {
        QString file;  // datayol.cfg before
        QString shown; // what the box shows
        QString typed; // what is saved
    } cases[] = {
        {QStringLiteral("database\\HAL.FDB\r\n"), QStringLiteral("database\\HAL.FDB"),
         QStringLiteral("192.168.1.10:/var/lib/firebird/3.0/data/HAL.FDB")},
        {QStringLiteral("sunucu:C:\\HAL\\HAL.FDB\r\nikinci satır\r\nüçüncü\r\n"),
         QStringLiteral("sunucu:C:\\HAL\\HAL.FDB"), QStringLiteral("sunucu/3051:/veri/HAL.FDB")},
        {QStringLiteral("database\\HAL.FDB"), QStringLiteral("database\\HAL.FDB"), QString()},
        {QString(), QString(), QStringLiteral("veri\\ŞUBAT\\HAL.FDB")},
    };
    for (const auto &c : cases) {
        writeFile(QStringLiteral("datayol.cfg"), db::toWin1254(c.file));
        dataPath.setText(QStringLiteral("eski"));
        const int result = run([&](Tfrmserver &frm) {
            EXPECT_EQ(frm.cxTextEdit1->text(), c.shown);
            // Label5 has text whenever the file was read, unlike the missing-file case where it
            // stays empty.
            EXPECT_FALSE(frm.Label5->text().isEmpty());
            frm.cxTextEdit1->setText(c.typed);
            // F2 saves and closes the screen with Accepted.
            QTest::keyClick(&frm, Qt::Key_F2);
        });
        EXPECT_EQ(result, QDialog::Accepted) << c.typed.toStdString();
        // The file becomes exactly the typed text plus CRLF in the Turkish code page, e.g. an
        // empty box saves just "\r\n".
        EXPECT_EQ(readFile(QStringLiteral("datayol.cfg")),
                  db::toWin1254(c.typed + QStringLiteral("\r\n")));
        EXPECT_EQ(dataPath.text(), c.typed);
    }
    EXPECT_EQ(messages->count(), 0);
}

TEST_F(ServerTest, EscAndKapatLeaveTheFileAndTheDataPathBoxAsTheyWere) {
    const QByteArray before = db::toWin1254(QStringLiteral("database\\HAL.FDB\r\nikinci\r\n"));
    writeFile(QStringLiteral("datayol.cfg"), before);
    dataPath.setText(QStringLiteral("database\\HAL.FDB"));
    // Esc and F3, each sent to the line edit, must close with Rejected and leave both the file and
    // the box unchanged.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F3}) {
        const int result = run([&](Tfrmserver &frm) {
            frm.cxTextEdit1->setText(QStringLiteral("başka:/yer/HAL.FDB"));
            QTest::keyClick(frm.cxTextEdit1->lineEdit(), key);
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_EQ(readFile(QStringLiteral("datayol.cfg")), before);
        EXPECT_EQ(dataPath.text(), QStringLiteral("database\\HAL.FDB"));
    }
}

TEST_F(ServerTest, AMissingFileIsReportedTheScreenOpensEmptyAndKaydetCreatesIt) {
    run([&](Tfrmserver &frm) {
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().icon, ui::MessageIcon::Error);
        // The error names the full path of datayol.cfg under the current directory.
        EXPECT_TRUE(
            messages->last().text.contains(QDir::current().filePath(QStringLiteral("datayol.cfg"))))
            << messages->last().text.toStdString();
        EXPECT_TRUE(frm.cxTextEdit1->text().isEmpty());
        EXPECT_TRUE(frm.Label5->text().isEmpty());
        frm.cxTextEdit1->setText(QStringLiteral("database\\HAL.FDB"));
        // A save here creates the file with one CRLF-ended line.
        frm.dxBarButton1Click();
    });
    EXPECT_EQ(readFile(QStringLiteral("datayol.cfg")), QByteArray("database\\HAL.FDB\r\n"));
}

TEST_F(ServerTest, AFileThatCannotBeWrittenKeepsTheScreenOpenAndTheDataPathBox) {
    writeFile(QStringLiteral("datayol.cfg"), "database\\HAL.FDB\r\n");
    // Owner read only, so the save fails.
    QFile::setPermissions(QStringLiteral("datayol.cfg"), QFileDevice::ReadOwner);
    dataPath.setText(QStringLiteral("database\\HAL.FDB"));
    const int result = run([&](Tfrmserver &frm) {
        frm.cxTextEdit1->setText(QStringLiteral("sunucu:/veri/HAL.FDB"));
        // F2 cannot write: the screen stays open with one message naming the file, and the step
        // then closes it by reject.
        QTest::keyClick(frm.cxTextEdit1->lineEdit(), Qt::Key_F2);
        EXPECT_TRUE(frm.isVisible());
        ASSERT_EQ(messages->count(), 1);
        EXPECT_TRUE(messages->last().text.contains(QStringLiteral("datayol.cfg")));
        frm.reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dataPath.text(), QStringLiteral("database\\HAL.FDB"));
    EXPECT_EQ(readFile(QStringLiteral("datayol.cfg")), QByteArray("database\\HAL.FDB\r\n"));
}

TEST_F(ServerTest, TheAddressIsADottedAddressOrTheNameWithANote) {
    // localAddress is called without a screen.
    const QString address = Tfrmserver::localAddress();
    // Four dot-separated groups of 1 to 3 digits, or text ending with the note; the pattern does
    // not check that each group is at most 255.
    static const QRegularExpression dotted(QStringLiteral(R"(^\d{1,3}(\.\d{1,3}){3}$)"));
    EXPECT_TRUE(dotted.match(address).hasMatch() ||
                address.endsWith(QStringLiteral("(adres bulunamadı)")))
        << address.toStdString();
}

} // namespace
} // namespace hal::test
