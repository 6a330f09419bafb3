/*
 * The program's main window: a drawn backdrop above a login panel, and a menu bar that stays
 * hidden until a login succeeds. The login (cxButton1Click) reconnects the shared data module's
 * database to the path in the data path box and looks up the user. It then records that path in
 * server.ini, sets a session context value, and opens the tables the screens use. After that the
 * panel is hidden and the menu is shown. The menu's actions open per-use screens, the long-lived
 * screens held in globals, or the template designer; the invoice shortcuts act only after a login.
 * An application-wide event filter tracks the lock and insert keys for the status bar, and closing
 * the window first offers the backup screen and then disconnects.
 */
#include "app/tfrmanamenu.h"

#include "admin/tfrmkullanicilar.h"
#include "admin/tfrmsabit.h"
#include "admin/tfrmserver.h"
#include "admin/tfrmyedekleme.h"
#include "core/tdmodul.h"
#include "core/textfile.h"
#include "invoice/tfrmfaturagiris.h"
#include "invoice/tfrmfaturaliste.h"
#include "masterdata/tfrmkomisyoncu.h"
#include "masterdata/tfrmkomisyonculistesi.h"
#include "masterdata/tfrmmustahsil.h"
#include "masterdata/tfrmmustahsillistesi.h"
#include "masterdata/tfrmtuccargir.h"
#include "masterdata/tfrmtuccarliste.h"
#include "masterdata/tfrmurun.h"
#include "masterdata/tfrmurunfiyat.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/ui/application.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/handlers.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"
#include "platform/ui/style.h"
#include "reports/tfrmisgaliye.h"
#include "reports/tfrmrapor2.h"
#include "reports/tfrmrpristatistik.h"
#include "reports/tfrmrprkullanici.h"
#include "reports/tfrmrprrusum.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <stdexcept>

namespace hal {

// Points at the main window while it lives. The constructor sets it, and the destructor clears it
// only if it still points at that window, so destroying one window never clears the pointer
// another has set.
TFrmAnamenu *FrmAnamenu = nullptr;

namespace {

// The backdrop: a calm picture of a market crate, drawn so no image file is needed.
class Backdrop : public QWidget {
public:
    // Has no state of its own; everything is drawn in paintEvent from the widget's current size.
    explicit Backdrop(QWidget *parent) : QWidget(parent) {}

protected:
    // Drawing happens in a fixed space of about 420 units, centred on the widget and scaled by the
    // smaller side. For example, a 840 by 600 widget gives s = 600 / 420 ≈ 1.43, so a fruit of
    // radius 46 is drawn about 66 pixels wide.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        const QPointF c = rect().center();
        const double s = std::min(width(), height()) / 420.0;
        // With s at or below 0.05 (a smaller side of 21 pixels or less) only the white fill is
        // drawn; the picture would be too small to read.
        if (s <= 0.05)
            return;
        p.translate(c);
        p.scale(s, s);
        // Fruit in the crate.
        const struct {
            double x, y, r;
            QColor colour;
        } fruit[] = {{-95, -40, 46, QColor(0xd9, 0x3b, 0x2e)},
                     {-10, -52, 50, QColor(0xf2, 0x9b, 0x1d)},
                     {80, -38, 44, QColor(0x7c, 0xb3, 0x42)},
                     {-55, -88, 38, QColor(0xc6, 0x28, 0x28)},
                     {40, -92, 40, QColor(0xfb, 0xc0, 0x2d)}};
        for (const auto &f : fruit) {
            // The gradient's focus sits a third of the radius up and to the left of the fruit's
            // centre and reaches 1.4 radii, so each fruit looks lit from the top left.
            QRadialGradient g(QPointF(f.x - f.r / 3, f.y - f.r / 3), f.r * 1.4);
            g.setColorAt(0, f.colour.lighter(140));
            g.setColorAt(1, f.colour);
            p.setBrush(g);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(f.x, f.y), f.r, f.r);
        }
        // The crate.
        p.setPen(QPen(QColor(0x8d, 0x5a, 0x2b), 3));
        // Three slats of 32 units, 38 units apart from top to top, each a little lighter than the
        // one above: 100, 108 and 116 percent of the base brown.
        for (int i = 0; i < 3; ++i) {
            p.setBrush(QColor(0xc8, 0x92, 0x5a).lighter(100 + i * 8));
            p.drawRoundedRect(QRectF(-170, -10 + i * 38, 340, 32), 4, 4);
        }
        p.setPen(QColor(0x2e, 0x5d, 0x3a));
        QFont f = font();
        f.setPointSizeF(26);
        f.setBold(true);
        p.setFont(f);
        // Both texts lie below the crate in the same scaled space, so they grow and shrink with
        // the picture.
        p.drawText(QRectF(-300, 120, 600, 50), Qt::AlignCenter, QStringLiteral("HAL FATURA KAYIT"));
        f.setPointSizeF(12);
        f.setBold(false);
        p.setFont(f);
        p.setPen(QColor(0x60, 0x60, 0x60));
        p.drawText(QRectF(-300, 168, 600, 30), Qt::AlignCenter,
                   QStringLiteral("Sebze ve Meyve Toptancı Hali Müdürlüğü"));
    }
};

} // namespace

