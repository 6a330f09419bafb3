// The invoice entry screen driven with the keyboard, on a real database: a whole
// invoice, saving, correcting, closing, picking from the lists, and the faults a clerk
// meets (unknown or mistyped codes, a line the database refuses, a duplicate invoice).
#include "invoice/tfrmfaturagiris.h"
#include "masterdata/tfrmkomisyonculistesi.h"
#include "masterdata/tfrmmustahsillistesi.h"
#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "tests/masterdata/registersfixture.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace hal::test {
namespace {

using ui::MessageButtons;
using ui::MessageIcon;

class InvoiceEntry : public RegistersTest {
protected:
    void SetUp() override {
        RegistersTest::SetUp();
        stored(QStringLiteral("insert into sabit (rusum, stopaj, komisyon, mfs, kdv) values "
                              "(0.01, 0.02, 0.08, 0.002, 0.18)"));
        stored(QStringLiteral("insert into kmsy (komno, komadi) values (5, 'AHMET YILMAZ')"));
        stored(QStringLiteral("insert into kmsy (komno, komadi) values (16, 'İSMAİL KAYA')"));
        stored(QStringLiteral("insert into tuccar (id, unvani) values (1, 'ÖZKAN GIDA')"));
        stored(QStringLiteral("insert into tuccar (id, unvani) values (2, 'ŞAHİN MARKET')"));
        // Producers of agent 5 by the text of their agent lists: 5 also matches 51.
        stored(QStringLiteral("insert into mustahsil (id, unvani, calistigikomisyonlar) "
                              "values (1, 'ALİ VELİ', '5')"));
        stored(QStringLiteral("insert into mustahsil (id, unvani, calistigikomisyonlar) "
                              "values (2, 'IŞIK HASAN', '16,5')"));
        stored(QStringLiteral("insert into mustahsil (id, unvani, calistigikomisyonlar) "
                              "values (3, 'İBRAHİM ÇELİK', '16')"));
        stored(QStringLiteral("insert into mustahsil (id, unvani, calistigikomisyonlar) "
                              "values (4, 'KEMAL ER', '51')"));
        stored(QStringLiteral("insert into sbzmyv (kodu, smadi) values (1, 'DOMATES')"));
        stored(QStringLiteral("insert into sbzmyv (kodu, smadi) values (2, 'BİBER')"));
        stored(QStringLiteral("insert into sbzmyv (kodu, smadi) values (3, 'ISPANAK')"));
        // What a good login leaves open.
        dm->QryUser->setSelectSql({QStringLiteral("select * from kullanici")});
        dm->QryUser->open();
        user = dm->QryUser->field(QStringLiteral("KULKODU")).asInteger();
        dm->TblMustahsil->open();
        dm->TblTuccar->open();
    }
    void TearDown() override {
        screen.reset();
        RegistersTest::TearDown();
    }

    // As the main menu's "FATURA GİRİŞİ [F7]" does.
    void openNew() {
        dm->TblAltToplam->open();
        dm->TblAltToplam->insert();
        openScreen(TFrmFaturaGiris::newMode());
    }
    void openScreen(const QString &mode) {
        screen = std::make_unique<TFrmFaturaGiris>();
        screen->setMode(mode);
        show(screen.get());
    }

