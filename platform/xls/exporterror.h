#pragma once

#include <QString>

class QSaveFile;

#include <stdexcept>

namespace hal {

// Raised when an export cannot be written. The message is meant for the user
// (Turkish) and always names the file; the target file is never left half-written.
class ExportError : public std::runtime_error {
public:
    ExportError(const QString &fileName, const QString &reason);

    const QString &fileName() const { return fileName_; }
    const QString &reason() const { return reason_; }

private:
    QString fileName_;
    QString reason_;
};

// Opens file for writing or throws ExportError saying why (a missing folder is
// named as such).
void openTarget(QSaveFile &file);

} // namespace hal