// The window registers itself as FrmAnamenu first, so code that runs during construction can
// already reach it. The login panel is built before the menu, so its fields exist when the menu's
// handlers are connected.
TFrmAnamenu::TFrmAnamenu(QWidget *parent) : QMainWindow(parent) {
    FrmAnamenu = this;
    setObjectName(QStringLiteral("FrmAnamenu"));
    setWindowTitle(
        QStringLiteral("Hal Müdürlüğü - Hal Fatura Kayıt Programı %1").arg(QLatin1String(version)));
    setStyleSheet(QStringLiteral("QMainWindow { background: white; }"));

    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The backdrop takes all the spare height (stretch 1); the login panel below keeps its fixed
    // height.
    column->addWidget(new Backdrop(central), 1);
    column->addWidget(buildLoginPanel());
    setCentralWidget(central);
    // Where the keyboard rests after the login and between screens: the window's
    // shortcuts reach it, and a stray Enter presses nothing ("PROGRAMI KAPAT" would be
    // the only other place to take it).
    central->setFocusPolicy(Qt::ClickFocus);

    buildMenu();
    buildStatusBar();
    // The menu stays hidden until cxButton1Click shows it; showLoginPanel hides it again.
    menuBar()->setVisible(false);
    // Installed on the application, not on this window, so key presses in every window and dialog
    // pass through eventFilter. The destructor removes it again.
    qApp->installEventFilter(this);
}

TFrmAnamenu::~TFrmAnamenu() {
    qApp->removeEventFilter(this);
    if (FrmAnamenu == this)
        FrmAnamenu = nullptr;
}

