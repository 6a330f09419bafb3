// Display formats and conversions of typed text, in the Turkish locale.
#include "platform/ui/displayformat.h"
#include "platform/ui/textconversion.h"

#include <QDateTime>
#include <gtest/gtest.h>

using hal::ui::ConversionError;
using hal::ui::DisplayFormat;

namespace {

// The value to format, the format string, and the text expected from it.
struct FormatCase {
    QVariant value;
    const char *format;
    const char *text;
};

// A format has a section for positives and, after ";", one for negatives, each with its own number
// of decimals. "," asks for grouping by "." with a decimal comma. Halves round away from zero even
// where the binary value lies below them (2.675), a value that rounds to zero loses its minus
// sign, and 999.995 carries into a new group. With no format, numbers show in shortest form
// without grouping. Null values and dates show empty, text passes through, and a date-time at
// midnight shows the date alone.
TEST(DisplayFormat, ValuesShowAsTheScreensFormatThem) {
    const FormatCase cases[] = {
        {1234.56, ",0.00;-,0.00", "1.234,56"},
        {-1234.56, ",0.00;-,0.00", "-1.234,56"},
        {0.0, ",0.00;-,0.00", "0,00"},
        {0.5, ",0.00;-,0.00", "0,50"},
        {1234567.891, ",0.00;-,0.00", "1.234.567,89"},
        {2.675, ",0.00;-,0.00", "2,68"},  // half away from zero, despite binary 2.67499…
        {-0.004, ",0.00;-,0.00", "0,00"}, // rounds to zero: no minus sign
        {999.995, ",0.00;-,0.00", "1.000,00"},
        {1500, ",0;-,0", "1.500"},
        {-1500.4, ",0;-,0", "-1.500"},
        {12.5, ",0.000;-,0.000", "12,500"},
        {1234.0005, ",0.000;-,0.000", "1.234,001"},
        {1.23456, ",0.0000;-,0.0000", "1,2346"},
        {-1.234567, ",0.0000;-,0.00000", "-1,23457"}, // the negative section has five decimals
        {1.234567, ",0.0000;-,0.00000", "1,2346"},
        {1.5, "0.##", "1,5"},
        {QVariant(), ",0.00;-,0.00", ""},
        {12.5, "", "12,5"},
        {0.1 + 0.2, "", "0,3"},
        {1234567.0, "", "1234567"},
        {42, "", "42"},
        {123456, ",0;-,0", "123.456"},
        {QVariant::fromValue(1234567L), ",0;-,0", "1.234.567"}, // every integral type
        {QVariant::fromValue(1500UL), ",0.00;-,0.00", "1.500,00"},
        {QVariant(QDate()), "", ""},
        {QString("ELMA"), ",0.00", "ELMA"},
        {QDate(2009, 2, 1), "", "01.02.2009"},
        {QDateTime(QDate(2009, 2, 1), QTime(0, 0)), "", "01.02.2009"},
        {QDateTime(QDate(2009, 2, 1), QTime(14, 5, 9)), "", "01.02.2009 14:05:09"},
    };
    // Each failure prints the value and the format it came from.
    for (const auto &c : cases)
        EXPECT_EQ(DisplayFormat::format(c.value, QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.text))
            << c.value.toString().toStdString() << " with \"" << c.format << '"';
}

TEST(Conversion, TypedTextConvertsOrRaisesTheKnownTexts) {
    EXPECT_EQ(hal::ui::toInteger(QStringLiteral("12")), 12);
    // toInteger ignores the spaces around the number.
    EXPECT_EQ(hal::ui::toInteger(QStringLiteral(" -7 ")), -7);
    // Read the Turkish way: "." groups thousands, "," is the decimal comma.
    const struct {
        const char *text;
        double value;
    } good[] = {{"12,5", 12.5},       {"1250,5", 1250.5}, {"1.250,5", 1250.5},
                {"1250", 1250},       {"1.234", 1234},    {"-1.234.567,25", -1234567.25},
                {",5", 0.5},          {"7,", 7},          {" 0,001 ", 0.001}};
    // A bare ",5" and a trailing "7," both read, and surrounding spaces are ignored.
    for (const auto &g : good)
        EXPECT_DOUBLE_EQ(hal::ui::toFloat(QString::fromUtf8(g.text)), g.value) << g.text;

    // integer chooses toInteger or toFloat. Each case must throw a ConversionError whose text
    // quotes the input as given, even an empty one, and names the kind of number expected.
    const struct {
        const char *text;
        bool integer;
        const char *message;
    } bad[] = {
        {"12a", true, "'12a' geçerli bir tam sayı değil"},
        {"", true, "'' geçerli bir tam sayı değil"},
        {"1,5", true, "'1,5' geçerli bir tam sayı değil"},
        {"99999999999", true, "'99999999999' geçerli bir tam sayı değil"},
        {"abc", false, "'abc' geçerli bir sayı değil"},
        {"1,2,3", false, "'1,2,3' geçerli bir sayı değil"},
        {"1,234.5", false, "'1,234.5' geçerli bir sayı değil"},
        {"12.5", false, "'12.5' geçerli bir sayı değil"}, // never read as 12,5
        {"1.23,4", false, "'1.23,4' geçerli bir sayı değil"},
        {"1..234", false, "'1..234' geçerli bir sayı değil"},
        {",", false, "',' geçerli bir sayı değil"},
        {"1e5", false, "'1e5' geçerli bir sayı değil"},
    };
    // Among the refused texts, 99999999999 is all digits and still refused as an integer. A dot
    // has to begin a three-digit group, so 12.5 and 1.23,4 fail, the grouped form 1,234.5 fails,
    // and exponents are not read.
    for (const auto &b : bad) {
        try {
            if (b.integer)
                hal::ui::toInteger(QString::fromUtf8(b.text));
            else
                hal::ui::toFloat(QString::fromUtf8(b.text));
            // Reached only when the conversion did not throw.
            ADD_FAILURE() << "no error for " << b.text;
        } catch (const ConversionError &e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

} // namespace
