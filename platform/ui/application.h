#pragma once

#include <QApplication>
#include <exception>

namespace hal::ui {

// The program's QApplication. Its one notify override is the general error box: an
// exception that escapes an event handler ends that handler, and its text is shown
// in an error box; the program goes on. It installs the keys every window shares
// (KeyboardHabits: Enter presses the focused button, F10 opens the menu bar).
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Called when an exception reaches notify, before its box: the tests fail there.
    // Returns the hook it replaces.
    using EscapeHook = void (*)();
    static EscapeHook setEscapeHook(EscapeHook hook);
};

// Shows an exception the way the general error box does (what() is UTF-8).
void reportException(const std::exception &e);
// For catch (...): reports the exception being handled.
void reportCurrentException();

// Turkish locale for numbers and dates, and Qt's own texts in Turkish (qtbase_tr).
// Returns false when the translation file could not be loaded.
bool installTurkish(QCoreApplication &app);

} // namespace hal::ui
