#include "core/textfile.h"

#include "platform/db/win1254.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace hal {

namespace {

// The system's reason for a failed file operation, in Turkish where we know it.
QString reasonText(int err) {
    switch (err) {
    case ENOENT:
        return QStringLiteral("Böyle bir dosya ya da klasör yok.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Erişim izni yok.");
    case EROFS:
        return QStringLiteral("Dosya sistemi salt okunur.");
    case EISDIR:
        return QStringLiteral("Bu bir klasör.");
    case ENOSPC:
        return QStringLiteral("Diskte yer kalmadı.");
    case 0:
        return {};
    default:
        return QString::fromLocal8Bit(std::strerror(err));
    }
}

QString fullPath(const QString &fileName) {
    return QFileInfo(fileName).absoluteFilePath();
}

[[noreturn]] void failOpen(const QString &fileName, int err) {
    throw FileError(QStringLiteral("\"%1\" dosyası açılamadı. %2")
                        .arg(fullPath(fileName), reasonText(err))
                        .trimmed());
}

[[noreturn]] void failWrite(const QString &fileName, const QString &reason) {
    throw FileError(
        QStringLiteral("\"%1\" dosyası yazılamadı. %2").arg(fullPath(fileName), reason).trimmed());
}

} // namespace

FileError::FileError(const QString &message) : std::runtime_error(message.toUtf8().toStdString()) {}

QStringList TextFile::readLines(const QString &fileName) {
    QFile file(fileName);
    errno = 0;
    if (QFileInfo(fileName).isDir())
        failOpen(fileName, EISDIR);
    if (!file.open(QIODevice::ReadOnly))
        failOpen(fileName, errno);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        failOpen(fileName, errno);
    QString text = db::fromWin1254(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void TextFile::writeLines(const QString &fileName, const QStringList &lines) {
    QByteArray bytes;
    try {
        for (const QString &line : lines)
            bytes += db::toWin1254(line) + "\r\n";
    } catch (const db::EncodingError &e) {
        failWrite(fileName, e.message());
    }

    const QFileInfo info(fileName);
    if (info.isDir())
        failWrite(fileName, reasonText(EISDIR));
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        failWrite(fileName, QStringLiteral("Dosya salt okunur."));
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        failWrite(fileName, reasonText(errno));
    if (file.write(bytes) != bytes.size() || !file.commit())
        failWrite(fileName, reasonText(errno));
}

} // namespace hal
