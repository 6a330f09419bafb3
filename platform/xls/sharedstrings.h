#pragma once

#include "platform/xls/biffbuffer.h"
#include "platform/xls/spoolfile.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

namespace hal::biff {

// The workbook's shared string table (SST). Strings are laid out into SST and
// CONTINUE records as they arrive and spooled to disk; the records only need
// their final counts patched in at the end.
//
// Repeated texts share one entry. The lookup that finds them is capped, so a
// table of millions of distinct texts does not keep them all in memory: past the
// cap a new text gets an entry of its own even if it recurs. That wastes some
// bytes but keeps the table valid, since cells refer to entries by index.
class SharedStrings {
public:
    // Longest text a cell may hold.
    static constexpr qsizetype maxLength = 32767;

    explicit SharedStrings(const QString &targetName);

    // Index of the entry holding text (which must not be longer than maxLength).
    std::uint32_t add(const QString &text);

    // Writes out the last record and the counts; call once, after the last add().
    void close();

    SpoolFile &spool() { return spool_; }
    // The EXTSST record that lets a reader find every few strings quickly;
    // sstPosition is where the SST record lands in the workbook stream.
    void appendExtSst(ByteBuffer &out, std::uint32_t sstPosition) const;

private:
    void appendNew(const QString &text);
    void startContinue();
    void flushRecord();

    struct Bucket {
        std::uint32_t position_; // from the start of the SST record
        std::uint16_t offsetInRecord_;
    };

    SpoolFile spool_;
    std::string record_;
    std::uint16_t recordType_ = Sst;
    std::uint32_t total_ = 0;
    std::uint32_t unique_ = 0;
    QHash<QString, std::uint32_t> known_;
    std::vector<Bucket> buckets_;
    std::uint32_t bucketSize_ = 8;
};

} // namespace hal::biff
