// Statements, text conversion and errors of the data layer against a real database.
#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "platform/db/win1254.h"
#include "tests/support/tempdatabase.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using hal::db::DbError;
using hal::db::Statement;
using hal::db::UsageError;
using hal::test::Session;
using hal::test::TempDatabase;

namespace {

// Turkish letters and the euro sign go to win1254 and back unchanged. A character with no place in
// that code page makes toWin1254 throw DbError naming that character.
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

// The code page error names the character only: the text around it may be a password.
// The caller says what was being written; the data layer's own words fit any use.
TEST(Win1254, TheErrorNamesTheMissingCharacterAndNotTheText) {
    // Each case puts a character outside win1254 between two words: an ideograph, an emoji outside
    // the Basic Multilingual Plane and a Greek letter.
    struct Case {
        QString text;
        char32_t character;
        const char *code;
    } cases[] = {
        {QStringLiteral("gizli中parola"), U'中', "U+4E2D"},
        {QStringLiteral("gizli😀parola"), U'😀', "U+1F600"},
        {QStringLiteral("gizli\u0394parola"), U'\u0394', "U+0394"},
    };
    for (const Case &c : cases) {
        try {
            hal::db::toWin1254(c.text);
            ADD_FAILURE() << "no error for " << c.code;
        } catch (const hal::db::EncodingError &e) {
            EXPECT_EQ(e.character(), c.character) << c.code;
            // fromUcs4 with a length of 1 builds the character, two UTF-16 units for the emoji, so
            // the message can be searched for it.
            EXPECT_TRUE(e.message().contains(QString::fromUcs4(&c.character, 1))) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.code))) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("gizli"))) << e.what();
            EXPECT_FALSE(e.message().contains(QStringLiteral("parola"))) << e.what();
            // The message shows only the character and its U+ code, never the surrounding text. It
            // also leaves out the word veritabanı, which belongs to the caller's own wording.
            EXPECT_FALSE(e.message().contains(QStringLiteral("veritabanı"))) << e.what();
        }
    }

    // A password typed at the login goes as a parameter: the statement says so.
    TempDatabase tdb;
    // The same failure through a bound parameter: Statement puts its own prefix, saying the text
    // cannot be sent to the database, before the character and its code, still without the
    // parameter's value.
    Session s(tdb.location());
    Statement st(s.db.get(), s.tr.get());
    st.setSql(
        QStringLiteral("select count(*) from kullanici where kuladi = :k and kulsifresi = :s"));
    st.setParam(0, QStringLiteral("1"));
    st.setParam(1, QStringLiteral("gizli中parola"));
    try {
        st.execute();
        FAIL() << "no error";
    } catch (const hal::db::EncodingError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Metin veritabanına gönderilemez: "
                                                          "'中' karakteri (U+4E2D)")))
            << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("gizli"))) << e.what();
    }
}

// Named parameters become ? placeholders. Names are folded to capitals and kept once, in order of
// first appearance, and positions maps each placeholder to its name's index, so :Kod and :KOD
// share index 0. Colons inside single or double quotes, or after --, stay as text.
TEST(ParseSql, NamedParametersOutsideQuotesAndComments) {
    const auto p = hal::db::parseSql(
        QStringLiteral("select ':x', \":y\" from t -- :z\nwhere a=:Kod and b=:tar and c=:KOD"));
    EXPECT_EQ(p.names, QStringList({QStringLiteral("KOD"), QStringLiteral("TAR")}));
    EXPECT_EQ(p.positions, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(p.text.contains(QLatin1String("':x'")));
    EXPECT_TRUE(p.text.endsWith(QLatin1String("a=? and b=? and c=?")));
}

// setParam takes either a name, matched without regard to case, or a zero-based position; here
// position 1 is :ad and 4 is :turu.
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

    // A new setSql brings its own parameters. The count's alias kaysay is read as 'Kaysay', so
    // column names also match without regard to case.
    st.setSql(QStringLiteral("Select count(*) kaysay From sbzmyv\nWhere kodu=:kod"));
    // The text '7' is converted to the integer the parameter needs.
    st.setParam(0, QStringLiteral("7")); // text into an integer parameter
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(QStringLiteral("Kaysay")).toInt(), 1);

    st.setSql(QStringLiteral("select * from sbzmyv where smadi containing :p"));
    // containing matches 'şeft' against 'ŞEFTALİ', so the search ignores case for Turkish letters
    // too.
    st.setParam(0, QStringLiteral("şeft"));
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(QStringLiteral("SMADI")).toString(), QStringLiteral("ŞEFTALİ"));
    EXPECT_DOUBLE_EQ(st.value(QStringLiteral("fiyati")).toDouble(), 12.125);
    EXPECT_EQ(st.value(QStringLiteral("TARIHI")).toDate(), QDate(2009, 2, 1));
    // Reading position 0 gives 7, the kodu inserted above.
    EXPECT_EQ(st.value(0).toInt(), 7);
    EXPECT_FALSE(st.fetch());
    EXPECT_TRUE(st.eof());
    // Past the last row, fetch returns false, eof is set, and recordCount holds the one row
    // fetched.
    EXPECT_EQ(st.recordCount(), 1);
}

