#pragma once

#include "platform/ui/modalscript.h"

#include <QString>

class QWidget;

namespace hal::ui {

// Every message box of the program. A box is modal over the active window and has an
// empty caption unless one is given; the window it was shown over gets the keyboard
// back when it closes. Under a ModalScript nothing is shown: each box is recorded and
// questions take the next queued reply (No when none is queued).
class Messages {
public:
    static void warning(const QString &text, const QString &caption = {});
    static void information(const QString &text, const QString &caption = {});
    // Yes and No buttons with the warning icon; true only for Yes.
    static bool question(const QString &text, const QString &caption = {});
    // A question before deleting: as question(), with Hayır as the default button.
    static bool deleteQuestion(const QString &text, const QString &caption = {});
    static void plain(const QString &text, const QString &caption = {});
    // The general error box.
    static void error(const QString &text, const QString &caption = {});

    static bool show(const QString &text, const QString &caption, MessageIcon icon,
                     MessageButtons buttons);

    // Older name of ModalScript::clearRecords, for tests written against it.
    static void clearRecords();
};

} // namespace hal::ui
