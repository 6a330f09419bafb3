// The packed rows of a dataset give back every value exactly as it was stored.
#include "platform/db/rowstore.h"

#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

using hal::db::Row;
using hal::db::RowStore;

namespace {

// Compares type, nullness and value. For strings and byte arrays it also compares whether each is
// null, because a null QString and an empty one compare equal and a store could turn one into the
// other unseen.
void expectSame(const QVariant &got, const QVariant &want, size_t column) {
    EXPECT_EQ(got.typeId(), want.typeId()) << "column " << column;
    EXPECT_EQ(got.isNull(), want.isNull()) << "column " << column;
    EXPECT_EQ(got, want) << "column " << column;
    if (want.typeId() == QMetaType::QString) {
        EXPECT_EQ(got.toString().isNull(), want.toString().isNull()) << "column " << column;
    }
    if (want.typeId() == QMetaType::QByteArray) {
        EXPECT_EQ(got.toByteArray().isNull(), want.toByteArray().isNull()) << "column " << column;
    }
}

// The row covers an invalid variant, 32- and 64-bit integers and a double. It also has null and
// empty strings, text inside and outside Latin-1, invalid and valid dates and times, and local and
// UTC date-times. Last come null and embedded-zero byte arrays, a bool and a string list.
TEST(RowStoreTest, EveryKindComesBackAsItWentIn) {
    const Row row = {
        QVariant(),
        QVariant(-7),
        QVariant(qlonglong(1) << 40),
        QVariant(12.345),
        QVariant(QString()),
        QVariant(QStringLiteral("")),
        QVariant(QStringLiteral("TÜCCAR 12")),         // Latin-1 fits
        QVariant(QStringLiteral("MÜSTAHSİL ŞAHİN ğı")), // needs more than Latin-1
        QVariant(QDate()),
        QVariant(QDate(2009, 2, 28)),
        QVariant(QTime(13, 45, 7, 120)),
        QVariant(QTime()),
        QVariant(QDateTime(QDate(2009, 3, 1), QTime(8, 30))),
        QVariant(QDateTime(QDate(2009, 3, 1), QTime(8, 30), Qt::UTC)),
        QVariant(QByteArray()),
        QVariant(QByteArray("a\0b", 3)),
        QVariant(true),
        QVariant(QStringList{QStringLiteral("x"), QStringLiteral("y")}),
    };
    RowStore store;
    store.push_back(row);
    // The second row is the first one reversed, so most columns hold a different type than in row
    // 0.
    store.push_back(Row(row.rbegin(), row.rend()));
    const Row back = store.row(0);
    ASSERT_EQ(back.size(), row.size());
    for (size_t c = 0; c < row.size(); ++c) {
        expectSame(back[c], row[c], c);
        expectSame(store.value(0, int(c)), row[c], c);
        expectSame(store.value(1, int(c)), row[row.size() - 1 - c], c);
    }
    // Reading one column past the end gives an invalid variant rather than an error.
    EXPECT_FALSE(store.value(0, int(row.size())).isValid());
}

// Starting from rows 0, 1, 2, insert at 1 gives 0, 10, 1, 2. set replaces position 2, the old row
// 1, with 11 and an invalid second column, and erase 0 leaves 10, 11, 2.
TEST(RowStoreTest, RowsAreInsertedReplacedAndErasedInPlace) {
    RowStore store;
    for (int i = 0; i < 3; ++i)
        store.push_back({QVariant(i), QVariant(QStringLiteral("satır %1").arg(i))});
    store.insert(1, {QVariant(10), QVariant(QStringList{QStringLiteral("yeni")})});
    store.set(2, {QVariant(11), QVariant()});
    store.erase(0);
    ASSERT_EQ(store.size(), 3u);
    EXPECT_EQ(store.value(0, 0), QVariant(10));
    EXPECT_EQ(store.value(0, 1), QVariant(QStringList{QStringLiteral("yeni")}));
    EXPECT_EQ(store.value(1, 0), QVariant(11));
    EXPECT_FALSE(store.value(1, 1).isValid());
    EXPECT_EQ(store.value(2, 1), QVariant(QStringLiteral("satır 2")));
    store.clear();
    EXPECT_TRUE(store.empty());
}

} // namespace
