#include "platform/db/conversion.h"

#include <QRegularExpression>

namespace hal::db {

ConversionError::ConversionError(const QString &message)
    : std::runtime_error(message.toUtf8().toStdString()) {}

namespace {

bool parseInteger(const QString &text, int &out) {
    const QString t = text.trimmed();
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    out = t.toInt(&ok);
    return ok;
}

bool parseFloat(const QString &text, double &out) {
    QString t = text.trimmed();
    // With both marks present the point groups thousands and the comma is decimal.
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.'))) {
        if (t.lastIndexOf(QLatin1Char('.')) > t.indexOf(QLatin1Char(',')))
            return false;
        t.remove(QLatin1Char('.'));
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression re(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

} // namespace

int toInteger(const QString &text) {
    int v = 0;
    if (!parseInteger(text, v))
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

double toFloat(const QString &text) {
    double v = 0;
    if (!parseFloat(text, v))
        throw ConversionError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

bool isInteger(const QString &text) {
    int v = 0;
    return parseInteger(text, v);
}

bool isFloat(const QString &text) {
    double v = 0;
    return parseFloat(text, v);
}

} // namespace hal::db