    // Keys go to whatever has the focus, as on a keyboard; queued focus moves land.
    // Without a window manager a list closed offscreen leaves no window active: the
    // screen is made active again, as a desktop would.
    QWidget *focus() {
        if (!QApplication::focusWidget() && screen && screen->isVisible()) {
            QApplication::setActiveWindow(screen.get());
            QCoreApplication::processEvents();
        }
        return QApplication::focusWidget();
    }
    void press(Qt::Key k) {
        QTest::keyClick(focus(), k);
        QCoreApplication::processEvents();
    }
    void enter(int times = 1) {
        for (int i = 0; i < times; ++i)
            press(Qt::Key_Return);
    }
    void type(const QString &text) {
        typeText(focus(), text);
        QCoreApplication::processEvents();
    }
    // Number, date, agent and merchant, each followed by Enter: the focus ends in the grid.
    void typeHeader(const QString &no, const QString &date, const QString &agent,
                    const QString &merchant) {
        type(no);
        enter();
        if (!date.isEmpty())
            type(date);
        enter();
        type(agent);
        enter();
        type(merchant);
        enter();
    }
    // One line from its first cell: the cells left empty keep what the line was
    // pre-filled with; Enter after each.
    void typeLine(const QString &producer, const QString &product, const QString &quantity,
                  const QString &price) {
        for (const QString &cell : {producer, product, quantity, price}) {
            if (!cell.isEmpty())
                type(cell);
            enter();
        }
    }
    double shown(ui::CurrencyEdit *box) { return box->value().toDouble(); }
    // The control of the screen that has (or gets back) the focus.
    bool focusIn(ui::DataEditor *box) {
        QWidget *f = screen->focusWidget();
        return f && (f == box || box->isAncestorOf(f));
    }
    QVariant header(const char *field) {
        return dm->TblAltToplam->field(QString::fromLatin1(field)).value();
    }
    std::vector<QString> warnings() const {
        std::vector<QString> out;
        for (const auto &r : messages.records())
            out.push_back(r.text);
        return out;
    }
    // An invoice stored and committed earlier, by another clerk.
    void storedInvoice(const QString &no, const QDate &date, int agent, int savedBy) {
        stored(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu, "
                              "alicikodu, kaydedenkullanici) values (:no, gen_id(gen_alttoplam_id, "
                              "1), :d, :k, 2, :u)"),
               {no, date, agent, savedBy});
        stored(QStringLiteral("insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, "
                              "parcano, safi, fiyat, mustahsilkodu) select faturano, sira, "
                              "gen_id(gen_fatura_id, 1), komkodu, faturatarihi, 1, 4, 2.5, 1 "
                              "from alttoplam where faturano=:no"),
               {no});
    }

    std::unique_ptr<TFrmFaturaGiris> screen;
    int user = 0;
    const QDate day{2009, 2, 1};
};

