#include "platform/ui/keyboard.h"

#include "platform/ui/modalscript.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QDialog>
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
// Windows that take part in handing the keyboard around: no menus, tips or the desktop.
bool ordinaryWindow(const QWidget *w) {
    if (!w || !w->isWindow())
        return false;
    // The types share bits (a tool tip is a kind of popup): compare whole types.
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen &&
           type != Qt::Desktop;
}

// The window that had the keyboard before w, still on the screen; else the window w
// belongs to, else the program's main window.
QWidget *openerOf(const QWidget *w) {
    const auto &list = activated();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it && *it != w && (*it)->isVisible())
            return *it;
    if (QWidget *parent = w->parentWidget(); parent && parent->window()->isVisible())
        return parent->window();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != w && qobject_cast<QMainWindow *>(top) && top->isVisible())
            return top;
    return nullptr;
}

// A screen that goes away while it has the keyboard (Esc on a long-lived screen hides
// it): without a window manager the X server gives the keyboard to the root window and
// every shortcut stops until a click, so the window that opened it takes it back. Modal
// boxes and dialogs do this themselves, where they know the control to return to.
void keyboardLeaves(QWidget *w) {
    if (!ordinaryWindow(w) || w->windowModality() != Qt::NonModal)
        return;
    QWidget *active = QApplication::activeWindow();
    const auto &list = activated();
    const bool had = active == w || (!active && !list.empty() && list.back() == w);
    if (!had)
        return;
    if (QWidget *opener = openerOf(w))
        returnKeyboardTo(opener, opener->focusWidget());
}

// Keys typed while the program was busy opening a window (a login that ends in the
// constants screen, F7 during a slow query) are meant for that window; without a window
// manager the X server still sends them to the window under it, and a window blocked by
// the new modal one drops them. They are held from other windows until the new window has
// the keyboard, then given to it in order.
struct HeldKey {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool autoRepeat;
};

struct KeyHold {
    QPointer<QWidget> window;
    std::vector<HeldKey> keys;
    bool flushing = false; // taking in what was typed before the window shows
    int generation = 0;
};

KeyHold &keyHold() {
    static KeyHold hold;
    return hold;
}

// A key without text that a command of the window answers to (F2, Esc on a toolbar).
bool triggerCommand(QWidget *window, const HeldKey &k) {
    const QKeySequence sequence(QKeyCombination(k.modifiers, Qt::Key(k.key)));
    QList<QAction *> actions = window->actions();
    actions += window->findChildren<QAction *>();
    for (QAction *a : actions) {
        if (a->isEnabled() && a->shortcuts().contains(sequence)) {
            a->trigger();
            return true;
        }
    }
    return false;
}

void giveHeldKeys(int tries = 0) {
    KeyHold &hold = keyHold();
    // A box takes its focus only now and then shows its text anew (a number box), which
    // would wipe a key given before: the keys wait for the focus, a little while.
    if (hold.window && hold.window->isVisible() && tries < 25) {
        if (QWidget *f = hold.window->focusWidget(); f && !f->hasFocus()) {
            const int generation = hold.generation;
            QTimer::singleShot(10, hold.window, [generation, tries] {
                if (keyHold().generation == generation)
                    giveHeldKeys(tries + 1);
            });
            return;
        }
    }
    const QPointer<QWidget> window = hold.window;
    std::vector<HeldKey> keys = std::move(hold.keys);
    hold.window = nullptr;
    hold.keys.clear();
    ++hold.generation;
    if (!window || !window->isVisible())
        return;
    bool commandTaken = false;
    for (const HeldKey &k : keys) {
        if (!window || !window->isVisible())
            return;
        // A box a key opened took what followed it.
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window)
            return;
        const bool hasText = !k.text.isEmpty() && k.text.at(0).isPrint();
        if (k.type == QEvent::KeyPress && !hasText && triggerCommand(window, k)) {
            commandTaken = true;
            continue;
        }
        if (k.type == QEvent::KeyRelease && commandTaken) {
            commandTaken = false;
            continue;
        }
        QKeyEvent e(k.type, k.key, k.modifiers, k.text, k.autoRepeat);
        QWidget *target = window->focusWidget() ? window->focusWidget() : window.data();
        QApplication::sendEvent(target, &e);
    }
}

