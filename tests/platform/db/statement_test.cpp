// Statements, text conversion and errors of the data layer against a real database.
#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "platform/db/win1254.h"
#include "tests/support/tempdatabase.h"

#include <QDate>
#include <gtest/gtest.h>

using hal::db::DbError;
using hal::db::Statement;
using hal::db::UsageError;
using hal::test::Session;
using hal::test::TempDatabase;

namespace {

TEST(Win1254, TurkishTextRoundTripsAndForeignCharactersAreRefused) {
    const QString text = QStringLiteral("ĞÜŞİÖÇ ğüşıöç €");
    EXPECT_EQ(hal::db::fromWin1254(hal::db::toWin1254(text)), text);
    EXPECT_EQ(hal::db::toWin1254(QStringLiteral("İı")), QByteArray("\xDD\xFD"));
    try {
        hal::db::toWin1254(QStringLiteral("elma 中"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("中")));
    }
}

TEST(ParseSql, NamedParametersOutsideQuotesAndComments) {
    const auto p = hal::db::parseSql(
        QStringLiteral("select ':x', \":y\" from t -- :z\nwhere a=:Kod and b=:tar and c=:KOD"));
    EXPECT_EQ(p.names, QStringList({QStringLiteral("KOD"), QStringLiteral("TAR")}));
    EXPECT_EQ(p.positions, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(p.text.contains(QLatin1String("':x'")));
    EXPECT_TRUE(p.text.endsWith(QLatin1String("a=? and b=? and c=?")));
}

TEST(Statement, BindsByNameAndPositionAndReadsByNameAndPosition) {
    TempDatabase tdb;
    Session s(tdb.location());
    Statement st(s.db.get(), s.tr.get());
    st.setSql(QStringLiteral("insert into sbzmyv (kodu, smadi, fiyati, tarihi, turu) "
                             "values (:kodu, :ad, :fiyat, :tar, :turu)"));
    st.setParam(QStringLiteral("KODU"), 7);
    st.setParam(1, QStringLiteral("ŞEFTALİ"));
    st.setParam(QStringLiteral("fiyat"), 12.125);
    st.setParam(QStringLiteral("tar"), QDate(2009, 2, 1));
    st.setParam(4, QStringLiteral("Meyve"));
    st.execute();
    EXPECT_EQ(st.rowsAffected(), 1);

    st.setSql(QStringLiteral("Select count(*) kaysay From sbzmyv\nWhere kodu=:kod"));
    st.setParam(0, QStringLiteral("7")); // text into an integer parameter
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(QStringLiteral("Kaysay")).toInt(), 1);

    st.setSql(QStringLiteral("select * from sbzmyv where smadi containing :p"));
    st.setParam(0, QStringLiteral("şeft"));
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(QStringLiteral("SMADI")).toString(), QStringLiteral("ŞEFTALİ"));
    EXPECT_DOUBLE_EQ(st.value(QStringLiteral("fiyati")).toDouble(), 12.125);
    EXPECT_EQ(st.value(QStringLiteral("TARIHI")).toDate(), QDate(2009, 2, 1));
    EXPECT_EQ(st.value(0).toInt(), 7);
    EXPECT_FALSE(st.fetch());
    EXPECT_TRUE(st.eof());
    EXPECT_EQ(st.recordCount(), 1);
}

TEST(Statement, BadUseGivesClearErrorsNamingWhatWasWrong) {
    TempDatabase tdb;
    Session s(tdb.location());
    Statement st(s.db.get(), s.tr.get());
    st.setSql(QStringLiteral("select * from kullanici where kuladi=:kul"));
    try {
        st.setParam(QStringLiteral("sif"), 1);
        FAIL();
    } catch (const UsageError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("sif")));
    }
    EXPECT_THROW(st.setParam(3, 1), UsageError);
    st.setParam(0, QStringLiteral("1"));
    st.execute();
    ASSERT_TRUE(st.fetch());
    try {
        st.value(QStringLiteral("YOKALAN"));
        FAIL();
    } catch (const UsageError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("YOKALAN")));
    }
    EXPECT_THROW(st.value(9), UsageError);
    st.close();
    EXPECT_FALSE(st.fetch());

    // The server's own errors keep its text, codes and SQLSTATE.
    st.setSql(QStringLiteral("insert into sbzmyv (kodu) values (1)"));
    st.execute();
    try {
        st.execute();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23000"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("PK_SBZMYV"))) << e.what();
        EXPECT_FALSE(e.codes().empty());
    }
    st.setSql(QStringLiteral("select count(*) from kmsy where komno = :k"));
    st.setParam(0, QStringLiteral("beş"));
    EXPECT_THROW(st.execute(), DbError); // the server's conversion error
    st.setSql(QStringLiteral("select * from yok_boyle_tablo"));
    EXPECT_THROW(st.execute(), DbError);
}

TEST(Connection, LocationsGoToServerOrEmbeddedEngine) {
    using hal::db::Connection;
    struct Case {
        const char *location;
        bool remote;
    } cases[] = {
        {"database\\HAL.FDB", false},   {"/srv/hal/HAL.FDB", false},
        {"C:\\HAL\\HAL.FDB", false},    {"sunucu:C:\\HAL\\HAL.FDB", true},
        {"localhost:/tmp/x.fdb", true}, {"127.0.0.1/3057:/tmp/x.fdb", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Connection::isRemote(QString::fromLatin1(c.location)), c.remote) << c.location;
    EXPECT_TRUE(Connection::clientLocation(QStringLiteral("database\\HAL.FDB"))
                    .endsWith(QLatin1String("/database/HAL.FDB")));
    EXPECT_EQ(Connection::clientLocation(QStringLiteral("sunucu:C:\\HAL\\HAL.FDB")),
              QStringLiteral("sunucu:C:\\HAL\\HAL.FDB"));
}

TEST(Connection, FailureToConnectCarriesTheClientsMessage) {
    hal::db::Connection c;
    c.setDatabaseName(QStringLiteral("/yok/boyle/bir/yer/HAL.FDB"));
    c.setParams(hal::test::programParams());
    try {
        c.connect();
        FAIL();
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("HAL.FDB"))) << e.what();
    }
    EXPECT_FALSE(c.connected());
}

} // namespace
