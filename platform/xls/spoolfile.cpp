/*
 * Holds a byte stream whose earlier part sits in a temporary file and whose tail, from fileSize_
 * on, stays in buffer_, while size_ counts both parts. write appends to the buffer and spills it
 * once it reaches the threshold. patch overwrites in whichever part holds the offset, and copyTo
 * reads the file part first and then the buffer.
 */
#include "platform/xls/spoolfile.h"

#include "platform/xls/exporterror.h"

#include <QDir>

#include <cstring>
#include <vector>

namespace hal::biff {

namespace {

// 4 << 20 is 4194304 bytes; the buffer is written out as soon as it holds at least this much.
constexpr std::size_t spillThreshold = std::size_t(4) << 20;

} // namespace

SpoolFile::SpoolFile(const QString &targetName)
    : targetName_(targetName), file_(QDir::tempPath() + QStringLiteral("/halfatura-xls-XXXXXX")) {}

void SpoolFile::write(const char *data, qint64 size) {
    buffer_.append(data, static_cast<std::size_t>(size));
    size_ += size;
    if (buffer_.size() >= spillThreshold)
        spill();
}

void SpoolFile::spill() {
    if (buffer_.empty())
        return;
    // The temporary file is opened only on the first spill, so a stream that stays small never
    // touches disk.
    if (!file_.isOpen() && !file_.open())
        fail();
    if (!file_.seek(fileSize_) ||
        file_.write(buffer_.data(), static_cast<qint64>(buffer_.size())) !=
            static_cast<qint64>(buffer_.size()))
        fail();
    fileSize_ += static_cast<qint64>(buffer_.size());
    buffer_.clear();
}

void SpoolFile::patch(qint64 at, const char *data, qint64 size) {
    if (at >= fileSize_) {
        std::memcpy(buffer_.data() + (at - fileSize_), data, static_cast<std::size_t>(size));
        return;
    }
    // Spilling first puts every byte in the file, so a patch that starts in the file and runs past
    // its old end still lands on the right bytes.
    spill();
    if (!file_.seek(at) || file_.write(data, size) != size)
        fail();
}

void SpoolFile::copyTo(qint64 from, qint64 to, const Sink &sink) {
    if (from < fileSize_) {
        if (!file_.flush() || !file_.seek(from))
            fail();
        std::vector<char> chunk(1 << 20);
        qint64 left = std::min(to, fileSize_) - from;
        while (left > 0) {
            const qint64 want = std::min<qint64>(left, static_cast<qint64>(chunk.size()));
            if (file_.read(chunk.data(), want) != want)
                fail();
            sink(chunk.data(), want);
            left -= want;
        }
        from = fileSize_;
    }
    // The buffer starts at fileSize_: with fileSize_ at 4194304 and to at 4194404, the last 100
    // bytes come from buffer_[0, 100).
    if (to > from)
        sink(buffer_.data() + (from - fileSize_), to - from);
}

void SpoolFile::fail() const {
    throw ExportError(targetName_,
                      QStringLiteral("geçici dosya (%1) yazılamadı: %2")
                          .arg(QDir::toNativeSeparators(QDir::tempPath()), file_.errorString()));
}

} // namespace hal::biff
