// The main window: login, rights, the files it reads and writes, the menu's guards.
#include "app/tfrmanamenu.h"
#include "core/pickregistry.h"
#include "core/tdmodul.h"
#include "invoice/tfrmfaturagiris.h"
#include "platform/db/dataset.h"
#include "masterdata/registerlist.h"
#include "masterdata/tfrmurunfiyat.h"
#include "platform/db/win1254.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"
#include "reports/tfrmisgaliye.h"
#include "reports/tfrmrapor2.h"
#include "reports/tfrmrpristatistik.h"
#include "reports/tfrmrprkullanici.h"
#include "reports/tfrmrprrusum.h"
#include "tests/support/guiapp.h"
#include "tests/support/tempdatabase.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

using namespace hal;
using hal::ui::MessageIcon;
using hal::ui::ModalScript;

namespace {

// Each test runs in its own temporary working folder with a fresh database. The folder holds a
// datayol.cfg that names that database, and the database holds one committed sabit row. The test
// gets a new data module and a new main window, reached through dm and win.
class MainWindowTest : public ::testing::Test {
protected:
    // The current folder is switched before any file is written, so datayol.cfg and the server.ini
    // a login writes both land in the temporary folder, and the window resolves datayol.cfg there.
    void SetUp() override {
        test::ensureApplication();
        previous = QDir::currentPath();
        QDir::setCurrent(work.path());
        // The file is written in Windows-1254 with CRLF line ends. The second line is there to
        // show that only the first line is taken as the database location.
        writeFile(QStringLiteral("datayol.cfg"),
                  db::toWin1254(tdb.location()) + "\r\nikinci satır\r\n");
        test::Session s(tdb.location());
        s.exec(QStringLiteral("insert into sabit (rusum) values (0.01)"));
        // The sabit row is committed through a separate session, so it is visible to the data
        // module's own connection once the window logs in.
        s.tr->commit();
        dm = std::make_unique<Tdmodul>();
        win = std::make_unique<TFrmAnamenu>();
    }
    void TearDown() override {
        // The window is released before the data module it was built after. The folder is restored
        // before the fixture's temporary folder is removed.
        win.reset();
        dm.reset();
        QDir::setCurrent(previous);
    }
    // The relative name resolves against the temporary folder set in SetUp. Because this is a
    // helper, a failed ASSERT returns only from here, not from the test.
    static void writeFile(const QString &name, const QByteArray &bytes) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void show() {
        win->show();
        // One round of event handling lets what the window does on showing, such as reading
        // datayol.cfg and reporting a missing one, happen before the test checks.
        QCoreApplication::processEvents();
    }
    // The row is committed in its own session so the login sees it. The right is a QVariant so a
    // null right can be stored too.
    void addUser(const QString &name, const QString &password, const QVariant &right) {
        test::Session s(tdb.location());
        s.exec(
            QStringLiteral("insert into kullanici (kuladi, kulsifresi, yetki) values (:a, :b, :c)"),
            {name, password, right});
        s.tr->commit();
    }
    void login(const QString &name, const QString &password) {
        // Typed as the keyboard would (QTest types ASCII only).
        win->cxTextEdit1->lineEdit()->insert(name);
        win->cxTextEdit2->lineEdit()->insert(password);
        // The click on cxButton1 is what starts the login; the boxes must already hold the text.
        QTest::mouseClick(win->cxButton1, Qt::LeftButton);
    }

