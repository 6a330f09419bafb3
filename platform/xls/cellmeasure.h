#pragma once

#include <QStringView>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace hal::biff {

// How cells are encoded and measured in the workbook writer's hot loop.

// RK packs many numbers into 30 bits: small integers, integers/100 and doubles
// whose low 34 bits are zero. The decoded value must equal v exactly.
// (A flag and an out parameter rather than an optional: returning that through
// memory stalled the hot loop.)
inline bool rkValue(double v, std::uint32_t &rk) {
    constexpr double limit = 536870912.0; // 2^29
    if (v >= -limit && v < limit) {
        const auto i = static_cast<std::int32_t>(v);
        if (static_cast<double>(i) == v) {
            rk = (static_cast<std::uint32_t>(i) << 2) | 2u;
            return true;
        }
        const double hundred = v * 100.0;
        if (hundred >= -limit && hundred < limit) {
            const auto h = static_cast<std::int32_t>(hundred);
            if (static_cast<double>(h) == hundred && static_cast<double>(h) / 100.0 == v) {
                rk = (static_cast<std::uint32_t>(h) << 2) | 3u;
                return true;
            }
        }
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    rk = static_cast<std::uint32_t>(bits >> 32);
    return (bits & 0x3FFFFFFFFull) == 0;
}

// Characters a text takes on screen, in widths of the digit 0.
int textWidth(QStringView text);
// Characters a number takes on screen in a format with the given decimals (-1: General).
int numberWidth(double v, int decimals);

// The widest number of a column so far, kept as the largest magnitude of each
// sort of number that shows differently (negative or not, whole or not), so the
// width is reckoned once at the end rather than for every cell.
class NumberExtent {
public:
    void add(double v) {
        const double a = std::fabs(v);
        const bool whole = a >= 4503599627370496.0 || // 2^52: no fraction left
                           static_cast<double>(static_cast<std::int64_t>(v)) == v;
        double &largest = largest_[(v < 0 ? 2 : 0) + (whole ? 0 : 1)];
        if (a > largest)
            largest = a;
    }
    // Characters the widest of them takes in a format with the given decimals
    // (-1: General).
    int width(int decimals) const;

private:
    double largest_[4] = {-1, -1, -1, -1};
};

// Whether a column's texts repeat enough to be worth looking up in the string
// table. Columns of unique texts (invoice numbers, notes) skip the lookup, which
// costs a cache miss per cell and would fill the capped lookup with texts that
// never come again; a sample keeps checking whether they started repeating.
class TextSharing {
public:
    bool lookUp() const { return !skip_ || (seen_ & 15) == 0; }
    void count(bool looked, bool found) {
        ++seen_;
        looked_ += looked;
        hits_ += found;
        if (seen_ % window != 0)
            return;
        // Skip below one repeat in 32, look again above one in 8.
        skip_ = skip_ ? hits_ * 8 < looked_ : hits_ * 32 < looked_;
        looked_ = hits_ = 0;
    }

private:
    static constexpr std::uint32_t window = 1024;
    std::uint32_t seen_ = 0;
    std::uint32_t looked_ = 0;
    std::uint32_t hits_ = 0;
    bool skip_ = false;
};

} // namespace hal::biff
