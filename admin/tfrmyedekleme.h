#pragma once

#include <QDialog>
#include <QPointer>

class QAction;
class QLabel;
class QStatusBar;

namespace hal {

namespace db {
struct BackupSummary;
}

namespace ui {
class MemoEdit;
class TextEdit;
class Toolbar;
} // namespace ui

// The backup screen, opened by every close of the main window: it disconnects the
// database when shown and can back it up to a file through Firebird's services.
// Per use.
class TFrmYedekleme : public QDialog {
    Q_OBJECT
public:
    // dataPathBox: the login panel's data path box, the database to back up.
    explicit TFrmYedekleme(ui::TextEdit *dataPathBox, QWidget *parent = nullptr);
    ~TFrmYedekleme() override;

    static QString storageName() { return QStringLiteral("yedek_ayar"); }
    // The first run's target: a file in the folder "yedek" of the working folder.
    static QString defaultTarget();

    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton3; // "Yedekle"
    QAction *dxBarButton2; // "Vazgeç"
    QLabel *Label1;        // "Yedeklenecek Database "
    ui::TextEdit *cxTextEdit1;
    QLabel *Label2; // "Nereye Yedeklenecek"
    ui::TextEdit *cxTextEdit2;
    ui::MemoEdit *Memo1;
    QStatusBar *dxStatusBar1;

    void FormShow();
    void dxBarButton3Click();
    void dxBarButton2Click();
    // Closing after a backup counts as accepted; before one as "Vazgeç".
    void reject() override;
    // "Yedekleme tamamlandı: 12 tablo, 3.456 kayıt, 1,2 MB"
    static QString summaryText(const db::BackupSummary &summary);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void log(const QString &line);

    QPointer<ui::TextEdit> dataPathBox_;
    bool shown_ = false;
    bool backedUp_ = false;
};

// The backup screen while it exists.
extern TFrmYedekleme *FrmYedekleme;

} // namespace hal
