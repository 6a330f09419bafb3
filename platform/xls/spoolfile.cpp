#include "platform/xls/spoolfile.h"

#include "platform/xls/exporterror.h"

#include <QDir>

#include <vector>

namespace hal::biff {

SpoolFile::SpoolFile(const QString &targetName)
    : targetName_(targetName), file_(QDir::tempPath() + QStringLiteral("/halfatura-xls-XXXXXX")) {
    if (!file_.open())
        fail();
}

void SpoolFile::write(const char *data, qint64 size) {
    if (size == 0)
        return;
    if (file_.write(data, size) != size)
        fail();
    size_ += size;
}

void SpoolFile::patch(qint64 at, const char *data, qint64 size) {
    if (!file_.seek(at) || file_.write(data, size) != size || !file_.seek(size_))
        fail();
}

void SpoolFile::copyTo(qint64 from, qint64 to, const Sink &sink) {
    if (!file_.flush() || !file_.seek(from))
        fail();
    std::vector<char> chunk(1 << 18);
    qint64 left = to - from;
    while (left > 0) {
        const qint64 want = std::min<qint64>(left, static_cast<qint64>(chunk.size()));
        if (file_.read(chunk.data(), want) != want)
            fail();
        sink(chunk.data(), want);
        left -= want;
    }
    if (!file_.seek(size_))
        fail();
}

void SpoolFile::fail() const {
    throw ExportError(targetName_,
                      QStringLiteral("geçici dosya (%1) yazılamadı: %2")
                          .arg(QDir::toNativeSeparators(QDir::tempPath()), file_.errorString()));
}

} // namespace hal::biff
