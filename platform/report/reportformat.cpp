#include "platform/report/reportformat.h"

// Number sections are the screens' own formatting: a report prints 1.234,56 exactly
// as a grid shows it.
#include "platform/ui/displayformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace hal {

namespace {

bool isDateFormat(const QString &format) {
    static const QRegularExpression letters(QStringLiteral("[dMyHhms]"));
    return format.contains(letters);
}

bool isNumeric(const QVariant &value, double &out) {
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

QString plainNumber(const QVariant &value) {
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        const double d = value.toDouble();
        return std::isfinite(d) ? hal::ui::DisplayFormat::plainFloat(d) : QString();
    }
    return value.toString();
}

QString plainDateTime(const QDateTime &dt) {
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

} // namespace

QString formatValue(const QVariant &value, const QString &format) {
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
