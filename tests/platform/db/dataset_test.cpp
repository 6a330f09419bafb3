// The dataset over Firebird: fields, moving, states, master and detail, display updates.
#include "core/schema/createdatabase.h"
#include "platform/db/conversion.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "tests/support/privateserver.h"
#include "tests/support/tempdatabase.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using hal::db::DataSet;
using hal::db::DataSetState;
using hal::db::UsageError;
using hal::test::Session;
using hal::test::TempDatabase;

namespace {

// Each test gets a fresh TempDatabase and a Session on it, with 500 sbzmyv rows whose kodu runs
// from 1 to 500 and whose smadi is 'ÜRÜN ' followed by the number. Even numbers get turu 'Sebze'
// and odd ones 'Meyve'.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // tdb is declared before s, so it is built first and destroyed last, and the Session never
        // outlives its database.
        s = std::make_unique<Session>(tdb.location());
        // 500 products in one statement, so a dataset has something to page through.
        s->exec(
            QStringLiteral("insert into sbzmyv (kodu, smadi, turu) "
                           "with recursive n (i) as (select 1 from rdb$database union all "
                           "select i + 1 from n where i < 500) "
                           "select i, 'ÜRÜN ' || i, iif(mod(i, 2) = 0, 'Sebze', 'Meyve') from n"));
    }
    // Builds a dataset named QryUrungir over sbzmyv, ordered by kodu and editable on five columns
    // with KODU as the key. The name is what error messages quote, as the bad-use test checks.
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

// After open, at most one row has been fetched. Moving forward fetches only up to the row it
// needs: from record 1, moveBy(99) lands on record 100 with kodu 100, having read no more than 101
// rows.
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
    // last reads the remaining rows, so recordCount becomes 500 and eof is set. A next from there
    // stays on record 500.
    ds->last();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recordCount(), 500);
    ds->next();
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->recNo(), 500);
    // The true flag makes the match ignore case, so 'ürün 250' finds 'ÜRÜN 250' at record 250. A
    // failed locate leaves the current record where it was.
    ASSERT_TRUE(ds->locate(QStringLiteral("SMADI"), QStringLiteral("ürün 250"), true));
    EXPECT_EQ(ds->recNo(), 250);
    EXPECT_FALSE(ds->locate(QStringLiteral("KODU"), 9999));
    EXPECT_EQ(ds->recNo(), 250);
}

// Text set into fields is read in the screens' format: '1.234,5', with a dot for thousands and a
// comma for decimals, becomes 1234.5, and '31.12.2008', written day first, becomes 31 December
// 2008.
TEST_F(DataSetTest, FieldsReadAndConvertAsTheScreensExpect) {
    auto ds = products();
    ds->open();
    ds->edit();
    ds->field(QStringLiteral("Fiyati")).setValue(QStringLiteral("1.234,5"));
    ds->field(QStringLiteral("TARIHI")).setValue(QStringLiteral("31.12.2008"));
    EXPECT_DOUBLE_EQ(ds->field(QStringLiteral("FIYATI")).asDouble(), 1234.5);
    EXPECT_EQ(ds->field(QStringLiteral("TARIHI")).asDate(), QDate(2008, 12, 31));
    // The integer field refuses a text that is not a whole number, with a ConversionError quoting
    // the text. The post that follows still stores the other values, so the refused value did not
    // spoil the edit.
    try {
        ds->field(QStringLiteral("KODU")).setValue(QStringLiteral("12a"));
        FAIL();
    } catch (const hal::db::ConversionError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12a' geçerli bir tam sayı değil"));
    }
    ds->post();
    EXPECT_EQ(s->exec(QStringLiteral("select tarihi from sbzmyv where kodu = 1")).toDate(),
              QDate(2008, 12, 31));
    // SMADI was never set, so it keeps the value inserted for row 1.
    EXPECT_EQ(ds->field(QStringLiteral("SMADI")).asString(), QStringLiteral("ÜRÜN 1"));
}

// Each misuse raises UsageError rather than crashing: moving or editing a closed dataset, an
// unknown field, posting or setting a value outside edit or insert, an unknown parameter, and
// appending to a dataset never made editable. The unknown-field message names both the field and
// the dataset.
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
    // readOnly gets a select but no setEditable call, so append is refused.
    DataSet readOnly(s->db.get(), s->tr.get(), QStringLiteral("QryTmp"));
    readOnly.setSelectSql({QStringLiteral("select * from sbzmyv")});
    readOnly.open();
    EXPECT_THROW(readOnly.append(), UsageError);
    // A failing store leaves the record in editing, with its values.
    ds->append();
    // Key 1 already exists, so the server refuses the post. The DbError leaves the dataset in
    // Insert, and cancel drops the new row, keeping the count at 500.
    ds->field(QStringLiteral("KODU")).setValue(1); // already there
    EXPECT_THROW(ds->post(), hal::db::DbError);
    EXPECT_EQ(ds->state(), DataSetState::Insert);
    ds->cancel();
    EXPECT_EQ(ds->recordCount(), 500);
}

