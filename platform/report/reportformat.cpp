/*
 * Turns a report value into printed text by its kind. Null prints nothing. Dates and times use the
 * given format only when it holds a date letter. Any other value goes through the screens' number
 * formatting when the format has a 0 or #. An empty format, or one with date letters but no 0 or
 * #, prints the plain number. A value that is not numeric, or not finite, prints its own string.
 */
#include "platform/report/reportformat.h"

// Number sections are the screens' own formatting: a report prints 1.234,56 exactly
// as a grid shows it.
#include "platform/ui/displayformat.h"
#include "platform/value/valuekind.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace hal {

namespace {

// True when d, M, y, H, h, m or s appears anywhere, so a literal letter inside a number format
// also counts. That is why formatValue lets a 0 or # outweigh it.
bool isDateFormat(const QString &format) {
    static const QRegularExpression letters(QStringLiteral("[dMyHhms]"));
    return format.contains(letters);
}

// Integers and floats convert directly. Text counts only if the whole trimmed string parses as a
// C-locale double: " 12.5 " gives 12.5, but "12,5" fails and the caller prints the text as it
// stands.
bool isNumeric(const QVariant &value, double &out) {
    switch (valueKind(value)) {
    case ValueKind::Integer:
    case ValueKind::Float:
        out = value.toDouble();
        return true;
    case ValueKind::Text: {
        bool ok = false;
        out = value.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

QString plainNumber(const QVariant &value) {
    if (valueKind(value) == ValueKind::Float) {
        const double d = value.toDouble();
        // Infinity and NaN print as empty text rather than going through the plain float form.
        return std::isfinite(d) ? hal::ui::DisplayFormat::plainFloat(d) : QString();
    }
    return value.toString();
}

QString plainDateTime(const QDateTime &dt) {
    // Midnight drops the time part, so 00:00 on a day prints as the date alone and 14:30 prints as
    // dd.MM.yyyy 14:30.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

QString formatValue(const QVariant &value, const QString &format) {
    const ValueKind kind = valueKind(value);
    if (kind == ValueKind::Null)
        return {};
    if (kind == ValueKind::Date) {
        const QDate d = value.toDate();
        return d.toString(!format.isEmpty() && isDateFormat(format) ? format
                                                                    : QStringLiteral("dd.MM.yyyy"));
    }
    if (kind == ValueKind::DateTime) {
        const QDateTime dt = value.toDateTime();
        return !format.isEmpty() && isDateFormat(format) ? dt.toString(format) : plainDateTime(dt);
    }
    if (kind == ValueKind::Time)
        return value.toTime().toString(format.isEmpty() ? QStringLiteral("HH:mm") : format);
    const bool numberFormat =
        format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
    if (format.isEmpty() || (isDateFormat(format) && !numberFormat))
        return plainNumber(value);
    double number = 0.0;
    if (!isNumeric(value, number) || !std::isfinite(number))
        return value.toString();
    return hal::ui::DisplayFormat::formatNumber(number, format);
}

} // namespace hal
