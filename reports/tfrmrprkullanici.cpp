/*
 * Builds the user entry query screen: a toolbar with query and close, one agent code box and a
 * grid bound to DsKullanRapor, and registers itself in FrmRprKullanici while it exists. Return or
 * Enter in the box runs the same query as SORGULA, through an event filter on the box's inner line
 * edit. The query reopens QryKullanicirapor with the agent code bound as an integer parameter.
 */
#include "reports/tfrmrprkullanici.h"

#include "core/tdmodul.h"
#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/textconversion.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>

namespace hal {

TFrmRprKullanici *FrmRprKullanici = nullptr;

TFrmRprKullanici::TFrmRprKullanici(QWidget *parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("FrmRprKullanici"));
    setWindowTitle(QStringLiteral("KULLANICI KAYIT GİRİŞ SORGULAMA EKRANI"));

    ui::Toolbar *bar = toolbar();
    dxBarButton1 = bar->addCommand(QStringLiteral("SORGULA [F5]"));
    dxBarButton2 = bar->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmRprKullanici::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &QWidget::close);

    cxTextEdit1 = new ui::TextEdit;
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit1->setMinimumWidth(120);
    addField(0, 0, QStringLiteral("Komisyoncu Kodu"), cxTextEdit1);
    // The filter goes on the inner line edit because that widget receives the key presses;
    // eventFilter compares against the same lineEdit().
    cxTextEdit1->lineEdit()->installEventFilter(this);

    cxGrid1DBTableView1 = new ui::DataGrid;
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->DsKullanRapor);
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("K.Kodu"),
         .field = QStringLiteral("komisyoncukodu"),
         .width = 80},
        {.caption = QStringLiteral("Tarih"), .field = QStringLiteral("tarih"), .width = 100},
        {.caption = QStringLiteral("Parça No"), .field = QStringLiteral("parcano"), .width = 80},
        {.caption = QStringLiteral("parcaadi"), .field = QStringLiteral("parcaadi"), .width = 260},
        {.caption = QStringLiteral("Tutarı"),
         .field = QStringLiteral("tutar"),
         .width = 120,
         .displayFormat = QStringLiteral(",0.00;-,0.00")},
        {.caption = QStringLiteral("Kullanıcı"),
         .field = QStringLiteral("kullanici"),
         .width = 160},
    });
    setResultGrid(cxGrid1DBTableView1);
    FrmRprKullanici = this;
}

TFrmRprKullanici::~TFrmRprKullanici() {
    // The pointer is cleared only while it still points here, so a screen that registered itself
    // later stays registered.
    if (FrmRprKullanici == this)
        FrmRprKullanici = nullptr;
}

void TFrmRprKullanici::FormShow() {
    // The last result stays in the grid until the next query.
    cxTextEdit1->clear();
    cxTextEdit1->setFocus();
}

bool TFrmRprKullanici::eventFilter(QObject *watched, QEvent *event) {
    // When ui::guarded returns false for the key handler, the key press is stopped here; every
    // other event goes on to the base filter.
    if (watched == cxTextEdit1->lineEdit() && event->type() == QEvent::KeyPress &&
        !ui::guarded([&] { cxTextEdit1KeyDown(*static_cast<QKeyEvent *>(event)); }))
        return true;
    return ReportScreen::eventFilter(watched, event);
}

void TFrmRprKullanici::cxTextEdit1KeyDown(QKeyEvent &key) {
    // Both the main Return key and the keypad Enter key start the query.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        dxBarButton1Click();
}

void TFrmRprKullanici::dxBarButton1Click() {
    // An empty box ends the click without a message, and the previous result stays in the grid.
    if (cxTextEdit1->text().isEmpty())
        return;
    db::DataSet *q = dmodul->QryKullanicirapor;
    // Closing first lets the statement and the parameter be replaced while the dataset may still
    // be open from the last query.
    q->close();
    q->setSelectSql({QStringLiteral("Select F.KOMISYONCUKODU,F.TARIH,F.PARCANO,F.PARCAADI,"
                                    "F.TUTAR,K.KULADI KULLANICI From Fatura F, Kullanici K"),
                     QStringLiteral("Where F.kullanici=K.kulKODU AND komisyoncukodu=:kod")});
    // Text that is no whole number ends the query here, with the grid emptied.
    q->setParam(QStringLiteral("kod"), ui::toInteger(cxTextEdit1->text()));
    q->open();
}

} // namespace hal
