#include "platform/xls/cellmeasure.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cmath>

namespace hal::biff {

namespace {

int integerDigits(double v) {
    const double a = std::fabs(v);
    // Infinity and NaN show as short texts.
    if (!std::isfinite(a))
        return 3;
    int digits = 1;
    for (double limit = 10.0; a >= limit && digits < 20; limit *= 10.0)
        ++digits;
    return digits;
}

} // namespace

int numberWidth(double v, int decimals) {
    const int digits = std::min(integerDigits(v), 20);
    const int shownDecimals = decimals < 0 ? (v == std::floor(v) ? 0 : 10) : decimals;
    return digits + (digits - 1) / 3 + (shownDecimals > 0 ? shownDecimals + 1 : 0) + (v < 0);
}

// Column widths count in widths of the digit 0; capitals are wider than that in
// the usual spreadsheet fonts, and the register names are all in capitals.
int textWidth(QStringView text) {
    // Quarters of a digit for the Latin letters, Turkish ones included, at hand.
    static const auto latin = [] {
        std::array<std::uint8_t, 0x180> q{};
        for (char16_t c = 0; c < q.size(); ++c)
            q[c] = QChar(c).isUpper() ? 5 : 4;
        return q;
    }();
    int quarters = 0;
    for (const QChar c : text) {
        if (c.unicode() < latin.size())
            quarters += latin[c.unicode()];
        else if (!c.isLowSurrogate())
            quarters += c.isUpper() ? 5 : 4;
    }
    return (quarters + 3) / 4;
}

int NumberExtent::width(int decimals) const {
    int widest = 0;
    for (int i = 0; i < 4; ++i) {
        if (largest_[i] >= 0)
            widest = std::max(widest, numberWidth(i >= 2 ? -largest_[i] : largest_[i], decimals));
    }
    return widest;
}

} // namespace hal::biff
