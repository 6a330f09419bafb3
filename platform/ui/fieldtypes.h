#pragma once

#include "platform/db/statement.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/textconversion.h"

#include <QDate>
#include <QVariant>

namespace hal::ui {

// What kind of value a result column holds, from its Firebird type code.
enum class FieldKind { Text, Integer, Float, Date, DateTime, Time, Other };

inline FieldKind fieldKind(const db::Column &c) {
    switch (c.type) {
    case 452: // SQL_TEXT
    case 448: // SQL_VARYING
        return FieldKind::Text;
    case 500: // SQL_SHORT
    case 496: // SQL_LONG
    case 580: // SQL_INT64
        return c.scale < 0 ? FieldKind::Float : FieldKind::Integer;
    case 482: // SQL_FLOAT
    case 480: // SQL_DOUBLE
    case 530: // SQL_D_FLOAT
        return FieldKind::Float;
    case 570: // SQL_TYPE_DATE
        return FieldKind::Date;
    case 510: // SQL_TIMESTAMP
        return FieldKind::DateTime;
    case 560: // SQL_TYPE_TIME
        return FieldKind::Time;
    default:
        return FieldKind::Other;
    }
}

// A typed text as the value for a field of that kind: empty text is null, numbers go
// through the conversions that raise the known texts, a date must be dd.MM.yyyy.
inline QVariant textToFieldValue(FieldKind kind, const QString &text) {
    if (text.trimmed().isEmpty())
        return {};
    switch (kind) {
    case FieldKind::Integer:
        return toInteger(text);
    case FieldKind::Float:
        return toFloat(text);
    case FieldKind::Date:
    case FieldKind::DateTime: {
        const QDate d = QDate::fromString(text.trimmed(), DisplayFormat::dateFormat());
        if (!d.isValid())
            throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(text));
        return kind == FieldKind::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
    }
    default:
        return text;
    }
}

// The text a cell editor starts with: numbers plainly with a decimal comma.
inline QString editText(const QVariant &v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return DisplayFormat::plainFloat(v.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DisplayFormat::date(v.toDate());
    default:
        return v.toString();
    }
}

} // namespace hal::ui
