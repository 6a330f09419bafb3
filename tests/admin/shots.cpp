// Pictures of the administration screens with sample data, in build/shots/.
#include "admin/tfrmayar.h"
#include "admin/tfrmkullanicilar.h"
#include "admin/tfrmsabit.h"
#include "admin/tfrmserver.h"
#include "admin/tfrmyedekleme.h"
#include "platform/db/win1254.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/screens.h"
#include "platform/ui/style.h"
#include "tests/admin/adminfixture.h"
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

namespace hal::test {
namespace {
// Creates the folder under the build directory, shows the widget, processes events and waits 50 ms
// so layout and painting finish, then saves the grab under the given name.
void shot(QWidget &w, const QString &name) {
    QDir().mkpath(QStringLiteral(HAL_BINARY_DIR "/shots"));
    w.show();
    QCoreApplication::processEvents();
    QTest::qWait(50);
    w.grab().save(QStringLiteral(HAL_BINARY_DIR "/shots/") + name);
}
TEST_F(AdminTest, AdministrationScreens) {
    // The program's style is applied so the pictures look as the program does.
    ui::applyStyle(*qApp);
    // Sample files and rows are put in place before any screen is built, since the screens read
    // them on creation.
    writeFile(
        QStringLiteral("kase.ini"),
        db::toWin1254(QStringLiteral("T.C.\r\nİZMİR BÜYÜKŞEHİR BELEDİYESİ\r\nHAL MÜDÜRLÜĞÜ\r\n")));
    writeFile(QStringLiteral("datayol.cfg"), "192.168.1.10:/var/lib/firebird/3.0/data/HAL.FDB\r\n");
    // Rows go in through pending(), so they are shown but never committed.
    pending(QStringLiteral("insert into sabit (rusum, stopaj, komisyon, mfs, kdv, isgaliye, "
                           "halmuduru, tahakkukmemuru) values (0.01, 0.02, 0.08, 0.005, 0.18, "
                           "12.5, 'Şükrü IŞIK', 'Ayşe ÇELİK')"));
    pending(QStringLiteral(
        "insert into kullanici (kuladi, kulsifresi, yetki) values ('ayşe', 'gizli', 'V')"));
    pending(QStringLiteral(
        "insert into kullanici (kuladi, kulsifresi, yetki) values ('MEHMET ÖZTÜRK', '1234', 'Y')"));
    // The constants dataset is opened before its form, so the form shows the sample row.
    dm->tblsabit->open();
    {
        Tfrmsabit f;
        shot(f, QStringLiteral("admin_sabit.png"));
        f.hide();
    }
    {
        Tfrmkullanicilar f;
        shot(f, QStringLiteral("admin_kullanicilar.png"));
        f.hide();
    }
    ui::TextEdit path;
    path.setText(tdb.location());
    {
        // The dialog hook takes the picture while the modal screen is open, and its return ends
        // the run without any button press.
        messages->onDialog([](QDialog &d) {
            shot(d, QStringLiteral("admin_server.png"));
            return 0;
        });
        ui::runPerUse<Tfrmserver>(frmserver, {}, &path);
    }
    {
        messages->onDialog([](QDialog &d) {
            shot(d, QStringLiteral("admin_ayar.png"));
            return 0;
        });
        ui::runPerUse<TFrmAyar>(FrmAyar);
    }
    {
        // The backup screen's default target lies in yedek under the current directory, so that
        // folder is made first.
        QDir().mkpath(QStringLiteral("yedek"));
        messages->onDialog([](QDialog &d) {
            shot(d, QStringLiteral("admin_yedekleme.png"));
            auto &f = static_cast<TFrmYedekleme &>(d);
            // Triggering Yedekle runs a real backup, so the second picture shows the log.
            f.dxBarButton3->trigger();
            f.show();
            // Moves the log's cursor to the start so its first lines are in view.
            f.Memo1->textEdit()->moveCursor(QTextCursor::Start);
            shot(d, QStringLiteral("admin_yedekleme_log.png"));
            return 0;
        });
        ui::runPerUse<TFrmYedekleme>(FrmYedekleme, {}, &path);
    }
}
} // namespace
} // namespace hal::test
