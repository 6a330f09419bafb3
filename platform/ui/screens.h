#pragma once

#include "platform/ui/modalscript.h"

#include <QDialog>
#include <QSize>
#include <functional>
#include <memory>
#include <utility>

namespace hal::ui {

// Runs a dialog's modal loop: every modal screen and dialog goes through here, so a
// ModalScript (modalscript.h) can drive it without a loop. The dialog gets the keyboard
// when shown and the window that opened it gets it back afterwards.
int execModal(QDialog &dialog);
// Older name of ModalScript::onDialog, for tests written against it: the function
// drives every modal dialog until the outermost ModalScript ends or it is replaced.
using ModalExec = std::function<int(QDialog &)>;
void setModalExec(ModalExec exec);

// Opens a per-use screen: creates it without an owner, stores it in the class's
// global pointer, lets the caller prepare it (mode text, pick target), runs it
// modally and destroys it when the loop returns, also when an exception escapes;
// the global pointer is cleared before the screen goes.
template <class Screen, class... Args>
int runPerUse(Screen *&global, const std::function<void(Screen &)> &prepare = {}, Args &&...args) {
    struct Guard {
        Screen *&global;
        std::unique_ptr<Screen> screen;
        ~Guard() {
            global = nullptr;
            screen.reset();
        }
    } guard{global, std::make_unique<Screen>(std::forward<Args>(args)...)};
    global = guard.screen.get();
    if (prepare)
        prepare(*guard.screen);
    return execModal(*guard.screen);
}

// Long-lived screens: made once with the main window as parent (so they stay on
// top of it), shown without blocking, centred on the main window the first time,
// brought to the front when already visible. Closing them only hides them.
void showLongLived(QWidget *screen, QWidget *mainWindow = nullptr);

// Sizes a top-level window to wanted where the screen it opens on has room, and
// never larger than that screen (a 1366x768 laptop included), title bar and
// borders counted, so nothing at its bottom falls off the screen; centres it there.
void fitToScreen(QWidget *window, QSize wanted);
// Keeps a window as it is where it fits; otherwise shrinks it to the screen (not
// below its minimum size) and moves it fully onto it.
void keepOnScreen(QWidget *window);
// Centres window on over (the screen when over is missing, hidden or window itself);
// centreOn first gives it the size its layout asks for, centreOver keeps its size.
void centreOn(QWidget *window, const QWidget *over);
void centreOver(QWidget *window, const QWidget *over);
// Makes a window a long-lived screen of mainWindow: a tool-like window that stays
// above it.
void makeLongLived(QWidget *screen, QWidget *mainWindow);

} // namespace hal::ui
