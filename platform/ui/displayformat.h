#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace hal::ui {

// Turns values into the texts the screens show, in the Turkish locale.
// Number formats are pattern sections separated by ';' (positive;negative;zero):
// ',' anywhere asks for thousands grouping, '0' is a digit always shown, '#' a digit
// shown when not zero, '.' the decimal mark; other characters are literals, so the
// '-' of "-,0.00" is what shows in front of a negative value. Rounding is half away
// from zero. An empty format shows the value plainly.
class DisplayFormat {
public:
    static QString format(const QVariant &value, const QString &format = {});
    static QString formatNumber(double value, const QString &format);
    // Plain text of a float: no grouping, no trailing zeros, decimal comma.
    static QString plainFloat(double value);
    // The value rounded to that many decimals, half away from zero, exactly as the
    // formats round it: what an editor stores is what a grid then shows.
    static double round(double value, int decimals);
    static QString date(const QDate &d) {
        return d.isValid() ? d.toString(dateFormat()) : QString();
    }
    static QString dateFormat() { return QStringLiteral("dd.MM.yyyy"); }
    static QLocale locale();

    // The formats the screens use.
    static QString money() { return QStringLiteral(",0.00;-,0.00"); }
    static QString whole() { return QStringLiteral(",0;-,0"); }
    static QString threeDecimals() { return QStringLiteral(",0.000;-,0.000"); }
};

} // namespace hal::ui
