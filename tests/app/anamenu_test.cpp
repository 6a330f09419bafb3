// The administration screens as the main window reaches them: after a login, from
// the menu, from the login panel and on every close.
#include "tests/admin/adminfixture.h"

#include "admin/tfrmkullanicilar.h"
#include "admin/tfrmsabit.h"
#include "admin/tfrmserver.h"
#include "admin/tfrmyedekleme.h"
#include "app/tfrmanamenu.h"
#include "invoice/tfrmfaturaliste.h"
#include "platform/db/win1254.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/screens.h"

#include <QAction>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace hal::test {
namespace {

// Fixture that builds the main window over a disconnected database, with the two config files it
// reads written first. It also creates the constants and users screens with the window passed to
// ui::makeLongLived, so tests can reach them through frmsabit and frmkullanicilar.
class AnamenuTest : public AdminTest {
protected:
    // The config files are written before TFrmAnamenu is constructed, so anything the window reads
    // while it is being built already finds them.
    void SetUp() override {
        AdminTest::SetUp();
        // Every test starts without a connection. The close test relies on this, because the
        // window can close before any login has connected.
        dm->Database->disconnect();
        // datayol.cfg holds the database location in Windows-1254 with a CRLF ending, the same
        // shape DataYoluSetsTheLocationForTheNextLogin expects after the window rewrites the file.
        writeFile(QStringLiteral("datayol.cfg"), db::toWin1254(tdb.location()) + "\r\n");
        writeFile(QStringLiteral("kase.ini"), "T.C.\r\n");
        win = std::make_unique<TFrmAnamenu>();
        // The first test checks that frmsabit's parentWidget is the window, which it is because
        // win.get() is passed here.
        ui::makeLongLived(new Tfrmsabit, win.get());
        ui::makeLongLived(new Tfrmkullanicilar, win.get());
        // processEvents lets the work queued by show run before a test types or clicks.
        win->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The window is destroyed before the base fixture is torn down, so it never outlives what
        // AdminTest set up.
        win.reset();
        AdminTest::TearDown();
    }
    // The click runs the whole login synchronously, so any dialog it opens is answered by the
    // messages->onDialog handler. Tests therefore install that handler before calling login.
    void login(const QString &name, const QString &password) {
        win->cxTextEdit1->lineEdit()->setText(name);
        win->cxTextEdit2->lineEdit()->setText(password);
        QTest::mouseClick(win->cxButton1, Qt::LeftButton);
    }
    // Each row is "name/password/right" split on '/', and all three parts must be there because
    // v.at(2) is read. For example, "ali/5/V" inserts kuladi ali, kulsifresi 5 and yetki V. All
    // rows go through one Session and are committed together at the end.
    void addUsers(const QStringList &rows) {
        Session s(tdb.location());
        for (const QString &row : rows) {
            const QStringList v = row.split(QLatin1Char('/'));
            s.exec(QStringLiteral(
                       "insert into kullanici (kuladi, kulsifresi, yetki) values (:a, :b, :c)"),
                   {v.at(0), v.at(1), v.at(2)});
        }
        s.tr->commit();
    }
    // A unique_ptr lets a test replace the window, as the close test does, and lets TearDown
    // destroy it.
    std::unique_ptr<TFrmAnamenu> win;
};

TEST_F(AnamenuTest, ALoginWithoutAMarketFeeRateOpensTheConstantsModallyWhereKaydetInsertsTheRow) {
    bool modal = false;
    // The handler runs while the constants screen is up. It checks that the rate is empty, sets
    // 0.01, saves with dxBarButton1Click, closes with dxBarButton3Click, and returns the result
    // the dialog ended with.
    messages->onDialog([&](QDialog &d) {
        EXPECT_EQ(&d, frmsabit);
        modal = d.isModal() && d.isVisible();
        EXPECT_TRUE(frmsabit->cxCurrencyEdit1->text().isEmpty());
        frmsabit->cxCurrencyEdit1->setValue(0.01);
        frmsabit->dxBarButton1Click();
        frmsabit->dxBarButton3Click();
        return d.result();
    });
    login(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_TRUE(modal);
    EXPECT_FALSE(frmsabit->isVisible());
    EXPECT_EQ(messages->last().text, QStringLiteral("Bilgiler Kaydedildi"));
    EXPECT_DOUBLE_EQ(pending(QStringLiteral("select rusum from sabit")).toDouble(), 0.01);
    EXPECT_FALSE(pending(QStringLiteral("select sira from sabit")).isNull());

    // With the rate there, the next login goes straight on; the menu shows the screen
    // without blocking.
    modal = false;
    // Back on the login panel, modal is cleared so that a second modal opening would show up as
    // true.
    win->YeniKullaniciClick();
    login(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_FALSE(modal);
    // Opened from the menu, the same screen is shown non-modally, parented to the window.
    win->dxBarSabitler->trigger();
    EXPECT_TRUE(frmsabit->isVisible());
    EXPECT_FALSE(frmsabit->isModal());
    EXPECT_EQ(frmsabit->parentWidget(), win.get());
}

TEST_F(AnamenuTest, OfTwoUsersWithTheSameNameAndPasswordTheLoginTakesTheFirst) {
    // Deleting every user first leaves only the two identical rows added next.
    Session(tdb.location()).exec(QStringLiteral("delete from kullanici"));
    addUsers({QStringLiteral("ali/5/V"), QStringLiteral("ali/5/Y")});
    Session s(tdb.location());
    // min(kulkodu) is the row inserted first, the one with right V.
    const QVariant first = s.exec(QStringLiteral("select min(kulkodu) from kullanici"));
    messages->onDialog([](QDialog &d) { return d.result(); });
    login(QStringLiteral("ali"), QStringLiteral("5"));
    EXPECT_TRUE(win->loggedIn());
    EXPECT_EQ(dm->QryUser->field(QStringLiteral("KULKODU")).value(), first);
    // The hidden user-definitions item shows that the first row's right V is in force, not the
    // second row's Y.
    EXPECT_FALSE(win->dxBarKullaniciTanimlari->isVisible());
}

TEST_F(AnamenuTest, TheLoggedInUserMayBeDeletedGoesOnWorkingAndCannotLogInAgain) {
    messages->onDialog([](QDialog &d) { return d.result(); });
    login(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(win->loggedIn());
    win->dxBarKullaniciTanimlari->trigger();
    ASSERT_TRUE(frmkullanicilar->isVisible());
    auto *grid = frmkullanicilar->cxGrid1;
    // User "1" is the only row, so index 0 selects the logged-in user.
    ASSERT_EQ(grid->dataModel()->rowCount(), 1);
    grid->setCurrentIndex(grid->dataModel()->index(0, 0));
    // The queued true answers the delete confirmation, which is the single message counted next.
    messages->reply(true);
    frmkullanicilar->dxBarButton2->trigger();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from kullanici")).toInt(), 0);
    EXPECT_TRUE(win->menuBar()->isVisible());
    // QryUser still holds the deleted user, so the running session keeps its name and menu.
    EXPECT_EQ(dm->QryUser->field(QStringLiteral("KULADI")).asString(), QStringLiteral("1"));

    // The next login commits the deletion first and then finds nobody.
    win->YeniKullaniciClick();
    login(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(messages->last().text, QStringLiteral("Hatalı Kullanıcı Adı/Şifresi"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from kullanici")).toInt(), 0);
}

TEST_F(AnamenuTest, FaturaListesiOpensTheInvoiceListOnlyAfterALogin) {
    {
        // With a market fee rate already stored, the login does not open the constants screen
        // modally, so the handler below sees only the invoice list.
        Session s(tdb.location());
        s.exec(QStringLiteral("insert into sabit (rusum) values (0.01)"));
        s.tr->commit();
    }
    QStringList opened;
    messages->onDialog([&](QDialog &d) {
        opened << d.objectName();
        EXPECT_EQ(&d, FrmFaturaListe);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Fatura Listesi"));
        return 0;
    });
    win->dxBarFaturaListesi->trigger();
    // Before a login, the menu action opens nothing.
    EXPECT_TRUE(opened.isEmpty());
    login(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(opened.isEmpty());
    // F6 reaches the window only while it is the active window.
    QApplication::setActiveWindow(win.get());
    QTest::keyClick(win.get(), Qt::Key_F6);
    EXPECT_EQ(opened, QStringList{QStringLiteral("FrmFaturaListe")});
    // Once the list has closed, the global FrmFaturaListe is null again.
    EXPECT_EQ(FrmFaturaListe, nullptr);
}

TEST_F(AnamenuTest, DataYoluSetsTheLocationForTheNextLogin) {
    // The copy differs from the test database only in its user name, which makes the two files
    // easy to tell apart.
    const QString moved = work.filePath(QStringLiteral("kopya.fdb"));
    ASSERT_TRUE(QFile::copy(tdb.location(), moved));
    Session(moved).exec(QStringLiteral("update kullanici set kuladi = 'kopya'"));
    messages->onDialog([&](QDialog &d) {
        // The server screen starts out showing the current location; dxBarButton1Click stores the
        // new relative name.
        auto &frm = static_cast<Tfrmserver &>(d);
        EXPECT_EQ(frm.cxTextEdit1->text(), tdb.location());
        frm.cxTextEdit1->setText(QStringLiteral("kopya.fdb"));
        frm.dxBarButton1Click();
        return frm.result();
    });
    QTest::mouseClick(win->cxButton3, Qt::LeftButton);
    EXPECT_EQ(frmserver, nullptr);
    EXPECT_EQ(win->cxTextEdit3->text(), QStringLiteral("kopya.fdb"));
    // The new name is written back with the same CRLF ending.
    EXPECT_EQ(readFile(QStringLiteral("datayol.cfg")), QByteArray("kopya.fdb\r\n"));
}

TEST_F(AnamenuTest, EveryCloseOpensTheBackupScreenFirstAlsoBeforeAnyLogin) {
    // The first pass closes the fixture's window before any login. The second pass builds a fresh
    // window, logs in, and leaves an insert made through pending before closing.
    for (const bool loggedIn : {false, true}) {
        if (loggedIn) {
            messages->onDialog([](QDialog &d) { return d.result(); });
            win = std::make_unique<TFrmAnamenu>();
            win->show();
            QCoreApplication::processEvents();
            login(QStringLiteral("1"), QStringLiteral("1"));
            pending(QStringLiteral("insert into tuccar (id, unvani) values (3, 'KAPANIŞ')"));
        }
        bool opened = false;
        // The handler checks that the backup screen sees a disconnected database and the
        // configured location, then leaves it with dxBarButton2Click.
        messages->onDialog([&](QDialog &d) {
            auto *frm = qobject_cast<TFrmYedekleme *>(&d);
            EXPECT_NE(frm, nullptr);
            opened = frm != nullptr;
            EXPECT_FALSE(dm->Database->connected());
            EXPECT_EQ(frm->cxTextEdit1->text(), tdb.location());
            frm->dxBarButton2Click();
            return d.result();
        });
        QTest::mouseClick(win->cxButton2, Qt::LeftButton);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(win->isVisible());
        EXPECT_EQ(FrmYedekleme, nullptr);
    }
    // committed finds the row inserted during the second pass, so the close committed that work
    // before the backup screen opened.
    EXPECT_EQ(committed(QStringLiteral("select unvani from tuccar where id = 3")).toString(),
              QStringLiteral("KAPANIŞ"));
}

} // namespace
} // namespace hal::test
