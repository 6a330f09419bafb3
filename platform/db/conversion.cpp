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
    // Read as a Turkish reader reads it, as the boxes show it: "." groups thousands
    // (groups of three), "," is the decimal comma. "1.234" is one thousand two hundred
    // and thirty-four, "12.5" is no number at all rather than a guess.
    static const QRegularExpression re(
        QStringLiteral("^([+-]?)([0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]*)(?:,([0-9]*))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return false;
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    whole.remove(QLatin1Char('.'));
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    bool ok = false;
    out = (m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') +
           (fraction.isEmpty() ? QStringLiteral("0") : fraction))
              .toDouble(&ok);
    return ok;
}

} // namespace

int toInteger(const QString &text) {
    int v = 0;
    if (!parseInteger(text, v))
        throw ConversionError(QStringLiteral("'%1' geçerli bir tam sayı değil").arg(text));
    return v;
}

double toFloat(const QString &text) {
    double v = 0;
    if (!parseFloat(text, v))
        throw ConversionError(QStringLiteral("'%1' geçerli bir sayı değil").arg(text));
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