QWidget *TFrmAnamenu::buildLoginPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // A fixed height keeps the backdrop's share of the window the same whether or not the panel is
    // shown.
    Panel1->setFixedHeight(153);
    Panel1->setStyleSheet(
        QStringLiteral("#Panel1 { background: #f3f6f4; border-top: 1px solid #c9d3cc; }"));
    auto *row = new QHBoxLayout(Panel1);
    row->setContentsMargins(16, 8, 16, 8);
    // The stretch at the start pushes the hint group and the user group to the right edge.
    row->addStretch(1);

    // The hint group: the initial account of a new database.
    auto *hint = new QGroupBox(Panel1);
    auto *hintGrid = new QGridLayout(hint);
    // The hint shows the default name and password as fixed labels; the labels are not linked to
    // the database.
    hintGrid->addWidget(new QLabel(QStringLiteral("Programa giriş için;"), hint), 0, 0, 1, 2);
    hintGrid->addWidget(new QLabel(QStringLiteral("Varsayılan kullanıcı adı :"), hint), 1, 0);
    auto *hintUser = new QLabel(QStringLiteral("1"), hint);
    hintUser->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    hintGrid->addWidget(hintUser, 1, 1);
    hintGrid->addWidget(new QLabel(QStringLiteral("Varsayılan kullanıcı şifresi :"), hint), 2, 0);
    auto *hintPass = new QLabel(QStringLiteral("1"), hint);
    hintPass->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    hintGrid->addWidget(hintPass, 2, 1);
    row->addWidget(hint);
    row->addSpacing(16);

    cxGroupBox1 = new QGroupBox(QStringLiteral("KULLANICI"), Panel1);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    auto *grid = new QGridLayout(cxGroupBox1);
    auto *picture = new QLabel(cxGroupBox1);
    picture->setPixmap(ui::drawnIcon(ui::IconKind::Settings).pixmap(48, 48));
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);

    cxTextEdit3 = new ui::TextEdit(cxGroupBox1);
    cxTextEdit3->setObjectName(QStringLiteral("cxTextEdit3"));
    // The data path box cannot be typed into or focused. Its text comes from datayol.cfg in
    // FormShow, or from the server screen that "Data Yolu ..." opens with this box.
    cxTextEdit3->setEnabled(false);
    cxTextEdit3->setFocusPolicy(Qt::NoFocus);
    cxTextEdit3->lineEdit()->setFocusPolicy(Qt::NoFocus);
    cxTextEdit3->setMinimumWidth(260);
    cxTextEdit1 = new ui::TextEdit(cxGroupBox1);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new ui::TextEdit(cxGroupBox1);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    // The password is echoed as '#' characters.
    cxTextEdit2->setPasswordMask(QLatin1Char('#'));
    QFont bold = cxTextEdit2->font();
    bold.setBold(true);
    cxTextEdit2->setFont(bold);

    grid->addWidget(new QLabel(QStringLiteral("Data Yolu"), cxGroupBox1), 0, 1);
    grid->addWidget(cxTextEdit3, 0, 2, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("ADI"), cxGroupBox1), 1, 1);
    grid->addWidget(cxTextEdit1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ŞİFRESİ"), cxGroupBox1), 2, 1);
    grid->addWidget(cxTextEdit2, 2, 2);

    cxButton1 = new QPushButton(QStringLiteral("&TAMAM"), cxGroupBox1);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("&IPTAL"), cxGroupBox1);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton3 = new QPushButton(QStringLiteral("Data Yolu ..."), cxGroupBox1);
    cxButton3->setObjectName(QStringLiteral("cxButton3"));
    cxButton1->setIcon(ui::drawnIcon(ui::IconKind::Save));
    cxButton2->setIcon(ui::drawnIcon(ui::IconKind::Close));
    cxButton3->setIcon(ui::drawnIcon(ui::IconKind::Settings));
    grid->addWidget(cxButton1, 1, 3);
    grid->addWidget(cxButton2, 2, 3);
    grid->addWidget(cxButton3, 1, 4, 2, 1);
    row->addWidget(cxGroupBox1);

    // The tab order runs name, password, TAMAM, IPTAL, "Data Yolu ...", and skips the disabled
    // path box.
    setTabOrder(cxTextEdit1, cxTextEdit2);
    setTabOrder(cxTextEdit2, cxButton1);
    setTabOrder(cxButton1, cxButton2);
    setTabOrder(cxButton2, cxButton3);

    ui::onCommand(cxButton1, &QPushButton::clicked, this, [this] { cxButton1Click(); });
    ui::onCommand(cxButton2, &QPushButton::clicked, this, [this] { cxButton2Click(); });
    ui::onCommand(cxButton3, &QPushButton::clicked, this, [this] { cxButton3Click(); });
    // Enter in the name box goes to the password; Enter there logs in.
    ui::onCommand(cxTextEdit1->lineEdit(), &QLineEdit::returnPressed, this,
                  [this] { cxTextEdit2->lineEdit()->setFocus(); });
    // The password box's Enter clicks TAMAM, so keyboard and mouse logins both go through
    // cxButton1Click and its panel-visible check.
    ui::onCommand(cxTextEdit2->lineEdit(), &QLineEdit::returnPressed, cxButton1,
                  &QPushButton::click);
    return Panel1;
}

