#include "platform/ui/keypreview.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace hal::ui {

KeyPreview::KeyPreview(QWidget *window) : QObject(window), window_(window->window()) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool KeyPreview::keepsKeys(QWidget *w, int key) const {
    // A grid and its cell editors (asked first: a drop-down cell editor makes its list
    // only when it opens).
    for (QWidget *p = w; p && p != window_; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView *>(p))
            return true;
    for (QWidget *p = w; p && p != window_; p = p->parentWidget()) {
        // A combo's list is another window, but its line edit belongs to the combo.
        if (memoKeepsKeys_ && (qobject_cast<QPlainTextEdit *>(p) || qobject_cast<QTextEdit *>(p)))
            return true;
        if (auto *combo = qobject_cast<QComboBox *>(p))
            if (combo->view() && combo->view()->isVisible())
                return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return qobject_cast<QAbstractButton *>(w) != nullptr;
    return false;
}

bool KeyPreview::moveFocus(bool forward) {
    QWidget *start = QApplication::focusWidget();
    if (!start || start->window() != window_)
        return false;
    QWidget *w = start;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return false;
        if (w->window() != window_ || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisibleTo(window_) || w->focusProxy())
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !window_)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != window_)
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    const int key = ke->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (w != QApplication::focusWidget()) {
        // Enter that no control took ends here: a dialog would otherwise press its
        // default button, and entry screens say themselves what Enter presses.
        return w == window_ && enter && ke->modifiers() == Qt::NoModifier;
    }
    if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    const bool forward = enter || key == Qt::Key_Down;
    if (!forward && key != Qt::Key_Up)
        return false;
    if (keepsKeys(w, key))
        return false;
    const bool moved = moveFocus(forward);
    // A closed drop-down would take the arrow as a new choice: passing it on would
    // change the value the user only meant to move past.
    if (moved && !enter) {
        for (QWidget *p = w; p && p != window_; p = p->parentWidget())
            if (qobject_cast<QComboBox *>(p))
                return true;
    }
    return false;
}

} // namespace hal::ui
