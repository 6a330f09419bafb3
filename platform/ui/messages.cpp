/*
 * Every message box goes through show(), which either lets an active ModalScript record and answer
 * it, or builds a QMessageBox over the keyboard window and runs it with execWithKeyboard. The
 * public helpers differ only in icon and buttons: question and deleteQuestion both use the warning
 * icon and differ only in their default button. show() returns true for an Ok box and for a Yes
 * answer, so the helpers that return void simply drop it.
 */
#include "platform/ui/messages.h"

#include "platform/ui/keyboard.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace hal::ui {

namespace {

// MessageIcon::None falls through to NoIcon, a box with no icon.
QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

bool Messages::show(const QString &text, const QString &caption, MessageIcon icon,
                    MessageButtons buttons) {
    bool scriptedYes = false;
    // When a script is in force it records the box and supplies the answer, and no window is
    // built.
    if (detail::scriptMessage({text, caption, icon, buttons, false}, &scriptedYes))
        return scriptedYes;
    QMessageBox box(toQt(icon), caption, text, QMessageBox::NoButton, keyboardWindow());
    // Both Yes/No kinds get the same two buttons and differ only in the default. Esc answers No,
    // so closing the box never counts as Yes.
    if (buttons != MessageButtons::Ok) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(buttons == MessageButtons::YesNoDefaultNo ? QMessageBox::No
                                                                        : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    // The window manager would otherwise put the program's name in an empty title.
    box.setWindowTitle(caption.isEmpty() ? QStringLiteral(" ") : caption);
    // An Ok box gives true however it is closed: Esc yields yes == false, but the Ok test still
    // returns true.
    const bool yes = execWithKeyboard(box) == QMessageBox::Yes;
    return yes || buttons == MessageButtons::Ok;
}

void Messages::warning(const QString &text, const QString &caption) {
    show(text, caption, MessageIcon::Warning, MessageButtons::Ok);
}

void Messages::information(const QString &text, const QString &caption) {
    show(text, caption, MessageIcon::Information, MessageButtons::Ok);
}

bool Messages::question(const QString &text, const QString &caption) {
    return show(text, caption, MessageIcon::Warning, MessageButtons::YesNo);
}

bool Messages::deleteQuestion(const QString &text, const QString &caption) {
    return show(text, caption, MessageIcon::Warning, MessageButtons::YesNoDefaultNo);
}

void Messages::plain(const QString &text, const QString &caption) {
    show(text, caption, MessageIcon::None, MessageButtons::Ok);
}

void Messages::error(const QString &text, const QString &caption) {
    show(text, caption, MessageIcon::Error, MessageButtons::Ok);
}

void Messages::clearRecords() {
    // A ModalScript built here nests inside any script already in force, so only that script's
    // message records and pending replies are cleared.
    ModalScript script; // joins the one in force
    script.clearRecords();
}

} // namespace hal::ui
