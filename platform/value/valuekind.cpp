/*
 * Sorts a QVariant into a ValueKind by its type id, after first treating invalid and null variants
 * as Null.
 */
#include "platform/value/valuekind.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace hal {

ValueKind valueKind(const QVariant &value) {
    if (!value.isValid() || value.isNull())
        return ValueKind::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return ValueKind::Bool;
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ValueKind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return ValueKind::Float;
    case QMetaType::QDate:
        // A date, date-time or time that is present but invalid is also Null, not a value of its
        // kind.
        return value.toDate().isValid() ? ValueKind::Date : ValueKind::Null;
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? ValueKind::DateTime : ValueKind::Null;
    case QMetaType::QTime:
        return value.toTime().isValid() ? ValueKind::Time : ValueKind::Null;
    case QMetaType::QByteArray:
        // Null and empty differ here: a string or byte array that is empty but not null keeps its
        // kind.
        return value.toByteArray().isNull() ? ValueKind::Null : ValueKind::Bytes;
    case QMetaType::QString:
        return value.toString().isNull() ? ValueKind::Null : ValueKind::Text;
    // char lands here, so a character reads as Text, not as its code.
    default: // QString's kin, and char, which holds a character
        return ValueKind::Text;
    }
}

} // namespace hal
