/*
 * One process-wide State lies behind every ModalScript object. The objects are handles: they count
 * nesting and add to or read the shared queues and records. The detail functions are the services'
 * side and consume what the tests queued. Replies and file answers are first-in, first-out, with
 * one taken per box or dialog. The outermost script to be constructed empties everything except
 * the dialog function, and the last one destroyed empties all of it.
 */
#include "platform/ui/modalscript.h"

#include "platform/ui/screens.h"

#include <QDialog>
#include <QScopeGuard>
#include <deque>

namespace hal::ui {

namespace {

struct State {
    // The number of live ModalScript objects; 0 means no script is in force.
    int depth = 0;
    std::deque<bool> replies;
    std::vector<MessageRecord> messages;
    // A nullopt entry is a queued cancel.
    std::deque<std::optional<QString>> files;
    std::vector<SaveDialogRecord> saveDialogs;
    ModalScript::DialogRun onDialog;
    QStringList dialogs;

    void clear() {
        replies.clear();
        messages.clear();
        files.clear();
        saveDialogs.clear();
        onDialog = nullptr;
        dialogs.clear();
    }
};

// A function-local static, so it is built on first use.
State &state() {
    static State s;
    return s;
}

} // namespace

ModalScript::ModalScript() {
    // Only the outermost constructor resets the state. A nested script shares whatever is there,
    // for example a reply queued by the outer one.
    if (state().depth++ == 0) {
        // A dialog function set by setModalExec before the script began stays.
        ModalScript::DialogRun kept = std::move(state().onDialog);
        state().clear();
        state().onDialog = std::move(kept);
    }
}

// Delegating first lets the outermost reset run before this function is stored; it replaces any
// function already set.
ModalScript::ModalScript(DialogRun onDialog) : ModalScript() {
    state().onDialog = std::move(onDialog);
}

ModalScript::~ModalScript() {
    // Clearing resets onDialog too, so a function kept from setModalExec does not outlive the
    // outermost script.
    if (--state().depth == 0)
        state().clear();
}

bool ModalScript::active() {
    return state().depth > 0;
}

ModalScript &ModalScript::reply(bool yes) {
    state().replies.push_back(yes);
    return *this;
}

const std::vector<MessageRecord> &ModalScript::records() const {
    return state().messages;
}

ModalScript &ModalScript::choose(const QString &fileName) {
    state().files.emplace_back(fileName);
    return *this;
}

ModalScript &ModalScript::cancel() {
    state().files.emplace_back(std::nullopt);
    return *this;
}

const std::vector<SaveDialogRecord> &ModalScript::saveDialogs() const {
    return state().saveDialogs;
}

ModalScript &ModalScript::onDialog(DialogRun run) {
    state().onDialog = std::move(run);
    return *this;
}

const QStringList &ModalScript::dialogs() const {
    return state().dialogs;
}

// The save-dialog records, the file queue and the dialog function are left as they are.
void ModalScript::clearRecords() {
    state().messages.clear();
    state().replies.clear();
}

// Clearing after the base constructor means it starts with no message records even when nested
// inside another script.
MessageScript::MessageScript() {
    clearRecords();
}

MessageScript::~MessageScript() {
    clearRecords();
}

namespace detail {

bool scriptMessage(const MessageRecord &asked, bool *yes) {
    State &s = state();
    if (s.depth == 0)
        return false;
    MessageRecord r = asked;
    r.answeredYes = false;
    // Ok boxes never take a reply. A Yes/No box with an empty queue answers No.
    if (r.buttons != MessageButtons::Ok && !s.replies.empty()) {
        r.answeredYes = s.replies.front();
        s.replies.pop_front();
    }
    s.messages.push_back(r);
    *yes = r.buttons == MessageButtons::Ok || r.answeredYes;
    return true;
}

bool scriptSaveDialog(const SaveDialogRecord &asked, std::optional<QString> *fileName) {
    State &s = state();
    if (s.depth == 0)
        return false;
    s.saveDialogs.push_back(asked);
    // Resetting first means an empty queue gives a cancel.
    fileName->reset();
    if (!s.files.empty()) {
        *fileName = s.files.front();
        s.files.pop_front();
    }
    return true;
}

bool scriptDialog(QDialog &dialog, int *result) {
    State &s = state();
    // The dialog is scripted when a script is in force or when a dialog function was set without a
    // script.
    if (s.depth == 0 && !s.onDialog)
        return false;
    s.dialogs << QString::fromLatin1(dialog.metaObject()->className());
    if (!s.onDialog) {
        *result = QDialog::Rejected;
        return true;
    }
    dialog.setModal(true);
    dialog.show();
    keepOnScreen(&dialog);
    // The guard hides the dialog even if the function throws.
    const auto hide = qScopeGuard([&dialog] { dialog.hide(); });
    // A copy: the function may set the next one while it runs.
    const ModalScript::DialogRun run = s.onDialog;
    *result = run(dialog);
    return true;
}

void setOnDialog(ModalScript::DialogRun run) {
    state().onDialog = std::move(run);
}

} // namespace detail

} // namespace hal::ui