void TFrmAnamenu::buildMenu() {
    QMenuBar *bar = menuBar();
    // Styles draw no separators in a menu bar (or push what follows to the right), so
    // a group is set apart by a rule of its own that cannot be chosen.
    auto groupRule = [this, bar] {
        // A disabled action whose text is a box-drawing bar. The stylesheet's :disabled rule
        // removes its side padding and greys it, so it reads as a thin divider that cannot be
        // chosen.
        auto *rule = new QAction(QStringLiteral("│"), this);
        rule->setEnabled(false);
        bar->addAction(rule);
    };
    // Groups of the bar are set apart by a visible rule.
    bar->setStyleSheet(QStringLiteral(
        "QMenuBar { background: #eef3ef; border-bottom: 1px solid #c9d3cc; padding: 2px; }"
        "QMenuBar::item { padding: 6px 12px; border-radius: 3px; }"
        "QMenuBar::item:selected { background: #d5e6da; }"
        "QMenuBar::item:disabled { color: #9fb0a5; padding: 6px 0px; }"));
    // "&" underlines the letter that opens an item of the bar with Alt.
    auto item = [this](const QString &caption, const QKeySequence &key = {}) {
        // Actions with a key get an application-wide shortcut context, so F6 and F7 work while
        // another screen's window has focus. The tips drop the '&', for example "Fatura &Listesi
        // [F6]" becomes "Fatura Listesi [F6]".
        auto *a = new QAction(caption, this);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::ApplicationShortcut);
        }
        const QString plain = QString(caption).remove(QLatin1Char('&'));
        a->setToolTip(plain);
        a->setStatusTip(plain);
        return a;
    };

    // The F6 and F7 shortcuts are live even while the menu bar is hidden; their handlers check
    // loggedIn_.
    dxBarFaturaListesi = item(QStringLiteral("Fatura &Listesi [F6]"), QKeySequence(Qt::Key_F6));
    dxBarFaturaGirisi = item(QStringLiteral("FATURA &GİRİŞİ [F7]"), QKeySequence(Qt::Key_F7));
    bar->addAction(dxBarFaturaListesi);
    bar->addAction(dxBarFaturaGirisi);
    groupRule();
    dxBarGunlukFiyat = item(QStringLiteral("Günlük &Fiyat Listesi"));
    bar->addAction(dxBarGunlukFiyat);
    groupRule();

    dxBarTanimlar = bar->addMenu(QStringLiteral("&TANIMLAR"));
    dxBarListeler = dxBarTanimlar->addMenu(QStringLiteral("Listeler"));
    dxBarMustahsilListesi = item(QStringLiteral("Müstahsil Listesi"));
    dxBarKomisyoncuListesi = item(QStringLiteral("Komisyoncu Listesi"));
    dxBarTuccarListesi = item(QStringLiteral("Tüccar Listesi"));
    dxBarListeler->addActions({dxBarMustahsilListesi, dxBarKomisyoncuListesi, dxBarTuccarListesi});
    dxBarTanimlar->addSeparator();
    dxBarKomisyoncuTanimlari = item(QStringLiteral("Komisyoncu Tanımları"));
    dxBarUrunTanimlari = item(QStringLiteral("Sebze/Meyve Tanımları"));
    dxBarSabitler = item(QStringLiteral("Sabitler"));
    dxBarMustahsilTanimi = item(QStringLiteral("Müstahsil Tanımı"));
    dxBarTuccarGirisi = item(QStringLiteral("Tüccar Girişi"));
    dxBarTanimlar->addActions({dxBarKomisyoncuTanimlari, dxBarUrunTanimlari, dxBarSabitler,
                               dxBarMustahsilTanimi, dxBarTuccarGirisi});
    dxBarTanimlar->addSeparator();
    dxBarKullaniciTanimlari = item(QStringLiteral("Kullanıcı Tanımları"));
    dxBarTanimlar->addAction(dxBarKullaniciTanimlari);
    groupRule();

    dxBarRaporlar = bar->addMenu(QStringLiteral("&RAPORLAR"));
    dxBarIstatistikRaporu = item(QStringLiteral("İstatistik Raporu"));
    dxBarRusumRaporu = item(QStringLiteral("Rusum Raporu"));
    dxBarIsgaliyeListesi = item(QStringLiteral("İşgaliye Listesi"));
    dxBarKullaniciGiris = item(QStringLiteral("Kullanıcı Giriş Sorgulama"));
    dxBarRaporlar->addActions(
        {dxBarIstatistikRaporu, dxBarRusumRaporu, dxBarIsgaliyeListesi, dxBarKullaniciGiris});
    dxBarRaporlar->addSeparator();
    dxBarMadde2 = item(QStringLiteral("Madde-2"));
    dxBarRaporlar->addAction(dxBarMadde2);
    dxBarRaporlar->addSeparator();
    dxBarIstatistikTasarim = item(QStringLiteral("İstatistik Rapor Tasarımı"));
    dxBarRusumTasarim = item(QStringLiteral("Rusum Rapor Tasarımı"));
    dxBarIsgaliyeTasarim = item(QStringLiteral("İşgaliye Rapor Tasarımı"));
    dxBarGunlukCikti1Tasarim = item(QStringLiteral("Günlük Çıktı-1"));
    dxBarGunlukCikti2Tasarim = item(QStringLiteral("Günlük Çıktı -2"));
    dxBarMadde2Tasarim = item(QStringLiteral("Madde-2"));
    dxBarRaporlar->addActions({dxBarIstatistikTasarim, dxBarRusumTasarim, dxBarIsgaliyeTasarim,
                               dxBarGunlukCikti1Tasarim, dxBarGunlukCikti2Tasarim,
                               dxBarMadde2Tasarim});
    // Tooltips in menus are off unless turned on, so the three drop-down menus enable them to show
    // each item's plain caption.
    for (QMenu *m : {dxBarTanimlar, dxBarListeler, dxBarRaporlar})
        m->setToolTipsVisible(true);
    groupRule();

    dxBarYeniKullanici = item(QStringLiteral("&Yeni Kullanıcı Olarak Gir"));
    bar->addAction(dxBarYeniKullanici);
    dxBarProgramiKapat = item(QStringLiteral("PROGRAMI KAPAT"));
    dxBarProgramiKapat->setIcon(ui::drawnIcon(ui::IconKind::Close));
    // "PROGRAMI KAPAT" stands at the right end of the bar.
    auto *closeButton = new QPushButton(QStringLiteral("PROGRAMI &KAPAT"), bar);
    // The corner button triggers the dxBarProgramiKapat action, which is never added to the bar.
    // Its trigger closes the window and so runs closeEvent.
    closeButton->setObjectName(QStringLiteral("dxBarProgramiKapatButton"));
    closeButton->setFlat(true);
    closeButton->setIcon(dxBarProgramiKapat->icon());
    closeButton->setToolTip(dxBarProgramiKapat->toolTip());
    ui::onCommand(closeButton, &QPushButton::clicked, dxBarProgramiKapat, &QAction::trigger);
    bar->setCornerWidget(closeButton, Qt::TopRightCorner);

    // F6 and F7 open invoice screens that stamp the logged-in user: only then.
    ui::onCommand(dxBarFaturaListesi, &QAction::triggered, this, [this] {
        // loggedIn_ becomes true on the first successful login, and nothing in this window sets it
        // back.
        if (loggedIn_)
            ui::runPerUse<TFrmFaturaListe>(FrmFaturaListe);
    });
    ui::onCommand(dxBarFaturaGirisi, &QAction::triggered, this, [this] {
        if (!loggedIn_)
            return;
        // A new header in the shared header dataset, then the entry screen on it.
        db::DataSet *h = dmodul->TblAltToplam;
        // The header dataset is opened on first use, then a row is inserted so that the entry
        // screen, started in new mode by the setup callback, edits that new row.
        if (!h->active())
            h->open();
        h->insert();
        ui::runPerUse<TFrmFaturaGiris>(FrmFaturaGiris, [](TFrmFaturaGiris &screen) {
            screen.setMode(TFrmFaturaGiris::newMode());
        });
    });
    ui::onCommand(dxBarGunlukFiyat, &QAction::triggered, this,
                  [] { ui::runPerUse<TFrmUrunFiyat>(FrmUrunFiyat); });
    // A list opened from the menu picks for nobody: a left-over PickTarget must not
    // send a chosen row into a screen that is closed or an invoice not being edited.
    ui::onCommand(dxBarMustahsilListesi, &QAction::triggered, this, [this] {
        PickTarget.clear();
        ui::runPerUse<TFrmMustahsilListesi>(FrmMustahsilListesi);
    });
    ui::onCommand(dxBarKomisyoncuListesi, &QAction::triggered, this, [this] {
        PickTarget.clear();
        ui::runPerUse<TFrmKomisyoncuListesi>(FrmKomisyoncuListesi);
    });
    ui::onCommand(dxBarTuccarListesi, &QAction::triggered, this, [this] {
        PickTarget.clear();
        ui::runPerUse<TFrmTuccarListe>(FrmTuccarListe);
    });
    ui::onCommand(dxBarKomisyoncuTanimlari, &QAction::triggered, this,
                  [] { ui::runPerUse<Tfrmkomisyoncu>(frmkomisyoncu); });
    ui::onCommand(dxBarMustahsilTanimi, &QAction::triggered, this,
                  [] { ui::runPerUse<TFrmMustahsil>(FrmMustahsil); });
    ui::onCommand(dxBarTuccarGirisi, &QAction::triggered, this,
                  [] { ui::runPerUse<TFrmTuccarGir>(FrmTuccarGir); });
    ui::onCommand(dxBarUrunTanimlari, &QAction::triggered, this, [this] {
        // frmurun can be null; in that case the item does nothing.
        if (frmurun)
            ui::showLongLived(frmurun, this);
    });
    ui::onCommand(dxBarSabitler, &QAction::triggered, this,
                  [this] { ui::showLongLived(frmsabit, this); });
    ui::onCommand(dxBarKullaniciTanimlari, &QAction::triggered, this,
                  [this] { ui::showLongLived(frmkullanicilar, this); });
    // The long-lived report screens, while they exist.
    using Screen = QWidget *(*)();
    // Function pointers, so each global is read when the item is chosen, not when the menu is
    // built. A screen that is null at that moment is not shown.
    const std::pair<QAction *, Screen> reports[] = {
        {dxBarIstatistikRaporu, []() -> QWidget * { return FrmRprIstatistik; }},
        {dxBarRusumRaporu, []() -> QWidget * { return FrmRprRusum; }},
        {dxBarIsgaliyeListesi, []() -> QWidget * { return FrmIsgaliye; }},
        {dxBarKullaniciGiris, []() -> QWidget * { return FrmRprKullanici; }}};
    for (const auto &[action, screen] : reports) {
        ui::onCommand(action, &QAction::triggered, this, [this, screen] {
            if (QWidget *w = screen())
                ui::showLongLived(w, this);
        });
    }
    ui::onCommand(dxBarMadde2, &QAction::triggered, this,
                  [] { ui::runPerUse<TFrmRapor2>(FrmRapor2); });
    // Paths with backslashes are relative to the working directory. Each item loads its file into
    // the data module's shared report component and opens the designer.
    const std::pair<QAction *, const char *> designs[] = {
        {dxBarIstatistikTasarim, "taslak\\istatistik.frf"},
        {dxBarRusumTasarim, "taslak\\rusum.frf"},
        {dxBarIsgaliyeTasarim, "taslak\\isgaliye.frf"},
        {dxBarGunlukCikti1Tasarim, "taslak\\gunlukistatistik.frf"},
        {dxBarGunlukCikti2Tasarim, "taslak\\gunlukistatistik2.frf"},
        {dxBarMadde2Tasarim, "taslak\\madde2.frf"}};
    for (const auto &[action, file] : designs) {
        const QString name = QString::fromLatin1(file);
        // The name is captured by value, so each lambda keeps its own file after the loop ends.
        ui::onCommand(action, &QAction::triggered, this, [this, name] { designTemplate(name); });
    }
    ui::onCommand(dxBarYeniKullanici, &QAction::triggered, this, [this] { YeniKullaniciClick(); });
    ui::onCommand(dxBarProgramiKapat, &QAction::triggered, this, &QWidget::close);
}

