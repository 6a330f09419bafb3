/*
 * Checks that a grid display format becomes the matching spreadsheet number format, and that
 * decimalPlaces reads the decimals back from that result.
 */
#include "platform/xls/numberformat.h"

#include <gtest/gtest.h>

using hal::decimalPlaces;
using hal::spreadsheetNumberFormat;

TEST(NumberFormat, GridFormatsBecomeSpreadsheetFormats) {
    const struct {
        const char *grid_;
        const char *sheet_;
        int decimals_;
    } cases[] = {
        {",0.00;-,0.00", "#,##0.00;-#,##0.00", 2},
        {",0;-,0", "#,##0;-#,##0", 0},
        {",0.000;-,0.000", "#,##0.000;-#,##0.000", 3},
        {",0.0000;-,0.0000", "#,##0.0000;-#,##0.0000", 4},
        {",0.0000;-,0.00000", "#,##0.0000;-#,##0.00000", 4},
        {"", "", -1},
        {"  ", "", -1},
        // Less common shapes the grids may still carry.
        {"0.00", "0.00", 2},
        {"#,##0.00", "#,##0.00", 2},
        {".00", "0.00", 2},
        {",0.00 'TL';-,0.00 'TL'", "#,##0.00 \"TL\";-#,##0.00 \"TL\"", 2},
        {"0,000.0", "0,000.0", 1},
    };
    // A leading ",0" becomes "#,##0", a bare point gains a leading 0, and single quotes become
    // double quotes. A blank format gives "" with -1 decimals. In ",0.0000;-,0.00000" only the
    // first section's four decimals count.
    for (const auto &c : cases) {
        const QString sheet = spreadsheetNumberFormat(QString::fromUtf8(c.grid_));
        EXPECT_EQ(sheet, QString::fromUtf8(c.sheet_)) << c.grid_;
        EXPECT_EQ(decimalPlaces(sheet), c.decimals_) << c.grid_;
    }
}