TEST_F(InvoiceEntry, WholeInvoiceByKeyboardIsStoredSavedAndTheNextOneKeepsAgentMerchantDate) {
    openNew();
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Fatura Giriş Ekranı"));
    EXPECT_TRUE(focusIn(screen->cxDBTextEdit7));
    EXPECT_EQ(header("FATURATARIHI").toDate(), QDate::currentDate());

    typeHeader(QStringLiteral("F-1"), QStringLiteral("01022009"), QStringLiteral("5"),
               QStringLiteral("1"));
    EXPECT_EQ(screen->cxDBTextEdit1->text(), QStringLiteral("AHMET YILMAZ"));
    EXPECT_EQ(screen->cxDBTextEdit2->text(), QStringLiteral("ÖZKAN GIDA"));
    // Entering the grid stored the header; the first line waits in its first cell,
    // with producer 0, product 0 and price 0.
    EXPECT_EQ(pending(QStringLiteral("select count(*) from alttoplam where faturano='F-1'")), 1);
    EXPECT_EQ(screen->cxGrid1->currentIndex().column(), TFrmFaturaGiris::ColMustahsil);
    EXPECT_EQ(dm->TblHareket->state(), db::DataSetState::Insert);
    // The producer column offers the agent's producers (5 also matches 51).
    QList<int> producers;
    for (int r = 0; r < dm->TblMustahsil->recordCount(); ++r)
        producers << dm->TblMustahsil->valueAt(r, dm->TblMustahsil->fieldIndex("ID")).toInt();
    std::sort(producers.begin(), producers.end());
    EXPECT_EQ(producers, (QList<int>{1, 2, 4}));

    // Line 1 in full ("ış" finds IŞIK, "bi" finds BİBER); lines 2 and 3 only a quantity.
    typeLine(QStringLiteral("ış"), QStringLiteral("bi"), QStringLiteral("10"),
             QStringLiteral("2,5"));
    typeLine({}, {}, QStringLiteral("7"), {});
    typeLine({}, {}, QStringLiteral("3"), {});
    EXPECT_EQ(screen->cxGrid1->currentIndex().row(), 3);

    const auto lines = Session(tdb.location()).rows(QStringLiteral(
        "select mustahsilkodu, parcano, safi, fiyat, tutar from fatura order by sira"));
    EXPECT_TRUE(lines.empty()) << "nothing is visible to others before the save";
    EXPECT_EQ(pending(QStringLiteral("select count(*) from fatura where faturano='F-1' and "
                                     "mustahsilkodu=2 and parcano=2 and fiyat=2.5")),
              3);
    // The totals on screen are what the database derived.
    const QVariant total = pending(QStringLiteral("select toplam from alttoplam"));
    EXPECT_DOUBLE_EQ(total.toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(shown(screen->cxDBCurrencyEdit4), 50.0);
    EXPECT_EQ(screen->cxDBCurrencyEdit4->lineEdit()->text(), QStringLiteral("50,00"));
    for (auto [box, column] : {std::pair{screen->cxDBCurrencyEdit1, "komisyon"},
                               {screen->cxDBCurrencyEdit2, "msf"},
                               {screen->cxDBCurrencyEdit3, "kdv"},
                               {screen->cxDBCurrencyEdit5, "rusum"},
                               {screen->cxDBCurrencyEdit6, "stopaj"}})
        EXPECT_DOUBLE_EQ(shown(box),
                         pending(QStringLiteral("select %1 from alttoplam").arg(column)).toDouble())
            << column;
    EXPECT_EQ(screen->cxGrid1->dataModel()->cellText(1, TFrmFaturaGiris::ColTutar),
              QStringLiteral("17,50"));
    EXPECT_EQ(screen->cxGrid1->dataModel()->cellText(2, TFrmFaturaGiris::ColSira),
              QStringLiteral("3"));

    press(Qt::Key_F2);
    EXPECT_TRUE(messages.records().empty()) << messages.last().text.toStdString();
    Session other(tdb.location());
    EXPECT_EQ(other.exec(QStringLiteral("select count(*) from fatura where faturano='F-1'")), 3);
    EXPECT_EQ(other.exec(QStringLiteral("select kaydedenkullanici from alttoplam")), user);
    EXPECT_DOUBLE_EQ(other.exec(QStringLiteral("select toplam from alttoplam")).toDouble(), 50.0);
    // The pre-filled fourth line was not saved.
    EXPECT_EQ(other.exec(QStringLiteral("select count(*) from fatura")), 3);

    // The next invoice: same agent, merchant and date, a new number to type.
    EXPECT_EQ(dm->TblAltToplam->state(), db::DataSetState::Insert);
    EXPECT_EQ(header("KOMKODU").toInt(), 5);
    EXPECT_EQ(header("ALICIKODU").toInt(), 1);
    EXPECT_EQ(header("FATURATARIHI").toDate(), day);
    EXPECT_TRUE(header("FATURANO").isNull());
    EXPECT_EQ(screen->mode(), TFrmFaturaGiris::newMode());
    EXPECT_TRUE(focusIn(screen->cxDBTextEdit7));
    EXPECT_EQ(dm->TblHareket->recordCount(), 0);
    EXPECT_EQ(screen->cxDBTextEdit1->text(), QStringLiteral("AHMET YILMAZ"));

    // The second invoice of the stack needs only its number and lines.
    type(QStringLiteral("F-2"));
    enter(4);
    typeLine({}, QStringLiteral("do"), QStringLiteral("2"), QStringLiteral("1"));
    press(Qt::Key_F2);
    EXPECT_EQ(other.exec(QStringLiteral("select sum(tutar) from fatura where faturano='F-2' and "
                                        "tarih=:d and komisyoncukodu=5 and parcano=1"),
                         {day})
                  .toDouble(),
              2.0);
}

// The name boxes show the shared agent and merchant rows; the login and the agent screen
// leave those on someone: a new invoice shows no name until a code is given.
TEST_F(InvoiceEntry, ANewInvoiceShowsOnlyTheNamesOfTheCodesGiven) {
    dm->QryKomisAra->setSelectSql({QStringLiteral("select * from kmsy order by komno")});
    dm->QryKomisAra->open();
    ASSERT_EQ(dm->TblTuccar->field(QStringLiteral("UNVANI")).asString(), QStringLiteral("ÖZKAN GIDA"));
    openNew();
    EXPECT_TRUE(screen->cxDBTextEdit1->text().isEmpty()) << screen->cxDBTextEdit1->text().toStdString();
    EXPECT_TRUE(screen->cxDBTextEdit2->text().isEmpty()) << screen->cxDBTextEdit2->text().toStdString();

    typeHeader(QStringLiteral("A-1"), QString(), QStringLiteral("16"), QStringLiteral("2"));
    EXPECT_EQ(screen->cxDBTextEdit1->text(), QStringLiteral("İSMAİL KAYA"));
    EXPECT_EQ(screen->cxDBTextEdit2->text(), QStringLiteral("ŞAHİN MARKET"));
    EXPECT_TRUE(messages.records().empty());
}

TEST_F(InvoiceEntry, SaveKeepsOnlyStoredLinesAndAllowsNone) {
    openNew();
    typeHeader(QStringLiteral("F-1"), QStringLiteral("01022009"), QStringLiteral("5"),
               QStringLiteral("1"));
    press(Qt::Key_F2); // no lines: the header alone, with the totals of no lines
    Session other(tdb.location());
    EXPECT_EQ(other.exec(QStringLiteral("select toplam from alttoplam where faturano='F-1'")), 0.0);
    EXPECT_EQ(other.exec(QStringLiteral("select count(*) from fatura")), 0);

    type(QStringLiteral("F-2"));
    enter(4);
    typeLine(QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("10"), QStringLiteral("2"));
    // The second line is typed to its last cell but not left: it has no amount yet.
    type(QStringLiteral("a"));
    enter();
    type(QStringLiteral("d"));
    enter();
    type(QStringLiteral("5"));
    enter();
    type(QStringLiteral("3"));
    press(Qt::Key_F2);
    EXPECT_EQ(other.exec(QStringLiteral("select count(*) from fatura where faturano='F-2'")), 1);
    EXPECT_DOUBLE_EQ(
        other.exec(QStringLiteral("select toplam from alttoplam where faturano='F-2'")).toDouble(),
        20.0);
}

TEST_F(InvoiceEntry, AgentStepWarnsOfUnknownCodesAndDuplicatesButNotInCorrection) {
    storedInvoice(QStringLiteral("F-7"), day, 5, 9);
    openNew();
    // Unknown agent: the warning, and the code stays.
    type(QStringLiteral("F-7"));
    enter();
    type(QStringLiteral("01022009"));
    enter();
    type(QStringLiteral("99"));
    enter();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Komisyoncu Bulunamadı!"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.last().caption.isEmpty());
    EXPECT_EQ(screen->cxDBButtonEdit1->text(), QStringLiteral("99"));
    type(QStringLiteral("77"));
    enter();
    EXPECT_EQ(messages.last().text, QStringLiteral("Tüccar Bulunamadı!"));
    ui::Messages::clearRecords();

    // The agent picked from its list stores the header; leaving the box then finds
    // the stored invoice with the same number, date and agent.
    EXPECT_TRUE(screen->cxGrid1->isAncestorOf(QApplication::focusWidget()));
    screen->cxDBButtonEdit1->setFocus(Qt::MouseFocusReason);
    ui::Messages::clearRecords();
    messages.onDialog([&](QDialog &d) {
        auto &list = dynamic_cast<TFrmKomisyoncuListesi &>(d);
        EXPECT_EQ(pickRegistry().PickTarget, QStringLiteral("faturagir"));
        auto *ds = list.cxGrid1DBTableView1->dataSet();
        EXPECT_TRUE(ds->locate(QStringLiteral("KOMNO"), 5));
        list.dxBarButton5Click();
        return 1;
    });
    screen->cxDBButtonEdit1->lineEdit()->selectAll();
    press(Qt::Key_Delete);
    EXPECT_TRUE(screen->cxDBButtonEdit1->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), screen->cxDBButtonEdit1->lineEdit());
    enter(); // Enter in the empty box opens the list, then moves on
    EXPECT_EQ(pending(QStringLiteral("select count(*) from alttoplam where faturano='F-7' and "
                                     "komkodu=5")),
              2);
    // The number, the warning, and (the focus going back to the number passes the
    // merchant box) the merchant still unknown.
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.records()[0].text, QStringLiteral("F-7"));
    EXPECT_EQ(messages.records()[0].icon, MessageIcon::None);
    EXPECT_EQ(messages.records()[1].text, QStringLiteral("Bu Faturayı daha önce girdiniz!"));
    EXPECT_EQ(messages.records()[2].text, QStringLiteral("Tüccar Bulunamadı!"));
    EXPECT_TRUE(focusIn(screen->cxDBTextEdit7));
    EXPECT_EQ(screen->cxDBTextEdit1->text(), QStringLiteral("AHMET YILMAZ"));

    // The same step in a correction checks nothing.
    ui::Messages::clearRecords();
    screen->setMode(TFrmFaturaGiris::correctionMode());
    screen->cxDBButtonEdit1Exit();
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(InvoiceEntry, CodeThatIsNoWholeNumberShowsTheConversionErrorAndChangesNothing) {
    openNew();
    type(QStringLiteral("F-1"));
    enter(2);
    dm->QryKomisAra->close();
    const QStringList before = dm->QryKomisAra->selectSql();
    type(QStringLiteral("5x"));
    enter();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, MessageIcon::Error);
    EXPECT_TRUE(focusIn(screen->cxDBButtonEdit1));
    EXPECT_EQ(dm->QryKomisAra->selectSql(), before);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from alttoplam")), 0);
    // Saving with it refuses in the same way: nothing stored or committed.
    press(Qt::Key_F2);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from alttoplam")), 0);
}