// A text longer than its column is refused before the server's nameless "string right
// truncation", naming the field as the user knows it; the record stays in editing.
TEST_F(DataSetTest, ATooLongTextNamesTheFieldAndKeepsTheRecord) {
    // SMADI holds at most 120 characters, so 121 is refused on both rounds, and the record stays
    // in Edit both times.
    auto ds = products();
    ds->open();
    ds->edit();
    ds->field(QStringLiteral("SMADI")).setValue(QString(121, QChar(u'Ş')));
    // The first round has an empty label and expects the field's name in capitals. The second sets
    // a label through lowercase 'smadi' and expects the label, so labels match field names without
    // regard to case.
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
    // Exactly 120 is the limit, so this stores, and reading back gives all 120 characters, with
    // nothing cut.
    ds->field(QStringLiteral("SMADI")).setValue(QString(120, QChar(u'Ş'))); // just fits
    ds->post();
    EXPECT_EQ(ds->field(QStringLiteral("SMADI")).asString().size(), 120);
}

// The detail's :kodu parameter takes the master's current kodu: one row for kodu 1 and two for
// kodu 2. AfterOpen counts how often the detail query runs.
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
    // Entering edit on the master runs the detail query once more, but setting KODU during the
    // edit does not. The detail therefore keeps showing the record being edited, not whatever is
    // typed.
    master->edit();
    EXPECT_EQ(runs, before + 1); // entering editing re-runs it
    master->field(QStringLiteral("KODU")).setValue(1);
    EXPECT_EQ(runs, before + 1); // typing does not
    master->cancel();
    // A newly appended master row has no details, and closing the master also closes the detail.
    master->append();
    EXPECT_EQ(detail.recordCount(), 0); // a new master row has no details yet
    master->cancel();
    master->close();
    EXPECT_FALSE(detail.active());
}

// disableControls nests: two calls need two enableControls. The move made while disabled emits no
// currentChanged. Only the last enableControls emits a single reset, and after that each move
// emits currentChanged again.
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

// Disconnecting closes every open dataset on the connection and commits, so a separate session
// sees the posted change.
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

// The statements stay prepared from run to run: a new select text, other columns,
// and a connection closed and opened again must each be noticed.
TEST_F(DataSetTest, RunAgainItStoresByTheColumnsItNowHas) {
    auto ds = products();
    ds->open();
    ds->edit();
    ds->field(QStringLiteral("SMADI")).setValue(QStringLiteral("ELMA"));
    ds->post();
    ds->close();
    // The new select lists the same five columns in a different order, so the column positions
    // differ from the first run.
    ds->setSelectSql({QStringLiteral("select turu, fiyati, smadi, kodu, tarihi from SBZMYV"),
                      QStringLiteral("order by kodu")});
    ds->open();
    EXPECT_EQ(ds->field(QStringLiteral("SMADI")).asString(), QStringLiteral("ELMA"));
    ds->next();
    ds->edit();
    ds->field(QStringLiteral("SMADI")).setValue(QStringLiteral("ARMUT"));
    // Only SMADI and FIYATI change. The checks below show that turu kept 'Sebze' for kodu 2 and
    // that row 1 kept its earlier value, so the update reached only the intended row and columns.
    ds->field(QStringLiteral("FIYATI")).setValue(2.5);
    ds->post();
    EXPECT_EQ(ds->field(QStringLiteral("KODU")).asInteger(), 2);
    EXPECT_EQ(s->exec(QStringLiteral("select smadi || '/' || turu from sbzmyv where kodu = 2"))
                  .toString(),
              QStringLiteral("ARMUT/Sebze"));
    EXPECT_DOUBLE_EQ(s->exec(QStringLiteral("select fiyati from sbzmyv where kodu = 2")).toDouble(),
                     2.5);
    EXPECT_EQ(s->exec(QStringLiteral("select smadi from sbzmyv where kodu = 1")).toString(),
              QStringLiteral("ELMA"));

    // After a disconnect and connect, open has to prepare against the reopened connection.
    s->db->disconnect();
    s->db->connect();
    ds->open();
    ds->next();
    EXPECT_EQ(ds->field(QStringLiteral("SMADI")).asString(), QStringLiteral("ARMUT"));
    // Removing record 2 leaves kodu 3 as current and 499 rows in the table.
    ds->remove();
    EXPECT_EQ(ds->field(QStringLiteral("KODU")).asInteger(), 3);
    EXPECT_EQ(s->exec(QStringLiteral("select count(*) from sbzmyv")).toInt(), 499);
}

