// The backup screen: disconnect on show, a real backup through the services
// interface, the log, the failures, and the target path kept in "yedek_ayar".
#include "tests/admin/adminfixture.h"

#include "core/schema/createdatabase.h"

#include "admin/tfrmyedekleme.h"
#include "tests/support/privateserver.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/screens.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace hal::test {
namespace {

// Helpers for the backup screen; dataPath is passed in as the data path box whose text is the
// database location to back up.
class YedeklemeTest : public AdminTest {
protected:
    // Opens the screen as the main window's close does and lets a step act on it.
    int run(const std::function<void(TFrmYedekleme &)> &step) {
        // The hook runs the step inside the modal run and returns the dialog's result once the
        // step has closed it, or -1 while it is still visible.
        messages->onDialog([&](QDialog &d) {
            auto &frm = static_cast<TFrmYedekleme &>(d);
            step(frm);
            return frm.isVisible() ? -1 : frm.result();
        });
        // FrmYedekleme holds the screen while it runs and must be null again afterwards.
        const int result = ui::runPerUse<TFrmYedekleme>(FrmYedekleme, {}, &dataPath);
        EXPECT_EQ(FrmYedekleme, nullptr);
        return result;
    }
    // Presses a toolbar command with the mouse, through the application.
    static void press(TFrmYedekleme &frm, QAction *action) {
        // A real mouse click on the toolbar's button for the action, so the command runs through
        // Qt's event handling.
        auto *button = qobject_cast<QToolButton *>(frm.dxBarManager1->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    ui::TextEdit dataPath;
};

TEST_F(YedeklemeTest, YedekleWritesABackupThatRestoresWithThePendingWorkCommittedOnShow) {
    // Two uncommitted rows; they are in the backup only if showing the screen commits the pending
    // work.
    pending(QStringLiteral("insert into tuccar (id, unvani) values (1, 'ŞEKER GIDA')"));
    pending(QStringLiteral("insert into tuccar (id, unvani) values (2, 'ÇINAR')"));
    // A relative location with backslashes, as datayol.cfg holds it.
    dataPath.setText(QDir::current()
                         .relativeFilePath(tdb.location())
                         .replace(QLatin1Char('/'), QLatin1Char('\\')));
    ASSERT_TRUE(dataPath.text().startsWith(QStringLiteral("..\\")));
    const QString target = work.filePath(QStringLiteral("HAL.FBK"));
    QStringList log;
    const int result = run([&](TFrmYedekleme &frm) {
        // By the time the step runs the database is already disconnected.
        EXPECT_FALSE(dm->Database->connected());
        // The source box shows the data path text exactly as given.
        EXPECT_EQ(frm.cxTextEdit1->text(), dataPath.text());
        frm.cxTextEdit2->setText(target);
        press(frm, frm.dxBarButton3);
        // The summary stays in view until the user closes the screen.
        EXPECT_TRUE(frm.isVisible());
        // After a successful backup Yedekle is disabled.
        EXPECT_FALSE(frm.dxBarButton3->isEnabled());
        log = frm.Memo1->text().split(QLatin1Char('\n'));
        // Esc after a finished backup still gives Accepted.
        QTest::keyClick(&frm, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(messages->count(), 0) << messages->last().text.toStdString();
    // The engine's own lines stay out of the clerk's view: start, file, summary, end.
    ASSERT_EQ(log.size(), 4) << log.join('\n').toStdString();
    EXPECT_EQ(log.at(0), QStringLiteral("Yedekleme işlemi başlıyor."));
    EXPECT_EQ(log.at(1), QStringLiteral("Dosya: ") + target);
    Session live(tdb.location());
    // Counts the user tables that are not views; the summary line must report this number.
    const QString tables = live.exec(QStringLiteral("select count(*) from rdb$relations where "
                                                    "coalesce(rdb$system_flag, 0) = 0 and "
                                                    "rdb$view_blr is null"))
                               .toString();
    EXPECT_TRUE(log.at(2).startsWith(QStringLiteral("Yedekleme tamamlandı: %1 tablo, ").arg(tables)))
        << log.at(2).toStdString();
    EXPECT_TRUE(log.at(2).endsWith(QStringLiteral(" MB"))) << log.at(2).toStdString();
    EXPECT_EQ(log.last(), QStringLiteral("Yedekleme işlemi tamamlandı."));

    const QString restored = work.filePath(QStringLiteral("restored.fdb"));
    // gbak -c restores the backup into a new database, and it must finish within 60 seconds with
    // exit code 0.
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), target, restored});
    ASSERT_TRUE(gbak.waitForFinished(60000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    Session r(restored);
    const auto rows = r.rows(QStringLiteral("select unvani from tuccar order by id"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("ŞEKER GIDA"));
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("ÇINAR"));
    // One user: the one present in every test database at the start.
    EXPECT_EQ(r.exec(QStringLiteral("select count(*) from kullanici")).toInt(), 1);
}

// A location "host/port:path" is backed up by that host's service manager: here the
// private SuperServer on 127.0.0.1.
TEST_F(YedeklemeTest, AServerLocationIsBackedUpByThatServersServiceManager) {
    // Skips, rather than fails, when the private server cannot start.
    hal::test::PrivateServer server(3064);
    if (!server.error().isEmpty())
        GTEST_SKIP() << "Firebird server could not start: " << server.error().toStdString();
    const QString location = server.location(QStringLiteral("SUNUCU.FDB"));
    createDatabase(location);
    {
        Session s(location);
        s.exec(QStringLiteral("insert into tuccar (id, unvani) values (1, 'SUNUCUDAKİ')"));
        s.tr->commit();
    }
    dataPath.setText(location);
    const QString target = work.filePath(QStringLiteral("SUNUCU.FBK"));
    const int result = run([&](TFrmYedekleme &frm) {
        frm.cxTextEdit2->setText(target);
        press(frm, frm.dxBarButton3);
        press(frm, frm.dxBarButton2); // "Kapat" now
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(messages->count(), 0);
    ASSERT_TRUE(QFileInfo::exists(target));
    // The server's database is dropped, so the restored copy can only have come from the backup
    // file.
    db::Connection::dropDatabase(location, QStringLiteral("SYSDBA"), QStringLiteral("plumtrove"));

    const QString restored = work.filePath(QStringLiteral("geri.fdb"));
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), target, restored});
    ASSERT_TRUE(gbak.waitForFinished(60000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    EXPECT_EQ(Session(restored).exec(QStringLiteral("select unvani from tuccar")).toString(),
              QStringLiteral("SUNUCUDAKİ"));
}

TEST_F(YedeklemeTest, AMissingTargetFolderKeepsTheScreenOpenWithTheLogAndTheServersText) {
    dataPath.setText(tdb.location());
    // The folder "yok" does not exist, so the server cannot write the target.
    const QString target = work.filePath(QStringLiteral("yok/HAL.FBK"));
    int tries = 0;
    const int result = run([&](TFrmYedekleme &frm) {
        frm.cxTextEdit2->setText(target);
        press(frm, frm.dxBarButton3);
        EXPECT_TRUE(frm.isVisible());
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().icon, ui::MessageIcon::Error);
        // The error quotes the location and the target, then adds the server's own text.
        EXPECT_TRUE(messages->last().text.startsWith(
            QStringLiteral("\"%1\" veritabanı \"%2\" dosyasına yedeklenemedi: ")
                .arg(tdb.location(), target)))
            << messages->last().text.toStdString();
        const QString log = frm.Memo1->text();
        EXPECT_TRUE(log.startsWith(QStringLiteral("Yedekleme işlemi başlıyor.\nDosya: ") + target));
        // The log keeps its start and file lines but has no completion line.
        EXPECT_FALSE(log.contains(QStringLiteral("tamamlandı")));
        // The service was let go: a retry to a folder that exists now succeeds.
        QDir().mkpath(work.filePath(QStringLiteral("yok")));
        // After the folder is made the retry succeeds, and Kapat then closes with Accepted; tries
        // shows the step ran only once.
        press(frm, frm.dxBarButton3);
        press(frm, frm.dxBarButton2);
        ++tries;
    });
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(YedeklemeTest, AnEmptyTargetGoesToTheServiceAsItIsAndItsRefusalKeepsTheScreenOpen) {
    dataPath.setText(tdb.location());
    const int result = run([&](TFrmYedekleme &frm) {
        frm.cxTextEdit2->setText(QString());
        press(frm, frm.dxBarButton3);
        EXPECT_TRUE(frm.isVisible());
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().icon, ui::MessageIcon::Error);
        frm.reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The work folder holds only yedek_ayar.ini: no backup file was written, and the settings file
    // is written even when the screen is rejected.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("yedek_ayar.ini")});
}

TEST_F(YedeklemeTest, VazgecWritesNothingButTheDatabaseIsDisconnectedAndThePendingWorkKept) {
    pending(QStringLiteral("insert into tuccar (id, unvani) values (7, 'VAZGEÇ')"));
    dataPath.setText(tdb.location());
    const QString target = work.filePath(QStringLiteral("HAL.FBK"));
    const int result = run([&](TFrmYedekleme &frm) {
        frm.cxTextEdit2->setText(target);
        // Vazgeç before any backup closes with Rejected.
        press(frm, frm.dxBarButton2);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The database stays disconnected after the screen closes.
    EXPECT_FALSE(dm->Database->connected());
    EXPECT_FALSE(QFileInfo::exists(target));
    // Row 7 is committed even though nothing was backed up, because showing the screen committed
    // it.
    EXPECT_EQ(committed(QStringLiteral("select unvani from tuccar where id = 7")).toString(),
              QStringLiteral("VAZGEÇ"));
}

TEST_F(YedeklemeTest, YedekleIsReachedByTabAndEnterOrByF2AndEnterThenCloses) {
    dataPath.setText(tdb.location());
    for (const bool byTab : {true, false}) {
        const QString target = work.filePath(byTab ? QStringLiteral("A.FBK") : QStringLiteral("B.FBK"));
        const int result = run([&](TFrmYedekleme &frm) {
            frm.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
            frm.cxTextEdit2->setText(target);
            // The target box holds the focus, so Tab moves on to Yedekle.
            EXPECT_TRUE(frm.cxTextEdit2->lineEdit()->hasFocus());
            if (byTab) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                EXPECT_EQ(QApplication::focusWidget(),
                          frm.dxBarManager1->widgetForAction(frm.dxBarButton3));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            } else {
                // F2 from the target box runs the backup without moving the focus there first.
                QTest::keyClick(frm.cxTextEdit2->lineEdit(), Qt::Key_F2);
            }
            // The backup file exists as soon as the key returns.
            EXPECT_TRUE(QFileInfo::exists(target));
            // "Kapat" has the focus: Enter closes.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        EXPECT_EQ(result, QDialog::Accepted) << byTab;
        EXPECT_EQ(messages->count(), 0);
    }
}

TEST_F(YedeklemeTest, TheTargetPathSurvivesARestartThroughYedekAyar) {
    run([&](TFrmYedekleme &frm) {
        // With no saved setting the target defaults to yedek/HAL.FBK under the current directory.
        EXPECT_EQ(frm.cxTextEdit2->text(),
                  QDir::current().filePath(QStringLiteral("yedek/HAL.FBK")));
        frm.cxTextEdit2->setText(QStringLiteral("/yedekler/ŞUBAT/HAL.FBK"));
        // Rejecting still saves the typed target to yedek_ayar.ini.
        frm.reject();
    });
    EXPECT_TRUE(QFileInfo::exists(work.filePath(QStringLiteral("yedek_ayar.ini"))));
    // A second run builds a new screen that reads the saved target back.
    run([&](TFrmYedekleme &frm) {
        EXPECT_EQ(frm.cxTextEdit2->text(), QStringLiteral("/yedekler/ŞUBAT/HAL.FBK"));
        frm.reject();
    });
}

} // namespace
} // namespace hal::test
