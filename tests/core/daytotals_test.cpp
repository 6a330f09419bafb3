// The day totals under several workstations: storing lines never waits for another
// workstation, a fold leaves a day another is folding, and every reader sees the
// totals its own transaction would sum from the rows.
#include "core/daytotals.h"

#include "core/schema/createdatabase.h"
#include "tests/support/privateserver.h"
#include "tests/support/tempdatabase.h"

#include <QDate>
#include <gtest/gtest.h>

using hal::test::Session;

namespace {

const QDate kDay{2009, 2, 1};

void header(Session &s, const char *no, int sira, int agent) {
    s.exec(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu) "
                          "values (:n, :s, :d, :k)"),
           {QString::fromLatin1(no), sira, kDay, agent});
}

void line(Session &s, const char *no, int ust, int sira, int agent, int safi, double fiyat) {
    s.exec(QStringLiteral("insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, "
                          "parcano, safi, fiyat) values (:n, :u, :s, :k, :d, 1, :q, :f)"),
           {QString::fromLatin1(no), ust, sira, agent, kDay, safi, fiyat});
}

// What a session's readers give, and what its rows give, for the day.
struct Sums {
    QVariant count, total, fees, quantity, amount, low, high;
    bool operator==(const Sums &) const = default;
};

Sums kept(Session &s) {
    hal::daytotals::fold(s.db.get(), s.tr.get());
    const auto h = s.rows(QStringLiteral("select sum(adet), sum(toplam), sum(rusum) "
                                         "from gunluk_faturalar(:a, :b)"),
                          {kDay, kDay});
    const auto l = s.rows(QStringLiteral("select sum(safi), sum(tutar), min(enaz), max(encok) "
                                         "from gunluk_urunler(:a, :b)"),
                          {kDay, kDay});
    return {h[0][0].toLongLong(), h[0][1], h[0][2], l[0][0], l[0][1], l[0][2], l[0][3]};
}

Sums direct(Session &s) {
    const auto h = s.rows(QStringLiteral("select count(*), sum(toplam), sum(rusum) from alttoplam "
                                         "where faturatarihi = :d"),
                          {kDay});
    const auto l = s.rows(QStringLiteral("select sum(safi), sum(tutar), min(fiyat), max(fiyat) "
                                         "from fatura where tarih = :d"),
                          {kDay});
    return {h[0][0].toLongLong(), h[0][1], h[0][2], l[0][0], l[0][1], l[0][2], l[0][3]};
}

int logged(Session &s) {
    return s.exec(QStringLiteral("select count(*) from toplam_kirli")).toInt();
}

TEST(DayTotalsServer, TwoWorkstationsStoreLinesOfOneDayAndProductWithoutConflict) {
    hal::test::PrivateServer server(3083);
    if (!server.error().isEmpty())
        GTEST_SKIP() << "Firebird server could not start: " << server.error().toStdString();
    const QString location = server.location(QStringLiteral("HAL.FDB"));
    hal::createDatabase(location);
    Session here(location);
    Session there(location);
    here.exec(QStringLiteral("insert into sabit (rusum) values (0.01)"));
    here.exec(QStringLiteral("insert into sbzmyv (kodu, smadi, turu) values (1, 'ELMA', 'Meyve')"));
    header(here, "A", 1, 5);
    header(here, "B", 2, 6);
    line(here, "A", 1, 1, 5, 10, 4);
    here.tr->commitRetaining();
    EXPECT_EQ(kept(here), direct(here));
    EXPECT_EQ(logged(here), 0);

    // Both store lines of the same day and product, each in its open transaction, and
    // each folds and reads meanwhile: nothing waits, nothing conflicts, and each sees
    // its own pending line and not the other's.
    line(here, "A", 1, 2, 5, 20, 2);
    line(there, "B", 2, 3, 6, 30, 1);
    header(there, "C", 3, 6);
    line(there, "C", 3, 4, 6, 5, 9);
    EXPECT_EQ(kept(here), direct(here));
    EXPECT_EQ(kept(there), direct(there));
    EXPECT_NE(kept(here), kept(there));
    EXPECT_NO_THROW(here.tr->commitRetaining());
    EXPECT_EQ(kept(there), direct(there));
    EXPECT_NO_THROW(there.tr->commitRetaining());
    EXPECT_EQ(kept(here), direct(here));
    EXPECT_EQ(kept(there), direct(here));
    EXPECT_EQ(logged(here), 0);
    EXPECT_EQ(direct(here).count.toLongLong(), 3);
    EXPECT_EQ(direct(here).high.toDouble(), 9.0);

    // A fold that another workstation has under way holds the day's log rows: this
    // one leaves the day to it (no error, no wait) and reads the day from the rows.
    Session folding(location);
    line(here, "B", 2, 5, 6, 1, 100);
    here.exec(QStringLiteral("delete from fatura where sira = 4")); // the 9 was C's only line
    here.tr->commitRetaining();
    folding.exec(QStringLiteral("delete from toplam_kirli"));
    EXPECT_NO_THROW(kept(here));
    EXPECT_GT(logged(here), 0);
    EXPECT_EQ(kept(here), direct(here));
    EXPECT_EQ(kept(there), direct(there));
    folding.tr->rollback();
    EXPECT_EQ(kept(there), direct(here));
    EXPECT_EQ(logged(here), 0);
    EXPECT_EQ(direct(here).high.toDouble(), 100.0);
    EXPECT_EQ(direct(here).quantity.toLongLong(), 61);
}

} // namespace
