#pragma once

#include <QString>
#include <QTemporaryFile>

#include <functional>
#include <string>

namespace hal::biff {

// Scratch bytes for parts of the workbook whose final position depends on what
// comes later (the string table). They stay in memory up to a few megabytes and
// go on to a nameless file in the system temp folder beyond that, so memory
// stays flat however many rows are written.
class SpoolFile {
public:
    // targetName only serves the error messages.
    explicit SpoolFile(const QString &targetName);

    void write(const std::string &bytes) { write(bytes.data(), static_cast<qint64>(bytes.size())); }
    void write(const char *data, qint64 size);
    // Overwrites bytes already written.
    void patch(qint64 at, const char *data, qint64 size);
    qint64 size() const { return size_; }

    using Sink = std::function<void(const char *data, qint64 size)>;
    // Feeds the bytes [from, to) to sink in large chunks.
    void copyTo(qint64 from, qint64 to, const Sink &sink);

private:
    void spill();
    [[noreturn]] void fail() const;

    QString targetName_;
    QTemporaryFile file_;
    std::string buffer_; // the bytes from fileSize_ on
    qint64 fileSize_ = 0;
    qint64 size_ = 0;
};

} // namespace hal::biff