void TFrmAnamenu::buildStatusBar() {
    // Three panels: the active user (set at login), a fixed title, and the keyboard state, which
    // takes the remaining width.
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setFixedWidth(200);
    StatusPanel1 = new QLabel(QStringLiteral(" Sebze Meyve Hali Fatura Kayıt"), this);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setFixedWidth(250);
    StatusPanel2 = new QLabel(this);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1);
    statusBar()->addWidget(StatusPanel2, 1);
    // Called once here so the keyboard panel has text before the first key press.
    updateKeyboardState();
}

void TFrmAnamenu::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // shown_ makes FormShow run on the first show only, so showing the window again, for example
    // after a restore, does not reset the login panel or reread the data path.
    if (!shown_) {
        shown_ = true;
        ui::guarded([this] { FormShow(); });
    }
}

void TFrmAnamenu::FormShow() {
    // The panel is shown and the menu hidden before the data path is read, so the window opens in
    // its login state even if reading the file reports a problem.
    showLoginPanel();
    StatusPanel0->clear();
    // A missing or unreadable datayol.cfg is reported; the window opens with an empty
    // data path, which "Data Yolu ..." can set.
    cxTextEdit3->setText(
        TextFile::readFirstLine(QStringLiteral("datayol.cfg")));
}

void TFrmAnamenu::showLoginPanel() {
    Panel1->setVisible(true);
    menuBar()->setVisible(false);
    Panel1->repaint();
    // Focus goes to the name box so the user can start typing at once.
    cxTextEdit1->lineEdit()->setFocus();
}

