// The database derives line amounts, invoice totals and fees; the program only reads them.
#include "platform/db/dberror.h"
#include "tests/support/tempdatabase.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using hal::test::Session;
using hal::test::TempDatabase;

namespace {

struct Rates {
    QVariant rusum, stopaj, komisyon, mfs, kdv;
};

// Each test gets a fresh temporary database. SetUp adds products 5 and 0, whose names and types
// the lines and views pick up, and sets KULKODU to 7 in the session context, which the database
// writes into each new line's kullanici.
class Derivation : public ::testing::Test {
protected:
    void SetUp() override {
        s = std::make_unique<Session>(tdb.location());
        s->exec(QStringLiteral(
            "insert into sbzmyv (kodu, smadi, turu) values (5, 'DOMATES', 'Sebze')"));
        s->exec(QStringLiteral(
            "insert into sbzmyv (kodu, smadi, turu) values (0, 'ÇEŞİTLİ', 'Meyve')"));
        s->exec(QStringLiteral(
            "select rdb$set_context('USER_SESSION', 'KULKODU', 7) from rdb$database"));
    }
    // Deletes first so sabit holds exactly one row, the rates in force for the next line stored.
    void setRates(const Rates &r) {
        s->exec(QStringLiteral("delete from sabit"));
        s->exec(QStringLiteral("insert into sabit (rusum, stopaj, komisyon, mfs, kdv) values "
                               "(:a, :b, :c, :d, :e)"),
                {r.rusum, r.stopaj, r.komisyon, r.mfs, r.kdv});
    }
    // toplam and rusum go in as 999, so any header whose totals the database did not recompute
    // would still show 999; alicikodu is always 1, which the view test matches to tuccar id 1.
    void header(const QString &no, int sira, const QDate &date, int agent) {
        s->exec(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu, "
                               "alicikodu, toplam, rusum) values (:n, :s, :d, :k, 1, 999, 999)"),
                {no, sira, date, agent});
    }
    // ust is the sira of the header the line belongs to; safi and fiyat are QVariants so a null
    // quantity can be stored, and the product defaults to 5.
    void line(const QString &no, int ust, int sira, const QDate &date, int agent, QVariant safi,
              QVariant fiyat, QVariant product = 5) {
        s->exec(
            QStringLiteral("insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, "
                           "parcano, safi, fiyat) values (:n, :u, :s, :k, :t, :p, :safi, :f)"),
            {no, ust, sira, agent, date, product, safi, fiyat});
    }
    // Reads the six derived columns of the header with this sira; an empty Row comes back when
    // none exists, which the callers' size checks then fail on.
    hal::db::Row headerRow(int sira) {
        const auto rows = s->rows(QStringLiteral("select toplam, rusum, stopaj, komisyon, msf, kdv "
                                                 "from alttoplam where sira = :s"),
                                  {sira});
        return rows.empty() ? hal::db::Row{} : rows.front();
    }
    TempDatabase tdb;
    std::unique_ptr<Session> s;
    // The same day appears in SQL text as '01.02.2009', read day first, as the "line added" case
    // shows by landing under header A-1.
    const QDate day{2009, 2, 1};
};

// Rounds to cents, half away from zero: 1.4672 becomes 146.72, rounds to 147, giving 1.47.
double r2(double x) {
    return std::round(x * 100.0) / 100.0;
}

