#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <stdexcept>

class QWidget;

namespace hal::ui {

// The user pressed "İptal" on a progress dialog. The general error box stays silent
// for it: the user asked for the stop and sees the work end.
class Cancelled : public std::runtime_error {
public:
    Cancelled() : std::runtime_error("İşlem iptal edildi.") {}
};

// Progress of long work done in a handler (a backup, an export, a report): a dialog
// saying what is being done and how far, shown only once the work has run about half a
// second, so short work shows nothing. Each step lets the windows repaint; the dialog
// is modal, so nothing else can be started meanwhile. With a cancel button ("İptal",
// only where stopping is safe) a step after the press throws Cancelled.
//
//   ui::Progress progress(QStringLiteral("Excel'e aktarılıyor..."), ui::Progress::CanCancel);
//   for (...) progress.step(done, total, QStringLiteral("%1 kayıt").arg(done));
class Progress {
public:
    enum Stopping { CannotCancel, CanCancel };

    explicit Progress(const QString &what, Stopping stopping = CannotCancel);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // done of total (total 0: unknown, a moving bar); detail under the title.
    void step(qint64 done, qint64 total = 0, const QString &detail = {});
    // Whether a step now would show or update the dialog: a caller stepping through
    // many rows asks first, so it builds its detail text only when it is shown.
    bool due() const;
    bool shown() const { return dialog_ != nullptr; }
    QProgressDialog *dialog() const { return dialog_; }

    // How long work runs before the dialog shows (ms); tests set 0.
    static void setShowAfter(int ms);

private:
    void show(const QString &label);

    QString what_;
    Stopping stopping_;
    QElapsedTimer started_;
    QElapsedTimer lastEvents_;
    QPointer<QProgressDialog> dialog_;
    QPointer<QWidget> owner_;
    QPointer<QWidget> focus_;
};

} // namespace hal::ui
