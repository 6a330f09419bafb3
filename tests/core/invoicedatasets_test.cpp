// The data module driven as the invoice screens drive it, on a real database.
#include "platform/db/dberror.h"
#include "tests/support/datamoduletest.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// The sabit row gives rates of 0.01 for rusum, 0.08 for komisyon and 0.18 for kdv, plus two
// products, 5 and 6. Example: lines totalling 43.02 give a komisyon of 3.4416, rounded to 3.44,
// and a kdv of 3.44 × 0.18 = 0.6192, rounded to 0.62.
class InvoiceDataSets : public hal::test::DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        sql(QStringLiteral("insert into sabit (rusum, stopaj, komisyon, mfs, kdv) values "
                           "(0.01, 0.02, 0.08, 0.002, 0.18)"));
        sql(QStringLiteral("insert into sbzmyv (kodu, smadi) values (5, 'DOMATES')"));
        sql(QStringLiteral("insert into sbzmyv (kodu, smadi) values (6, 'BİBER')"));
    }
    // sql throws away the value of pending() and scalar returns it.
    void sql(const QString &text) { pending(text); }
    QVariant scalar(const QString &text) { return pending(text); }
    // What the entry screen does: a new header in the empty holder, stored on entering the lines.
    void newInvoice(const QString &no, int agent) {
        auto *h = dm->TblAltToplam;
        // Closing and reopening before append makes each call a new header record. So a second
        // call in one test, as for F-4, F-6 and F-8, is not an edit of the first.
        h->close();
        h->open();
        h->append();
        h->field(QStringLiteral("FATURANO")).setValue(no);
        h->field(QStringLiteral("FATURATARIHI")).setValue(day);
        h->field(QStringLiteral("KOMKODU")).setValue(agent);
        h->field(QStringLiteral("ALICIKODU")).setValue(1);
        // Posting the header leaves TblHareket open with no lines, ready for the first one.
        h->post();
    }
    // An argument left invalid keeps the value the append filled in. SAFI is always set, and last.
    void addLine(QVariant safi, QVariant fiyat = QVariant(), QVariant parca = QVariant()) {
        auto *l = dm->TblHareket;
        l->append();
        if (parca.isValid())
            l->field(QStringLiteral("PARCANO")).setValue(parca);
        if (fiyat.isValid())
            l->field(QStringLiteral("FIYAT")).setValue(fiyat);
        l->field(QStringLiteral("SAFI")).setValue(safi);
        l->post();
    }
    // The value is read from the current header record, which is re-read after each stored line.
    double header(const char *f) {
        return dm->TblAltToplam->field(QString::fromLatin1(f)).asDouble();
    }

    // The date new lines copy into TARIH from the header.
    const QDate day{2009, 2, 1};
};

