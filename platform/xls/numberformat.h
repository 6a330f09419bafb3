#pragma once

#include <QString>

namespace hal {

// Turns a grid display format (",0.00;-,0.00": a comma anywhere asks for thousands
// separators) into the equivalent spreadsheet number format ("#,##0.00;-#,##0.00").
// An empty result means the spreadsheet's General format.
QString spreadsheetNumberFormat(const QString &gridFormat);

// Digits after the decimal point in the first section of a spreadsheet format;
// -1 when the format is General (any number of digits).
int decimalPlaces(const QString &spreadsheetFormat);

} // namespace hal
