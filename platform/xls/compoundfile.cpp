/*
 * Writes one stream into a compound file in the open descriptor. Appended body bytes gather in
 * pending_ and go, about a megabyte at a time, to a writer thread that places them at file offset
 * sectorSize + flushed_, just past the header sector. insertGap() and overwrite() patch body bytes
 * already handed over, draining the thread first, and errors caught on the thread are stored in
 * error_ and rethrown by the next flush() or drain(). finish() chooses a layout. A small stream
 * still wholly in memory is written from offset 0 as a mini stream. Otherwise the prefix sectors
 * go after the body, followed by the directory, the allocation table (FAT) and any DIFAT sectors,
 * and the header is written last.
 */
#include "platform/xls/compoundfile.h"

#include "platform/xls/exporterror.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace hal::biff {

namespace {

constexpr std::uint32_t freeSector = 0xFFFFFFFF;
constexpr std::uint32_t endOfChain = 0xFFFFFFFE;
constexpr std::uint32_t fatSector = 0xFFFFFFFD;
constexpr std::uint32_t difatSector = 0xFFFFFFFC;
constexpr std::uint32_t noStream = 0xFFFFFFFF;
// 512-byte sectors hold 128 four-byte entries.
constexpr std::size_t entriesPerSector = CompoundFile::sectorSize / 4;
// The header's table of FAT sector numbers starts at byte 76 and fills the rest of the sector: 76
// + 4 * 109 = 512.
constexpr std::size_t headerDifatEntries = 109;
constexpr std::size_t miniSectorSize = 64;
// A stream smaller than this many bytes is kept in the mini stream rather than in its own sectors.
constexpr std::uint32_t miniStreamCutoff = 4096;
constexpr std::size_t directoryEntrySize = 128;

void putU16(std::string &s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}

void putU32(std::string &s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Rounds up: 1000 bytes in 512-byte sectors gives (1000 + 511) / 512 = 2, and 0 bytes gives 0.
std::size_t sectorsFor(std::uint64_t bytes, std::size_t size) {
    return static_cast<std::size_t>((bytes + size - 1) / size);
}

// Builds the whole 512-byte header sector. Only the first 109 FAT sector numbers fit in it, and
// any more are listed in DIFAT sectors.
std::string header(std::uint32_t fatSectors, std::uint32_t firstDirectory,
                   std::uint32_t firstMiniFat, std::uint32_t miniFatSectors,
                   std::uint32_t firstDifat, std::uint32_t difatSectors,
                   const std::vector<std::uint32_t> &fatSectorNumbers) {
    std::string h(CompoundFile::sectorSize, '\0');
    static const unsigned char signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(h.data(), signature, sizeof signature);
    putU16(h, 24, 0x003E); // minor version
    putU16(h, 26, 0x0003); // major version 3: 512-byte sectors
    putU16(h, 28, 0xFFFE); // little-endian
    putU16(h, 30, 9);      // sector size 2^9
    putU16(h, 32, 6);      // mini sector size 2^6
    putU32(h, 44, fatSectors);
    putU32(h, 48, firstDirectory);
    putU32(h, 56, miniStreamCutoff);
    putU32(h, 60, firstMiniFat);
    putU32(h, 64, miniFatSectors);
    putU32(h, 68, firstDifat);
    putU32(h, 72, difatSectors);
    // Slots past the last FAT sector are marked free.
    for (std::size_t i = 0; i < headerDifatEntries; ++i)
        putU32(h, 76 + 4 * i, i < fatSectorNumbers.size() ? fatSectorNumbers[i] : freeSector);
    return h;
}

// Fills entry index (128 bytes) of a directory sector. The name is stored as little-endian UTF-16
// in the 64-byte field, and its length is given in bytes with the terminator, so "Workbook" gives
// 2 * 9 = 18. The terminator is the sector's zero fill, so the name must have at most 31
// characters.
void directoryEntry(std::string &sector, std::size_t index, const char16_t *name, std::uint8_t type,
                    std::uint32_t child, std::uint32_t start, std::uint32_t size) {
    const std::size_t at = index * directoryEntrySize;
    std::size_t length = 0;
    for (; name[length] != 0; ++length)
        putU16(sector, at + 2 * length, static_cast<std::uint16_t>(name[length]));
    putU16(sector, at + 64, static_cast<std::uint16_t>(2 * (length + 1))); // with the terminator
    sector[at + 66] = static_cast<char>(type);
    sector[at + 67] = 1; // black: a one-entry tree is trivially balanced
    // Neither entry has siblings, and only the root has a child.
    putU32(sector, at + 68, noStream);
    putU32(sector, at + 72, noStream);
    putU32(sector, at + 76, child);
    putU32(sector, at + 116, start);
    putU32(sector, at + 120, size);
}

// The root entry, the stream's entry and two unused ones.
std::string directory(std::uint32_t rootStart, std::uint32_t rootSize, std::uint32_t streamStart,
                      std::uint32_t streamSize) {
    // A 512-byte sector holds four 128-byte entries.
    std::string d(CompoundFile::sectorSize, '\0');
    // The root's child is entry 1. Its start and size describe the mini stream container, or
    // endOfChain and 0 when there is none.
    directoryEntry(d, 0, u"Root Entry", 5, 1, rootStart, rootSize);
    directoryEntry(d, 1, u"Workbook", 2, noStream, streamStart, streamSize);
    // Bytes 68 to 79 of the unused entries 2 and 3 (left sibling, right sibling, child) all become
    // noStream. Their other bytes stay zero.
    for (std::size_t i = 2; i < 4; ++i) {
        for (std::size_t at = 68; at < 80; ++at)
            d[i * directoryEntrySize + at] = static_cast<char>(0xFF);
    }
    return d;
}

} // namespace

// One eighth of headroom lets an append that crosses the threshold usually finish without
// reallocating.
CompoundFile::CompoundFile(int fd, const QString &targetName) : fd_(fd), targetName_(targetName) {
    pending_.reserve(flushThreshold + (flushThreshold >> 3));
}

// Reads errno, so it must be called straight after the failing call.
void CompoundFile::fail(const QString &what) const {
    throw ExportError(targetName_,
                      what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
}

// pwrite may write fewer bytes than asked, so the loop goes on from where it stopped. EINTR is
// retried, and any other error throws. at is an absolute file offset.
void CompoundFile::writeAt(qint64 at, const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_, data, size, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(QStringLiteral("yazma hatası"));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
}

// A read of 0 bytes means the file ends before the range. It is reported as EIO so the message
// still has a reason.
void CompoundFile::readAt(qint64 at, char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::pread(fd_, data, size, at);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0)
                errno = EIO;
            fail(QStringLiteral("okuma hatası"));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
}

// Stops and joins the thread. run() checks stop_ before it takes a job, so jobs still queued at
// this point are not written.
CompoundFile::~CompoundFile() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

// The job's offset is fixed now and flushed_ moves ahead at once, so bodySize() and offsets below
// flushed_ count these bytes as in the file even before the thread writes them. The wait allows at
// most maxQueued (2) jobs in the queue, which bounds memory. A buffer the thread handed back is
// reused instead of a new allocation. The thread is started on the first flush.
void CompoundFile::flush() {
    if (pending_.empty())
        return;
    Job job{std::move(pending_), static_cast<qint64>(sectorSize) + flushed_};
    flushed_ += static_cast<qint64>(job.data_.size());
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return jobs_.size() < maxQueued || error_; });
        if (error_)
            std::rethrow_exception(error_);
        jobs_.push_back(std::move(job));
        if (!spare_.empty()) {
            pending_ = std::move(spare_.back());
            spare_.pop_back();
        }
    }
    changed_.notify_all();
    // pending_ is either the moved-from string or a spare still holding an old job's bytes, so it
    // is emptied before use.
    pending_.clear();
    pending_.reserve(flushThreshold + (flushThreshold >> 3));
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
}