void TFrmAnamenu::cxButton1Click() {
    // Only the panel logs in: an Enter or a click that reaches the hidden panel after a
    // login would otherwise disconnect the session under the menu.
    if (!Panel1->isVisible())
        return;
    Tdmodul *dm = dmodul;
    // 1-2: the previous user's pending work is committed; the location may have changed.
    dm->Database->disconnect();
    dm->Database->setDatabaseName(cxTextEdit3->text());
    dm->Database->connect();

    // 3-4: names and passwords compare exactly, case included.
    if (!dm->findUser(cxTextEdit1->text(), cxTextEdit2->text())) {
        // On a wrong name or password the database stays connected to the new path, the panel
        // stays up, and the password box keeps its text.
        ui::Messages::warning(QStringLiteral("Hatalı Kullanıcı Adı/Şifresi"));
        cxTextEdit1->lineEdit()->setFocus();
        return;
    }

    // 5.1: the location of the last good login.
    TextFile::writeLines(QStringLiteral("server.ini"), {cxTextEdit3->text()});

    // The database copies the entering user into every line stored from now on.
    {
        // The statement runs in the data module's transaction, so the context value belongs to the
        // same session as the later edits.
        db::Statement context(dm->Database, dm->trans);
        context.setSql(QStringLiteral("select rdb$set_context('USER_SESSION', 'KULKODU', :k) "
                                      "from rdb$database"));
        // Parameter 0 is :k. The user's code comes from QryUser, which findUser left on the
        // matching row.
        context.setParam(0, dm->QryUser->field(QStringLiteral("KULKODU")).value());
        context.execute();
        context.fetch(); // the select sets it when its row is read
    }

    // 5.2 - 5.5
    Panel1->setVisible(false);
    menuBar()->setVisible(true);
    // The central widget only takes focus on click, but setFocus still moves focus there. This
    // takes the keyboard away from the now-hidden login fields.
    centralWidget()->setFocus(Qt::OtherFocusReason);
    loggedIn_ = true;
    StatusPanel0->setText(QStringLiteral(" Aktif Kullanıcı : ") +
                          dm->QryUser->field(QStringLiteral("KULADI")).asString());
    // The right is upper-cased, so both "v" and "V" hide the user definitions item; any other
    // value, empty included, shows it.
    const QString right = dm->QryUser->field(QStringLiteral("YETKI")).asString().toUpper();
    dxBarKullaniciTanimlari->setVisible(right != QLatin1String("V"));
    // The fields are cleared so a later "Yeni Kullanıcı Olarak Gir" starts with an empty name and
    // password.
    cxTextEdit1->clear();
    cxTextEdit2->clear();

    // 5.6
    dm->TblMustahsil->open();
    // These tables are opened here once per login, for the screens that read them.
    dm->TblTuccar->open();
    dm->tblsabit->open();

    // 5.7: no market fee rate, no invoices worth saving: the constants come first.
    if (dm->tblsabit->isEmpty() || dm->tblsabit->field(QStringLiteral("RUSUM")).isNull())
        openConstantsAfterLogin();
}

