#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QDialog;

namespace hal::ui {

enum class MessageIcon { None, Information, Warning, Question, Error };
// YesNoDefaultNo: a question that deletes; a stray Enter answers Hayır.
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo };

// A message box as it was asked for.
struct MessageRecord {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool answeredYes = false;
};

// A save dialog as it was asked for.
struct SaveDialogRecord {
    QString defaultExt_;
    QString filter_;
};

// The one test hook for everything modal: message boxes (Messages), the save dialog
// (SaveDialog), modal screens (execModal, runPerUse) and the report's preview and
// designer. While one lives nothing waits for a person:
// - a message box is recorded; a question takes the next queued reply, No when none;
// - a save dialog is recorded and takes the next queued file name, or cancels;
// - a modal dialog is shown, handed to the onDialog function, whose return is the
//   dialog's result, and hidden again; without a function it is recorded and rejected.
// Scripts nest: the outermost one starts everything empty and ends it.
//
//   ModalScript script;
//   script.reply(true).choose(dir.filePath("liste.xls"));
//   script.onDialog([](QDialog &d) { ...; return int(QDialog::Accepted); });
class ModalScript {
public:
    using DialogRun = std::function<int(QDialog &)>;

    ModalScript();
    explicit ModalScript(DialogRun onDialog);
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    // Message boxes.
    ModalScript &reply(bool yes);
    const std::vector<MessageRecord> &records() const;
    const MessageRecord &last() const { return records().back(); }
    int count() const { return static_cast<int>(records().size()); }
    // Forgets the message boxes so far and the replies not yet taken.
    void clearRecords();

    // Save dialogs.
    ModalScript &choose(const QString &fileName);
    ModalScript &cancel();
    const std::vector<SaveDialogRecord> &saveDialogs() const;

    // Modal screens and dialogs; replaces the previous function.
    ModalScript &onDialog(DialogRun run);
    // Class names of the dialogs run so far, in order.
    const QStringList &dialogs() const;

    // Whether a script is in force (the services ask this).
    static bool active();
};

// Older names of the parts of ModalScript, kept for tests written against them.
// MessageScript starts and ends with no message records, as it always did.
class MessageScript : public ModalScript {
public:
    MessageScript();
    ~MessageScript();
};

// A script whose records() and count() are those of the save dialogs.
class SaveDialogScript : public ModalScript {
public:
    const std::vector<SaveDialogRecord> &records() const { return saveDialogs(); }
    int count() const { return static_cast<int>(saveDialogs().size()); }
};

namespace detail {
// The services' side of the script.
// A message box: true when scripted (then *yes holds the answer).
bool scriptMessage(const MessageRecord &asked, bool *yes);
// A save dialog: true when scripted; *fileName then holds the answer if there is one.
bool scriptSaveDialog(const SaveDialogRecord &asked, std::optional<QString> *fileName);
// A modal dialog: true when scripted (then *result holds its result code).
bool scriptDialog(QDialog &dialog, int *result);
// setModalExec: the dialog function with or without a script.
void setOnDialog(ModalScript::DialogRun run);
} // namespace detail

} // namespace hal::ui
