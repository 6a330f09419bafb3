#include "platform/ui/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <vector>

namespace hal::ui {

namespace {

bool isEnter(const QKeyEvent *ke) {
    return (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) &&
           (ke->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

QMenuBar *menuBarOf(QWidget *w) {
    auto *main = qobject_cast<QMainWindow *>(w ? w->window() : nullptr);
    if (!main || !main->menuWidget())
        return nullptr;
    auto *bar = qobject_cast<QMenuBar *>(main->menuWidget());
    return bar && bar->isVisible() && bar->isEnabled() ? bar : nullptr;
}

} // namespace

namespace {
// The windows that had the keyboard, the latest last; a closed box drops out.
std::vector<QPointer<QWidget>> &activated() {
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

void noteActivated(QWidget *w) {
    auto &list = activated();
    std::erase_if(list, [w](const QPointer<QWidget> &p) { return !p || p == w; });
    list.emplace_back(w);
    if (list.size() > 16)
        list.erase(list.begin());
}
} // namespace

QWidget *keyboardWindow() {
    if (QWidget *w = QApplication::activeWindow())
        return w;
    const auto &list = activated();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    return nullptr;
}

bool KeyboardHabits::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::WindowActivate) {
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow())
            noteActivated(w);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w != QApplication::focusWidget())
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    if (isEnter(ke) && (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w))) {
        auto *button = static_cast<QAbstractButton *>(w);
        if (button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
        return false;
    }
    if (ke->key() == Qt::Key_F10 && ke->modifiers() == Qt::NoModifier) {
        if (QMenuBar *bar = menuBarOf(w)) {
            for (QAction *a : bar->actions()) {
                if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                    bar->setFocus(Qt::ShortcutFocusReason);
                    bar->setActiveAction(a);
                    return true;
                }
            }
        }
    }
    return false;
}

void returnKeyboardTo(QWidget *window, QWidget *focus) {
    if (!window)
        return;
    window = window->window();
    if (!window->isVisible())
        return;
    window->raise();
    window->activateWindow();
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace hal::ui
