#pragma once

#include "platform/ui/modalscript.h"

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

    QString Title; // empty: "Farklı Kaydet"
    QString DefaultExt;
    QString Filter;
    QString FileName;

    // Shows the dialog over the active window, in Turkish throughout; true with
    // FileName set to the chosen file, false when cancelled (FileName unchanged).
    // Under a ModalScript it takes the script's next answer.
    bool Execute();

    // The dialog's name filters for Qt ("Metin Belgesi(*.txt)").
    static QStringList nameFilters(const QString &filter);
};

} // namespace hal::ui