    test::TempDatabase tdb;
    QTemporaryDir work;
    QString previous;
    std::unique_ptr<Tdmodul> dm;
    std::unique_ptr<TFrmAnamenu> win;
};

// The right decides the users menu item on each login: the rights V and v hide it, while Y, X and
// a null right show it. It is re-decided on every re-login, so a hidden item comes back.
TEST_F(MainWindowTest, RightDecidesTheUserMenuAlsoOnReLogin) {
    addUser(QStringLiteral("veli"), QStringLiteral("v1"), QStringLiteral("V"));
    addUser(QStringLiteral("vildan"), QStringLiteral("v2"), QStringLiteral("v"));
    addUser(QStringLiteral("yeter"), QStringLiteral("y1"), QStringLiteral("Y"));
    addUser(QStringLiteral("bos"), QStringLiteral("b1"), QVariant());
    addUser(QStringLiteral("xan"), QStringLiteral("x1"), QStringLiteral("X"));
    // Each test creates its ModalScript before showing the window. The tests then read message
    // boxes through count() and last(), and dialogs through onDialog and dialogs().
    ModalScript script;
    show();
    EXPECT_TRUE(win->Panel1->isVisible());
    EXPECT_FALSE(win->menuBar()->isVisible());
    EXPECT_EQ(win->cxTextEdit3->text(), tdb.location()); // only the first line counts
    // yeter comes right after veli so the item hidden by V must be shown again. yeter is also
    // repeated at the start to show a second login as the same user.
    const struct {
        const char *name, *password;
        bool userMenu;
    } cases[] = {{"yeter", "y1", true},   {"veli", "v1", false}, {"yeter", "y1", true},
                 {"vildan", "v2", false}, {"bos", "b1", true},   {"xan", "x1", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts with the re-login action, which must bring the panel back even while a
        // user is logged in.
        win->dxBarYeniKullanici->trigger(); // re-login
        EXPECT_TRUE(win->Panel1->isVisible());
        login(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_FALSE(win->Panel1->isVisible());
        EXPECT_TRUE(win->menuBar()->isVisible());
        EXPECT_EQ(win->dxBarKullaniciTanimlari->isVisible(), c.userMenu);
        EXPECT_EQ(win->StatusPanel0->text(),
                  QStringLiteral(" Aktif Kullanıcı : ") + QString::fromUtf8(c.name));
        // A successful login empties both boxes.
        EXPECT_TRUE(win->cxTextEdit1->text().isEmpty());
        EXPECT_TRUE(win->cxTextEdit2->text().isEmpty());
    }
    // No login, including the re-logins, shows any message box.
    EXPECT_EQ(script.count(), 0);
    EXPECT_TRUE(dm->TblMustahsil->active());
    EXPECT_TRUE(dm->TblTuccar->active());
    EXPECT_TRUE(dm->tblsabit->active());
}

// Both name and password are compared with their case. Each refusal shows one warning with an
// empty caption, puts the focus back on the name box and keeps the panel.
TEST_F(MainWindowTest, WrongCaseIsRefusedAndTheNameBoxGetsTheFocus) {
    addUser(QStringLiteral("Ali"), QStringLiteral("Şifre"), QStringLiteral("Y"));
    ModalScript script;
    show();
    login(QStringLiteral("ali"), QStringLiteral("Şifre"));
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("Hatalı Kullanıcı Adı/Şifresi"));
    EXPECT_EQ(script.last().icon, MessageIcon::Warning);
    EXPECT_TRUE(script.last().caption.isEmpty());
    EXPECT_EQ(win->focusWidget(), win->cxTextEdit1->lineEdit());
    EXPECT_TRUE(win->Panel1->isVisible());
    EXPECT_EQ(win->cxTextEdit1->text(), QStringLiteral("ali")); // the boxes keep what was typed
    // login() inserts at the cursor, and a refused login leaves the boxes filled, so they are
    // cleared by hand. Otherwise the next text would be appended to the old.
    win->cxTextEdit1->clear();
    win->cxTextEdit2->clear();
    // A right name with the password in the wrong case is refused as well, which raises the count
    // to 2.
    login(QStringLiteral("Ali"), QStringLiteral("şifre"));
    EXPECT_EQ(script.count(), 2);
    win->cxTextEdit1->clear();
    win->cxTextEdit2->clear();
    login(QStringLiteral("Ali"), QStringLiteral("Şifre"));
    // The exact name and password pass with no new message.
    EXPECT_EQ(script.count(), 2);
    EXPECT_FALSE(win->Panel1->isVisible());
}

// server.ini receives only the first line of datayol.cfg, in Windows-1254 and ending in CRLF. A
// fatura row inserted afterwards carries the logged-in user's KULKODU from QryUser.
TEST_F(MainWindowTest, AGoodLoginWritesServerIniAndStampsLinesWithTheUser) {
    addUser(QStringLiteral("ayşe"), QStringLiteral("1"), QStringLiteral("Y"));
    ModalScript script;
    show();
    login(QStringLiteral("ayşe"), QStringLiteral("1"));
    QFile ini(QStringLiteral("server.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), db::toWin1254(tdb.location()) + "\r\n");
    // The line trigger takes the logged-in user from the session.
    dm->IBSQL1->setSql(
        QStringLiteral("insert into fatura (faturano, ustsira, sira) values ('X', 1, 1)"));
    dm->IBSQL1->execute();
    dm->IBSQL1->setSql(QStringLiteral("select kullanici from fatura"));
    dm->IBSQL1->execute();
    ASSERT_TRUE(dm->IBSQL1->fetch());
    EXPECT_EQ(dm->IBSQL1->value(0).toInt(),
              dm->QryUser->field(QStringLiteral("KULKODU")).asInteger());
    EXPECT_EQ(dm->QryUser->field(QStringLiteral("KULADI")).asString(), QStringLiteral("ayşe"));
}

// After a login, neither Enter on the password box, the window or the focused widget, nor a direct
// click on cxButton1, starts another login or shows a message.
TEST_F(MainWindowTest, EnterAfterTheLoginLeavesTheSessionAlone) {
    ModalScript script;
    show();
    login(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_FALSE(win->Panel1->isVisible());
    // The keyboard rests on no button: a stray Enter presses nothing.
    EXPECT_EQ(win->focusWidget(), win->centralWidget());
    // The row goes in through the data module's connection and is left uncommitted. The count of 0
    // in a separate session at the end proves none of the keys committed or reconnected.
    dm->IBSQL1->setSql(QStringLiteral("insert into kmsy (komno, komadi) values (7, 'BEKLEYEN')"));
    dm->IBSQL1->execute();
    QTest::keyClick(win->cxTextEdit2->lineEdit(), Qt::Key_Return);
    QTest::keyClick(win.get(), Qt::Key_Return);
    QTest::keyClick(win->focusWidget(), Qt::Key_Return);
    win->cxButton1->click();
    EXPECT_EQ(script.count(), 0);
    EXPECT_FALSE(win->Panel1->isVisible());
    EXPECT_TRUE(win->menuBar()->isVisible());
    EXPECT_TRUE(dm->TblMustahsil->active());
    EXPECT_TRUE(dm->tblsabit->active());
    // Still the same transaction: the pending row is not committed yet.
    test::Session s(tdb.location());
    EXPECT_EQ(s.exec(QStringLiteral("select count(*) from kmsy")).toInt(), 0);
}

// datayol.cfg is replaced with a path that does not exist. The login then shows one error naming
// HAL.FDB, keeps the panel and the hidden menu bar, and writes no server.ini.
TEST_F(MainWindowTest, AFailedConnectionShowsTheClientsMessageAndKeepsThePanel) {
    writeFile(QStringLiteral("datayol.cfg"), "yok/boyle/HAL.FDB\r\n");
    ModalScript script;
    show();
    login(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().icon, MessageIcon::Error);
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("HAL.FDB")))
        << script.last().text.toStdString();
    EXPECT_TRUE(win->Panel1->isVisible());
    EXPECT_FALSE(win->menuBar()->isVisible());
    EXPECT_FALSE(QFile::exists(QStringLiteral("server.ini")));
}

// A missing datayol.cfg is reported once on showing, with its absolute path, and leaves the
// location box empty. An empty file gives no message and an empty box.
TEST_F(MainWindowTest, MissingDataPathFileIsReportedAnEmptyOneIsNot) {
    QFile::remove(QStringLiteral("datayol.cfg"));
    {
        ModalScript script;
        show();
        ASSERT_EQ(script.count(), 1);
        EXPECT_EQ(script.last().text,
                  QStringLiteral("\"%1\" dosyası açılamadı. Böyle bir dosya ya da klasör yok.")
                      .arg(QFileInfo(QStringLiteral("datayol.cfg")).absoluteFilePath()));
        EXPECT_TRUE(win->cxTextEdit3->text().isEmpty());
        EXPECT_TRUE(win->Panel1->isVisible());
    }
    writeFile(QStringLiteral("datayol.cfg"), "");
    // Replacing the pointer destroys the first window, and the new one reads the now empty file
    // when shown.
    win = std::make_unique<TFrmAnamenu>();
    ModalScript script;
    show();
    EXPECT_EQ(script.count(), 0);
    EXPECT_TRUE(win->cxTextEdit3->text().isEmpty());
}

// Before a login the invoice entry and invoice list actions show nothing. After it, each of the
// six items opens its own dialog.
TEST_F(MainWindowTest, InvoiceKeysActOnlyForALoggedInUserAndMenuListsForgetThePickTarget) {
    ModalScript script;
    show();
    win->dxBarFaturaGirisi->trigger();
    win->dxBarFaturaListesi->trigger();
    EXPECT_EQ(script.count(), 0);
    login(QStringLiteral("1"), QStringLiteral("1"));
    test::Session s(tdb.location());
    s.exec(QStringLiteral("insert into kmsy (komno, komadi) values (4, 'AHMET')"));
    s.exec(QStringLiteral("insert into mustahsil (id, unvani) values (5, 'ALİ')"));
    s.exec(QStringLiteral("insert into tuccar (id, unvani) values (6, 'ŞEKER')"));
    s.tr->commit();
    // The data module's tables are requeried so they see rows committed by the other session.
    dm->TblMustahsil->requery();
    dm->TblTuccar->requery();

    // An invoice entry screen picked last and is still open: a list opened from the
    // menu still picks into nothing.
    std::optional<std::pair<PickKind, qint64>> got;
    // A receiver is registered under the name PickTarget is set to; got would record any pick
    // delivered to it, and it must stay empty.
    PickReceiver invoiceEntry(QStringLiteral("faturagir"), [&](PickKind k, qint64 c) {
        got = {k, c};
    });
    QStringList opened;
    // Every dialog's class name is recorded. In a RegisterList, dxBarButton5 is triggered, and
    // returning 0 is the dialog's result.
    script.onDialog([&](QDialog &d) {
        opened << QString::fromLatin1(d.metaObject()->className());
        if (auto *list = qobject_cast<RegisterList *>(&d))
            list->dxBarButton5->trigger();
        return 0;
    });
    for (QAction *item :
         {win->dxBarMustahsilListesi, win->dxBarKomisyoncuListesi, win->dxBarTuccarListesi,
          win->dxBarKomisyoncuTanimlari, win->dxBarMustahsilTanimi, win->dxBarTuccarGirisi}) {
        // PickTarget is set again before each item, so every item starts from a non-empty target.
        win->PickTarget = QStringLiteral("faturagir");
        item->trigger();
        // Each item opens one dialog, so the size is at most 3 only for the first three, the
        // lists. Only those must clear the target.
        if (opened.size() <= 3) {
            EXPECT_TRUE(win->PickTarget.isEmpty());
        }
    }
    EXPECT_EQ(
        opened,
        (QStringList{QStringLiteral("hal::TFrmMustahsilListesi"),
                     QStringLiteral("hal::TFrmKomisyoncuListesi"),
                     QStringLiteral("hal::TFrmTuccarListe"), QStringLiteral("hal::Tfrmkomisyoncu"),
                     QStringLiteral("hal::TFrmMustahsil"), QStringLiteral("hal::TFrmTuccarGir")}));
    EXPECT_FALSE(got);
    EXPECT_EQ(script.count(), 0);
}

// Both items open their screens as modal dialogs. Afterwards FrmRapor2 and FrmUrunFiyat are null
// again, since each screen lives for one use.
TEST_F(MainWindowTest, MaddeAndDailyPriceItemsOpenTheirScreensModallyForOneUse) {
    ModalScript script;
    show();
    login(QStringLiteral("1"), QStringLiteral("1"));
    QStringList opened;
    script.onDialog([&](QDialog &d) {
        opened << QString::fromLatin1(d.metaObject()->className());
        return 0;
    });
    win->dxBarMadde2->trigger();
    win->dxBarGunlukFiyat->trigger();
    // The handler is replaced with an empty one so later dialogs are not recorded into opened.
    script.onDialog({});
    EXPECT_EQ(opened, (QStringList{QStringLiteral("hal::TFrmRapor2"),
                                   QStringLiteral("hal::TFrmUrunFiyat")}));
    EXPECT_EQ(FrmRapor2, nullptr);
    EXPECT_EQ(FrmUrunFiyat, nullptr);
    EXPECT_EQ(script.count(), 0);
}

// While the entry dialog runs, FrmFaturaGiris points at it. Its mode is yenikayit, TblAltToplam is
// inserting a record dated today, and a faturagir receiver is registered.
TEST_F(MainWindowTest, InvoiceEntryOpensOnANewHeaderAndRegistersForPicks) {
    ModalScript script;
    show();
    login(QStringLiteral("1"), QStringLiteral("1"));
    int shown = 0;
    script.onDialog([&](QDialog &d) {
        auto &entry = dynamic_cast<TFrmFaturaGiris &>(d);
        EXPECT_EQ(FrmFaturaGiris, &entry);
        EXPECT_EQ(entry.mode(), QStringLiteral("yenikayit"));
        EXPECT_EQ(dm->TblAltToplam->state(), db::DataSetState::Insert);
        EXPECT_EQ(dm->TblAltToplam->field(QStringLiteral("FATURATARIHI")).asDate(),
                  QDate::currentDate());
        EXPECT_TRUE(pickRegistry().hasReceiver(QStringLiteral("faturagir")));
        ++shown;
        // dxBarButton3 is triggered from inside the handler; afterwards the pointer is null, the
        // receiver is gone and the header is no longer being edited.
        entry.dxBarButton3->trigger();
        return 0;
    });
    win->dxBarFaturaGirisi->trigger();
    script.onDialog({});
    // shown being 1 proves the dialog opened exactly once.
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(FrmFaturaGiris, nullptr);
    EXPECT_FALSE(pickRegistry().hasReceiver(QStringLiteral("faturagir")));
    EXPECT_FALSE(dm->TblAltToplam->inEditing());
    EXPECT_EQ(script.count(), 0);
}

TEST_F(MainWindowTest, DesignItemsOpenTheDesignerOnTheirTemplateOrNameTheMissingFile) {
    // Only istatistik.frf is copied into taslak, so the rusum item meets a missing template.
    QDir().mkpath(QStringLiteral("taslak"));
    QFile::copy(QStringLiteral(HAL_SOURCE_DIR "/taslak/istatistik.frf"),
                QStringLiteral("taslak/istatistik.frf"));
    ModalScript script;
    show();
    login(QStringLiteral("1"), QStringLiteral("1"));
    // opened is a reference, so its size follows dialogs recorded after this line.
    const QStringList &opened = script.dialogs(); // run and refused at once
    win->dxBarIstatistikTasarim->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QStringLiteral("hal::ReportDesigner"));
    // frReport1 holds the template file the designer was opened on.
    EXPECT_TRUE(dm->frReport1->fileName().endsWith(QStringLiteral("istatistik.frf")));
    EXPECT_EQ(script.count(), 0);
    // No such file here: the missing file is named and no designer opens, so the
    // template held before can never be saved under the other item's name.
    win->dxBarRusumTasarim->trigger();
    EXPECT_EQ(opened.size(), 1);
    ASSERT_EQ(script.count(), 1);
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("rusum.frf")))
        << script.last().text.toStdString();
    // frReport1 still holds the istatistik template file.
    EXPECT_TRUE(dm->frReport1->fileName().endsWith(QStringLiteral("istatistik.frf")));
}