// While a hold is on, a key meant for another window is kept (true: swallow it).
bool holdKey(QWidget *w, QEvent *event) {
    KeyHold &hold = keyHold();
    if (!hold.window || !w || QApplication::activePopupWidget())
        return false;
    // A box that came up meanwhile (the new screen's own warning) has the keyboard.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != hold.window)
        return false;
    QWidget *target = w->window();
    // Keys for the window itself wait behind those held for it, so nothing overtakes.
    if ((target == hold.window || hold.window->isAncestorOf(w)) && hold.keys.empty())
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // No command of the old window runs for it; the key itself comes next.
        ke->accept();
        return true;
    }
    hold.keys.push_back({event->type(), ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat()});
    return true;
}

bool isMouseButton(QEvent::Type t) {
    return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
           t == QEvent::MouseButtonDblClick;
}

} // namespace

void holdKeysFor(QWidget *window) {
    if (!window || QApplication::activeWindow() == window)
        return;
    KeyHold &hold = keyHold();
    if (hold.window && hold.window != window)
        giveHeldKeys();
    hold.window = window;
    const int generation = ++hold.generation;
    // A window that never gets the keyboard (a window manager may refuse it) still gets
    // what was typed for it, and the hold ends.
    QTimer::singleShot(2000, window, [generation] {
        if (keyHold().generation == generation)
            giveHeldKeys();
    });
}

void takeTypedAhead(QWidget *window) {
    // Under a test's script nothing was typed, and the script's own timers stay in order.
    if (ModalScript::active())
        return;
    holdKeysFor(window);
    KeyHold &hold = keyHold();
    if (hold.window != window)
        return;
    hold.flushing = true;
    QCoreApplication::processEvents();
    hold.flushing = false;
}

QWidget *keyboardWindow() {
    if (QWidget *w = QApplication::activeWindow())
        return w;
    const auto &list = activated();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it && (*it)->isVisible())
            return *it;
    // Nothing was ever activated (no window manager): the program's main window.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return nullptr;
}

bool KeyboardHabits::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
        if (holdKey(qobject_cast<QWidget *>(watched), event))
            return true;
    } else if (keyHold().flushing && isMouseButton(type)) {
        // A click made before the new modal window showed would act on the window
        // it is about to cover.
        return true;
    }
    if (event->type() == QEvent::WindowActivate) {
        if (auto *w = qobject_cast<QWidget *>(watched); w && w->isWindow()) {
            noteActivated(w);
            if (w == keyHold().window)
                QTimer::singleShot(0, w, [] { giveHeldKeys(); });
        }
        return false;
    }
    if (event->type() == QEvent::Hide) {
        keyboardLeaves(qobject_cast<QWidget *>(watched));
        return false;
    }
    // Without a window manager nothing gives a new window the keyboard: the first
    // window shown while none has it takes it.
    if (event->type() == QEvent::Show) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (ordinaryWindow(w) && !QApplication::activeWindow())
            QTimer::singleShot(0, w, [p = QPointer<QWidget>(w)] {
                if (p && p->isVisible() && !QApplication::activeWindow())
                    p->activateWindow();
            });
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
    // Without a window manager the X server hands the keyboard to the root window when
    // the box closes, and refuses a request stamped with the time of the key that
    // closed it (older than that hand-over). A property change of our own brings a
    // fresh server time before the request is made.
    const QString title = window->windowTitle();
    window->setWindowTitle(title + QChar(0x200B));
    window->setWindowTitle(title);
    // The window keeps whichever control has its focus by then (a refused box takes it
    // back meanwhile).
    // A box or menu opened over it meanwhile keeps the keyboard; the window itself being
    // modal (a screen opened with execModal) is no reason to leave it without one, or its
    // shortcuts and button letters stop and Alt+letter types the letter instead.
    QTimer::singleShot(30, window, [w = QPointer<QWidget>(window)] {
        if (!w || !w->isVisible() || QApplication::activePopupWidget())
            return;
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != w)
            return;
        w->raise();
        w->activateWindow();
    });
    if (focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

int execWithKeyboard(QDialog &dialog) {
    QPointer<QWidget> owner = keyboardWindow();
    QPointer<QWidget> focus = owner ? owner->focusWidget() : nullptr;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.activateWindow(); });
    const int result = dialog.exec();
    returnKeyboardTo(owner, focus);
    return result;
}

} // namespace hal::ui
