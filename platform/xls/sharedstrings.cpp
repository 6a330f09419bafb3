/*
 * Builds the workbook's shared string table as an SST record followed by CONTINUE records, each
 * handed to spool_ once full. add() returns a text's index, reusing the index of a repeated text
 * found in a lookup table limited to 65536 texts of at most 255 characters. appendNew() encodes
 * each new text, splitting it across records where needed, and notes for EXTSST the position of
 * every bucketSize_-th string. close() fills in the total and unique counts, and appendExtSst()
 * writes the bucket index relative to where the table lands.
 */
#include "platform/xls/sharedstrings.h"

#include <cstring>
#include <stdexcept>

namespace hal::biff {

namespace {

// Cap of the duplicate lookup: enough for every repeated name of a large
// report, a few megabytes at most.
constexpr std::size_t maxKnownStrings = 65536;
// Longer texts are never looked up, so each one always gets a new index.
constexpr qsizetype maxKnownLength = 255;
// EXTSST keeps at most this many buckets; more strings make the buckets larger.
constexpr std::size_t maxBuckets = 128;

void putU16(std::string &s, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    s.append(bytes, 2);
}

// Hashes the UTF-16 bytes eight at a time, seeded by the length. The hash only picks a slot and
// rejects mismatches quickly; a match is confirmed by memcmp.
std::uint32_t hashOf(QStringView text) {
    constexpr std::uint64_t k = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = static_cast<std::uint64_t>(text.size()) * k;
    const auto *p = reinterpret_cast<const char *>(text.utf16());
    std::size_t left = static_cast<std::size_t>(text.size()) * 2;
    for (; left >= 8; left -= 8, p += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * k;
        h ^= h >> 29;
    }
    if (left > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, left);
        h = (h ^ w) * k;
    }
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

} // namespace

// The first 8 bytes hold the counts. The slot count must stay a power of two, because lookups mask
// with size - 1.
SharedStrings::SharedStrings(const QString &targetName) : spool_(targetName) {
    record_.reserve(maxRecordData + 4);
    record_.append(8, '\0'); // total and unique counts, filled in by close()
    slots_.resize(1024);
}

// Doubles the slots and reinserts with linear probing. Characters stay in chars_, and slots only
// point to them. A lengthPlusOne_ of 0 marks an empty slot, so that an empty text can still be
// stored.
void SharedStrings::growLookup() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot &s : old) {
        if (s.lengthPlusOne_ == 0)
            continue;
        std::size_t i = s.hash_ & mask;
        while (slots_[i].lengthPlusOne_ != 0)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

// Every call counts in total_. Probing stops at the first empty slot, which is where a new text is
// then stored. Once known_ reaches maxKnownStrings, new texts still get indexes but are not
// remembered, so later repeats of them are stored again.
std::uint32_t SharedStrings::add(QStringView text, bool share, bool *found) {
    ++total_;
    const bool lookup = share && text.size() <= maxKnownLength;
    std::uint32_t hash = 0;
    std::size_t slot = 0;
    if (lookup) {
        hash = hashOf(text);
        const std::size_t mask = slots_.size() - 1;
        const auto length = static_cast<std::uint32_t>(text.size());
        for (slot = hash & mask; slots_[slot].lengthPlusOne_ != 0; slot = (slot + 1) & mask) {
            const Slot &s = slots_[slot];
            if (s.hash_ == hash && s.lengthPlusOne_ == length + 1 &&
                std::memcmp(chars_.data() + s.from_, text.utf16(), 2 * std::size_t(length)) == 0) {
                if (found)
                    *found = true;
                return s.index_;
            }
        }
    }
    if (found)
        *found = false;
    const std::uint32_t index = unique_;
    appendNew(text);
    if (lookup && known_ < maxKnownStrings) {
        Slot &s = slots_[slot];
        s.hash_ = hash;
        s.index_ = index;
        s.from_ = static_cast<std::uint32_t>(chars_.size());
        s.lengthPlusOne_ = static_cast<std::uint32_t>(text.size()) + 1;
        chars_.insert(chars_.end(), text.utf16(), text.utf16() + text.size());
        // Growth keeps the table at most half full, so probing always reaches an empty slot. With
        // 1024 slots, the 513th text doubles them to 2048.
        if (++known_ * 2 > slots_.size())
            growLookup();
    }
    return index;
}

// Uses one byte per character when all are at most 0xFF, otherwise two bytes little-endian. The
// 3-byte header is a u16 length and a flags byte.
void SharedStrings::appendNew(QStringView text) {
    bool wide = false;
    for (const QChar c : text) {
        if (c.unicode() > 0xFF) {
            wide = true;
            break;
        }
    }
    const std::size_t charSize = wide ? 2 : 1;
    // The 3-byte string header and its first character stay in one record.
    if (maxRecordData - record_.size() < 3 + charSize)
        startContinue();

    // A bucket stores the string's absolute offset (the spooled bytes plus the 4-byte header plus
    // record_) and its offset inside the record. When 128 buckets are full, every other one is
    // kept. For example, with a bucket size of 8, the 1024th string leaves 64 buckets of 16, and
    // 1024 % 16 == 0 adds the 65th.
    if (unique_ % bucketSize_ == 0) {
        if (buckets_.size() == maxBuckets) {
            // Twice as many strings per bucket: keep every other bucket.
            for (std::size_t i = 0; i < maxBuckets / 2; ++i)
                buckets_[i] = buckets_[2 * i];
            buckets_.resize(maxBuckets / 2);
            bucketSize_ *= 2;
        }
        if (unique_ % bucketSize_ == 0)
            buckets_.push_back({static_cast<std::uint32_t>(spool_.size() + 4 + record_.size()),
                                static_cast<std::uint16_t>(4 + record_.size())});
    }
    ++unique_;

    putU16(record_, static_cast<std::uint16_t>(text.size()));
    record_.push_back(wide ? 1 : 0);
    qsizetype done = 0;
    while (true) {
        // room is rounded down to whole characters. The rest of the text goes into a new CONTINUE
        // record.
        const auto room = static_cast<qsizetype>((maxRecordData - record_.size()) / charSize);
        const qsizetype n = std::min(room, text.size() - done);
        const char16_t *p = text.utf16() + done;
        const std::size_t at = record_.size();
        record_.resize(at + std::size_t(n) * charSize);
        char *out = record_.data() + at;
        if (wide) {
            for (qsizetype i = 0; i < n; ++i) {
                out[2 * i] = static_cast<char>(p[i] & 0xFF);
                out[2 * i + 1] = static_cast<char>(p[i] >> 8);
            }
        } else {
            for (qsizetype i = 0; i < n; ++i)
                out[i] = static_cast<char>(p[i]);
        }
        done += n;
        if (done == text.size())
            break;
        // The rest of a split string starts with its own flags byte.
        startContinue();
        record_.push_back(wide ? 1 : 0);
    }
}

// Appends a blank narrow string so that before + the table + EXTSST + after is a multiple of
// alignment. The check first moves to a new record if the padding might not fit, so no CONTINUE
// header can come between and change the sum.
void SharedStrings::padTo(qint64 before, qint64 after, std::size_t alignment) {
    if (alignment > 4096)
        throw std::logic_error("string table padding beyond one record");
    if (maxRecordData - record_.size() < 3 + alignment)
        startContinue();
    // The entry may start a new EXTSST bucket (and halve the buckets first):
    // reckon with the record as it will be.
    std::size_t buckets = buckets_.size();
    std::uint32_t bucketSize = bucketSize_;
    if (unique_ % bucketSize == 0) {
        if (buckets == maxBuckets) {
            buckets = maxBuckets / 2;
            bucketSize *= 2;
        }
        if (unique_ % bucketSize == 0)
            ++buckets;
    }
    // Adds 3 for the padding string's header, 6 for the EXTSST header and bucket size, and 8 per
    // bucket. With alignment 512 and end = 1000: (512 - 488) % 512 = 24 spaces.
    const qint64 end = before + size() + 3 + 6 + 8 * static_cast<qint64>(buckets) + after;
    const auto a = static_cast<qint64>(alignment);
    appendNew(QString((a - end % a) % a, u' '));
}

void SharedStrings::startContinue() {
    flushRecord();
    recordType_ = Continue;
}

// Writes the 4-byte type and length header, then the data.
void SharedStrings::flushRecord() {
    std::string header;
    putU16(header, recordType_);
    putU16(header, static_cast<std::uint16_t>(record_.size()));
    spool_.write(header);
    spool_.write(record_);
    record_.clear();
}

// While the SST record is still in memory its placeholder is replaced. Once it has been spooled,
// the counts are patched at offset 4, just past that record's header.
void SharedStrings::close() {
    const bool firstStillOpen = recordType_ == Sst;
    if (firstStillOpen) {
        ByteBuffer counts;
        counts.u32(total_);
        counts.u32(unique_);
        record_.replace(0, 8, counts.data());
    }
    flushRecord();
    if (!firstStillOpen) {
        ByteBuffer counts;
        counts.u32(total_);
        counts.u32(unique_);
        spool_.patch(4, counts.data().data(), 8);
    }
}

// Bucket positions are relative to the table, so sstPosition, the SST record's place in the
// stream, is added. Each bucket takes 8 bytes, as padTo() reckons.
void SharedStrings::appendExtSst(ByteBuffer &out, std::uint32_t sstPosition) const {
    const std::size_t start = out.beginRecord(ExtSst);
    out.u16(static_cast<std::uint16_t>(bucketSize_));
    for (const Bucket &b : buckets_) {
        out.u32(sstPosition + b.position_);
        out.u16(b.offsetInRecord_);
        out.u16(0);
    }
    out.endRecord(start);
}

} // namespace hal::biff