// Each case rebuilds header 1 with two lines, 10 × 1.234 = 12.34 and 3 × 2.0 = 6.00, so toplam
// starts at 18.34 before the case's change runs.
TEST_F(Derivation, TotalsAndFeesFollowTheLinesAndIgnoreStaleWriteBacks) {
    struct Case {
        const char *name;
        Rates rates;
        std::function<void(Session &)> change;
        double toplam;
    };
    const Rates standard{0.01, 0.02, 0.08, 0.002, 0.18};
    const std::vector<Case> cases = {
        {"two lines", standard, [](Session &) {}, 18.34},
        {"quantity changed", standard,
         [](Session &t) { t.exec(QStringLiteral("update fatura set safi = 20 where sira = 1")); },
         30.68},
        {"price changed", standard,
         [](Session &t) { t.exec(QStringLiteral("update fatura set fiyat = 2.5 where sira = 2")); },
         19.84},
        {"line deleted", standard,
         [](Session &t) { t.exec(QStringLiteral("delete from fatura where sira = 1")); }, 6.0},
        {"empty quantity", standard,
         [](Session &t) { t.exec(QStringLiteral("update fatura set safi = null where sira = 1")); },
         6.0},
        {"agent changed, stale totals written back", standard,
         [](Session &t) {
             // The update writes wrong toplam, rusum and kdv along with the new agent; the
             // expected values show the database replaces them with ones derived from the lines.
             t.exec(QStringLiteral("update alttoplam set komkodu = 9, toplam = 1, rusum = 1, "
                                   "kdv = 1 where sira = 1"));
         },
         18.34},
        {"merchant changed, stale totals written back", standard,
         [](Session &t) {
             t.exec(QStringLiteral("update alttoplam set alicikodu = 4, toplam = 0, stopaj = 5 "
                                   "where sira = 1"));
         },
         18.34},
        {"number changed", standard,
         [](Session &t) {
             t.exec(QStringLiteral(
                 "update alttoplam set faturano = 'B-2', toplam = 3 where sira = 1"));
         },
         18.34},
        {"date changed", standard,
         [](Session &t) {
             t.exec(QStringLiteral("update alttoplam set faturatarihi = '05.03.2009', msf = 7 "
                                   "where sira = 1"));
         },
         18.34},
        {"empty rates", Rates{}, [](Session &) {}, 18.34},
        {"no lines", standard, [](Session &t) { t.exec(QStringLiteral("delete from fatura")); },
         0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the headers also deletes their lines, as the header deletion test shows, so
        // each case starts with no invoices.
        s->exec(QStringLiteral("delete from alttoplam"));
        setRates(c.rates);
        header(QStringLiteral("A-1"), 1, day, 5);
        line(QStringLiteral("A-1"), 1, 1, day, 5, 10, 1.234);
        line(QStringLiteral("A-1"), 1, 2, day, 5, 3, 2.0);
        c.change(*s);
        const auto h = headerRow(1);
        ASSERT_EQ(h.size(), 6u);
        EXPECT_DOUBLE_EQ(h[0].toDouble(), c.toplam);
        // kdv is taken from the rounded komisyon, not from toplam: for 18.34, komisyon is
        // r2(1.4672) = 1.47 and kdv r2(1.47 × 0.18 = 0.2646) = 0.26, while rusum is r2(0.1834) =
        // 0.18.
        const double komisyon = r2(c.toplam * c.rates.komisyon.toDouble());
        EXPECT_DOUBLE_EQ(h[1].toDouble(), r2(c.toplam * c.rates.rusum.toDouble()));
        EXPECT_DOUBLE_EQ(h[2].toDouble(), r2(c.toplam * c.rates.stopaj.toDouble()));
        EXPECT_DOUBLE_EQ(h[3].toDouble(), komisyon);
        EXPECT_DOUBLE_EQ(h[4].toDouble(), r2(c.toplam * c.rates.mfs.toDouble()));
        EXPECT_DOUBLE_EQ(h[5].toDouble(), r2(komisyon * c.rates.kdv.toDouble()));
        // The lines follow their header's number, date and agent.
        EXPECT_EQ(s->exec(QStringLiteral("select count(*) from fatura f join alttoplam a on "
                                         "a.faturano = f.faturano and a.faturatarihi = f.tarih and "
                                         "a.komkodu = f.komisyoncukodu")),
                  s->exec(QStringLiteral("select count(*) from fatura")));
    }
}

// Rates change after an invoice is stored: only a change of its lines re-prices it.
TEST_F(Derivation, AHeaderKeepsItsFeesUntilItsLinesChange) {
    // Lines are stored under the then rates, sabit is switched to now and the change is applied;
    // repriced says which set the fees must reflect, while toplam always follows the lines.
    struct Case {
        const char *name;
        std::function<void(Session &)> change;
        bool repriced;
        double toplam;
    };
    // A new agent on the header re-prices because its lines move with it, while re-stamping the
    // header or rewriting its fees does not.
    const std::vector<Case> cases = {
        {"re-stamp",
         [](Session &t) { t.exec(QStringLiteral("update alttoplam set degistirenkullanici = 8")); },
         false, 18.34},
        {"merchant corrected, stale totals written back",
         [](Session &t) {
             // Writing every fee as 5 on a header whose lines did not change still leaves the fees
             // derived under the old rates.
             t.exec(QStringLiteral("update alttoplam set alicikodu = 4, toplam = 0, rusum = 5, "
                                   "stopaj = 5, komisyon = 5, msf = 5, kdv = 5"));
         },
         false, 18.34},
        {"line added",
         [](Session &t) {
             // One more line of 1 × 1 makes toplam 19.34, priced at the new rates: komisyon
             // r2(1.934) = 1.93 and kdv r2(1.93 × 0.2 = 0.386) = 0.39.
             t.exec(QStringLiteral("insert into fatura (faturano, ustsira, sira, komisyoncukodu, "
                                   "tarih, parcano, safi, fiyat) values ('A-1', 1, 3, 5, "
                                   "'01.02.2009', 5, 1, 1)"));
         },
         true, 19.34},
        {"line changed",
         [](Session &t) { t.exec(QStringLiteral("update fatura set safi = 20 where sira = 1")); },
         true, 30.68},
        {"line deleted",
         [](Session &t) { t.exec(QStringLiteral("delete from fatura where sira = 1")); }, true,
         6.0},
        {"agent changed",
         [](Session &t) { t.exec(QStringLiteral("update alttoplam set komkodu = 9")); }, true,
         18.34},
    };
    const Rates then{0.01, 0.02, 0.08, 0.002, 0.18};
    const Rates now{0.02, 0.03, 0.1, 0.004, 0.2};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        s->exec(QStringLiteral("delete from alttoplam"));
        setRates(then);
        header(QStringLiteral("A-1"), 1, day, 5);
        line(QStringLiteral("A-1"), 1, 1, day, 5, 10, 1.234);
        line(QStringLiteral("A-1"), 1, 2, day, 5, 3, 2.0);
        // The rates change only after both lines are stored, so at this point the header carries
        // fees from then.
        setRates(now);
        c.change(*s);
        const Rates &r = c.repriced ? now : then;
        const auto h = headerRow(1);
        ASSERT_EQ(h.size(), 6u);
        const double komisyon = r2(c.toplam * r.komisyon.toDouble());
        EXPECT_DOUBLE_EQ(h[0].toDouble(), c.toplam);
        EXPECT_DOUBLE_EQ(h[1].toDouble(), r2(c.toplam * r.rusum.toDouble()));
        EXPECT_DOUBLE_EQ(h[2].toDouble(), r2(c.toplam * r.stopaj.toDouble()));
        EXPECT_DOUBLE_EQ(h[3].toDouble(), komisyon);
        EXPECT_DOUBLE_EQ(h[4].toDouble(), r2(c.toplam * r.mfs.toDouble()));
        EXPECT_DOUBLE_EQ(h[5].toDouble(), r2(komisyon * r.kdv.toDouble()));
    }
}

