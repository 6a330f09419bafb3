#include "platform/xls/sharedstrings.h"

namespace hal::biff {

namespace {

// Cap of the duplicate lookup: enough for every repeated name of a large
// report, a few megabytes at most.
constexpr qsizetype maxKnownStrings = 65536;
constexpr qsizetype maxKnownLength = 255;
// EXTSST keeps at most this many buckets; more strings make the buckets larger.
constexpr std::size_t maxBuckets = 128;

void putU16(std::string &s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

} // namespace

SharedStrings::SharedStrings(const QString &targetName) : spool_(targetName) {
    record_.reserve(maxRecordData);
    record_.append(8, '\0'); // total and unique counts, filled in by close()
}

std::uint32_t SharedStrings::add(const QString &text) {
    ++total_;
    const auto found = known_.constFind(text);
    if (found != known_.constEnd())
        return found.value();
    const std::uint32_t index = unique_;
    appendNew(text);
    if (known_.size() < maxKnownStrings && text.size() <= maxKnownLength)
        known_.insert(text, index);
    return index;
}

void SharedStrings::appendNew(const QString &text) {
    const bool wide = !fitsLatin1(text);
    const std::size_t charSize = wide ? 2 : 1;
    // The 3-byte string header and its first character stay in one record.
    if (maxRecordData - record_.size() < 3 + charSize)
        startContinue();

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
        const auto room = static_cast<qsizetype>((maxRecordData - record_.size()) / charSize);
        const qsizetype n = std::min(room, text.size() - done);
        const QChar *p = text.constData() + done;
        for (qsizetype i = 0; i < n; ++i) {
            if (wide)
                putU16(record_, p[i].unicode());
            else
                record_.push_back(static_cast<char>(p[i].unicode()));
        }
        done += n;
        if (done == text.size())
            break;
        // The rest of a split string starts with its own flags byte.
        startContinue();
        record_.push_back(wide ? 1 : 0);
    }
}

void SharedStrings::startContinue() {
    flushRecord();
    recordType_ = Continue;
}

void SharedStrings::flushRecord() {
    std::string header;
    putU16(header, recordType_);
    putU16(header, static_cast<std::uint16_t>(record_.size()));
    spool_.write(header);
    spool_.write(record_);
    record_.clear();
}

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
