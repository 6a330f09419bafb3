#include "platform/ui/savedialog.h"

#include <QApplication>
#include <QFileDialog>
#include <deque>

namespace hal::ui {

namespace {

struct Script {
    int depth_ = 0;
    std::deque<std::optional<QString>> answers_;
    std::vector<SaveDialogRecord> records_;
};

Script &script() {
    static Script s;
    return s;
}

} // namespace

QStringList SaveDialog::nameFilters(const QString &filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns =
            QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of the text.
        out << (description.endsWith(QLatin1Char(')'))
                    ? description
                    : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out;
}

bool SaveDialog::Execute() {
    Script &s = script();
    if (s.depth_ > 0) {
        s.records_.push_back({DefaultExt, Filter});
        std::optional<QString> answer;
        if (!s.answers_.empty()) {
            answer = s.answers_.front();
            s.answers_.pop_front();
        }
        if (!answer)
            return false;
        FileName = *answer;
        return true;
    }
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The export replaces an existing file without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(DefaultExt);
    const QStringList filters = nameFilters(Filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}

SaveDialogScript::SaveDialogScript() {
    Script &s = script();
    if (s.depth_++ == 0) {
        s.answers_.clear();
        s.records_.clear();
    }
}

SaveDialogScript::~SaveDialogScript() {
    --script().depth_;
}

SaveDialogScript &SaveDialogScript::choose(const QString &fileName) {
    script().answers_.emplace_back(fileName);
    return *this;
}

SaveDialogScript &SaveDialogScript::cancel() {
    script().answers_.emplace_back(std::nullopt);
    return *this;
}

const std::vector<SaveDialogRecord> &SaveDialogScript::records() const {
    return script().records_;
}

} // namespace hal::ui
