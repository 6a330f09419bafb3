/*
 * A backup screen. It shows the path of the database to back up, takes a target file path, and
 * runs the backup service with the data module's user name and password. Start, summary and end
 * are logged in a read-only memo. The target path is read from the settings store when the dialog
 * is built and written back when it is destroyed; it defaults to yedek/HAL.FBK under the current
 * directory. The first non-spontaneous showing disconnects the shared database. After a backup,
 * "Yedekle" is disabled, "Vazgeç" reads "Kapat", and any way of closing ends the dialog as
 * accepted.
 */
#include "admin/tfrmyedekleme.h"

#include "core/tdmodul.h"
#include "platform/db/backupservice.h"
#include "platform/ui/application.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/progress.h"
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
// This settings key keeps the target path from one use of the screen to the next.
const QString kTargetKey = QStringLiteral("cxTextEdit2/Text");
}

QString TFrmYedekleme::defaultTarget() {
    // The path is resolved against the working directory at call time; a current directory of
    // /srv/hal gives /srv/hal/yedek/HAL.FBK.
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
    // F2 as on every screen that stores; Esc closes the dialog.
    dxBarButton3 = dxBarManager1->addCommand(QStringLiteral("Yedekle"), QKeySequence(Qt::Key_F2),
                                             ui::drawnIcon(ui::IconKind::Save),
                                             QStringLiteral("Yedekle [F2]"));
    dxBarButton2 = dxBarManager1->addCloseCommand(QStringLiteral("Vazgeç"), QKeySequence());
    dxBarButton2->setIcon(ui::drawnIcon(ui::IconKind::Close));
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmYedekleme::dxBarButton3Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmYedekleme::dxBarButton2Click);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Yedeklenecek Database "), panel);
    cxTextEdit1 = new ui::TextEdit(panel);
    // The grey background marks the source box as one that is only shown.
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

    // Tab goes from the target path to "Yedekle" and "Vazgeç"; Enter there presses them.
    QWidget *previous = cxTextEdit2->lineEdit();
    // Only actions that have a toolbar widget join the chain. previous then moves on, so each
    // button follows the one before it.
    for (QAction *a : {dxBarButton3, dxBarButton2}) {
        if (QWidget *button = dxBarManager1->widgetForAction(a)) {
            button->setFocusPolicy(Qt::StrongFocus);
            setTabOrder(previous, button);
            previous = button;
        }
    }
    cxTextEdit1->setFocusPolicy(Qt::ClickFocus); // only shown, never typed into

    const ui::SettingsStore store(storageName());
    // A stored target takes the place of the default; defaultTarget is used only when nothing is
    // stored under the key.
    cxTextEdit2->setText(store.value(kTargetKey, defaultTarget()).toString());
}

TFrmYedekleme::~TFrmYedekleme() {
    // The target is saved on destruction, so the last path typed is kept even when no backup ran.
    ui::SettingsStore store(storageName());
    store.setValue(kTargetKey, cxTextEdit2->text());
    store.sync();
}

void TFrmYedekleme::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // shown_ limits FormShow to the first showing of this dialog object. Later showings keep the
    // memo and both paths as they are.
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    ui::guarded([this] { FormShow(); });
}

void TFrmYedekleme::FormShow() {
    // Ends the shared transaction with its default action: pending work is committed.
    dmodul->Database->disconnect();
    // The main window's box is used while it exists; otherwise the name the data module's database
    // was opened with.
    cxTextEdit1->setText(dataPathBox_ ? dataPathBox_->text() : dmodul->Database->databaseName());
    // The target is what one may want to change; the database is only shown.
    cxTextEdit2->setFocus();
}

void TFrmYedekleme::log(const QString &line) {
    Memo1->textEdit()->appendPlainText(line);
    // The repaint draws each line at once, so the lines logged before the backup are visible while
    // it runs within this same call.
    Memo1->textEdit()->repaint();
}

void TFrmYedekleme::dxBarButton3Click() {
    const QString database = cxTextEdit1->text();
    const QString target = cxTextEdit2->text();
    log(QStringLiteral("Yedekleme işlemi başlıyor."));
    log(QStringLiteral("Dosya: ") + target);
    // Stopping a running backup is the server's affair and would leave a broken file
    // under the name: the dialog only shows how far it is.
    ui::Progress progress(QStringLiteral("Veritabanı yedekleniyor..."));
    // Each progress report moves the bar to p.tables of p.tableCount. For a third table X with
    // 1234 records, the text is "X (3. tablo), 1234 kayıt", with the count grouped in thousands.
    // The text is empty while no table is named.
    const db::BackupSummary done = db::BackupService::backup(
        database, target, dmodul->Database->param(QStringLiteral("user_name")),
        dmodul->Database->param(QStringLiteral("password")),
        [&progress](const db::BackupProgress &p) {
            progress.step(p.tables, p.tableCount,
                          p.table.isEmpty()
                              ? QString()
                              : QStringLiteral("%1 (%2. tablo), %3 kayıt")
                                    .arg(p.table)
                                    .arg(p.tables)
                                    .arg(ui::DisplayFormat::format(p.records, QStringLiteral(",0"))));
        });
    log(summaryText(done));
    log(QStringLiteral("Yedekleme işlemi tamamlandı."));
    // The summary stays in view until the user closes the screen.
    backedUp_ = true;
    // "Yedekle" is disabled, so one opening of the screen runs at most one backup.
    dxBarButton3->setEnabled(false);
    dxBarButton2->setText(QStringLiteral("Kapat"));
    dxBarButton2->setIconText(QStringLiteral("Kapat"));
    if (QWidget *close = dxBarManager1->widgetForAction(dxBarButton2))
        close->setFocus();
}

QString TFrmYedekleme::summaryText(const db::BackupSummary &s) {
    const QLocale &turkish = ui::DisplayFormat::locale();
    // Bytes become megabytes with one decimal, using the display locale: 5,242,880 bytes /
    // 1,048,576 gives 5.0.
    return QStringLiteral("Yedekleme tamamlandı: %1 tablo, %2 kayıt, %3 MB")
        .arg(turkish.toString(s.tables), turkish.toString(s.records),
             turkish.toString(double(s.bytes) / (1024.0 * 1024.0), 'f', 1));
}

void TFrmYedekleme::dxBarButton2Click() {
    reject();
}

// This overrides QDialog::reject, so Esc, the title-bar close and "Vazgeç" all pass through here.
void TFrmYedekleme::reject() {
    // After a backup the screen closes as a finished one, whichever way it is closed.
    if (backedUp_)
        QDialog::accept();
    else
        QDialog::reject();
}

} // namespace hal