TEST_F(InvoiceEntry, GridIsNotEnteredWithoutAgent) {
    openNew();
    int listsOpened = 0;
    messages.onDialog([&](QDialog &) { return ++listsOpened, 0; });
    type(QStringLiteral("F-1"));
    enter(4);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Komisyoncu Seçmediniz!"));
    EXPECT_EQ(listsOpened, 2) << "Enter in an empty code box opens its list";
    EXPECT_TRUE(focusIn(screen->cxDBButtonEdit1));
    EXPECT_EQ(pending(QStringLiteral("select count(*) from alttoplam")), 0);
    // Saving without agent or merchant is refused.
    press(Qt::Key_F2);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Tüccar ve Komisyoncu kodu boş bırakamazsınız!"));
}

TEST_F(InvoiceEntry, CorrectionStampsTheCorrectingUserAndKeepsTheEnteringOne) {
    storedInvoice(QStringLiteral("F-9"), day, 5, 9);
    // As the invoice list does: the header on the stored invoice, the agent step run.
    auto *h = dm->TblAltToplam;
    h->close();
    h->setSelectSql({QStringLiteral("select * from alttoplam where faturano='F-9'")});
    h->open();
    openScreen(TFrmFaturaGiris::correctionMode());
    screen->cxDBButtonEdit1Exit();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(screen->cxDBTextEdit2->text(), QStringLiteral("ŞAHİN MARKET"));
    EXPECT_EQ(dm->TblHareket->recordCount(), 1);
    EXPECT_EQ(screen->cxDBCurrencyEdit4->lineEdit()->text(), QStringLiteral("10,00"));

    press(Qt::Key_F2);
    EXPECT_EQ(messages.count(), 0);
    Session other(tdb.location());
    EXPECT_EQ(other.exec(QStringLiteral(
                  "select degistirenkullanici from alttoplam where faturano='F-9'")),
              user);
    EXPECT_EQ(other.exec(QStringLiteral(
                  "select kaydedenkullanici from alttoplam where faturano='F-9'")),
              9);
    EXPECT_EQ(screen->mode(), TFrmFaturaGiris::newMode());
    EXPECT_EQ(dm->TblAltToplam->state(), db::DataSetState::Insert);
    EXPECT_TRUE(screen->isVisible());
}

