/*
 * Every close is routed through closeEvent: reject() turns Esc into close(), and closing_ lets the
 * reject that QDialog::closeEvent makes reach the real QDialog::reject.
 */
#include "platform/ui/screendialog.h"

#include "platform/ui/handlers.h"
#include "platform/ui/screens.h"

#include <QApplication>

#include <QCloseEvent>
#include <QShowEvent>

namespace hal::ui {

void ScreenDialog::reject() {
    if (closing_)
        QDialog::reject();
    else
        close();
}

void ScreenDialog::showEvent(QShowEvent *event) {
    if (centreFirst_) {
        centreFirst_ = false;
        centreOver(this, QApplication::activeWindow());
    }
    QDialog::showEvent(event);
    // Not when the window system shows it again (restored from an icon).
    if (!event->spontaneous())
        guarded([this] { screenShown(); });
}

void ScreenDialog::closeEvent(QCloseEvent *event) {
    // The closing work runs before the close, and guarded handles any failure in it.
    guarded([this] { screenClosing(); });
    closing_ = true;
    QDialog::closeEvent(event);
    closing_ = false;
}

} // namespace hal::ui