// The header's totals are re-read after every stored line. A line's SIRA is filled on append, and
// after the re-read the grid stays on the line just posted or edited.
TEST_F(InvoiceDataSets, LinesArePrefilledAndTotalsShowAfterEachStoredLine) {
    newInvoice(QStringLiteral("F-1"), 5);
    auto *l = dm->TblHareket;
    ASSERT_TRUE(l->active());
    EXPECT_EQ(l->recordCount(), 0);

    l->append();
    // The first line starts with producer 0, product 0 and price 0, and copies the header.
    EXPECT_EQ(l->field(QStringLiteral("MUSTAHSILKODU")).value().toInt(), 0);
    EXPECT_EQ(l->field(QStringLiteral("PARCANO")).value().toInt(), 0);
    EXPECT_EQ(l->field(QStringLiteral("FIYAT")).value().toDouble(), 0.0);
    EXPECT_TRUE(l->field(QStringLiteral("SAFI")).isNull());
    EXPECT_FALSE(l->field(QStringLiteral("SIRA")).isNull());
    EXPECT_EQ(l->field(QStringLiteral("FATURANO")).asString(), QStringLiteral("F-1"));
    EXPECT_EQ(l->field(QStringLiteral("TARIH")).asDate(), day);
    EXPECT_EQ(l->field(QStringLiteral("KOMISYONCUKODU")).asInteger(), 5);
    EXPECT_EQ(l->field(QStringLiteral("USTSIRA")).asInteger(),
              dm->TblAltToplam->field(QStringLiteral("SIRA")).asInteger());
    l->field(QStringLiteral("PARCANO")).setValue(5);
    // FIYAT is given as text with a comma decimal and is read as 1.234. So 10 × 1.234 gives a
    // TUTAR of 12.34, and the rusum 12.34 × 0.01 = 0.1234 is shown rounded as 0.12.
    l->field(QStringLiteral("FIYAT")).setValue(QStringLiteral("1,234"));
    l->field(QStringLiteral("SAFI")).setValue(QStringLiteral("10"));
    l->post();
    EXPECT_DOUBLE_EQ(header("TOPLAM"), 12.34);
    EXPECT_DOUBLE_EQ(header("RUSUM"), 0.12);
    EXPECT_DOUBLE_EQ(l->field(QStringLiteral("TUTAR")).asDouble(), 12.34);
    EXPECT_EQ(l->field(QStringLiteral("PARCAADI")).asString(), QStringLiteral("DOMATES"));
    EXPECT_EQ(l->recNo(), 1);

    // Later lines repeat product, producer and price; the quantity is empty.
    l->append();
    EXPECT_EQ(l->field(QStringLiteral("PARCANO")).asInteger(), 5);
    EXPECT_DOUBLE_EQ(l->field(QStringLiteral("FIYAT")).asDouble(), 1.234);
    EXPECT_TRUE(l->field(QStringLiteral("SAFI")).isNull());
    l->field(QStringLiteral("SAFI")).setValue(20);
    l->post();
    // Product 6 at 3 × 2.0 adds 6.0, so the total is 12.34 + 24.68 + 6.0 = 43.02.
    addLine(3, 2.0, 6);
    EXPECT_DOUBLE_EQ(header("TOPLAM"), 12.34 + 24.68 + 6.0);
    EXPECT_DOUBLE_EQ(header("KOMISYON"), 3.44); // 43,02 x 0,08 rounded
    EXPECT_DOUBLE_EQ(header("KDV"), 0.62);      // VAT on the commission
    EXPECT_EQ(l->recNo(), 3);                   // the line position is kept across the re-read

    // Changing a line in the middle keeps the grid on it.
    l->setRecNo(2);
    l->edit();
    l->field(QStringLiteral("SAFI")).setValue(10);
    l->post();
    EXPECT_EQ(l->recNo(), 2);
    EXPECT_DOUBLE_EQ(header("TOPLAM"), 12.34 + 12.34 + 6.0);
    EXPECT_DOUBLE_EQ(l->field(QStringLiteral("TUTAR")).asDouble(), 12.34);
}