void TFrmAnamenu::openConstantsAfterLogin() {
    // Without a constants screen the check after login has no effect.
    if (!frmsabit)
        return;
    ui::centreOn(frmsabit, this);
    // The clerk types on after the login's Enter while the database is being opened.
    ui::takeTypedAhead(frmsabit);
    // Modal: the main window stays blocked until the constants screen is closed.
    ui::execModal(*frmsabit);
}

void TFrmAnamenu::cxButton2Click() {
    close();
}

void TFrmAnamenu::cxButton3Click() {
    // The server screen is given the data path box, which is the only way it changes besides
    // reading datayol.cfg.
    ui::runPerUse<Tfrmserver>(frmserver, {}, cxTextEdit3);
}

void TFrmAnamenu::YeniKullaniciClick() {
    // Only the panel is shown again. The old session stays connected until the next TAMAM
    // disconnects it, and loggedIn_ stays true.
    showLoginPanel();
}

void TFrmAnamenu::designTemplate(const QString &templateFile) {
    // The data module's report component is shared, so loading a template here replaces whatever
    // template it held before.
    dmodul->frReport1->loadFromFile(templateFile);
    dmodul->frReport1->designReport(this);
}

void TFrmAnamenu::closeEvent(QCloseEvent *event) {
    // Every close offers the backup first; its screen disconnects, which commits
    // pending work. The close is never refused, also when the screen fails.
    ui::guarded([this] { ui::runPerUse<TFrmYedekleme>(FrmYedekleme, {}, cxTextEdit3); });
    // The data module may already be gone at close; then there is nothing to disconnect.
    if (dmodul)
        ui::guarded([] { dmodul->Database->disconnect(); });
    // The close is accepted after both steps, whatever they did.
    event->accept();
}

