#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace hal::biff {

// Writes a compound (OLE2) file holding one stream, straight into an open file
// descriptor, so the stream's bytes are written once.
//
// The stream is written in two parts. The body (everything after a prefix) is
// appended as it is produced: it lands in sectors 0, 1, 2, ... of the file. The
// prefix, whose size is only known at the end (the workbook globals with the
// string table), is handed to finish(); it goes into sectors after the body and
// the stream's chain runs through them first. That only works when the prefix
// fills whole sectors: finish() needs its size to be a multiple of
// sectorSize unless usesMiniStream() says the stream is too small to take sectors
// at all (then it is stored in the mini stream, as the format requires).
//
// The body goes to the file from a thread of its own, in pieces of about a
// megabyte, so the kernel's copying overlaps with making the next piece. An
// error there comes out of the next call that hands over or waits for data.
class CompoundFile {
public:
    static constexpr std::size_t sectorSize = 512;

    // fd stays owned by the caller and must be open for reading too (a
    // QSaveFile's temporary file is): insertGap() reads back what it moves.
    // targetName only serves the error messages.
    CompoundFile(int fd, const QString &targetName);
    ~CompoundFile();
    CompoundFile(const CompoundFile &) = delete;
    CompoundFile &operator=(const CompoundFile &) = delete;

    qint64 bodySize() const { return flushed_ + static_cast<qint64>(pending_.size()); }

    void append(const char *data, std::size_t size) {
        pending_.append(data, size);
        if (pending_.size() >= flushThreshold)
            flush();
    }
    void append(const std::string &bytes) { append(bytes.data(), bytes.size()); }

    // Opens count zero bytes at body offset at, moving what follows; the bytes
    // before at stay where they are. Used for a record whose size was unknown
    // when the data after it was written.
    void insertGap(qint64 at, std::size_t count);
    // Overwrites body bytes already appended.
    void overwrite(qint64 at, const std::string &bytes);

    // True when a stream of prefixSize + bodySize() bytes goes into the mini
    // stream; then finish() takes a prefix of any size.
    bool usesMiniStream(qint64 prefixSize) const;

    // Writes the prefix, the allocation tables, the directory and the header.
    // writePrefix hands the prefix's prefixSize bytes, in order, to the sink it gets.
    using Sink = std::function<void(const char *data, std::size_t size)>;
    void finish(qint64 prefixSize, const std::function<void(const Sink &)> &writePrefix);

    static constexpr std::size_t flushThreshold = std::size_t(1) << 20;

private:
    struct Job {
        std::string data_;
        qint64 at_;
    };

    void flush();
    // Waits until the thread has written everything handed to it.
    void drain();
    void run();
    void startWriteback(qint64 end);
    void writeAt(qint64 at, const char *data, std::size_t size);
    void readAt(qint64 at, char *data, std::size_t size);
    [[noreturn]] void fail(const QString &what) const;
    void finishMini(const std::string &prefix);
    void finishSectors(qint64 prefixSize, const std::function<void(const Sink &)> &writePrefix);

    int fd_;
    QString targetName_;
    std::string pending_;
    qint64 flushed_ = 0;       // body bytes handed to the file, from file offset sectorSize
    qint64 writebackFrom_ = 0; // the thread's once it runs
    static constexpr qint64 writebackStep = qint64(4) << 20;
    static constexpr std::size_t maxQueued = 2;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::vector<std::string> spare_;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr error_;
};

} // namespace hal::biff