// The lock is held only while taking and returning a job; the write itself runs unlocked. busy_
// covers the time when the queue is already empty but a write is still in flight. On error the
// queue is cleared, so flush() and drain() wake up and rethrow instead of waiting forever.
void CompoundFile::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_)
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        std::exception_ptr error;
        try {
            writeAt(job.at_, job.data_.data(), job.data_.size());
            // end is the body offset written so far. A writeback is started each time another
            // writebackStep (4 MB) has gone out since the last one.
            const qint64 end =
                job.at_ + static_cast<qint64>(job.data_.size()) - static_cast<qint64>(sectorSize);
            if (end - writebackFrom_ >= writebackStep)
                startWriteback(end);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        busy_ = false;
        if (error) {
            error_ = error;
            jobs_.clear();
        }
        spare_.push_back(std::move(job.data_));
        changed_.notify_all();
    }
}

// Both conditions are needed: an empty queue alone does not mean the last job has reached the
// file.
void CompoundFile::drain() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    if (error_)
        std::rethrow_exception(error_);
}

// Starts the disk writing what is complete while the rest is still being made,
// so the flush at the end only waits for the last part. Durability still comes
// from that flush; this is only a head start.
void CompoundFile::startWriteback(qint64 end) {
#ifdef __linux__
    ::sync_file_range(fd_, static_cast<off_t>(sectorSize) + writebackFrom_, end - writebackFrom_,
                      SYNC_FILE_RANGE_WRITE);
#endif
    // writebackFrom_ moves on even where sync_file_range is absent, so the 4 MB step check in
    // run() keeps working.
    writebackFrom_ = end;
}

