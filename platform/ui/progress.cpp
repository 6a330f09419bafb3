/*
 * Progress shows a QProgressDialog only when a step finds that the start delay has passed. After
 * that, steps update the bar and pump events at most once per kEventsEvery ms. In CanCancel mode,
 * a step throws Cancelled once İptal is pressed. The dialog is created lazily over the keyboard
 * window, and the destructor deletes it and gives the keyboard back to the window and control that
 * had it.
 */
#include "platform/ui/progress.h"

#include "platform/ui/keyboard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressDialog>

#include <algorithm>

namespace hal::ui {

namespace {

// Esc and the window's close button stop the work only where "İptal" may.
class ProgressDialog : public QProgressDialog {
public:
    ProgressDialog(QWidget *parent, bool stoppable)
        : QProgressDialog(parent), stoppable_(stoppable) {}
    // Esc calls reject(). When stopping is not allowed this does nothing, so Esc cannot close the
    // dialog.
    void reject() override {
        if (stoppable_)
            cancel();
    }

protected:
    void closeEvent(QCloseEvent *event) override {
        if (stoppable_)
            QProgressDialog::closeEvent(event);
        else
            event->ignore();
    }

private:
    bool stoppable_;
};

// One value shared by every Progress; it is read by each due() call before a dialog is shown.
int &showAfter() {
    static int ms = 500;
    return ms;
}
// Events are handled at most this often: each round costs, and steps can be many.
constexpr int kEventsEvery = 40;
} // namespace

void Progress::setShowAfter(int ms) {
    showAfter() = ms;
}

Progress::Progress(const QString &what, Stopping stopping) : what_(what), stopping_(stopping) {
    started_.start();
    lastEvents_.start();
}

Progress::~Progress() {
    if (dialog_) {
        delete dialog_.data();
        returnKeyboardTo(owner_, focus_);
    }
}

void Progress::show(const QString &label) {
    owner_ = keyboardWindow();
    focus_ = owner_ ? owner_->focusWidget() : nullptr;
    auto *dialog = new ProgressDialog(owner_, stopping_ == CanCancel);
    dialog_ = dialog;
    dialog->setWindowTitle(QStringLiteral(" "));
    dialog->setWindowModality(Qt::ApplicationModal);
    // A minimum duration of 0 and no auto reset or close are needed because the delay is handled
    // by due(), and the dialog must stay open until the Progress ends even at full value.
    dialog->setMinimumDuration(0);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumWidth(420);
    dialog->setLabelText(label);
    if (stopping_ == CanCancel)
        dialog->setCancelButtonText(QStringLiteral("İptal"));
    else
        dialog->setCancelButton(nullptr);
    dialog->show();
    dialog->activateWindow();
}

bool Progress::due() const {
    if (!dialog_)
        return started_.elapsed() >= showAfter();
    // Before the dialog is shown, the delay counts from construction. After that it counts from
    // the last handled step, or the step is due at once after a cancel so the next step throws
    // without waiting.
    return lastEvents_.elapsed() >= kEventsEvery || dialog_->wasCanceled();
}

void Progress::step(qint64 done, qint64 total, const QString &detail) {
    if (!due())
        return;
    lastEvents_.restart();
    const QString label = detail.isEmpty() ? what_ : what_ + QLatin1Char('\n') + detail;
    if (!dialog_)
        show(label);
    if (total > 0) {
        // The range 0..1000 gives tenths of a percent: 37 done of 200 shows 185. Out-of-range
        // ratios are clamped. A range of 0..0 makes Qt's busy bar.
        dialog_->setRange(0, 1000);
        dialog_->setValue(static_cast<int>(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    } else {
        dialog_->setRange(0, 0);
    }
    dialog_->setLabelText(label);
    QCoreApplication::processEvents();
    // dialog_ is tested again because processEvents can delete it, for example with its owner, and
    // the QPointer then reads null.
    if (stopping_ == CanCancel && dialog_ && dialog_->wasCanceled())
        throw Cancelled();
}

} // namespace hal::ui
