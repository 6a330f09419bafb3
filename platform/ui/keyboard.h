#pragma once

#include <QObject>

class QApplication;
class QDialog;
class QWidget;

namespace hal::ui {

// Keys every window answers the same way, whatever the screen:
// - Enter presses the focused push or tool button (Qt only takes Space outside a
//   dialog's default button, and our windows keep Enter for moving on);
// - F10 opens the first menu of the window's menu bar (Alt+letter opens the menu whose
//   title has that letter underlined, from the "&" in its title).
// Application installs it once for the whole program.
class KeyboardHabits : public QObject {
    Q_OBJECT
public:
    explicit KeyboardHabits(QObject *parent = nullptr) : QObject(parent) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Gives the keyboard back to a window after a box or a screen over it closed: without a
// window manager nothing else does, and shortcuts would stop until a click.
void returnKeyboardTo(QWidget *window, QWidget *focus = nullptr);

// Keys typed for other windows of the program are held from now until window has the
// keyboard, then given to it in order (the clerk typed on while the program was opening it).
void holdKeysFor(QWidget *window);
// As holdKeysFor, and first takes in what was typed before window shows, for a modal
// window opened at the end of long work (once it is up, the windows it blocks drop their
// keys). Call it right before execModal: it runs the events waiting, timers included.
void takeTypedAhead(QWidget *window);

// The window that has the keyboard now, or had it last (while one window closes and
// before the next is activated none is active).
QWidget *keyboardWindow();

// Runs dialog modally: it takes the keyboard when shown (also without a window manager)
// and gives it back to the window that had it, with its focus. Test scripts are the
// callers' affair.
int execWithKeyboard(QDialog &dialog);

} // namespace hal::ui
