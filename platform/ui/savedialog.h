#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace hal::ui {

// The file-save dialog of the exports. Filter is written as description|pattern
// pairs ("Metin Belgesi(*.txt)|*.txt"); DefaultExt is added to a name typed
// without an extension. An existing file is chosen without a question: the
// caller replaces it.
class SaveDialog : public QObject {
    Q_OBJECT
public:
    explicit SaveDialog(QObject *parent = nullptr) : QObject(parent) {}

    QString DefaultExt;
    QString Filter;
    QString FileName;

    // Shows the dialog over the active window; true with FileName set to the
    // chosen file, false when cancelled (FileName unchanged).
    bool Execute();

    // The dialog's name filters for Qt ("Metin Belgesi(*.txt)").
    static QStringList nameFilters(const QString &filter);
};

// What a scripted dialog was shown with.
struct SaveDialogRecord {
    QString defaultExt_;
    QString filter_;
};

// Answers every save dialog while it lives, for tests: each Execute takes the next
// queued answer (a file name, or a cancel); with none queued it cancels.
class SaveDialogScript {
public:
    SaveDialogScript();
    ~SaveDialogScript();
    SaveDialogScript(const SaveDialogScript &) = delete;
    SaveDialogScript &operator=(const SaveDialogScript &) = delete;

    SaveDialogScript &choose(const QString &fileName);
    SaveDialogScript &cancel();
    const std::vector<SaveDialogRecord> &records() const;
    int count() const { return static_cast<int>(records().size()); }
};

} // namespace hal::ui
