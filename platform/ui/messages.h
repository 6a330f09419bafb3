#pragma once

#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace hal::ui {

enum class MessageIcon { None, Information, Warning, Question, Error };
// YesNoDefaultNo: a question that deletes; a stray Enter answers Hayır.
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo };

struct MessageRecord {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool answeredYes = false;
};

// Every message box of the program. A box is modal over the active window and has an
// empty caption unless one is given. In script mode nothing is shown: each box is
// recorded and questions take the next queued reply (No when none is queued).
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

    static void setScripted(bool on);
    static bool scripted();
    static void queueReply(bool yes);
    static const std::vector<MessageRecord> &records();
    static void clearRecords();
};

// Script mode for the lifetime of the object, for tests.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();
    MessageScript(const MessageScript &) = delete;
    MessageScript &operator=(const MessageScript &) = delete;

    MessageScript &reply(bool yes) {
        Messages::queueReply(yes);
        return *this;
    }
    const std::vector<MessageRecord> &records() const { return Messages::records(); }
    const MessageRecord &last() const { return Messages::records().back(); }
    int count() const { return static_cast<int>(Messages::records().size()); }

private:
    bool wasScripted_;
};

} // namespace hal::ui
