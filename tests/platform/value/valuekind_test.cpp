// The one answer to "number, date or text?" that display, export and binding share.
#include "platform/value/valuekind.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using hal::ValueKind;

namespace {

// Each case pairs a value with the one kind valueKind must give it. A QVariant that holds nothing
// is Null whatever its type, so a null QString is Null while the empty literal, which is not null,
// is Text.
TEST(ValueKind, EveryValueHasOneKindAndWhatHoldsNoValueIsNull) {
    struct Case {
        // Label streamed into the failure message, so a failing case names itself.
        const char *what;
        QVariant value;
        ValueKind kind;
    } cases[] = {
        {"empty", QVariant(), ValueKind::Null},
        {"typed null", QVariant(QMetaType::fromType<double>()), ValueKind::Null},
        {"null string", QVariant(QString()), ValueKind::Null},
        {"null bytes", QVariant(QByteArray()), ValueKind::Null},
        {"invalid date", QVariant(QDate()), ValueKind::Null},
        {"invalid date-time", QVariant(QDateTime()), ValueKind::Null},
        {"invalid time", QVariant(QTime()), ValueKind::Null},
        {"empty string", QVariant(QStringLiteral("")), ValueKind::Text},
        {"string", QVariant(QStringLiteral("12")), ValueKind::Text},
        {"char", QVariant::fromValue('A'), ValueKind::Text},
        {"bytes", QVariant(QByteArray("x")), ValueKind::Bytes},
        {"int", QVariant(1), ValueKind::Integer},
        {"short", QVariant::fromValue<short>(1), ValueKind::Integer},
        {"ushort", QVariant::fromValue<ushort>(1), ValueKind::Integer},
        {"long", QVariant::fromValue(1L), ValueKind::Integer},
        {"ulong", QVariant::fromValue(1UL), ValueKind::Integer},
        {"qint8", QVariant::fromValue<qint8>(1), ValueKind::Integer},
        {"qulonglong", QVariant::fromValue<qulonglong>(1), ValueKind::Integer},
        {"float", QVariant(1.5f), ValueKind::Float},
        {"double", QVariant(1.5), ValueKind::Float},
        {"bool", QVariant(true), ValueKind::Bool},
        {"date", QVariant(QDate(2009, 2, 1)), ValueKind::Date},
        {"date-time", QVariant(QDateTime(QDate(2009, 2, 1), QTime(1, 2))), ValueKind::DateTime},
        {"time", QVariant(QTime(1, 2)), ValueKind::Time},
    };
    // EXPECT_EQ does not stop the loop, so every case is checked even after one fails. char counts
    // as Text, while every integer width here, signed or unsigned, must count as Integer and both
    // float and double as Float.
    for (const Case &c : cases)
        EXPECT_EQ(hal::valueKind(c.value), c.kind) << c.what;
}

} // namespace
