#include "admin/tfrmyedekleme.h"

#include "core/tdmodul.h"
#include "platform/db/backupservice.h"
#include "platform/ui/application.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/handlers.h"
#include "platform/ui/settingsstore.h"
#include "platform/ui/style.h"
#include "platform/ui/toolbar.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace hal {

TFrmYedekleme *FrmYedekleme = nullptr;

namespace {
const QString kTargetKey = QStringLiteral("cxTextEdit2/Text");
}

QString TFrmYedekleme::defaultTarget() {
    return QDir::current().filePath(QStringLiteral("yedek/HAL.FBK"));
}

TFrmYedekleme::TFrmYedekleme(ui::TextEdit *dataPathBox, QWidget *parent)
    : QDialog(parent), dataPathBox_(dataPathBox) {
    setObjectName(QStringLiteral("FrmYedekleme"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("TFrmYedekleme, QFrame#Panel1 { background: white; }"));

    dxBarManager1 = new ui::Toolbar(this);
    dxBarButton3 = dxBarManager1->addCommand(QStringLiteral("Yedekle"), QKeySequence(),
                                             ui::drawnIcon(ui::IconKind::Save));
    dxBarButton2 = dxBarManager1->addCloseCommand(QStringLiteral("Vazgeç"), QKeySequence());
    dxBarButton2->setIcon(ui::drawnIcon(ui::IconKind::Close));
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmYedekleme::dxBarButton3Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmYedekleme::dxBarButton2Click);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Yedeklenecek Database "), panel);
    cxTextEdit1 = new ui::TextEdit(panel);
    cxTextEdit1->lineEdit()->setStyleSheet(QStringLiteral("QLineEdit { background: #d4d0c8; }"));
    Label2 = new QLabel(QStringLiteral("Nereye Yedeklenecek"), panel);
    cxTextEdit2 = new ui::TextEdit(panel);
    cxTextEdit2->setMinimumWidth(420);
    Memo1 = new ui::MemoEdit(panel);
    Memo1->setReadOnly(true);
    Memo1->setMinimumHeight(200);
    Memo1->textEdit()->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: white; color: black; border: 3px solid #ff8c00; }"));

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxTextEdit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cxTextEdit2, 1, 1);
    grid->addWidget(Memo1, 2, 0, 1, 2);

    dxStatusBar1 = new QStatusBar(this);
    dxStatusBar1->setSizeGripEnabled(false);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(dxBarManager1);
    root->addWidget(panel);
    root->addWidget(dxStatusBar1);
    root->setSizeConstraint(QLayout::SetFixedSize);

    const ui::SettingsStore store(storageName());
    cxTextEdit2->setText(store.value(kTargetKey, defaultTarget()).toString());
}

TFrmYedekleme::~TFrmYedekleme() {
    ui::SettingsStore store(storageName());
    store.setValue(kTargetKey, cxTextEdit2->text());
    store.sync();
}

void TFrmYedekleme::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

void TFrmYedekleme::FormShow() {
    // Ends the shared transaction with its default action: pending work is committed.
    dmodul->Database->disconnect();
    cxTextEdit1->setText(dataPathBox_ ? dataPathBox_->text() : dmodul->Database->databaseName());
    // The target is what one may want to change; the database is only shown.
    cxTextEdit2->setFocus();
}

void TFrmYedekleme::log(const QString &line) {
    Memo1->textEdit()->appendPlainText(line);
    Memo1->textEdit()->repaint();
}

void TFrmYedekleme::dxBarButton3Click() {
    const QString database = cxTextEdit1->text();
    const QString target = cxTextEdit2->text();
    log(QStringLiteral("Yedekleme işlemi başlıyor."));
    log(QStringLiteral("Dosya: ") + target);
    db::BackupService::backup(database, target,
                              dmodul->Database->param(QStringLiteral("user_name")),
                              dmodul->Database->param(QStringLiteral("password")),
                              [this](const QString &line) { log(line); });
    log(QStringLiteral("Yedekleme işlemi tamamlandı."));
    accept();
}

void TFrmYedekleme::dxBarButton2Click() {
    reject();
}

} // namespace hal
