#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <utility>

namespace hal::ui {

// Runs a dialog's modal loop. Tests replace it to drive a screen without a loop
// (the function gets the shown dialog and returns its result code).
using ModalExec = std::function<int(QDialog &)>;
void setModalExec(ModalExec exec);
int execModal(QDialog &dialog);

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
void centreOn(QWidget *window, const QWidget *over);
// Makes a window a long-lived screen of mainWindow: a tool-like window that stays
// above it.
void makeLongLived(QWidget *screen, QWidget *mainWindow);

} // namespace hal::ui
