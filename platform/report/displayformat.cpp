/*
 * Turns a report value into display text according to a format string. Dates and times use the
 * format as a Qt pattern when it holds date letters, and otherwise fixed day.month.year and
 * hour:minute forms. Numbers use a pattern of #, 0, comma and point, in up to three ';'-separated
 * sections for positive, negative and zero values. The output uses a comma as the decimal mark and
 * a dot between thousands. Null or invalid values give empty text.
 */
#include "displayformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

bool isDateFormat(const QString &format)
{
    // One such letter is enough, so formatValue also checks for 0 or # before treating a format on
    // a non-date value as a date pattern.
    static const QRegularExpression letters(QStringLiteral("[dMyHhms]"));
    return format.contains(letters);
}

bool isNumeric(const QVariant &value, double &out)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        out = value.toDouble();
        return true;
    case QMetaType::QString: {
        bool ok = false;
        out = value.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

QString groupDigits(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // Example: digits 1234567 (n 7) get a dot before index 1 and index 4, giving 1.234.567.
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char('.');
        out += digits[i];
    }
    return out;
}

// Formats a non-negative number with one section of a number format.
QString formatSection(double value, const QString &section)
{
    static const QString patternChars = QStringLiteral("#0,.");
    // The pattern runs from the first to the last of # 0 , . in the section, and whatever lies
    // around it is kept as literal prefix and suffix; a section with none of these characters is
    // returned unchanged.
    qsizetype begin = -1;
    qsizetype end = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (patternChars.contains(section[i])) {
            if (begin < 0)
                begin = i;
            end = i;
        }
    }
    if (begin < 0)
        return section;
    const QString prefix = section.left(begin);
    const QString pattern = section.mid(begin, end - begin + 1);
    const QString suffix = section.mid(end + 1);

    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString decPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool thousands = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minDec = int(decPart.count(QLatin1Char('0')));
    // Example: "#,##0.00#" gives grouping, minInt 1, minDec 2 and maxDec 3.
    const int maxDec = minDec + int(decPart.count(QLatin1Char('#')));

    // Rounds to maxDec places first, then drops trailing zeros beyond minDec: 1234.5 with
    // "#,##0.00#" gives 1234.500, then 1.234,50.
    QString digits = QString::number(value, 'f', maxDec);
    QString decimals;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        decimals = digits.mid(dot + 1);
        digits.truncate(dot);
    }
    while (decimals.size() > minDec && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // With no 0 before the point, a zero integer part is dropped, so 0.5 with "#.##" prints ",5".
    if (digits == QLatin1String("0") && minInt == 0)
        digits.clear();
    while (digits.size() < minInt)
        digits.prepend(QLatin1Char('0'));
    if (thousands)
        digits = groupDigits(digits);
    QString out = prefix + digits;
    if (!decimals.isEmpty())
        out += QLatin1Char(',') + decimals;
    // When no digits remain at all (0 under "#.##"), a single 0 is printed.
    if (out == prefix)
        out += QLatin1Char('0');
    return out + suffix;
}

QString formatNumber(double value, const QString &format)
{
    const QStringList sections = format.split(QLatin1Char(';'));
    // The third section is used only for an exact zero, and only when it is present and not empty.
    if (value == 0.0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatSection(0.0, sections[2]);
    if (value < 0.0) {
        const QString &negative = sections.size() > 1 ? sections[1] : sections[0];
        // Example: -0.004 with "0.00" gives 0,00 both as zero and as its magnitude, so no minus
        // sign is printed.
        const QString zero = formatSection(0.0, sections[0]);
        const QString positive = formatSection(-value, sections[0]);
        // A value that rounds to zero is printed without a sign.
        if (positive == zero)
            return zero;
        // The negative section receives the absolute value, so any sign has to be literal text
        // within that section.
        if (sections.size() > 1)
            return formatSection(-value, negative);
        return QLatin1Char('-') + positive;
    }
    return formatSection(value, sections[0]);
}

QString plainNumber(const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return {};
        // The Turkish locale gives a decimal comma; FloatingPointShortest prints the fewest digits
        // that read back as the same double, with no grouping. Infinities and NaN give empty text.
        QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        turkish.setNumberOptions(QLocale::OmitGroupSeparator);
        return turkish.toString(d, 'f', QLocale::FloatingPointShortest);
    }
    return value.toString();
}

QString plainDateTime(const QDateTime &dt)
{
    // Midnight is read as "no time", so a date stored as a timestamp shows as dd.MM.yyyy alone.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

QString formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
        if (!format.isEmpty() && isDateFormat(format))
            return type == QMetaType::QDate ? value.toDate().toString(format)
                                            : value.toDateTime().toString(format);
        return type == QMetaType::QDate ? value.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                        : plainDateTime(value.toDateTime());
    }
    if (type == QMetaType::QTime)
        return value.toTime().toString(format.isEmpty() ? QStringLiteral("HH:mm") : format);
    const bool numberFormat = format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
    // An empty format, or one with date letters but no 0 or #, is not a number pattern, so the
    // value prints plainly.
    if (format.isEmpty() || (isDateFormat(format) && !numberFormat))
        return plainNumber(value);
    double number = 0.0;
    // Non-numeric values and infinities ignore the number format and print through QVariant's own
    // conversion.
    if (!isNumeric(value, number) || !std::isfinite(number))
        return value.toString();
    return formatNumber(number, format);
}