// Two workstations on the private server. A generated store writes over the row only
// as this workstation read it; the columns the database derives take no part.
TEST(DataSetServer, AStoreNeverOverwritesAnotherWorkstationsChange) {
    hal::test::PrivateServer server(3075);
    if (!server.error().isEmpty())
        GTEST_SKIP() << "Firebird server could not start: " << server.error().toStdString();
    const QString location = server.location(QStringLiteral("HAL.FDB"));
    hal::createDatabase(location);
    {
        Session here(location);
        Session there(location);
        here.exec(QStringLiteral("insert into sabit (rusum, halmuduru) values (0.01, 'ALİ')"));
        here.exec(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu) "
                                 "values ('A-1', 1, '01.02.2009', 5)"));
        // The seed rows are committed with retaining, so the other session sees them and both
        // sessions stay usable.
        here.tr->commitRetaining();
        // Opens a fresh tblsabit dataset over sabit for the given session, editable on three
        // columns with SIRA as the key.
        auto constants = [&](Session &w) {
            auto ds = std::make_unique<DataSet>(w.db.get(), w.tr.get(), QStringLiteral("tblsabit"));
            ds->setSelectSql({QStringLiteral("select * from SABIT")});
            ds->setEditable(
                QStringLiteral("SABIT"),
                {QStringLiteral("SIRA"), QStringLiteral("RUSUM"), QStringLiteral("HALMUDURU")},
                {QStringLiteral("SIRA")});
            ds->open();
            return ds;
        };
        auto mine = constants(here);

        // Each case is a change the other workstation commits after this one has read the row. It
        // records whether this workstation's post must be refused and what HALMUDURU holds
        // afterwards.
        struct Case {
            const char *name;
            const char *otherChange;
            bool refused;
            QVariant stored; // HALMUDURU afterwards
        };
        // A changed value in another column refuses the post. Writing back the value already read
        // does not, since the row still matches. A deleted row refuses the post, and the later
        // select finds no value, expected as an empty variant.
        const std::vector<Case> cases = {
            {"value changed", "update sabit set rusum = 0.02", true, QStringLiteral("ALİ")},
            {"same value written", "update sabit set halmuduru = 'ALİ'", false,
             QStringLiteral("VELİ")},
            {"row deleted", "delete from sabit", true, QVariant()},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Reopening makes each case start from the row as the previous case left it.
            mine->close();
            mine->open();
            there.exec(QString::fromUtf8(c.otherChange));
            there.tr->commitRetaining();
            mine->edit();
            mine->field(QStringLiteral("HALMUDURU")).setValue(QStringLiteral("VELİ"));
            if (c.refused) {
                try {
                    mine->post();
                    FAIL() << "stored over a changed row";
                } catch (const hal::db::StaleRecordError &e) {
                    EXPECT_EQ(e.message(),
                              QStringLiteral("Bu kayıt siz okuduktan sonra başka bir bilgisayarda "
                                             "değiştirilmiş; lütfen yeniden açınız."));
                }
                // A refused post keeps the dataset in Edit, and cancel discards the change before
                // the next case.
                EXPECT_EQ(mine->state(), DataSetState::Edit);
                mine->cancel();
            } else {
                mine->post();
            }
            here.tr->commitRetaining();
            EXPECT_EQ(there.exec(QStringLiteral("select halmuduru from sabit")), c.stored);
        }

        // A line stored elsewhere changes the header's total and fees, which the
        // database derives: the header's own store still goes through.
        auto header =
            std::make_unique<DataSet>(here.db.get(), here.tr.get(), QStringLiteral("TblAltToplam"));
        header->setSelectSql({QStringLiteral("select * from ALTTOPLAM")});
        // The last list names TOPLAM, RUSUM and GUNCELLEMETARIHI, the columns the database
        // derives, which the comment above says take no part in the check.
        header->setEditable(QStringLiteral("ALTTOPLAM"),
                            {QStringLiteral("FATURANO"), QStringLiteral("SIRA"),
                             QStringLiteral("ALICIKODU"), QStringLiteral("TOPLAM"),
                             QStringLiteral("RUSUM"), QStringLiteral("GUNCELLEMETARIHI")},
                            {QStringLiteral("FATURANO"), QStringLiteral("SIRA")}, false,
                            {QStringLiteral("TOPLAM"), QStringLiteral("RUSUM"),
                             QStringLiteral("GUNCELLEMETARIHI")});
        header->open();
        // The other workstation adds a fatura line for A-1 after the header was read, which
        // changes the header's derived columns.
        there.exec(
            QStringLiteral("insert into fatura (faturano, ustsira, sira, komisyoncukodu, "
                           "tarih, safi, fiyat) values ('A-1', 1, 1, 5, '01.02.2009', 10, 2)"));
        there.tr->commitRetaining();
        header->edit();
        header->field(QStringLiteral("ALICIKODU")).setValue(4);
        // The post goes through even though TOPLAM changed. Afterwards alicikodu is 4 and toplam
        // is 20, as derived from the new line with safi 10 and fiyat 2, so the stale total read
        // earlier was not written back.
        header->post();
        here.tr->commitRetaining();
        const auto row =
            there.rows(QStringLiteral("select alicikodu, toplam from alttoplam")).front();
        EXPECT_EQ(row[0].toInt(), 4);
        EXPECT_DOUBLE_EQ(row[1].toDouble(), 20.0);
    }
    // The database is dropped only after the inner scope has closed both sessions.
    hal::db::Connection::dropDatabase(location, QStringLiteral("SYSDBA"),
                                      QStringLiteral("plumtrove"));
}

} // namespace
