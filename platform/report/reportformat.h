#pragma once

#include <QString>
#include <QVariant>

namespace hal {

// Turns a value into the text a report prints, in the Turkish form
// (1.234,56; dates dd.MM.yyyy).
//
// Number formats have up to three sections "positive;negative;zero". In a
// section, a comma before the decimal point asks for thousands separators,
// each '0' is a digit always shown and each '#' a digit shown when not zero;
// other characters are printed as they stand (",0.00;-,0.00" gives 1.234,50
// and -1.234,50). A format with d, M, y, H, m or s is a date format.
// An empty format prints numbers without grouping and dates as dd.MM.yyyy.
QString formatValue(const QVariant &value, const QString &format = {});

} // namespace hal
