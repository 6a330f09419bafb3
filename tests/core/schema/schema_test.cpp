// The database made from core/schema: its objects, and the values it derives itself.
#include "core/schema/createdatabase.h"
#include "platform/db/dberror.h"
#include "tests/support/tempdatabase.h"

#include <QDate>
#include <gtest/gtest.h>

using hal::test::Session;
using hal::test::TempDatabase;

namespace {

// Collects the column names of one table or view from the Firebird catalogue. The names are
// trimmed because the catalogue pads them with blanks. The relation name must be spelled as
// stored, in upper case. An unknown relation gives an empty list, so each of its expected columns
// is then reported missing on its own.
QStringList columnsOf(Session &s, const QString &relation) {
    QStringList out;
    for (const auto &r :
         s.rows(QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                               "where rdb$relation_name = :r"),
                {relation}))
        out << r[0].toString();
    return out;
}

// The test checks only that the listed columns are present. A relation may hold more columns than
// those listed without failing.
TEST(Schema, EveryTableViewColumnAndGeneratorIsThere) {
    TempDatabase tdb;
    Session s(tdb.location());
    const std::map<QString, QStringList> expected = {
        {"KULLANICI", {"KULKODU", "KULADI", "KULSIFRESI", "YETKI"}},
        {"SABIT",
         {"SIRA", "RUSUM", "STOPAJ", "KOMISYON", "MFS", "KDV", "ISGALIYE", "HALMUDURU",
          "TAHAKKUKMEMURU", "YIL"}},
        {"KMSY",
         {"SIRA", "KOMNO", "KOMADI", "UNVANI", "VDAIRE", "VNO", "TEL", "CEPTEL", "M2",
          "GUNLUKKIRASI", "TURU", "SICILNO"}},
        {"MUSTAHSIL", {"ID", "UNVANI", "TCKIMLIKNO", "CALISTIGIKOMISYONLAR"}},
        {"TUCCAR", {"ID", "UNVANI", "VERGIDAIRESI", "VERGINO"}},
        {"SBZMYV", {"KODU", "SMADI", "FIYATI", "TARIHI", "TURU"}},
        {"URUNFIYAT", {"URUNKODU", "ID", "TARIH", "FIYATI"}},
        {"ALTTOPLAM",
         {"FATURANO", "SIRA", "FATURATARIHI", "KOMKODU", "ALICIKODU", "TARIH", "TOPLAM", "KOMISYON",
          "MSF", "KDV", "RUSUM", "STOPAJ", "GUNCELLEMETARIHI", "KAYDEDENKULLANICI",
          "DEGISTIRENKULLANICI"}},
        {"FATURA",
         {"FATURANO", "USTSIRA", "SIRA", "KOMISYONCUKODU", "TARIH", "PARCANO", "SAFI", "FIYAT",
          "PARCAADI", "TUTAR", "KULLANICI", "KAYGIRTAR", "MUSTAHSILKODU"}},
        {"VW_GENEL",
         {"FATURANO", "FATURATARIHI", "TOPLAM", "KOMISYONCUKODU", "TUCCARKODU", "MUSTAHSILKODU",
          "UNVANI", "UNVANI1", "TCKIMLIKNO", "KOMADI", "SMADI", "FIYAT", "SAFI", "TUTAR", "VDAIRE",
          "VNO", "SICILNO", "TURU"}},
        {"VW_ISTATISTIK",
         {"TARIH", "KOMISYONCUKODU", "KODU", "SMADI", "TURU", "SAFI", "FIYAT", "TUTAR"}},
        {"VW_RUSUM",
         {"FATURATARIHI", "KOMISYONCUKODU", "KOMNO", "KOMADI", "SICILNO", "TOPLAM", "RUSUM", "KDV",
          "MSF", "STOPAJ", "KOMISYON"}},
        {"VW_GUNLUKFIYAT", {"TARIH", "URUNKODU", "FIYATI", "SMADI", "TURU"}},
    };
    // Every missing column is reported as RELATION.COLUMN, so a single run names all the gaps
    // rather than stopping at the first.
    for (const auto &[relation, columns] : expected) {
        const QStringList have = columnsOf(s, relation);
        for (const QString &c : columns) {
            EXPECT_TRUE(have.contains(c)) << relation.toStdString() << "." << c.toStdString();
        }
    }
    // A count of exactly 1 in rdb$generators means the generator was created once under that exact
    // name.
    for (const char *gen : {"GEN_MUSTAHSIL_ID", "GEN_TUCCAR_ID", "GEN_ALTTOPLAM_ID",
                            "GEN_FATURA_ID", "GEN_URUNFIYAT_ID"})
        EXPECT_EQ(s.exec(QStringLiteral("select count(*) from rdb$generators where "
                                        "rdb$generator_name = :g"),
                         {QString::fromLatin1(gen)})
                      .toInt(),
                  1)
            << gen;
}

