#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace hal {

// A file of the working folder that could not be read or written. what() is UTF-8
// and names the file's full path and the system's reason.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The small text files of the working folder ("datayol.cfg", "server.ini",
// "kase.ini"): the Turkish Windows code page, lines ended by CR LF. Every byte of a
// file read comes back when it is written again, the code page's undefined bytes
// too. (Settings files such as "yedek_ayar.ini" belong to the settings store.)
class TextFile {
public:
    // Nothing of ours is this large; a bigger file is refused unread.
    static constexpr qint64 maxSize = 1024 * 1024;

    // Every line of the file, without line ends (a last line without one counts too).
    static QStringList readLines(const QString &fileName);
    // The first line, or "" for an empty file.
    static QString readFirstLine(const QString &fileName);
    // Replaces the file with these lines, each ended by CR LF. The new content goes
    // to a temporary file first, so a failure leaves the old file whole; a file
    // marked read-only is refused even where the system would let us write it.
    // Text that the code page cannot hold raises an error before anything is written.
    static void writeLines(const QString &fileName, const QStringList &lines);
};

} // namespace hal