// Unknown parameter names and positions, and unknown column names and positions, raise UsageError
// naming what was asked for. After close, fetch returns false rather than throwing.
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
    // The first insert succeeds, and the second hits the primary key. Its DbError keeps SQLSTATE
    // 23000, the constraint name and the server's error codes.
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
    // A word given where the server needs a number is accepted by setParam and fails only at
    // execute, with the server's conversion error.
    st.setParam(0, QStringLiteral("beş"));
    EXPECT_THROW(st.execute(), DbError); // the server's conversion error
    st.setSql(QStringLiteral("select * from yok_boyle_tablo"));
    EXPECT_THROW(st.execute(), DbError);
}

// A text parameter is bound whole: up to a VARCHAR's 32765 bytes as one, longer as a
// blob. Its length once travelled in 16 bits, so 65,536 bytes arrived as none.
TEST(Statement, TextOfAnyLengthIsBoundWholeAndAVarcharColumnRefusesWhatItCannotHold) {
    TempDatabase tdb;
    Session s(tdb.location());
    s.exec(QStringLiteral("create table uzun (n integer, b blob sub_type text, v varchar(32765))"));
    s.tr->commit();
    // Repeats an eight-character word enough times and cuts it to the exact length, so each length
    // gets distinct text of that size.
    auto text = [](int length) {
        return QStringLiteral("ŞEFTALİ ").repeated(length / 8 + 1).left(length);
    };

    Statement st(s.db.get(), s.tr.get());
    st.setSql(QStringLiteral("insert into uzun (n, b) values (:n, :b)"));
    // The lengths sit on both sides of 32765 and of 65536. The last two come back to short ones on
    // the same statement after the long ones.
    const int lengths[] = {1, 32765, 32766, 65535, 65536, 70001, 1, 40};
    for (int length : lengths) {
        st.setParam(0, length);
        st.setParam(1, text(length));
        st.execute();
        EXPECT_EQ(
            s.exec(QStringLiteral("select b from uzun where n = :n rows 1"), {length}).toString(),
            text(length))
            << length;
    }
    // Bytes take the same way.
    st.setSql(QStringLiteral("select octet_length(cast(:b as blob sub_type binary)) "
                             "from rdb$database"));
    // Byte arrays of 32765 and 65536 bytes are cast to a binary blob on the server, and
    // octet_length reports the full length.
    for (int length : {32765, 65536}) {
        st.setParam(0, QByteArray(length, '\xFF'));
        st.execute();
        ASSERT_TRUE(st.fetch());
        EXPECT_EQ(st.value(0).toInt(), length);
    }

    // The server says when a column is too short; nothing is cut without a word.
    st.setSql(QStringLiteral("update uzun set v = :v where n = 1"));
    // 32765 characters fill varchar(32765) exactly and store. The lengths 32766 and 65536 make the
    // server throw, and the column keeps its earlier value.
    st.setParam(0, text(32765));
    st.execute();
    EXPECT_EQ(s.exec(QStringLiteral("select v from uzun where n = 1 rows 1")).toString(),
              text(32765));
    for (int length : {32766, 65536}) {
        st.setParam(0, text(length));
        EXPECT_THROW(st.execute(), DbError) << length;
    }
    EXPECT_EQ(s.exec(QStringLiteral("select v from uzun where n = 1 rows 1")).toString(),
              text(32765));
}

// A statement of a screen's own refuses a text longer than its parameter holds before
// the server's nameless "string right truncation", by the label the screen gave the
// parameter (its name otherwise); trailing blanks the server would drop still fit.
TEST(Statement, ATooLongTextIsRefusedByTheParametersLabelBeforeTheServer) {
    TempDatabase tdb;
    Session s(tdb.location());
    // The column holds ten characters.
    s.exec(QStringLiteral("create table kisa (n integer, ad varchar(10) character set win1254)"));
    s.tr->commit();
    Statement st(s.db.get(), s.tr.get());
    auto message = [&] {
        try {
            st.execute();
        } catch (const DbError &e) {
            return e.message();
        }
        return QStringLiteral("(kabul edildi)");
    };
    st.setSql(QStringLiteral("insert into kisa (n, ad) values (:n, :ad)"));
    st.setParam(0, 1);
    st.setParam(1, QStringLiteral("ÇAĞLAYANGİL"));
    // The eleven-letter name is refused by the parameter's name in capitals until setParamLabel
    // gives it a label, which the next message uses instead.
    EXPECT_EQ(message(), QStringLiteral("AD en çok 10 karakter olabilir."));
    st.setParamLabel(1, QStringLiteral("Sebze/Meyve Adı"));
    EXPECT_EQ(message(), QStringLiteral("Sebze/Meyve Adı en çok 10 karakter olabilir."));
    // Ten characters followed by four blanks are accepted because the trailing blanks would be
    // dropped. The stored value, checked at the end, has none.
    st.setParam(1, QStringLiteral("ŞİŞLİ ÇÖĞÜ    ")); // ten letters and blanks
    EXPECT_EQ(message(), QStringLiteral("(kabul edildi)"));
    // The same text in a search: a new statement has no labels left.
    st.setSql(QStringLiteral("select count(*) from kisa where ad = :aranan or n = :n"));
    st.setParam(0, QStringLiteral("ÇAĞLAYANGİL"));
    st.setParam(1, 1);
    EXPECT_EQ(message(), QStringLiteral("ARANAN en çok 10 karakter olabilir."));
    EXPECT_EQ(s.exec(QStringLiteral("select ad from kisa")).toString(), QStringLiteral("ŞİŞLİ ÇÖĞÜ"));
}