// A gap at or after flushed_ lies in pending_ and is inserted in memory. Otherwise flush() and
// drain() first put the whole body in the file, with flushed_ as its size. The bytes from at to
// the end are then shifted up by count, one chunk of up to 1 MB at a time, starting from the end.
// For example, with flushed_ = 3 MB and at = 0.5 MB the chunks are [2, 3) MB, then [1, 2) MB, then
// [0.5, 1) MB.
void CompoundFile::insertGap(qint64 at, std::size_t count) {
    if (at >= flushed_) {
        pending_.insert(static_cast<std::size_t>(at - flushed_), count, '\0');
        return;
    }
    flush();
    drain();
    // Move the tail up from its end down, so nothing is overwritten before it moved.
    std::vector<char> chunk(flushThreshold);
    qint64 end = flushed_;
    while (end > at) {
        const auto n = static_cast<std::size_t>(std::min<qint64>(end - at, qint64(chunk.size())));
        end -= static_cast<qint64>(n);
        readAt(static_cast<qint64>(sectorSize) + end, chunk.data(), n);
        writeAt(static_cast<qint64>(sectorSize) + end + static_cast<qint64>(count), chunk.data(),
                n);
    }
    const std::string zeros(count, '\0');
    writeAt(static_cast<qint64>(sectorSize) + at, zeros.data(), count);
    // The gap is in the file part, so the file part grows by count.
    flushed_ += static_cast<qint64>(count);
}

// The part of bytes below flushed_ goes to the file after drain(), because a queued job still
// holding the old bytes would otherwise write them over the patch later. The rest replaces bytes
// in pending_. For example, with flushed_ = 1000, at = 990 and 20 bytes, 10 go to the file and 10
// replace pending_[0..9].
void CompoundFile::overwrite(qint64 at, const std::string &bytes) {
    std::size_t done = 0;
    if (at < flushed_) {
        drain();
        done = static_cast<std::size_t>(std::min<qint64>(flushed_ - at, qint64(bytes.size())));
        writeAt(static_cast<qint64>(sectorSize) + at, bytes.data(), done);
    }
    if (done < bytes.size())
        pending_.replace(static_cast<std::size_t>(at + static_cast<qint64>(done) - flushed_),
                         bytes.size() - done, bytes.data() + done, bytes.size() - done);
}

// Needs flushed_ == 0 because the mini layout writes the whole file, body included, in one write
// from offset 0.
bool CompoundFile::usesMiniStream(qint64 prefixSize) const {
    return flushed_ == 0 && prefixSize + bodySize() < miniStreamCutoff;
}

// In the mini case the prefix is gathered in memory and its size checked before anything is
// written.
void CompoundFile::finish(qint64 prefixSize, const std::function<void(const Sink &)> &writePrefix) {
    if (!usesMiniStream(prefixSize)) {
        finishSectors(prefixSize, writePrefix);
        return;
    }
    std::string prefix;
    writePrefix([&](const char *data, std::size_t size) { prefix.append(data, size); });
    if (static_cast<qint64>(prefix.size()) != prefixSize)
        throw std::logic_error("compound file prefix of the wrong size");
    finishMini(prefix);
}

