#pragma once

#include <QVariant>

namespace hal {

// What a value is for display, export and binding. Every place that asks "is this a
// number, a date or text?" asks here, so a grid, a report, a workbook and a statement
// parameter treat the same value the same way.
enum class ValueKind { Null, Integer, Float, Bool, Date, DateTime, Time, Bytes, Text };

// Null for an empty or null variant and for a null string, byte array, date, time or
// date-time (an invalid QDate is no date at all, not a day before the epoch). The
// integral types but char are Integer, the floating ones Float; anything else is Text
// (its toString()).
ValueKind valueKind(const QVariant &value);

constexpr bool isNumberKind(ValueKind k) {
    return k == ValueKind::Integer || k == ValueKind::Float;
}
constexpr bool isDateKind(ValueKind k) {
    return k == ValueKind::Date || k == ValueKind::DateTime;
}
inline bool isNullValue(const QVariant &value) {
    return valueKind(value) == ValueKind::Null;
}

} // namespace hal