// Whatever holds no value binds as NULL: an empty variant, a null string or byte
// array, an invalid date, time or date-time (once encoded with a signed overflow).
TEST(Statement, NullAndInvalidValuesBindAsNullAndDatesOutsideTheCalendarAreRefused) {
    TempDatabase tdb;
    Session s(tdb.location());
    Statement st(s.db.get(), s.tr.get());
    // The cast counts 1 only when the bound value arrived as NULL. An empty string, a valid date
    // and zero must arrive as values.
    st.setSql(QStringLiteral("select count(*) from rdb$database "
                             "where cast(:p as varchar(30)) is null"));
    struct Case {
        const char *what;
        QVariant value;
        bool null;
    } cases[] = {
        {"empty variant", QVariant(), true},
        {"null string", QVariant(QString()), true},
        {"null bytes", QVariant(QByteArray()), true},
        {"invalid date", QVariant(QDate()), true},
        {"invalid date-time", QVariant(QDateTime()), true},
        {"invalid time", QVariant(QTime()), true},
        {"typed null", QVariant(QMetaType::fromType<int>()), true},
        {"empty string", QVariant(QStringLiteral("")), false},
        {"date", QVariant(QDate(2009, 2, 1)), false},
        {"zero", QVariant(0), false},
    };
    for (const Case &c : cases) {
        st.setParam(0, c.value);
        st.execute();
        ASSERT_TRUE(st.fetch()) << c.what;
        EXPECT_EQ(st.value(0).toInt(), c.null ? 1 : 0) << c.what;
    }

    // Years 10000 and -1 lie outside the range the server's dates cover, and the error names 9999
    // as the limit. A date-time in year 10000 is refused as well.
    for (const QDate &d : {QDate(10000, 1, 1), QDate(-1, 12, 31)}) {
        st.setParam(0, d);
        try {
            st.execute();
            ADD_FAILURE() << "no error for " << d.year();
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("9999"))) << e.what();
        }
    }
    st.setParam(0, QDateTime(QDate(10000, 1, 1), QTime(12, 0)));
    EXPECT_THROW(st.execute(), DbError);
}

// In these cases, a relative path, a Unix path and a drive letter are local. A server name,
// localhost or an address with a port before the colon makes a location remote.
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
    // clientLocation turns a relative path written with backslashes into a full path ending in
    // /database/HAL.FDB, and it leaves a remote location as given.
    EXPECT_TRUE(Connection::clientLocation(QStringLiteral("database\\HAL.FDB"))
                    .endsWith(QLatin1String("/database/HAL.FDB")));
    EXPECT_EQ(Connection::clientLocation(QStringLiteral("sunucu:C:\\HAL\\HAL.FDB")),
              QStringLiteral("sunucu:C:\\HAL\\HAL.FDB"));
}

// Connecting to a path that does not exist throws DbError. Its message gives the location and the
// reason in Turkish, then a blank line and the client's own text, which mentions HAL.FDB again.
// Afterwards the connection reports itself as not connected.
TEST(Connection, FailureToConnectCarriesTheClientsMessage) {
    hal::db::Connection c;
    c.setDatabaseName(QStringLiteral("/yok/boyle/bir/yer/HAL.FDB"));
    c.setParams(hal::test::programParams());
    try {
        c.connect();
        FAIL();
    } catch (const DbError &e) {
        // Which location and why in Turkish, then the server's own text.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("\"/yok/boyle/bir/yer/HAL.FDB\" veritabanı açılamadı: "
                           "dosya bulunamadı ya da okunamadı\n\n")))
            << e.what();
        EXPECT_GT(e.message().count(QStringLiteral("HAL.FDB")), 1) << e.what();
    }
    EXPECT_FALSE(c.connected());
}

} // namespace