// Sectors: the mini stream, its allocation table, the directory, the table.
void CompoundFile::finishMini(const std::string &prefix) {
    // Pads the stream to 64-byte mini sectors and stores them in container sectors 0 onwards. A
    // 1000-byte stream gives 16 mini sectors (1024 bytes) in 2 sectors, so the mini FAT is sector
    // 2, the directory sector 3 and the FAT sector 4. Under 4096 bytes there are at most 64 mini
    // sectors and 8 container sectors, so one mini FAT sector and one FAT sector are enough.
    std::string stream = prefix + pending_;
    const std::size_t miniSectors = sectorsFor(stream.size(), miniSectorSize);
    stream.resize(miniSectors * miniSectorSize, '\0');
    const auto containerSectors = static_cast<std::uint32_t>(sectorsFor(stream.size(), sectorSize));
    std::string body = stream;
    body.resize(std::size_t(containerSectors) * sectorSize, '\0');

    std::string miniFat(sectorSize, '\xFF');
    for (std::size_t i = 0; i < miniSectors; ++i)
        putU32(miniFat, 4 * i, i + 1 < miniSectors ? std::uint32_t(i + 1) : endOfChain);
    const std::uint32_t miniFatAt = containerSectors;
    const std::uint32_t directoryAt = containerSectors + 1;
    const std::uint32_t fatAt = containerSectors + 2;

    std::string fat(sectorSize, '\xFF');
    for (std::uint32_t i = 0; i < containerSectors; ++i)
        putU32(fat, 4 * i, i + 1 < containerSectors ? i + 1 : endOfChain);
    putU32(fat, 4 * miniFatAt, endOfChain);
    putU32(fat, 4 * directoryAt, endOfChain);
    putU32(fat, 4 * fatAt, fatSector);

    body += miniFat;
    // The root holds the padded container from sector 0. The workbook stream starts at mini sector
    // 0 and has its unpadded size.
    body += directory(0, static_cast<std::uint32_t>(stream.size()), 0,
                      static_cast<std::uint32_t>(prefix.size() + pending_.size()));
    body += fat;
    // The header goes in front, so one write from offset 0 puts it before sector 0. It lists one
    // FAT sector, one mini FAT sector and no DIFAT.
    body.insert(0, header(1, directoryAt, miniFatAt, 1, endOfChain, 0, {fatAt}));
    writeAt(0, body.data(), body.size());
    pending_.clear();
}