// A line posted with PARCANO cleared is deleted instead of stored, and the header is not re-read.
// A line with product 0 is stored and triggers one re-read.
TEST_F(InvoiceDataSets, ALineStoredWithoutProductIsDeletedAndTheHeaderNotReRead) {
    newInvoice(QStringLiteral("F-2"), 5);
    addLine(1, 1.0, 5);
    int rereads = 0;
    // The hook counts each time the header is re-read.
    dm->TblAltToplam->AfterRefresh = [&](hal::db::DataSet &) { ++rereads; };
    dm->TblHareket->append();
    dm->TblHareket->field(QStringLiteral("PARCANO")).clear();
    dm->TblHareket->field(QStringLiteral("SAFI")).setValue(4);
    dm->TblHareket->post();
    EXPECT_EQ(rereads, 0);
    EXPECT_EQ(dm->TblHareket->recordCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from fatura")).toInt(), 1);
    // Product 0 is a product.
    addLine(2, 1.0, 0);
    EXPECT_EQ(rereads, 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from fatura")).toInt(), 2);
}

// A SIRA handed out on append is used up even when the record is cancelled. The next line gets the
// abandoned number + 1, and the next header gets the previous header's number + 2.
TEST_F(InvoiceDataSets, AbandonedLinesAndHeadersLeaveGapsInTheirNumbers) {
    newInvoice(QStringLiteral("F-3"), 5);
    auto *l = dm->TblHareket;
    l->append();
    const int abandoned = l->field(QStringLiteral("SIRA")).asInteger();
    l->cancel();
    addLine(1, 1.0, 5);
    EXPECT_EQ(l->field(QStringLiteral("SIRA")).asInteger(), abandoned + 1);
    const int header = dm->TblAltToplam->field(QStringLiteral("SIRA")).asInteger();
    dm->TblAltToplam->append();
    dm->TblAltToplam->cancel();
    newInvoice(QStringLiteral("F-4"), 5);
    EXPECT_EQ(dm->TblAltToplam->field(QStringLiteral("SIRA")).asInteger(), header + 2);
}

// Putting the header into editing first stores a line that was changed, so SAFI 7 reaches the
// table and the total becomes 7.0. A line appended but never typed into is dropped when the header
// is stored.
TEST_F(InvoiceDataSets, StoringAHeaderStoresAChangedLineAndDropsAnUntouchedOne) {
    newInvoice(QStringLiteral("F-5"), 5);
    addLine(1, 1.0, 5);
    auto *h = dm->TblAltToplam;
    auto *l = dm->TblHareket;
    l->edit();
    l->field(QStringLiteral("SAFI")).setValue(7);
    h->edit(); // entering editing re-runs the lines; the changed line is stored first
    h->field(QStringLiteral("KAYDEDENKULLANICI")).setValue(1);
    h->post();
    EXPECT_EQ(scalar(QStringLiteral("select safi from fatura")).toInt(), 7);
    EXPECT_DOUBLE_EQ(header("TOPLAM"), 7.0);

    l->append(); // a pre-filled line nobody typed into
    h->edit();
    h->post();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from fatura")).toInt(), 1);
}

// The second header has its own SIRA, yet it lists the line stored under the first F-6 and shows
// its total of 1.0.
TEST_F(InvoiceDataSets, TwinHeadersShowTheSameLines) {
    newInvoice(QStringLiteral("F-6"), 5);
    addLine(1, 1.0, 5);
    newInvoice(QStringLiteral("F-6"), 5);
    EXPECT_EQ(dm->TblHareket->recordCount(), 1);
    EXPECT_DOUBLE_EQ(header("TOPLAM"), 1.0);
}

// A retaining rollback discards the header, the line and the new user while every dataset stays
// open. The one kullanici row left is the one that was there before.
TEST_F(InvoiceDataSets, RetainingRollbackDiscardsAndRetainingCommitKeepsEveryDatasetOpen) {
    newInvoice(QStringLiteral("F-7"), 5);
    addLine(1, 1.0, 5);
    dm->TblUser->open();
    dm->TblUser->append();
    dm->TblUser->field(QStringLiteral("KULADI")).setValue(QStringLiteral("yeni"));
    dm->TblUser->post();
    dm->trans->rollbackRetaining();
    EXPECT_TRUE(dm->TblAltToplam->active());
    EXPECT_TRUE(dm->TblHareket->active());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from alttoplam")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from fatura")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from kullanici")).toInt(), 1);

    newInvoice(QStringLiteral("F-8"), 5);
    addLine(2, 1.0, 5);
    // A retaining commit keeps the datasets open, and the following rollback cannot undo what it
    // stored.
    dm->trans->commitRetaining();
    EXPECT_TRUE(dm->TblAltToplam->active());
    EXPECT_TRUE(dm->TblUser->active());
    EXPECT_EQ(dm->TblHareket->recordCount(), 1);
    dm->trans->rollbackRetaining();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from fatura")).toInt(), 1);
}

// After posting, the new record still shows a null KULKODU but keeps the typed name. Only a
// requery brings the code the database gave it, 2, beside the one user already there.
TEST_F(InvoiceDataSets, ARecordWhoseKeyTheDatabaseAssignsKeepsTheStoredValues) {
    auto *u = dm->TblUser;
    u->open();
    u->append();
    u->field(QStringLiteral("KULADI")).setValue(QStringLiteral("ayşe"));
    u->field(QStringLiteral("KULSIFRESI")).setValue(QStringLiteral("x"));
    u->post();
    EXPECT_EQ(u->field(QStringLiteral("KULADI")).asString(), QStringLiteral("ayşe"));
    EXPECT_TRUE(u->field(QStringLiteral("KULKODU")).isNull());
    EXPECT_EQ(u->recordCount(), 2);
    u->requery();
    EXPECT_EQ(u->recordCount(), 2);
    ASSERT_TRUE(u->locate(QStringLiteral("KULADI"), QStringLiteral("ayşe")));
    EXPECT_EQ(u->field(QStringLiteral("KULKODU")).asInteger(), 2);
}

// The statement is rebuilt in two lines with a positional parameter. '%5%' matches only the row
// whose list is '4,5'.
TEST_F(InvoiceDataSets, AReplacedStatementIsWhatTheNextUserOfTheDatasetGets) {
    sql(QStringLiteral(
        "insert into mustahsil (id, unvani, calistigikomisyonlar) values (1, 'A', '4,5')"));
    sql(QStringLiteral(
        "insert into mustahsil (id, unvani, calistigikomisyonlar) values (2, 'B', '7')"));
    auto *p = dm->TblMustahsil;
    p->close();
    p->clearSql();
    p->addSql(QStringLiteral("Select * From mustahsil"));
    p->addSql(QStringLiteral("Where CALISTIGIKOMISYONLAR like :sd"));
    p->setParam(0, QStringLiteral("%5%"));
    p->open();
    EXPECT_EQ(p->recordCount(), 1);
    // A later login reopens it with whatever it holds.
    dm->Database->disconnect();
    dm->Database->connect();
    p->open();
    EXPECT_EQ(p->recordCount(), 1);
    EXPECT_EQ(p->selectSql().size(), 2);
}

} // namespace
