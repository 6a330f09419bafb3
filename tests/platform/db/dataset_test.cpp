// The dataset over Firebird: fields, moving, states, master and detail, display updates.
#include "platform/db/conversion.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "tests/support/tempdatabase.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using hal::db::DataSet;
using hal::db::DataSetState;
using hal::db::UsageError;
using hal::test::Session;
using hal::test::TempDatabase;

namespace {

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        s = std::make_unique<Session>(tdb.location());
        // 500 products in one statement, so a dataset has something to page through.
        s->exec(
            QStringLiteral("insert into sbzmyv (kodu, smadi, turu) "
                           "with recursive n (i) as (select 1 from rdb$database union all "
                           "select i + 1 from n where i < 500) "
                           "select i, 'ÜRÜN ' || i, iif(mod(i, 2) = 0, 'Sebze', 'Meyve') from n"));
    }
    std::unique_ptr<DataSet> products() {
        auto ds = std::make_unique<DataSet>(s->db.get(), s->tr.get(), QStringLiteral("QryUrungir"));
        ds->setSelectSql({QStringLiteral("select * from SBZMYV"), QStringLiteral("order by kodu")});
        ds->setEditable(QStringLiteral("SBZMYV"),
                        {QStringLiteral("KODU"), QStringLiteral("SMADI"), QStringLiteral("FIYATI"),
                         QStringLiteral("TARIHI"), QStringLiteral("TURU")},
                        {QStringLiteral("KODU")});
        return ds;
    }
    TempDatabase tdb;
    std::unique_ptr<Session> s;
};

TEST_F(DataSetTest, OpensWithoutReadingEveryRowAndMovesOnDemand) {
    auto ds = products();
    ds->open();
    EXPECT_LE(ds->fetchedCount(), 1);
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_TRUE(ds->bof());
    ds->moveBy(99);
    EXPECT_EQ(ds->field(QStringLiteral("kodu")).asInteger(), 100);
    EXPECT_LE(ds->fetchedCount(), 101);
    ds->prior();
    EXPECT_EQ(ds->recNo(), 99);
    ds->last();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recordCount(), 500);
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 500);
    ASSERT_TRUE(ds->locate(QStringLiteral("SMADI"), QStringLiteral("ürün 250"), true));
    EXPECT_EQ(ds->recNo(), 250);
    EXPECT_FALSE(ds->locate(QStringLiteral("KODU"), 9999));
    EXPECT_EQ(ds->recNo(), 250);
}

TEST_F(DataSetTest, FieldsReadAndConvertAsTheScreensExpect) {
    auto ds = products();
    ds->open();
    ds->edit();
    ds->field(QStringLiteral("Fiyati")).setValue(QStringLiteral("1.234,5"));
    ds->field(QStringLiteral("TARIHI")).setValue(QStringLiteral("31.12.2008"));
    EXPECT_DOUBLE_EQ(ds->field(QStringLiteral("FIYATI")).asDouble(), 1234.5);
    EXPECT_EQ(ds->field(QStringLiteral("TARIHI")).asDate(), QDate(2008, 12, 31));
    try {
        ds->field(QStringLiteral("KODU")).setValue(QStringLiteral("12a"));
        FAIL();
    } catch (const hal::db::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' is not a valid integer value"));
    }
    ds->post();
    EXPECT_EQ(s->exec(QStringLiteral("select tarihi from sbzmyv where kodu = 1")).toDate(),
              QDate(2008, 12, 31));
    EXPECT_EQ(ds->field(QStringLiteral("SMADI")).asString(), QStringLiteral("ÜRÜN 1"));
}

TEST_F(DataSetTest, BadUseGivesAClearErrorNeverACrash) {
    auto ds = products();
    EXPECT_THROW(ds->next(), UsageError); // closed
    EXPECT_THROW(ds->edit(), UsageError);
    ds->open();
    try {
        ds->field(QStringLiteral("YOKALAN"));
        FAIL();
    } catch (const UsageError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("YOKALAN")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("QryUrungir")));
    }
    EXPECT_THROW(ds->post(), UsageError); // not in edit or insert
    EXPECT_THROW(ds->field(QStringLiteral("SMADI")).setValue(QStringLiteral("x")), UsageError);
    EXPECT_THROW(ds->setParam(QStringLiteral("yok"), 1), UsageError);
    DataSet readOnly(s->db.get(), s->tr.get(), QStringLiteral("QryTmp"));
    readOnly.setSelectSql({QStringLiteral("select * from sbzmyv")});
    readOnly.open();
    EXPECT_THROW(readOnly.append(), UsageError);
    // A failing store leaves the record in editing, with its values.
    ds->append();
    ds->field(QStringLiteral("KODU")).setValue(1); // already there
    EXPECT_THROW(ds->post(), hal::db::DbError);
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    ds->cancel();
    EXPECT_EQ(ds->recordCount(), 500);
}

