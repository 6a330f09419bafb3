/*
 * Checks formatValue against a table of values and format strings, expecting a comma before
 * decimals and a dot between thousands, dates as day.month.year, and text that is not a number
 * returned as it stands.
 */
#include "platform/report/reportformat.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace hal;

namespace {

// One table row: the value, the format text and the exact output expected.
struct FormatCase {
    QVariant value;
    const char *format;
    const char *expected;
};

TEST(DisplayFormat, PrintsTheProgramsFormatsTheTurkishWay) {
    // After ';' comes the pattern for negatives: -3.25 under ",0.0000;-,0.00000" prints five
    // decimals while 3.25 prints four, and -0.004 rounds to "0,00" with no sign.
    const FormatCase cases[] = {
        {1234.56, ",0.00;-,0.00", "1.234,56"},
        {-1234.5, ",0.00;-,0.00", "-1.234,50"},
        {1234567.891, ",0.00;-,0.00", "1.234.567,89"},
        {0.0, ",0.00;-,0.00", "0,00"},
        {0.004, ",0.00;-,0.00", "0,00"},
        {-0.004, ",0.00;-,0.00", "0,00"},
        {999.999, ",0.00;-,0.00", "1.000,00"},
        {1500.4, ",0;-,0", "1.500"},
        {-1500.6, ",0;-,0", "-1.501"},
        {12.0, ",0.000;-,0.000", "12,000"},
        {2.5, ",0.0000;-,0.0000", "2,5000"},
        {-3.25, ",0.0000;-,0.00000", "-3,25000"},
        {3.25, ",0.0000;-,0.00000", "3,2500"},
        {1234.5, "0.00", "1234,50"},
        {1234.5, ",0.##", "1.234,5"},
        {1234, ",0.00 TL", "1.234,00 TL"},
        {QVariant(QString("1234.5")), ",0.00", "1.234,50"},
        {QVariant(QString("Elma")), ",0.00", "Elma"},
        {QVariant(), ",0.00", ""},
        {1234.5, "", "1234,5"},
        {42, "", "42"},
        {QDate(2009, 2, 1), "", "01.02.2009"},
        {QDate(2009, 2, 1), "dd.MM.yyyy", "01.02.2009"},
        {QDate(2009, 2, 1), "MM/yyyy", "02/2009"},
        {QDateTime(QDate(2009, 2, 1), QTime(0, 0)), "", "01.02.2009"},
        {QDateTime(QDate(2009, 2, 1), QTime(14, 5)), "", "01.02.2009 14:05"},
    };
    // EXPECT_EQ does not stop the loop, so one run lists every failing row with its value and
    // format.
    for (const FormatCase &c : cases)
        EXPECT_EQ(formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected))
            << c.value.toString().toStdString() << " with " << c.format;
}

} // namespace
