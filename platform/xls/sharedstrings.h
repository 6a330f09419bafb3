#pragma once

#include "platform/xls/biffbuffer.h"
#include "platform/xls/spoolfile.h"

#include <QString>
#include <QStringView>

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
    // With share false the text gets an entry of its own without a lookup, for
    // texts that hardly ever repeat. found tells whether an entry was shared.
    std::uint32_t add(QStringView text, bool share = true, bool *found = nullptr);

    // Bytes of the SST and CONTINUE records so far, and of the EXTSST record.
    qint64 size() const { return spool_.size() + 4 + static_cast<qint64>(record_.size()); }
    qint64 extSstSize() const { return 6 + 8 * static_cast<qint64>(buckets_.size()); }

    // Adds an entry no cell refers to, of as many blanks as make
    // before + size() + extSstSize() + after a multiple of alignment (≤ 4096), so
    // what follows the workbook's globals can start on a container sector.
    void padTo(qint64 before, qint64 after, std::size_t alignment);

    // Writes out the last record and the counts; call once, after the last add().
    void close();

    SpoolFile &spool() { return spool_; }
    // The EXTSST record that lets a reader find every few strings quickly;
    // sstPosition is where the SST record lands in the workbook stream.
    void appendExtSst(ByteBuffer &out, std::uint32_t sstPosition) const;

private:
    void appendNew(QStringView text);
    void startContinue();
    void flushRecord();
    void growLookup();

    struct Bucket {
        std::uint32_t position_; // from the start of the SST record
        std::uint16_t offsetInRecord_;
    };
    // Open addressing over the known texts, whose characters sit in chars_.
    struct Slot {
        std::uint32_t hash_ = 0;
        std::uint32_t index_ = 0;
        std::uint32_t from_ = 0;
        std::uint32_t lengthPlusOne_ = 0; // 0: free
    };

    SpoolFile spool_;
    std::string record_;
    std::uint16_t recordType_ = Sst;
    std::uint32_t total_ = 0;
    std::uint32_t unique_ = 0;
    std::vector<Slot> slots_;
    std::vector<char16_t> chars_;
    std::size_t known_ = 0;
    std::vector<Bucket> buckets_;
    std::uint32_t bucketSize_ = 8;
};

} // namespace hal::biff
