/*
 * Places and runs the program's screens. execModal hands a dialog to the modal script, or runs it
 * with the keyboard. The helpers size, centre, clamp and cascade windows within the available area
 * of the parent's screen, or else the window's own screen or the primary one. kFrame adds an
 * estimate of the title bar and borders to the sizes Qt reports for the client area. showLongLived
 * combines these steps for a modeless screen and then brings it forward.
 */
#include "platform/ui/screens.h"

#include "platform/ui/keyboard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace hal::ui {

namespace {
// Qt puts the program's name in an empty title; a screen without a title of its own
// shows a blank one.
void blankTitle(QWidget *window) {
    if (window->windowTitle().isEmpty())
        window->setWindowTitle(QStringLiteral(" "));
}
} // namespace

// The function is kept in the script state, where scriptDialog uses it even when no script is in
// force.
void setModalExec(ModalExec exec) {
    detail::setOnDialog(std::move(exec));
}

int execModal(QDialog &dialog) {
    blankTitle(&dialog);
    int scripted = 0;
    if (detail::scriptDialog(dialog, &scripted))
        return scripted;
    // The zero-delay timer fires once exec's event loop runs, after the dialog is shown and laid
    // out, so its real size is clamped.
    QTimer::singleShot(0, &dialog, [&dialog] { keepOnScreen(&dialog); });
    return execWithKeyboard(dialog);
}

namespace {

// What a window manager adds around a window: title bar and borders.
const QSize kFrame(16, 48);
// How far a screen opened over another one at the same place moves aside.
const QPoint kCascade(32, 32);

QRect availableArea(const QWidget *window) {
    const QWidget *parent = window->parentWidget();
    // The parent's screen comes first, so a child opens on the same monitor as its main window.
    const QScreen *screen = parent ? parent->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Moves a newly shown long-lived screen aside while another visible one stands at the
// same place, so two screens opened at once never cover each other exactly.
void cascade(QWidget *window) {
    const QRect area = availableArea(window);
    // At most 12 moves are made: a window at (100,100) goes to (132,132), then (164,164), and so
    // on. It returns to the area's top-left when the next place would pass the right or bottom
    // edge.
    for (int tries = 0; tries < 12; ++tries) {
        bool taken = false;
        for (QWidget *other : QApplication::topLevelWidgets()) {
            if (other != window && other->isVisible() && other->pos() == window->pos() &&
                other != window->parentWidget()) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return;
        QPoint next = window->pos() + kCascade;
        if (area.isValid() && (next.x() + window->width() > area.right() ||
                               next.y() + window->height() + kFrame.height() > area.bottom()))
            next = area.topLeft();
        window->move(next);
    }
}

} // namespace

void fitToScreen(QWidget *window, QSize wanted) {
    const QRect area = availableArea(window);
    if (!area.isValid()) {
        window->resize(wanted);
        return;
    }
    // Wanted 1200x900 in a 1280x800 area is bounded to 1264x752, and the 1280x800 frame is then
    // centred in the area.
    const QSize size = wanted.boundedTo(area.size() - kFrame);
    window->resize(size);
    QRect frame(QPoint(), size + kFrame);
    frame.moveCenter(area.center());
    window->move(frame.topLeft());
}

void keepOnScreen(QWidget *window) {
    const QRect area = availableArea(window);
    if (!area.isValid())
        return;
    const QSize room = area.size() - kFrame;
    QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        // expandedTo keeps the minimum size even when that is larger than the room.
        size = size.boundedTo(room).expandedTo(window->minimumSize());
        window->resize(size);
    }
    QPoint p = window->pos();
    // The position is clamped so the frame's right and bottom edges stay inside the area. qMax
    // pins a window wider or taller than the room to the left or top edge.
    p.setX(qBound(area.left(), p.x(), qMax(area.left(), area.right() - size.width() - kFrame.width())));
    p.setY(qBound(area.top(), p.y(), qMax(area.top(), area.bottom() - size.height() - kFrame.height())));
    window->move(p);
}

void centreOn(QWidget *window, const QWidget *over) {
    // adjustSize runs first so the centring uses the laid-out size.
    window->adjustSize();
    centreOver(window, over);
}

void centreOver(QWidget *window, const QWidget *over) {
    QRect area;
    // The window is centred over a visible, different window's frame; otherwise over its own
    // screen.
    if (over && over != window && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen *s = window->screen())
        area = s->availableGeometry();
    if (area.isValid()) {
        QRect r = window->frameGeometry();
        r.moveCenter(area.center());
        window->move(r.topLeft());
    }
}

void makeLongLived(QWidget *screen, QWidget *mainWindow) {
    const bool visible = screen->isVisible();
    // Reparenting hides a widget in Qt, hence the saved visibility and the show() after it. The
    // Window and Dialog flags keep it a separate top-level window.
    screen->setParent(mainWindow, screen->windowFlags() | Qt::Window | Qt::Dialog);
    // Turning off delete-on-close lets the same screen be shown again after it is closed.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    if (visible)
        screen->show();
}

void showLongLived(QWidget *screen, QWidget *mainWindow) {
    if (!mainWindow)
        mainWindow = screen->parentWidget();
    holdKeysFor(screen);
    // Placement happens only when the screen is hidden. A visible screen keeps its place and is
    // only raised and activated.
    if (!screen->isVisible()) {
        if (auto *dlg = qobject_cast<QDialog *>(screen))
            dlg->setModal(false);
        blankTitle(screen);
        centreOn(screen, mainWindow);
        keepOnScreen(screen);
        cascade(screen);
        screen->show();
    }
    screen->raise();
    screen->activateWindow();
}

} // namespace hal::ui
