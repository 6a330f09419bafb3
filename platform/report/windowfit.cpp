#include "platform/report/windowfit.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace hal {

namespace {
// What a window manager adds around a window: title bar and borders.
const QSize kFrame(16, 48);
} // namespace

void fitToScreen(QWidget *window, QSize wanted) {
    const QWidget *parent = window->parentWidget();
    const QScreen *screen = parent ? parent->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(wanted);
        return;
    }
    const QRect area = screen->availableGeometry();
    const QSize size = wanted.boundedTo(area.size() - kFrame);
    window->resize(size);
    QRect frame(QPoint(), size + kFrame);
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

} // namespace hal
