/*
 * Reads and writes the small code-page text files of the working folder and reports every failure
 * as a FileError. Each message carries the absolute path and a reason. Reading enforces maxSize
 * both before and after the read, then splits the text on any of the three line-end forms. Writing
 * encodes everything first, then refuses folders and read-only files before going through
 * QSaveFile.
 */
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
    // Code 0 means the system gave no reason. It yields the empty text, and trimmed() in the
    // callers then removes the space left after the sentence.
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

// The path is made absolute, so the message names the file even when only a relative name was
// given.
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

// The size is in bytes. For example, a 2,000,000-byte file is reported against the limit of
// 1,048,576.
[[noreturn]] void failSize(const QString &fileName, qint64 size) {
    throw FileError(QStringLiteral("\"%1\" dosyası çok büyük (%2 bayt); en çok %3 bayt "
                                   "okunabilir. Dosya okunmadı.")
                        .arg(fullPath(fileName))
                        .arg(size)
                        .arg(TextFile::maxSize));
}

} // namespace

FileError::FileError(const QString &message) : std::runtime_error(message.toUtf8().toStdString()) {}

QStringList TextFile::readLines(const QString &fileName) {
    QFile file(fileName);
    // errno is cleared so that a failure without a system reason reports none, instead of a stale
    // code from earlier.
    errno = 0;
    // A folder is reported with its own reason before opening is tried.
    if (QFileInfo(fileName).isDir())
        failOpen(fileName, EISDIR);
    if (!file.open(QIODevice::ReadOnly))
        failOpen(fileName, errno);
    if (file.size() > maxSize)
        failSize(fileName, file.size());
    // One more byte than allowed tells a file that grew (or a device) without a size.
    const QByteArray bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        failOpen(fileName, errno);
    if (bytes.size() > maxSize)
        failSize(fileName, bytes.size());

    // One pass over the text: CR LF, a lone CR and a lone LF each end a line.
    const QString text = db::fromWin1254Keeping(bytes);
    QStringList lines;
    qsizetype start = 0;
    // For example, "a\r\nb\rc\n" gives "a", "b", "c". The \r\n pair is skipped as one line end,
    // and start moves past it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // Empty text after the last line end adds nothing. So "a\n" gives only "a", while "a\n\n"
    // gives "a" and "".
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

QString TextFile::readFirstLine(const QString &fileName) {
    const QStringList lines = readLines(fileName);
    return lines.isEmpty() ? QString() : lines.first();
}

void TextFile::writeLines(const QString &fileName, const QStringList &lines) {
    // Every line is encoded before the file is touched. An encoding error therefore leaves the
    // existing file as it was.
    QByteArray bytes;
    try {
        for (const QString &line : lines)
            bytes += db::toWin1254Keeping(line) + "\r\n";
    } catch (const db::EncodingError &e) {
        failWrite(fileName, e.message());
    }

    const QFileInfo info(fileName);
    if (info.isDir())
        failWrite(fileName, reasonText(EISDIR));
    // Only the owner's write bit is consulted. A file lacking it is refused, whatever other write
    // access the system might grant.
    if (info.exists() && !(info.permissions() & QFileDevice::WriteOwner))
        failWrite(fileName, QStringLiteral("Dosya salt okunur."));
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        failWrite(fileName, reasonText(errno));
    // A short write also counts as a failure. commit() is reached only after the full byte count
    // has been written.
    if (file.write(bytes) != bytes.size() || !file.commit())
        failWrite(fileName, reasonText(errno));
}

} // namespace hal