// Each store of a line adds its difference to the header rather than summing the
// invoice again; after any mix of line and header changes every header must still hold
// exactly what counting its lines gives, and the fees of that total.
TEST_F(Derivation, RunningTotalsEqualARecountAfterAnyMixOfChanges) {
    // The fee checks below hard-code these same five rates.
    const Rates rates{0.01, 0.02, 0.08, 0.002, 0.18};
    setRates(rates);
    const QDate next = day.addDays(1);
    header(QStringLiteral("A-1"), 1, day, 5);
    header(QStringLiteral("A-2"), 2, day, 5);
    // Header 3 matches header 1 on number, date and agent, the three columns lines are matched by,
    // so it sees the same lines and must hold the same totals.
    header(QStringLiteral("A-1"), 3, day, 5); // twin of the first: shares its lines
    // Header 4 differs only by date, so it starts with no lines.
    header(QStringLiteral("A-1"), 4, next, 5);
    // Prices whose products have no exact binary form, so a running sum of doubles would
    // drift from the recount.
    const double prices[] = {0.1, 0.7, 1.005, 33.333, 2.675, 0.3};
    int sira = 0;
    // The 120 lines under header 1 cycle quantity through 1 to 7 and price through the six values:
    // i = 0 gives sira 1, safi 1, fiyat 0.1; i = 7 gives sira 8, safi 1, fiyat 0.7.
    for (int i = 0; i < 120; ++i)
        line(QStringLiteral("A-1"), 1, ++sira, day, 5, 1 + i % 7, prices[i % 6]);

    struct Step {
        const char *name;
        const char *sql;
    };
    // Steps apply in order on the same data. Moves set ustsira to the header whose number or date
    // the lines take, '02.02.2009' being the day after day, so header 4 gains lines; header 4 is
    // later renamed and moved onto day as a further twin of header 1; deleting header 1 removes
    // the lines still carrying ustsira 1.
    const std::vector<Step> steps = {
        {"lines stored", ""},
        {"quantities changed", "update fatura set safi = safi + 3 where mod(sira, 3) = 0"},
        {"prices changed", "update fatura set fiyat = fiyat * 1.1 where mod(sira, 4) = 1"},
        {"a return (negative quantity)", "update fatura set safi = -2 where sira = 7"},
        {"amount emptied", "update fatura set fiyat = null where mod(sira, 10) = 2"},
        {"amount filled again", "update fatura set fiyat = 0.1 where sira = 12"},
        {"lines deleted", "delete from fatura where mod(sira, 5) = 0"},
        {"lines moved to another number",
         "update fatura set faturano = 'A-2', ustsira = 2 where mod(sira, 6) = 1"},
        {"lines moved to another day", "update fatura set tarih = '02.02.2009', ustsira = 4 "
                                       "where mod(sira, 6) = 2"},
        {"lines moved and changed at once",
         "update fatura set faturano = 'A-2', ustsira = 2, safi = 9 where mod(sira, 6) = 3"},
        {"header's agent changed", "update alttoplam set komkodu = 9, toplam = 0 where sira = 2"},
        {"header's number changed", "update alttoplam set faturano = 'A-4' where sira = 4"},
        {"header's date changed onto a twin's",
         "update alttoplam set faturatarihi = '01.02.2009', faturano = 'A-1' where sira = 4"},
        {"header deleted", "delete from alttoplam where sira = 1"},
        {"every line deleted", "delete from fatura"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // The first step has empty SQL, so only the initial inserts are checked.
        if (*step.sql)
            s->exec(QString::fromLatin1(step.sql));
        // Recount in kuruş from the lines each header shows.
        const auto headers = s->rows(QStringLiteral(
            "select a.sira, a.toplam, a.rusum, a.stopaj, a.komisyon, a.msf, a.kdv, "
            "(select list(f.tutar, '|') from fatura f where f.faturano = a.faturano and "
            "f.tarih = a.faturatarihi and f.komisyoncukodu = a.komkodu and f.tutar is not null) "
            "from alttoplam a order by a.sira"));
        ASSERT_FALSE(headers.empty());
        for (const auto &h : headers) {
            SCOPED_TRACE(h[0].toInt());
            // Each tutar is rounded to whole kuruş and summed as an integer, so the expected total
            // cannot drift: 0.1 and 0.7 add 10 + 70 = 80 kuruş, 0.80.
            long long kurus = 0;
            // A header with no matching lines gets a null list, read as empty text, which
            // SkipEmptyParts turns into a total of 0.
            for (const QString &t : h[7].toString().split(QLatin1Char('|'), Qt::SkipEmptyParts))
                kurus += std::llround(t.toDouble() * 100);
            const double toplam = static_cast<double>(kurus) / 100;
            // Exact comparison rather than DOUBLE_EQ: the stored toplam must equal the recount
            // with no rounding error at all.
            EXPECT_EQ(h[1].toDouble(), toplam);
            const double komisyon = r2(toplam * 0.08);
            EXPECT_DOUBLE_EQ(h[2].toDouble(), r2(toplam * 0.01));
            EXPECT_DOUBLE_EQ(h[3].toDouble(), r2(toplam * 0.02));
            EXPECT_DOUBLE_EQ(h[4].toDouble(), komisyon);
            EXPECT_DOUBLE_EQ(h[5].toDouble(), r2(toplam * 0.002));
            EXPECT_DOUBLE_EQ(h[6].toDouble(), r2(komisyon * 0.18));
        }
    }
}

TEST_F(Derivation, LineAndHeaderColumnsTheDatabaseFills) {
    setRates({0.01, 0, 0, 0, 0});
    // Backdated two seconds so stamps the database writes during the test still compare as not
    // earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    header(QStringLiteral("A-1"), 1, day, 5);
    line(QStringLiteral("A-1"), 1, 1, day, 5, 10, 1.234);
    // The second line has no quantity and uses product 0.
    line(QStringLiteral("A-1"), 1, 2, day, 5, QVariant(), 2.0, 0);
    const auto lines = s->rows(QStringLiteral("select parcaadi, tutar, kullanici, kaygirtar from "
                                              "fatura order by sira"));
    ASSERT_EQ(lines.size(), 2u);
    // parcaadi is filled from the product's smadi, here product 5's.
    EXPECT_EQ(lines[0][0].toString(), QStringLiteral("DOMATES"));
    // tutar is safi × fiyat: 10 × 1.234 = 12.34.
    EXPECT_DOUBLE_EQ(lines[0][1].toDouble(), 12.34);
    // kullanici comes from KULKODU, set to 7 in SetUp.
    EXPECT_EQ(lines[0][2].toInt(), 7);
    EXPECT_GE(lines[0][3].toDateTime(), before);
    EXPECT_EQ(lines[1][0].toString(), QStringLiteral("ÇEŞİTLİ"));
    EXPECT_TRUE(lines[1][1].isNull()); // no quantity: no amount
    // A later change of the line keeps who entered it and when.
    s->exec(
        QStringLiteral("select rdb$set_context('USER_SESSION', 'KULKODU', 8) from rdb$database"));
    s->exec(QStringLiteral("update fatura set safi = 2 where sira = 1"));
    EXPECT_EQ(s->exec(QStringLiteral("select kullanici from fatura where sira = 1")).toInt(), 7);

    // Reads tarih and guncellemetarihi of the one header; front() needs a header row to exist.
    auto stamps = [&] {
        return s->rows(QStringLiteral("select tarih, guncellemetarihi from alttoplam")).front();
    };
    const auto inserted = stamps();
    EXPECT_GE(inserted[0].toDateTime(), before);
    // guncellemetarihi stays null until the header is corrected.
    EXPECT_TRUE(inserted[1].isNull());
    // The first save stamps the recording user: not yet a correction.
    s->exec(QStringLiteral("update alttoplam set kaydedenkullanici = 7, tarih = null"));
    EXPECT_TRUE(stamps()[1].isNull());
    EXPECT_EQ(stamps()[0], inserted[0]);
    // A line stored under a saved invoice recounts it without marking a correction.
    line(QStringLiteral("A-1"), 1, 3, day, 5, 1, 1.0);
    EXPECT_TRUE(stamps()[1].isNull());
    // A later update of the saved header is a correction.
    s->exec(QStringLiteral("update alttoplam set degistirenkullanici = 8"));
    EXPECT_GE(stamps()[1].toDateTime(), before);
}

TEST_F(Derivation, DeletingAHeaderRemovesItsOwnLinesAndTwinHeadersShareLines) {
    setRates({0.01, 0, 0, 0, 0});
    header(QStringLiteral("A-1"), 1, day, 5);
    // Headers 1 and 2 are twins; header 3 is on the next day.
    header(QStringLiteral("A-1"), 2, day, 5); // the same number, date and agent
    header(QStringLiteral("A-1"), 3, day.addDays(1), 5);
    line(QStringLiteral("A-1"), 1, 1, day, 5, 10, 1.0);
    line(QStringLiteral("A-1"), 2, 2, day, 5, 5, 1.0);
    line(QStringLiteral("A-1"), 3, 3, day.addDays(1), 5, 1, 1.0);
    const auto totals = s->rows(QStringLiteral("select sira, toplam from alttoplam order by sira"));
    // Each twin sees both lines of that day, 10 × 1 + 5 × 1 = 15; header 3 sees only its own 1.
    EXPECT_DOUBLE_EQ(totals[0][1].toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(totals[1][1].toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(totals[2][1].toDouble(), 1.0);

    s->exec(QStringLiteral("delete from alttoplam where sira = 1"));
    const auto left = s->rows(QStringLiteral("select ustsira from fatura order by sira"));
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0][0].toInt(), 2);
    EXPECT_EQ(left[1][0].toInt(), 3);
    // The twin lost the lines that were the deleted header's own.
    EXPECT_DOUBLE_EQ(
        s->exec(QStringLiteral("select toplam from alttoplam where sira = 2")).toDouble(), 5.0);
}

// vw_genel joins the line to kmsy by agent 5, to tuccar by id 1, the header's alicikodu, to
// mustahsil by mustahsilkodu 4 and to sbzmyv by product 5.
TEST_F(Derivation, ViewsShowLinesWithTheirHeaderAndParties) {
    setRates({0.01, 0, 0, 0, 0});
    s->exec(QStringLiteral(
        "insert into kmsy (komno, komadi, sicilno) values (5, 'AHMET KOMİSYON', '77')"));
    s->exec(QStringLiteral("insert into tuccar (id, unvani, vergidairesi, vergino) values "
                           "(1, 'ŞEN GIDA', 'BORNOVA', '123')"));
    s->exec(QStringLiteral(
        "insert into mustahsil (id, unvani, tckimlikno) values (4, 'ÖMER ÇİFTÇİ', '111')"));
    header(QStringLiteral("A-1"), 1, day, 5);
    line(QStringLiteral("A-1"), 1, 1, day, 5, 10, 1.5);
    s->exec(QStringLiteral("update fatura set mustahsilkodu = 4"));
    const auto g =
        s->rows(QStringLiteral("select komadi, unvani, unvani1, smadi, tutar, vdaire, vno, "
                               "tuccarkodu, toplam from vw_genel"));
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0][0].toString(), QStringLiteral("AHMET KOMİSYON"));
    EXPECT_EQ(g[0][1].toString(), QStringLiteral("ŞEN GIDA"));
    EXPECT_EQ(g[0][2].toString(), QStringLiteral("ÖMER ÇİFTÇİ"));
    EXPECT_EQ(g[0][3].toString(), QStringLiteral("DOMATES"));
    // tutar is 10 × 1.5 = 15.
    EXPECT_DOUBLE_EQ(g[0][4].toDouble(), 15.0);
    EXPECT_EQ(g[0][5].toString(), QStringLiteral("BORNOVA"));
    EXPECT_EQ(g[0][6].toString(), QStringLiteral("123"));
    EXPECT_EQ(g[0][7].toInt(), 1);
    const auto r = s->rows(QStringLiteral("select sicilno, komadi, toplam, rusum from vw_rusum"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), QStringLiteral("77"));
    // rusum is r2(15 × 0.01) = 0.15.
    EXPECT_DOUBLE_EQ(r[0][3].toDouble(), 0.15);
    const auto st =
        s->rows(QStringLiteral("select kodu, smadi, turu, safi, tutar from vw_istatistik"));
    ASSERT_EQ(st.size(), 1u);
    // turu comes from sbzmyv's row for product 5.
    EXPECT_EQ(st[0][2].toString(), QStringLiteral("Sebze"));
}

} // namespace
