#include "platform/ui/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace hal::ui {

namespace {

struct Script {
    bool on = false;
    std::deque<bool> replies;
    std::vector<MessageRecord> records;
};

Script &script() {
    static Script s;
    return s;
}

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
    Script &s = script();
    if (s.on) {
        MessageRecord r{text, caption, icon, buttons, false};
        if (buttons != MessageButtons::Ok && !s.replies.empty()) {
            r.answeredYes = s.replies.front();
            s.replies.pop_front();
        }
        s.records.push_back(r);
        return buttons == MessageButtons::Ok || r.answeredYes;
    }
    QMessageBox box(toQt(icon), caption, text, QMessageBox::NoButton, QApplication::activeWindow());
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
    return box.exec() == QMessageBox::Yes || buttons == MessageButtons::Ok;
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

void Messages::setScripted(bool on) {
    script().on = on;
}
bool Messages::scripted() {
    return script().on;
}
void Messages::queueReply(bool yes) {
    script().replies.push_back(yes);
}
const std::vector<MessageRecord> &Messages::records() {
    return script().records;
}

void Messages::clearRecords() {
    script().records.clear();
    script().replies.clear();
}

MessageScript::MessageScript() : wasScripted_(Messages::scripted()) {
    Messages::setScripted(true);
    Messages::clearRecords();
}

MessageScript::~MessageScript() {
    Messages::clearRecords();
    Messages::setScripted(wasScripted_);
}

} // namespace hal::ui