// Sectors: the body, the prefix, the directory, the allocation table and, for
// tables of more than 109 sectors, the sectors that list them (DIFAT).
void CompoundFile::finishSectors(qint64 prefixSize,
                                 const std::function<void(const Sink &)> &writePrefix) {
    // Stream sizes are stored in 32 bits, so a stream over 0xFFFFFFFF bytes is refused.
    if (prefixSize % qint64(sectorSize) != 0)
        throw std::logic_error("compound file prefix does not fill whole sectors");
    const qint64 streamSize = prefixSize + bodySize();
    if (streamSize > 0xFFFFFFFFll)
        throw ExportError(targetName_, QStringLiteral("çalışma kitabı 4 GB sınırını aşıyor"));
    // The last body sector is completed with zeros.
    pending_.resize(pending_.size() + (sectorSize - bodySize() % sectorSize) % sectorSize, '\0');
    // The padded body is now wholly in the file, so flushed_ is a whole number of sectors.
    flush();
    drain();
    startWriteback(flushed_);

    const std::size_t bodySectors = static_cast<std::size_t>(flushed_) / sectorSize;
    const auto prefixSectors = static_cast<std::size_t>(prefixSize) / sectorSize;
    const std::size_t directoryAt = bodySectors + prefixSectors;
    std::size_t fatSectors = 0;
    std::size_t difatSectors = 0;
    // The FAT has to cover its own sectors and the DIFAT sectors, and their counts depend on each
    // other, so the loop repeats until nothing changes. With directoryAt = 1000: a total of 1001
    // sectors needs 8 FAT sectors; then a total of 1009 still needs 8, so the loop stops. Each
    // DIFAT sector lists 127 numbers, because its last slot links to the next one.
    while (true) {
        const std::size_t total = directoryAt + 1 + fatSectors + difatSectors;
        const std::size_t fat = sectorsFor(total, entriesPerSector);
        const std::size_t difat = fat > headerDifatEntries
                                      ? sectorsFor(fat - headerDifatEntries, entriesPerSector - 1)
                                      : 0;
        if (fat == fatSectors && difat == difatSectors)
            break;
        fatSectors = fat;
        difatSectors = difat;
    }
    const std::size_t fatAt = directoryAt + 1;
    const std::size_t difatAt = fatAt + fatSectors;

    std::vector<std::uint32_t> fat(fatSectors * entriesPerSector, freeSector);
    // The stream runs through the prefix first, then through the body.
    const std::size_t streamStart = prefixSectors > 0 ? bodySectors : 0;
    for (std::size_t i = 0; i < prefixSectors; ++i)
        fat[bodySectors + i] = i + 1 < prefixSectors ? std::uint32_t(bodySectors + i + 1)
                               : bodySectors > 0     ? 0u
                                                     : endOfChain;
    for (std::size_t i = 0; i < bodySectors; ++i)
        fat[i] = i + 1 < bodySectors ? std::uint32_t(i + 1) : endOfChain;
    fat[directoryAt] = endOfChain;
    std::vector<std::uint32_t> fatNumbers;
    for (std::size_t i = 0; i < fatSectors; ++i) {
        fat[fatAt + i] = fatSector;
        fatNumbers.push_back(static_cast<std::uint32_t>(fatAt + i));
    }
    for (std::size_t i = 0; i < difatSectors; ++i)
        fat[difatAt + i] = difatSector;

    // The prefix starts after the header and the body, hence bodySectors + 1. The sink throws as
    // soon as writePrefix gives too many bytes, and the check after it catches too few.
    qint64 at = static_cast<qint64>(sectorSize) * static_cast<qint64>(bodySectors + 1);
    const qint64 prefixEnd = at + prefixSize;
    writePrefix([&](const char *data, std::size_t size) {
        if (at + static_cast<qint64>(size) > prefixEnd)
            throw std::logic_error("compound file prefix of the wrong size");
        writeAt(at, data, size);
        at += static_cast<qint64>(size);
    });
    if (at != prefixEnd)
        throw std::logic_error("compound file prefix of the wrong size");

    // No mini stream, so the root has endOfChain and size 0.
    std::string tail = directory(endOfChain, 0, static_cast<std::uint32_t>(streamStart),
                                 static_cast<std::uint32_t>(streamSize));
    // The FAT sectors follow the directory sector inside tail.
    const std::size_t fatFrom = tail.size();
    tail.resize(fatFrom + fat.size() * 4);
    for (std::size_t i = 0; i < fat.size(); ++i)
        putU32(tail, fatFrom + 4 * i, fat[i]);
    // DIFAT sector d lists the FAT numbers from 109 + 127 * d onwards, with free slots after the
    // last one. Its final four bytes link to the next DIFAT sector or end the chain.
    for (std::size_t d = 0; d < difatSectors; ++d) {
        std::string sector(sectorSize, '\xFF');
        for (std::size_t i = 0; i < entriesPerSector - 1; ++i) {
            const std::size_t n = headerDifatEntries + d * (entriesPerSector - 1) + i;
            if (n < fatNumbers.size())
                putU32(sector, 4 * i, fatNumbers[n]);
        }
        putU32(sector, sectorSize - 4,
               d + 1 < difatSectors ? std::uint32_t(difatAt + d + 1) : endOfChain);
        tail += sector;
    }
    writeAt(at, tail.data(), tail.size());
    const std::string head =
        header(static_cast<std::uint32_t>(fatSectors), static_cast<std::uint32_t>(directoryAt),
               endOfChain, 0, difatSectors > 0 ? std::uint32_t(difatAt) : endOfChain,
               static_cast<std::uint32_t>(difatSectors), fatNumbers);
    // The header is written last.
    writeAt(0, head.data(), head.size());
}

} // namespace hal::biff