// A text longer than its column is refused before the server's nameless "string right
// truncation", naming the field as the user knows it; the record stays in editing.
TEST_F(DataSetTest, ATooLongTextNamesTheFieldAndKeepsTheRecord) {
    auto ds = products();
    ds->open();
    ds->edit();
    ds->field(QStringLiteral("SMADI")).setValue(QString(121, QChar(u'Ş')));
    for (const QString &label : {QString(), QStringLiteral("Adı")}) {
        if (!label.isEmpty())
            ds->setFieldLabel(QStringLiteral("smadi"), label);
        try {
            ds->post();
            ADD_FAILURE() << "no error";
        } catch (const hal::db::DbError &e) {
            EXPECT_EQ(e.message(), (label.isEmpty() ? QStringLiteral("SMADI") : label) +
                                       QStringLiteral(" en çok 120 karakter olabilir."));
        }
        EXPECT_EQ(ds->state(), DataSetState::Edit);
    }
    ds->field(QStringLiteral("SMADI")).setValue(QString(120, QChar(u'Ş'))); // just fits
    ds->post();
    EXPECT_EQ(ds->field(QStringLiteral("SMADI")).asString().size(), 120);
}

TEST_F(DataSetTest, DetailFollowsMasterButNotTyping) {
    s->exec(
        QStringLiteral("insert into urunfiyat (urunkodu, id, tarih) values (1, 1, '01.02.2009')"));
    s->exec(
        QStringLiteral("insert into urunfiyat (urunkodu, id, tarih) values (2, 2, '01.02.2009')"));
    s->exec(
        QStringLiteral("insert into urunfiyat (urunkodu, id, tarih) values (2, 3, '02.02.2009')"));
    auto master = products();
    DataSet detail(s->db.get(), s->tr.get(), QStringLiteral("TblUrunFiyat"));
    detail.setSelectSql({QStringLiteral("select * from urunfiyat where urunkodu = :kodu")});
    detail.setMaster(master.get());
    int runs = 0;
    detail.AfterOpen = [&](DataSet &) { ++runs; };
    master->open();
    EXPECT_EQ(detail.recordCount(), 1);
    master->next();
    EXPECT_EQ(detail.recordCount(), 2);
    const int before = runs;
    master->edit();
    EXPECT_EQ(runs, before + 1); // entering editing re-runs it
    master->field(QStringLiteral("KODU")).setValue(1);
    EXPECT_EQ(runs, before + 1); // typing does not
    master->cancel();
    master->append();
    EXPECT_EQ(detail.recordCount(), 0); // a new master row has no details yet
    master->cancel();
    master->close();
    EXPECT_FALSE(detail.active());
}

TEST_F(DataSetTest, DisabledControlsHearNothingUntilEnabledAgainCounted) {
    auto ds = products();
    ds->open();
    QSignalSpy resets(ds.get(), &DataSet::reset);
    QSignalSpy moves(ds.get(), &DataSet::currentChanged);
    ds->disableControls();
    ds->disableControls();
    ds->next();
    ds->enableControls();
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(resets.count(), 0);
    ds->enableControls();
    EXPECT_EQ(resets.count(), 1);
    ds->next();
    EXPECT_EQ(moves.count(), 1);
}

TEST_F(DataSetTest, DisconnectClosesEveryDatasetAndCommits) {
    auto ds = products();
    ds->open();
    ds->edit();
    ds->field(QStringLiteral("SMADI")).setValue(QStringLiteral("ELMA"));
    ds->post();
    s->db->disconnect();
    EXPECT_FALSE(ds->active());
    Session other(tdb.location());
    EXPECT_EQ(other.exec(QStringLiteral("select smadi from sbzmyv where kodu = 1")).toString(),
              QStringLiteral("ELMA"));
}

} // namespace
