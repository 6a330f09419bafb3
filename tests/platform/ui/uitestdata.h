#pragma once

#include "platform/db/dataset.h"
#include "tests/support/tempdatabase.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace hal::test {

// A fresh database with products, and the products dataset as the screens make it.
class UiDataTest : public ::testing::Test {
protected:
    void SetUp() override { s = std::make_unique<Session>(tdb.location()); }

    // count products: KODU 1..count, SMADI 'ÜRÜN n', FIYATI n/2, kind by parity.
    // Two recursive sets crossed, so any count up to a million is one statement.
    void addProducts(int count) {
        s->exec(QStringLiteral("insert into sbzmyv (kodu, smadi, fiyati, tarihi, turu) "
                               "with recursive n (i) as (select 0 from rdb$database union all "
                               "select i + 1 from n where i < 999) "
                               "select a.i * 1000 + b.i + 1, 'ÜRÜN ' || (a.i * 1000 + b.i + 1), "
                               "(a.i * 1000 + b.i + 1) / 2.0, date '2009-02-01', "
                               "iif(mod(b.i, 2) = 0, 'Meyve', 'Sebze') "
                               "from n a cross join n b where a.i * 1000 + b.i < :c"),
                {count});
    }

    std::unique_ptr<db::DataSet> products(const QStringList &sql = {
                                              QStringLiteral("select * from SBZMYV"),
                                              QStringLiteral("order by kodu")}) {
        auto ds =
            std::make_unique<db::DataSet>(s->db.get(), s->tr.get(), QStringLiteral("QryUrungir"));
        ds->setSelectSql(sql);
        ds->setEditable(QStringLiteral("SBZMYV"),
                        {QStringLiteral("KODU"), QStringLiteral("SMADI"), QStringLiteral("FIYATI"),
                         QStringLiteral("TARIHI"), QStringLiteral("TURU")},
                        {QStringLiteral("KODU")});
        return ds;
    }

    static void showAndActivate(QWidget &w) {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    TempDatabase tdb;
    std::unique_ptr<Session> s;
};

} // namespace hal::test