TEST_F(InvoiceEntry, CloseAfterSaveDiscardsOnlyTheEmptyInvoiceAndNewInvoiceLeavesTheOldUnsaved) {
    openNew();
    typeHeader(QStringLiteral("F-1"), QStringLiteral("01022009"), QStringLiteral("5"),
               QStringLiteral("1"));
    typeLine(QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("10"), QStringLiteral("2"));
    press(Qt::Key_F2);

    // YENİ FATURA mid-invoice: stored, not committed, not stamped.
    type(QStringLiteral("F-2"));
    enter(4);
    typeLine({}, {}, QStringLiteral("4"), {});
    press(Qt::Key_F7);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from fatura where faturano='F-2'")), 1);
    EXPECT_TRUE(
        pending(QStringLiteral("select kaydedenkullanici from alttoplam where faturano='F-2'"))
            .isNull());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from alttoplam where faturano='F-2'")), 0);
    EXPECT_EQ(screen->mode(), TFrmFaturaGiris::newMode());
    EXPECT_TRUE(focusIn(screen->cxDBTextEdit7));

    // Esc does not close; KAPAT [F12] does, rolling back all that was not saved.
    press(Qt::Key_Escape);
    EXPECT_TRUE(screen->isVisible());
    press(Qt::Key_F12);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(pending(QStringLiteral("select count(*) from alttoplam")), 1);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from fatura")), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from fatura where faturano='F-1'")), 1);
    EXPECT_FALSE(dm->TblAltToplam->inEditing());

    // The grid's layout is kept under "grid".
    screen.reset();
    EXPECT_TRUE(QFileInfo::exists(ui::SettingsStore(QStringLiteral("grid")).fileName()));
}

