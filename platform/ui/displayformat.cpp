/*
 * Turns values into display text: dates and times by patterns, booleans as fixed words, and
 * numbers by a pattern of ';'-separated sections. formatNumber picks a section by the value's
 * sign. parseSection reads that section into a prefix, a suffix and digit counts. renderAbs then
 * rounds the absolute value through roundScaled and lays out its digits, with '.' for grouping and
 * ',' as the decimal mark. round shares roundScaled, so a stored value matches its shown text.
 */
#include "platform/ui/displayformat.h"

#include "platform/value/valuekind.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace hal::ui {

namespace {

struct Section {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
};

// The pattern part runs from the first to the last '0', '#', ',' or '.'. Text before it is the
// prefix and text after it the suffix. A '#' before the point counts for nothing. For ",0.00"
// grouping is set, minInt is 1 and minDec and maxDec are 2. A section with none of these
// characters is all prefix.
Section parseSection(const QString &s) {
    Section sec;
    int first = -1;
    int last = -1;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') ||
            c == QLatin1Char('.')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        sec.prefix = s;
        return sec;
    }
    sec.prefix = s.left(first);
    sec.suffix = s.mid(last + 1);
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (c == QLatin1Char(','))
            sec.grouping = true;
        else if (c == QLatin1Char('0'))
            afterPoint ? (++sec.minDec, ++sec.maxDec) : ++sec.minInt;
        else if (c == QLatin1Char('#') && afterPoint)
            ++sec.maxDec;
    }
    return sec;
}

QString groupDigits(const QString &digits) {
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A dot goes before each digit that has a multiple of three digits after it: "1234567"
        // becomes "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits.at(i);
    }
    return out;
}

// value × 10^decimals rounded half away from zero; the tiny nudge makes decimal
// halves that binary floats store just below the half (2.675) round up as people
// expect.
double roundScaled(double value, int decimals) {
    const double scaled = value * std::pow(10.0, decimals);
    return std::round(scaled + scaled * 1e-14);
}

QString renderAbs(double absValue, const Section &sec) {
    // The value is rounded to a whole number at maxDec decimals and padded to at least maxDec+1
    // digits, and its last maxDec digits are the decimals. With ",0.00", 1234.5 gives 123450, so
    // "1234" and "50", shown as "1.234,50".
    const double scaled = roundScaled(absValue, sec.maxDec);
    QString digits = QString::number(scaled, 'f', 0);
    while (digits.size() <= sec.maxDec)
        digits.prepend(QLatin1Char('0'));
    QString intPart = digits.left(digits.size() - sec.maxDec);
    QString decPart = digits.right(sec.maxDec);
    while (decPart.size() > sec.minDec && decPart.endsWith(QLatin1Char('0')))
        decPart.chop(1);
    // Leading zeros beyond the required integer digits go.
    while (intPart.size() > qMax(sec.minInt, 1) && intPart.startsWith(QLatin1Char('0')))
        intPart.remove(0, 1);
    // With no required integer digit, a zero integer part shows nothing: 0.5 with "#.00" gives
    // ",50".
    if (sec.minInt == 0 && intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < sec.minInt)
        intPart.prepend(QLatin1Char('0'));
    QString out = sec.grouping ? groupDigits(intPart) : intPart;
    if (!decPart.isEmpty())
        out += QLatin1Char(',') + decPart;
    return out;
}

bool isRoundedZero(double absValue, const Section &sec) {
    // True when the value prints as zero at the section's decimals, e.g. 0.004 with two decimals,
    // since 0.4 rounds to 0.
    return roundScaled(absValue, sec.maxDec) == 0.0;
}

} // namespace

QLocale DisplayFormat::locale() {
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}

QString DisplayFormat::plainFloat(double value) {
    // Whole values below 1e15 print as integers, so 3.0 gives "3". Others get 15 significant
    // digits.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value));
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString DisplayFormat::formatNumber(double value, const QString &format) {
    if (format.isEmpty())
        return plainFloat(value);
    const QStringList parts = format.split(QLatin1Char(';'));
    const Section positive = parseSection(parts.at(0));
    // A negative section gets the absolute value and adds no '-' itself; its own literals carry
    // the sign.
    if (value < 0 && parts.size() > 1 && !parts.at(1).isEmpty()) {
        const Section negative = parseSection(parts.at(1));
        // A negative value that rounds to zero shows in the positive section.
        if (!isRoundedZero(-value, negative))
            return negative.prefix + renderAbs(-value, negative) + negative.suffix;
        return positive.prefix + renderAbs(0, positive) + positive.suffix;
    }
    // The zero section is used only for an exact zero; a value that merely rounds to zero uses the
    // positive section.
    if (value == 0 && parts.size() > 2 && !parts.at(2).isEmpty()) {
        const Section zero = parseSection(parts.at(2));
        return zero.prefix + renderAbs(0, zero) + zero.suffix;
    }
    // Without a negative section the '-' goes before the positive prefix, unless the value rounds
    // to zero: -0.001 with ",0.00" shows "0,00".
    if (value < 0) {
        if (isRoundedZero(-value, positive))
            return positive.prefix + renderAbs(0, positive) + positive.suffix;
        return QLatin1Char('-') + positive.prefix + renderAbs(-value, positive) + positive.suffix;
    }
    return positive.prefix + renderAbs(value, positive) + positive.suffix;
}

double DisplayFormat::round(double value, int decimals) {
    // Infinities and NaN come back unchanged.
    if (!std::isfinite(value))
        return value;
    return roundScaled(value, decimals) / std::pow(10.0, decimals);
}

QString DisplayFormat::format(const QVariant &value, const QString &format) {
    switch (valueKind(value)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Date:
        return value.toDate().toString(format.isEmpty() ? dateFormat() : format);
    case ValueKind::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (!format.isEmpty())
            return dt.toString(format);
        // A date-time at exactly midnight with no format shows only its date.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(dateFormat());
        return dt.toString(dateFormat() + QStringLiteral(" hh:mm:ss"));
    }
    case ValueKind::Time:
        return value.toTime().toString(format.isEmpty() ? QStringLiteral("hh:mm:ss") : format);
    case ValueKind::Integer:
        // An integer with no format keeps its own text; with a format it goes through formatNumber
        // as a double.
        if (format.isEmpty())
            return value.toString();
        return formatNumber(value.toDouble(), format);
    case ValueKind::Float:
        return formatNumber(value.toDouble(), format);
    case ValueKind::Bool:
        return value.toBool() ? QStringLiteral("Evet") : QStringLiteral("Hayır");
    default:
        return value.toString();
    }
}

} // namespace hal::ui
