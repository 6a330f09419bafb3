/*
 * Builds the export error whose message names the file in native separators together with the
 * reason. Also opens a QSaveFile for writing and turns a failure into that error.
 */
#include "platform/xls/exporterror.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace hal {

ExportError::ExportError(const QString &fileName, const QString &reason)
    : std::runtime_error(QStringLiteral("\"%1\" dosyası yazılamadı: %2")
                             .arg(QDir::toNativeSeparators(fileName), reason)
                             .toStdString()),
      fileName_(fileName), reason_(reason) {}

void openTarget(QSaveFile &file) {
    if (file.open(QIODevice::WriteOnly))
        return;
    // A folder that does not exist is reported by its path. Any other failure uses the save file's
    // errorString.
    const QDir folder = QFileInfo(file.fileName()).absoluteDir();
    if (!folder.exists())
        throw ExportError(
            file.fileName(),
            QStringLiteral("klasör bulunamadı (%1)").arg(QDir::toNativeSeparators(folder.path())));
    throw ExportError(file.fileName(), file.errorString());
}

} // namespace hal