TEST_F(InvoiceEntry, LineDeleteAsksWithNoAsDefaultAndRereadsTheTotals) {
    openNew();
    typeHeader(QStringLiteral("F-1"), QStringLiteral("01022009"), QStringLiteral("5"),
               QStringLiteral("1"));
    typeLine(QStringLiteral("a"), QStringLiteral("d"), QStringLiteral("10"), QStringLiteral("2"));
    typeLine({}, {}, QStringLiteral("5"), {});
    press(Qt::Key_Up); // onto line 2
    EXPECT_DOUBLE_EQ(shown(screen->cxDBCurrencyEdit4), 30.0);

    press(Qt::Key_F3); // a stray Enter answers Hayır: nothing deleted
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Seçili Satır Silinecek Onaylıyor musunuz?"));
    EXPECT_EQ(messages.last().buttons, MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from fatura")), 2);

    messages.reply(true);
    press(Qt::Key_F3);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from fatura")), 1);
    EXPECT_DOUBLE_EQ(shown(screen->cxDBCurrencyEdit4), 20.0);
    EXPECT_DOUBLE_EQ(pending(QStringLiteral("select toplam from alttoplam")).toDouble(), 20.0);
}

TEST_F(InvoiceEntry, ProducerListIsReadAgainWhenItDropsDownAndF4PicksStoringTheLineAtOnce) {
    openNew();
    typeHeader(QStringLiteral("F-1"), QStringLiteral("01022009"), QStringLiteral("5"),
               QStringLiteral("1"));
    // A producer another workstation added meanwhile shows when the list drops down.
    {
        Session other(tdb.location());
        other.exec(QStringLiteral("insert into mustahsil (id, unvani, calistigikomisyonlar) "
                                  "values (6, 'YENİ ÜRETİCİ', '5')"));
        other.tr->commit();
    }
    auto *cell = qobject_cast<QComboBox *>(focus());
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(dm->TblMustahsil->locate(QStringLiteral("ID"), 6));
    cell->showPopup();
    EXPECT_TRUE(dm->TblMustahsil->locate(QStringLiteral("ID"), 6));
    cell->hidePopup();
    QCoreApplication::processEvents();
    messages.onDialog([&](QDialog &d) {
        auto &list = dynamic_cast<TFrmMustahsilListesi &>(d);
        EXPECT_EQ(pickRegistry().PickTarget, QStringLiteral("faturagir"));
        EXPECT_TRUE(list.cxGrid1DBTableView1->dataSet()->locate(QStringLiteral("ID"), 4));
        list.dxBarButton5Click();
        return 1;
    });
    press(Qt::Key_F4);
    EXPECT_EQ(pending(QStringLiteral("select mustahsilkodu from fatura")), 4);
    EXPECT_TRUE(pending(QStringLiteral("select safi from fatura")).isNull());
    EXPECT_EQ(screen->cxGrid1->dataModel()->cellText(0, TFrmFaturaGiris::ColMustahsil),
              QStringLiteral("KEMAL ER"));
}

TEST_F(InvoiceEntry, LineTheDatabaseRefusesKeepsTheClerkOnItWithItsValues) {
    storedInvoice(QStringLiteral("F-9"), day, 5, 9);
    // Another workstation's invoice with the same number, date and agent shares the
    // lines, so a stored line re-totals it too.
    stored(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu, "
                          "kaydedenkullanici) values ('F-9', gen_id(gen_alttoplam_id, 1), :d, 5, 8)"),
           {day});
    auto *h = dm->TblAltToplam;
    h->close();
    h->setSelectSql(
        {QStringLiteral("select * from alttoplam where faturano='F-9' and kaydedenkullanici=9")});
    h->open();
    openScreen(TFrmFaturaGiris::correctionMode());
    screen->cxDBButtonEdit1Exit();
    screen->cxGrid1->setFocus();
    QCoreApplication::processEvents();

    // That workstation holds its header: the new line's totals cannot be written.
    Session other(tdb.location());
    other.exec(QStringLiteral("update alttoplam set alicikodu=1 where kaydedenkullanici=8"));
    press(Qt::Key_Down); // a new line after the stored one
    typeLine({}, {}, QStringLiteral("6"), {});
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, MessageIcon::Error);
    EXPECT_EQ(dm->TblHareket->state(), db::DataSetState::Insert);
    EXPECT_EQ(dm->TblHareket->field(QStringLiteral("SAFI")).asInteger(), 6);
    EXPECT_EQ(screen->cxGrid1->currentIndex().row(), 1);
    // The header does not move on without it.
    press(Qt::Key_F7);
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(header("FATURANO").toString(), QStringLiteral("F-9"));
    EXPECT_EQ(dm->TblHareket->field(QStringLiteral("SAFI")).asInteger(), 6);

    other.tr->rollback();
    enter(); // the same line, left again
    EXPECT_EQ(pending(QStringLiteral("select count(*) from fatura where safi=6")), 1);
    EXPECT_DOUBLE_EQ(shown(screen->cxDBCurrencyEdit4), 25.0);
}

} // namespace
} // namespace hal::test