TEST(Schema, NewDatabaseHoldsTheFirstUserAndNoConstants) {
    TempDatabase tdb;
    Session s(tdb.location());
    // Mixed-case names, as the login spells them.
    const auto rows = s.rows(QStringLiteral("Select * From Kullanici Where KulAdi=:kul And "
                                            "KulSifresi=:sif"),
                             {QStringLiteral("1"), QStringLiteral("1")});
    // The login's query must match exactly one row, the user seeded with name and password "1".
    // Columns are read by position in the table's order, KULKODU, KULADI, KULSIFRESI, YETKI, so
    // index 0 is the code and index 3 is the permission.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 1);
    EXPECT_EQ(rows[0][3].toString(), QStringLiteral("Y"));
    EXPECT_EQ(s.exec(QStringLiteral("select count(*) from Sabit")).toInt(), 0);
}

// Two paths are covered: a key sent explicitly as NULL, and a key column left out of the insert.
// The database must number both.
TEST(Schema, KeysTheProgramLeavesEmptyAreFilledByTheDatabase) {
    TempDatabase tdb;
    Session s(tdb.location());
    // The generic insert statements send these keys as NULL.
    s.exec(QStringLiteral("insert into kullanici (kulkodu, kuladi) values (:k, :a)"),
           {QVariant(), QStringLiteral("ayşe")});
    s.exec(QStringLiteral("insert into kullanici (kuladi) values (:a)"), {QStringLiteral("can")});
    s.exec(QStringLiteral("insert into kmsy (sira, komno) values (:s, 5)"), {QVariant()});
    s.exec(QStringLiteral("insert into sabit (sira, rusum) values (:s, 0.01)"), {QVariant()});
    const auto users =
        s.rows(QStringLiteral("select kulkodu, kuladi from kullanici order by kulkodu"));
    // The seeded user already holds code 1. So "ayşe", inserted as NULL, gets 2 and "can", with no
    // code given, gets 3. KMSY and SABIT start empty, so their first SIRA is 1.
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[1][0].toInt(), 2);
    EXPECT_EQ(users[1][1].toString(), QStringLiteral("ayşe"));
    EXPECT_EQ(users[2][0].toInt(), 3);
    EXPECT_EQ(s.exec(QStringLiteral("select sira from kmsy")).toInt(), 1);
    EXPECT_EQ(s.exec(QStringLiteral("select sira from sabit")).toInt(), 1);
}

TEST(Schema, GeneratorNumberTakenAndAbandonedLeavesAGap) {
    TempDatabase tdb;
    Session s(tdb.location());
    const auto next = [&] {
        // GEN_ID with step 1 advances the generator and returns the new value.
        return s.exec(QStringLiteral("SELECT GEN_ID(GEN_FATURA_ID, 1) FROM RDB$DATABASE")).toInt();
    };
    const int first = next();
    // Rolling the transaction back does not return the number to the generator. The next call
    // therefore yields first + 1, not first again.
    s.tr->rollbackRetaining(); // the record that took it is abandoned
    EXPECT_EQ(next(), first + 1);
}

TEST(Schema, QuotedDatesAndNumbersAsTextAreReadAsTheScreensExpect) {
    TempDatabase tdb;
    Session s(tdb.location());
    // The date is given as day.month.year text and the code as a number. The server converts both
    // on insert.
    s.exec(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu) "
                          "values ('A', 1, '31.12.2008', 5)"));
    EXPECT_EQ(s.exec(QStringLiteral("select faturatarihi from alttoplam")).toDate(),
              QDate(2008, 12, 31));
    // KOMKODU is compared with the text '5' and the dates with text bounds. The server converts
    // these as well, so this row is the only match.
    EXPECT_EQ(s.exec(QStringLiteral("select count(*) from alttoplam where komkodu='5' and "
                                    "faturatarihi between '01.12.2008' and '31.12.2008'"))
                  .toInt(),
              1);
    // A date passed as text to a date parameter is the server's to convert.
    EXPECT_EQ(s.exec(QStringLiteral("select count(*) from alttoplam where faturatarihi=:t"),
                     {QStringLiteral("31.12.2008")})
                  .toInt(),
              1);
}

TEST(Schema, CreatingRefusesAnExistingFile) {
    TempDatabase tdb;
    // TempDatabase has already created the file at this location. Creating a database there must
    // throw rather than overwrite it.
    EXPECT_THROW(hal::createDatabase(tdb.location()), hal::db::DbError);
    Session s(tdb.location()); // still the same, intact database
    // The seeded user is still the only row, so the failed create left the database as it was.
    EXPECT_EQ(s.exec(QStringLiteral("select count(*) from kullanici")).toInt(), 1);
}

TEST(Schema, ScriptSplitterHonoursSetTerm) {
    // The script holds a comment line, a table, a trigger whose body contains ';' under SET TERM
    // ^, and an insert whose ';' sits inside quotes.
    const QStringList parts = hal::splitSqlScript(QStringLiteral(
        "-- comment\ncreate table a (x integer);\nSET TERM ^ ;\ncreate trigger t for a as\n"
        "begin\n  x = 1;\nend^\nSET TERM ; ^\ninsert into a values (';');\n"));
    // Three statements come out. The comment and the two SET TERM lines give no part of their own,
    // and the trigger's inner ';' and the quoted ';' split nothing.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(parts[1].startsWith(QLatin1String("create trigger")));
    // Each part is returned without its terminator: the trigger ends in "end", not "end^".
    EXPECT_TRUE(parts[1].endsWith(QLatin1String("end")));
    EXPECT_EQ(parts[2], QStringLiteral("insert into a values (';')"));
}

} // namespace
