#pragma once

#include "platform/db/statement.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/textconversion.h"

#include <QDate>
#include <QVariant>

namespace hal::ui {

// The refusal of a date that does not exist ("31.02.2026").
inline QString invalidDateMessage() {
    return QStringLiteral("Geçerli bir tarih giriniz.");
}

// What a column holds is db::columnKind(column); these are the screens' conversions
// between typed text and a field's value.

// A typed text as the value for a field of that kind: empty text is null, numbers go
// through the conversions that raise the known texts, a date must be dd.MM.yyyy.
inline QVariant textToFieldValue(ValueKind kind, const QString &text) {
    if (text.trimmed().isEmpty())
        return {};
    switch (kind) {
    case ValueKind::Integer:
        return toInteger(text);
    case ValueKind::Float:
        return toFloat(text);
    case ValueKind::Date:
    case ValueKind::DateTime: {
        const QDate d = QDate::fromString(text.trimmed(), DisplayFormat::dateFormat());
        if (!d.isValid())
            throw ConversionError(invalidDateMessage());
        return kind == ValueKind::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
    }
    default:
        return text;
    }
}

// The text a cell editor starts with: numbers plainly with a decimal comma.
inline QString editText(const QVariant &v) {
    switch (valueKind(v)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Float:
        return DisplayFormat::plainFloat(v.toDouble());
    case ValueKind::Date:
    case ValueKind::DateTime:
        return DisplayFormat::date(v.toDate());
    default:
        return v.toString();
    }
}

} // namespace hal::ui