// Lock and insert keys flip their flag. For a letter, Caps Lock is inferred as case XOR Shift: 'A'
// without Shift, or 'a' with Shift, means Caps is on. The panel is redrawn only when a flag
// changes. The event is then passed on to QMainWindow::eventFilter.
bool TFrmAnamenu::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        bool changed = true;
        switch (key->key()) {
        case Qt::Key_CapsLock:
            caps_ = !caps_;
            break;
        case Qt::Key_NumLock:
            num_ = !num_;
            break;
        case Qt::Key_ScrollLock:
            scroll_ = !scroll_;
            break;
        case Qt::Key_Insert:
            insert_ = !insert_;
            break;
        default: {
            // The lock state is not told to programs; a typed letter shows it.
            const QString text = key->text();
            if (text.size() == 1 && text.at(0).isLetter()) {
                const bool shift = key->modifiers() & Qt::ShiftModifier;
                const bool upper = text.at(0).isUpper();
                // changed compares the old flag with the inferred one, so typing many letters in
                // the same state redraws nothing.
                changed = caps_ != (upper != shift);
                caps_ = upper != shift;
            } else {
                // Digits, symbols, multi-character text and keys with no text tell nothing about
                // Caps Lock.
                changed = false;
            }
        }
        }
        if (changed)
            updateKeyboardState();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFrmAnamenu::updateKeyboardState() {
    // For example, with Caps and Num on and Insert off the result is " CAPS  NUM  OVR". Each off
    // flag gives an empty entry, except Insert, which gives "OVR".
    QStringList parts;
    parts << (caps_ ? QStringLiteral("CAPS") : QString())
          << (num_ ? QStringLiteral("NUM") : QString())
          << (scroll_ ? QStringLiteral("SCRL") : QString())
          << (insert_ ? QStringLiteral("INS") : QStringLiteral("OVR"));
    // Removing the empty entries keeps the join from leaving double gaps for flags that are off.
    parts.removeAll(QString());
    StatusPanel2->setText(QStringLiteral(" ") + parts.join(QStringLiteral("  ")));
}

} // namespace hal
