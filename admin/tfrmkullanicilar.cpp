#include "admin/tfrmkullanicilar.h"

#include "core/identitykey.h"
#include "core/tdmodul.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/toolbar.h"

#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace hal {

Tfrmkullanicilar *frmkullanicilar = nullptr;

Tfrmkullanicilar::Tfrmkullanicilar(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmkullanicilar"));
    setWindowTitle(QStringLiteral("KULLANICILAR"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    dxBarManager1 = new ui::Toolbar(this);
    dxBarButton1 = dxBarManager1->addCommand(QStringLiteral("KAYDET [F2]"));
    dxBarButton2 = dxBarManager1->addCommand(QStringLiteral("SATIR SİL [F3]"));
    dxBarButton3 = dxBarManager1->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &Tfrmkullanicilar::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &Tfrmkullanicilar::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &Tfrmkullanicilar::dxBarButton3Click);

    cxGrid1 = new ui::DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(dmodul->Dskullanicilar);
    cxGrid1->setColumns({
        {.caption = QStringLiteral("Kullanıcı Adı"),
         .field = QStringLiteral("KULADI"),
         .width = 152},
        {.caption = QStringLiteral("Şifresi"), .field = QStringLiteral("KULSIFRESI"), .width = 122},
        {.caption = QStringLiteral("Yetki"), .field = QStringLiteral("YETKI"), .width = 38},
    });
    cxGrid1->setAllowAppend(true);
    cxGrid1->setColumnChooser(false);
    // Vertical lines only.
    cxGrid1->setShowGrid(false);
    // Narrow header padding so that "Yetki" fits its 38 pixels.
    cxGrid1->setStyleSheet(QStringLiteral("QTableView::item { border-right: 1px solid #dfe5eb; }"
                                          "QHeaderView::section { padding: 4px 1px; }"));
    cxGrid1->setFixedHeight(300);
    cxGrid1->setMinimumWidth(152 + 122 + 38 + 18 + 22);

    dxStatusBar1 = new QStatusBar(this);
    dxStatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(QStringLiteral("V=Yetkisiz , Y=Yetkili"), dxStatusBar1);
    dxStatusBar1->addWidget(StatusPanel0, 1);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(dxBarManager1);
    root->addWidget(cxGrid1);
    root->addWidget(dxStatusBar1);
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Rows added here know their KULKODU as soon as they are stored (also when the
    // grid stores them on leaving the row), so a later change or deletion in this
    // same showing reaches the right row.
    dmodul->TblUser->BeforePost = [](db::DataSet &ds) {
        takeIdentityKey(ds, QStringLiteral("KULLANICI"), QStringLiteral("KULKODU"));
    };
    frmkullanicilar = this;
}

Tfrmkullanicilar::~Tfrmkullanicilar() {
    if (dmodul)
        dmodul->TblUser->BeforePost = nullptr;
    if (frmkullanicilar == this)
        frmkullanicilar = nullptr;
}

void Tfrmkullanicilar::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void Tfrmkullanicilar::FormShow() {
    // Open until the next login: a second showing keeps the rows read at the first.
    if (!dmodul->TblUser->active())
        dmodul->TblUser->open();
    cxGrid1->setFocus();
}

void Tfrmkullanicilar::dxBarButton1Click() {
    cxGrid1->commitEditor();
    db::DataSet *ds = dmodul->TblUser;
    if (ds->state() == db::DataSetState::Insert && !ds->modified()) {
        // The empty row the grid appends after the last one is not a user: storing
        // it would leave a nameless row behind.
        ds->cancel();
    } else {
        ds->edit();
        ds->post();
    }
    ui::Messages::information(QStringLiteral("Bilgiler Kaydedildi"));
}

void Tfrmkullanicilar::dxBarButton2Click() {
    if (!ui::Messages::deleteQuestion(QStringLiteral("Seçili Satırı Silmek İstiyor musunuz?")))
        return;
    cxGrid1->commitEditor();
    dmodul->TblUser->remove();
}

void Tfrmkullanicilar::dxBarButton3Click() {
    close();
}

} // namespace hal
