#include "platform/ui/progress.h"

#include "platform/ui/keyboard.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>

namespace hal::ui {

namespace {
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

void Progress::show() {
    owner_ = keyboardWindow();
    focus_ = owner_ ? owner_->focusWidget() : nullptr;
    auto *dialog = new QProgressDialog(owner_);
    dialog_ = dialog;
    dialog->setWindowTitle(QStringLiteral(" "));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setMinimumWidth(420);
    dialog->setLabelText(what_);
    if (stopping_ == CanCancel) {
        dialog->setCancelButtonText(QStringLiteral("İptal"));
        QObject::connect(dialog, &QProgressDialog::canceled, dialog,
                         [this] { cancelled_ = true; });
    } else {
        dialog->setCancelButton(nullptr);
    }
    dialog->show();
    dialog->activateWindow();
}

void Progress::step(qint64 done, qint64 total, const QString &detail) {
    if (!dialog_ && started_.elapsed() < showAfter())
        return;
    if (lastEvents_.elapsed() < kEventsEvery && dialog_ && !cancelled_)
        return;
    lastEvents_.restart();
    if (!dialog_)
        show();
    // The bar works in per mille, so counts beyond int's range fit.
    if (total > 0) {
        dialog_->setRange(0, 1000);
        dialog_->setValue(static_cast<int>(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    } else {
        dialog_->setRange(0, 0);
    }
    dialog_->setLabelText(detail.isEmpty() ? what_ : what_ + QLatin1Char('\n') + detail);
    QCoreApplication::processEvents();
    if (cancelled_)
        throw Cancelled();
}

} // namespace hal::ui