// The four report screens open without blocking and keep the main window as parent. Closing them
// only hides them.
TEST_F(MainWindowTest, ReportItemsShowTheLongLivedReportScreensWithoutBlocking) {
    ModalScript script;
    show();
    login(QStringLiteral("1"), QStringLiteral("1"));
    // Made at start-up in this order, hidden, owned by the main window.
    const std::pair<QAction *, QDialog *> items[] = {
        {win->dxBarRusumRaporu, new TFrmRprRusum},
        {win->dxBarIstatistikRaporu, new TFrmRprIstatistik},
        {win->dxBarIsgaliyeListesi, new TFrmIsgaliye},
        {win->dxBarKullaniciGiris, new TFrmRprKullanici}};
    for (const auto &[item, screen] : items) {
        ui::makeLongLived(screen, win.get());
        EXPECT_FALSE(screen->isVisible());
    }
    // Each screen is shown by its item, checked, and closed before the next item is triggered.
    for (const auto &[item, screen] : items) {
        item->trigger();
        EXPECT_TRUE(screen->isVisible()) << screen->windowTitle().toStdString();
        EXPECT_FALSE(screen->isModal());
        EXPECT_EQ(screen->parentWidget(), win.get());
        screen->close();
        EXPECT_FALSE(screen->isVisible());
    }
    // The global pointers name the screens created here; only the first and last are checked.
    EXPECT_EQ(FrmRprRusum, items[0].second);
    EXPECT_EQ(FrmRprKullanici, items[3].second);
    EXPECT_EQ(script.count(), 0);
}

} // namespace
