// The products register on a real database, driven through its widgets and handlers.
#include "core/schema/createdatabase.h"
#include "core/tdmodul.h"
#include "masterdata/tfrmurun.h"
#include "platform/db/dberror.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/savedialog.h"
#include "platform/ui/toolbar.h"
#include "tests/platform/xls/readback.h"
#include "tests/support/datamoduletest.h"
#include "tests/support/guiapp.h"
#include "tests/support/privateserver.h"
#include "tests/support/tempdatabase.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using hal::Tfrmurun;
using hal::ui::MessageIcon;
using hal::ui::ModalScript;

namespace {

// Types text key by key, as a keyboard would (also letters QTest cannot name).
void typeText(QWidget *w, const QString &text) {
    // Each character goes as a KeyPress and KeyRelease pair with Key_unknown and the character as
    // text, so letters such as İ or ı that have no Qt::Key still reach the box.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Every field is a QVariant, so a null price or date can be typed into the boxes and read back
// from the table.
struct Product {
    QVariant kodu, smadi, fiyati, tarihi, turu;
};

// Inserts three products through the test's pending statements, then shows the screen as the
// active window so key clicks reach it.
class ProductsScreen : public hal::test::DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        sql("insert into sbzmyv values (5, 'DOMATES', 12.5, '2009-02-01', 'Sebze')");
        sql("insert into sbzmyv values (6, 'BİBER', 7.25, '2009-02-02', 'Sebze')");
        sql("insert into sbzmyv values (7, 'KAYISI', 30, '2009-02-03', 'Meyve')");
        screen = std::make_unique<Tfrmurun>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // The screen is destroyed before the base teardown, so it does not outlive the data module
        // whose datasets it uses.
        screen.reset();
        DataModuleTest::TearDown();
    }

    void sql(const char *text) { pending(QString::fromUtf8(text)); }
    // The stored row of a code, read through the program's own transaction.
    std::optional<Product> stored(int kodu) {
        // IBSQL1 belongs to the data module, so it is closed first to be reused whatever state the
        // last statement left it in.
        dm->IBSQL1->close();
        dm->IBSQL1->setSql(
            QStringLiteral("select kodu, smadi, fiyati, tarihi, turu from sbzmyv where kodu = :k"));
        dm->IBSQL1->setParam(0, kodu);
        dm->IBSQL1->execute();
        // No row gives nullopt, which the tests read as the code not being stored.
        if (!dm->IBSQL1->fetch())
            return std::nullopt;
        const auto &r = dm->IBSQL1->row();
        // The row is copied out before close() so the values stay readable afterwards.
        Product p{r[0], r[1], r[2], r[3], r[4]};
        dm->IBSQL1->close();
        return p;
    }
    int count() {
        dm->IBSQL1->close();
        dm->IBSQL1->setSql(QStringLiteral("select count(*) from sbzmyv"));
        dm->IBSQL1->execute();
        // The fetch result is not checked because count(*) always yields one row.
        dm->IBSQL1->fetch();
        return dm->IBSQL1->value(0).toInt();
    }
    // Writes every field through setValue, so a null QVariant leaves the price or date box empty.
    void fill(const Product &p) {
        screen->dxEdit1->setValue(p.kodu);
        screen->dxEdit2->setValue(p.smadi);
        screen->dxEdit3->setValue(p.fiyati);
        screen->dxEdit4->setValue(p.tarihi);
        screen->dxPickEdit1->setValue(p.turu);
    }
    void search(const QString &text) {
        screen->cxTextEdit1->setText(text);
        // Calls the button's click handler directly, after the text has been set.
        screen->cxButton1Click();
    }
    QStringList gridNames() {
        QStringList out;
        auto *model = screen->cxGrid1DBTableView1->dataModel();
        for (int r = 0; r < model->recordCount(); ++r)
            out << model->cellText(r, 1);
        // Sorted so cases compare names regardless of the order the query returns them in.
        out.sort();
        return out;
    }
    void clickRow(int row, Qt::MouseButton button) {
        auto *grid = screen->cxGrid1DBTableView1;
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        // Clicks the centre of the row's column-1 cell; the button is passed through, so left and
        // right presses can both be tried.
        QTest::mouseClick(grid->viewport(), button, {}, cell.center());
    }

    // Records every message box and hands out queued replies in order.
    ModalScript messages;
    std::unique_ptr<Tfrmurun> screen;
};

TEST_F(ProductsScreen, FirstShowingResetsTheBoxesAndShowsAnEmptyGrid) {
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("MEYVE/SEBZE TANIMLARI"));
    // Right after showing: code 0, today's date, price 0 and no type chosen.
    EXPECT_EQ(screen->dxEdit1->text(), QStringLiteral("0"));
    EXPECT_EQ(screen->dxEdit4->date(), QDate::currentDate());
    EXPECT_EQ(screen->dxEdit3->number(), 0.0);
    EXPECT_TRUE(screen->dxEdit2->text().isEmpty());
    EXPECT_TRUE(screen->dxPickEdit1->text().isEmpty());
    EXPECT_EQ(screen->dxPickEdit1->items(),
              (QStringList{QStringLiteral("Sebze"), QStringLiteral("Meyve")}));
    // The grid's dataset is not opened until a search runs.
    EXPECT_FALSE(dm->QryUrungir->active());
    EXPECT_EQ(screen->cxGrid1DBTableView1->model()->rowCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), screen->dxEdit1->lineEdit());
}

TEST_F(ProductsScreen, SaveStoresNewCodesRefusesTakenOnesAndEmptiesTheDate) {
    // F2 twice right after showing: code 0 is stored, then refused.
    screen->dxBarButton1Click();
    ASSERT_TRUE(stored(0));
    EXPECT_EQ(stored(0)->tarihi.toDate(), QDate::currentDate());
    screen->dxBarButton1Click();

    struct Case {
        Product typed;
        QString message;
    };
    // One new code, one taken code, and a name holding a quote and a semicolon with no price, date
    // or type.
    const std::vector<Case> cases = {
        {{9, QStringLiteral("ELMA AMASYA"), 3.125, QDate(2009, 3, 1), QStringLiteral("Meyve")},
         QStringLiteral("Bilgiler Kaydedildi")},
        {{5, QStringLiteral("BAŞKA"), 1.0, QDate(2009, 3, 1), QStringLiteral("Meyve")},
         QStringLiteral("Bu Ürünü Daha Önce Girdiniz!")},
        // Quotes go to the database as they are, with no date chosen.
        {{10, QStringLiteral("O'NEİL; DROP TABLE SBZMYV"), QVariant(), QVariant(), QString()},
         QStringLiteral("Bilgiler Kaydedildi")},
    };
    // Every reply, whether a save or a refusal, is an Information box without a caption.
    for (const Case &c : cases) {
        fill(c.typed);
        screen->dxBarButton1Click();
        const auto &last = messages.last();
        EXPECT_EQ(last.text, c.message);
        EXPECT_EQ(last.icon, MessageIcon::Information);
        EXPECT_TRUE(last.caption.isEmpty());
    }
    // 5 messages: the two early saves of code 0, then one for each of the three cases.
    ASSERT_EQ(messages.count(), 5);
    EXPECT_EQ(messages.records().at(1).text, QStringLiteral("Bu Ürünü Daha Önce Girdiniz!"));

    const auto elma = stored(9);
    ASSERT_TRUE(elma);
    EXPECT_EQ(elma->smadi.toString(), QStringLiteral("ELMA AMASYA"));
    EXPECT_DOUBLE_EQ(elma->fiyati.toDouble(), 3.125);
    EXPECT_EQ(elma->tarihi.toDate(), QDate(2009, 3, 1));
    EXPECT_EQ(elma->turu.toString(), QStringLiteral("Meyve"));
    // The refused code 5 kept its name: a refusal writes nothing.
    EXPECT_EQ(stored(5)->smadi.toString(), QStringLiteral("DOMATES"));
    // The text is stored exactly as typed, and the empty date box gives a null date.
    EXPECT_EQ(stored(10)->smadi.toString(), QStringLiteral("O'NEİL; DROP TABLE SBZMYV"));
    EXPECT_TRUE(stored(10)->tarihi.isNull());

    // After a save the boxes are reset and the date box is empty; a refusal
    // leaves them as typed.
    EXPECT_EQ(screen->dxEdit1->text(), QStringLiteral("0"));
    // The save of code 10 reset the boxes, and the date box is now empty instead of showing today.
    EXPECT_TRUE(screen->dxEdit2->text().isEmpty());
    EXPECT_TRUE(screen->dxEdit4->value().isNull());
    fill({5, QStringLiteral("BAŞKA"), 1.0, QVariant(), QString()});
    screen->dxBarButton1Click();
    // A refused save leaves the typed name in the box.
    EXPECT_EQ(screen->dxEdit2->text(), QStringLiteral("BAŞKA"));
    // 6 rows: the 3 seeded products plus codes 0, 9 and 10.
    EXPECT_EQ(count(), 6);
}

TEST_F(ProductsScreen, ChangeOverwritesTheProductWithTheCodeInTheBox) {
    search(QString());
    // An empty search lists every product, and row 0 is DOMATES with code 5.
    clickRow(0, Qt::LeftButton); // DOMATES, 5 (the database's order)
    ASSERT_EQ(screen->dxEdit1->text(), QStringLiteral("5"));
    // The code typed over the loaded one picks the product that is changed.
    screen->dxEdit1->setValue(6);
    screen->dxEdit3->setValue(8.5);
    screen->dxBarButton4Click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Değiştirildi"));
    EXPECT_EQ(stored(6)->smadi.toString(), QStringLiteral("DOMATES"));
    EXPECT_DOUBLE_EQ(stored(6)->fiyati.toDouble(), 8.5);
    EXPECT_EQ(stored(5)->smadi.toString(), QStringLiteral("DOMATES"));
    EXPECT_DOUBLE_EQ(stored(5)->fiyati.toDouble(), 12.5);
    // The boxes are not reset after a change, unlike after a save.
    EXPECT_EQ(screen->dxEdit1->text(), QStringLiteral("6")); // the boxes keep their content
    // The grid was searched again and shows the change.
    EXPECT_EQ(gridNames(), (QStringList{QStringLiteral("DOMATES"), QStringLiteral("DOMATES"),
                                        QStringLiteral("KAYISI")}));

    // A code no product has changes nothing and still reports success.
    screen->dxEdit1->setValue(99);
    // Code 99 matches no row: nothing is inserted, yet the success message still appears.
    screen->dxBarButton4Click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Değiştirildi"));
    EXPECT_FALSE(stored(99));
    EXPECT_EQ(count(), 3);
}

TEST_F(ProductsScreen, DeleteAsksAndRemovesTheCodeInTheBox) {
    screen->dxEdit1->setValue(6);
    messages.reply(false);
    // No leaves product 6 in place; the question is a warning whose default answer is No.
    screen->dxBarButton2Click();
    EXPECT_TRUE(stored(6));
    EXPECT_EQ(messages.last().icon, MessageIcon::Warning);
    EXPECT_EQ(messages.last().buttons, hal::ui::MessageButtons::YesNoDefaultNo);

    // Before any search the grid's dataset is closed; the delete still completes.
    messages.reply(true);
    // Deleting before any search still works and leaves the grid open on the other two products,
    // with the box still showing 6.
    screen->dxBarButton2Click();
    EXPECT_FALSE(stored(6));
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Silindi"));
    EXPECT_TRUE(dm->QryUrungir->active());
    EXPECT_EQ(gridNames(), (QStringList{QStringLiteral("DOMATES"), QStringLiteral("KAYISI")}));
    EXPECT_EQ(screen->dxEdit1->text(), QStringLiteral("6"));

    // With the grid on the product, and for a code nobody has.
    search(QStringLiteral("kay"));
    clickRow(0, Qt::RightButton);
    // Two Yes replies are queued, one for each of the next two deletes.
    messages.reply(true).reply(true);
    screen->dxBarButton2Click();
    EXPECT_FALSE(stored(7));
    EXPECT_TRUE(gridNames().isEmpty());
    screen->dxEdit1->setValue(99);
    // Code 99 has no row, yet the delete still reports success.
    screen->dxBarButton2Click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Silindi"));
    // Only DOMATES is left, after 6 and then 7 were deleted.
    EXPECT_EQ(count(), 1);
}

TEST_F(ProductsScreen, SearchFindsPartsOfNamesInAnyCaseAndNarrowsTheSharedList) {
    // The empty text lists all; a part matches in any case, including İ; a quote or two blanks
    // match nothing, since blanks are searched as typed.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QString(), {QStringLiteral("BİBER"), QStringLiteral("DOMATES"), QStringLiteral("KAYISI")}},
        {QStringLiteral("mat"), {QStringLiteral("DOMATES")}},
        {QStringLiteral("biber"), {QStringLiteral("BİBER")}},
        {QStringLiteral("A"), {QStringLiteral("DOMATES"), QStringLiteral("KAYISI")}},
        {QStringLiteral("O'"), {}},
        {QStringLiteral("  "), {}},
    };
    for (const auto &[text, names] : cases) {
        search(text);
        EXPECT_EQ(gridNames(), names) << text.toStdString();
    }
    // The invoice line grid picks from the same dataset: it is narrowed too.
    search(QStringLiteral("mat"));
    // The invoice-line dataset is this same query, so the last search leaves it with one record
    // and a CONTAINING condition.
    EXPECT_EQ(dm->QryUrungir->recordCount(), 1);
    EXPECT_TRUE(dm->QryUrungir->selectText().contains(QStringLiteral("CONTAINING :komadi")));
    // Enter in the search box runs the search as well.
    screen->cxTextEdit1->setText(QStringLiteral("kayı"));
    screen->cxTextEdit1->setFocus();
    // Return in the search box runs the same search as the button.
    QTest::keyClick(screen->cxTextEdit1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("KAYISI")});
}

TEST_F(ProductsScreen, GridPressLoadsTheRowAndOnlyWhenTheListIsOpen) {
    // Before any search the grid has no rows, so the click loads nothing and the code stays 0.
    clickRow(0, Qt::LeftButton); // closed: nothing happens
    EXPECT_EQ(screen->dxEdit1->text(), QStringLiteral("0"));
    search(QStringLiteral("kay"));
    clickRow(0, Qt::RightButton);
    // A right-button press also loads the row into every box and returns the focus to the code
    // box.
    EXPECT_EQ(screen->dxEdit1->text(), QStringLiteral("7"));
    EXPECT_EQ(screen->dxEdit2->text(), QStringLiteral("KAYISI"));
    EXPECT_DOUBLE_EQ(screen->dxEdit3->number(), 30.0);
    // The price shows with a comma and three decimals.
    EXPECT_EQ(screen->dxEdit3->lineEdit()->text(), QStringLiteral("30,000"));
    EXPECT_EQ(screen->dxEdit4->date(), QDate(2009, 2, 3));
    EXPECT_EQ(screen->dxPickEdit1->text(), QStringLiteral("Meyve"));
    EXPECT_EQ(QApplication::focusWidget(), screen->dxEdit1->lineEdit());
    // For looking at: build/shots/tfrmurun.png.
    search(QString());
    QDir().mkpath(QStringLiteral(HAL_BINARY_DIR "/shots"));
    QCoreApplication::processEvents();
    screen->grab().save(QStringLiteral(HAL_BINARY_DIR "/shots/tfrmurun.png"));
}

TEST_F(ProductsScreen, KeysNameBoxAndTheSharedTransaction) {
    // Enter and Down go forward through the boxes, Up back.
    screen->dxEdit1->setFocus();
    // Return moves forward from the code box to the name box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen->dxEdit2->lineEdit());
    typeText(screen->dxEdit2->lineEdit(), QStringLiteral("ıi çilek"));
    // Typed letters become capitals by Turkish rules: ı gives I, i gives İ, and ç gives Ç.
    EXPECT_EQ(screen->dxEdit2->text(), QStringLiteral("Iİ ÇİLEK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), screen->dxEdit3->lineEdit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), screen->dxEdit2->lineEdit());

    // F2 from a box saves; nothing is committed by the screen.
    screen->dxEdit1->setValue(11);
    // F2 pressed while the name box has focus saves the form.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Kaydedildi"));
    ASSERT_TRUE(stored(11));
    EXPECT_EQ(stored(11)->smadi.toString(), QStringLiteral("Iİ ÇİLEK"));
    // The rollback removes code 11, so the screen stored it without committing.
    dm->trans->rollbackRetaining();
    EXPECT_FALSE(stored(11));
}

TEST_F(ProductsScreen, ClosingHidesAndShowingAgainResetsOnlyTheBoxes) {
    search(QStringLiteral("mat"));
    screen->dxEdit1->setValue(42);
    // Escape only hides the screen; it is shown again on the same object below.
    QTest::keyClick(screen->dxEdit1->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
    screen->show();
    EXPECT_EQ(screen->cxTextEdit1->text(), QStringLiteral("mat"));
    // Showing again resets the code box but keeps the search text and the grid's narrowed rows.
    EXPECT_EQ(screen->dxEdit1->text(), QStringLiteral("0"));
    EXPECT_EQ(gridNames(), QStringList{QStringLiteral("DOMATES")});
}

TEST_F(ProductsScreen, ExcelAktarWritesTheGridAsShown) {
    QTemporaryDir dir;
    search(QString());
    // The dialog is answered with a ".txt" name, and the file written is checked as "urunler.xls".
    messages.choose(dir.filePath(QStringLiteral("urunler.txt")));
    screen->dxBarButton5->trigger();
    const QJsonArray rows = readWorkbook(dir.filePath(QStringLiteral("urunler.xls")))
                                .array()
                                .at(0)
                                .toObject()
                                .value(QStringLiteral("rows"))
                                .toArray();
    // 4 rows: a header row, then one row for each of the three products.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).toArray().at(1).toArray().at(1).toString(),
              QStringLiteral("Sebze Meyve Adı"));
    QStringList names;
    for (int r = 1; r < rows.size(); ++r)
        names << rows.at(r).toArray().at(1).toArray().at(1).toString();
    names.sort();
    // The exported names match the grid's names, compared after sorting both.
    EXPECT_EQ(names, gridNames());
}

// A failing export ends the handler in the general error box and leaves no file.
TEST_F(ProductsScreen, AFailingExportReachesTheErrorBox) {
    QTemporaryDir dir;
    search(QString());
    // The "yok" subfolder does not exist, so writing the file fails.
    messages.choose(dir.filePath(QStringLiteral("yok/urunler.xls")));
    // Clicks the toolbar's own button widget, so the export runs from a real mouse click rather
    // than a direct trigger.
    QWidget *button = screen->toolbar()->widgetForAction(screen->dxBarButton5);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // Exactly one message: an error box that names the file.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, MessageIcon::Error);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("urunler.xls")))
        << messages.last().text.toStdString();
    // The folder stays empty: no partial file is written and no "yok" folder is created.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(screen->isVisible());
}

// Two workstations on the private server: a change stores only over the product as
// this screen read it; another workstation's committed change is not overwritten.
TEST(ProductsServer, AChangeNeverOverwritesAnotherWorkstationsChange) {
    hal::test::ensureApplication();
    // Starts a server of its own on port 3077; the test is skipped, not failed, when it cannot
    // start.
    hal::test::PrivateServer server(3077);
    if (!server.error().isEmpty())
        GTEST_SKIP() << "Firebird server could not start: " << server.error().toStdString();
    const QString location = server.location(QStringLiteral("HAL.FDB"));
    hal::createDatabase(location);
    ModalScript messages;
    {
        hal::Tdmodul dm;
        dm.Database->setDatabaseName(location);
        dm.Database->connect();
        // A second session standing for another workstation, with its own transaction.
        hal::test::Session other(location);
        other.exec(QStringLiteral("insert into sbzmyv values (5, 'DOMATES', 12.5, "
                                  "'2009-02-01', 'Sebze')"));
        // Committed so the screen's transaction can read the product.
        other.tr->commitRetaining();
        Tfrmurun screen;
        screen.show();
        // An empty search followed by the grid's press handler, called directly with no event,
        // loads code 5; the ASSERT inside the lambda only returns from the lambda, though the
        // failure is still recorded.
        auto load = [&] {
            screen.cxTextEdit1->setText(QString());
            screen.cxButton1Click();
            screen.cxGrid1DBTableView1MouseDown(nullptr);
            ASSERT_EQ(screen.dxEdit1->text(), QStringLiteral("5"));
        };
        // Reads through a fresh session, so only committed prices are seen.
        auto storedPrice = [&] {
            return hal::test::Session(location)
                .exec(QStringLiteral("select fiyati from sbzmyv where kodu = 5"))
                .toDouble();
        };

        // Unchanged elsewhere: stored, and stored again from the same boxes.
        load();
        screen.dxEdit3->setValue(8.5);
        screen.dxBarButton4Click();
        // A second save from the same boxes does not conflict with the screen's own first save.
        screen.dxBarButton4Click();
        dm.trans->commitRetaining();
        EXPECT_DOUBLE_EQ(storedPrice(), 8.5);

        // Its own pending change rolled back (another screen cancelled): the row is
        // as read again, and the next change stores.
        screen.dxEdit3->setValue(8.0);
        screen.dxBarButton4Click();
        // Each change is rolled back, yet the second save still goes through and the committed
        // price stays 8.5.
        dm.trans->rollbackRetaining();
        screen.dxEdit3->setValue(7.0);
        screen.dxBarButton4Click();
        dm.trans->rollbackRetaining();
        EXPECT_DOUBLE_EQ(storedPrice(), 8.5);

        // Changed elsewhere after this screen read it: nothing stored, and said so.
        load();
        // The other session's committed change of the name makes the row differ from what the
        // screen read, so the price change is refused with StaleRecordError.
        other.exec(QStringLiteral("update sbzmyv set smadi = 'SALKIM DOMATES' where kodu = 5"));
        other.tr->commitRetaining();
        screen.dxEdit3->setValue(9.75);
        try {
            screen.dxBarButton4Click();
            FAIL() << "stored over another workstation's change";
        } catch (const hal::db::StaleRecordError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Bu kayıt siz okuduktan sonra başka bir "
                                                  "bilgisayarda değiştirilmiş; lütfen yeniden "
                                                  "açınız."));
        }
        dm.trans->commitRetaining();
        // Committing after the refusal still leaves 8.5, so nothing from the refused change was
        // written.
        EXPECT_DOUBLE_EQ(storedPrice(), 8.5);

        // Being changed elsewhere right now: the conflict names the other workstation.
        load();
        // The uncommitted update holds the row, so the save fails with a conflict error whose
        // message begins with the conflict sentence.
        other.exec(QStringLiteral("update sbzmyv set fiyati = 1 where kodu = 5"));
        try {
            screen.dxBarButton4Click();
            FAIL() << "no conflict";
        } catch (const hal::db::DbError &e) {
            EXPECT_TRUE(e.isConflict()) << e.what();
            EXPECT_TRUE(e.message().startsWith(hal::db::DbError::conflictSentence()));
        }
        // Rolling back releases the row, and once it is read again the save of 9.75 commits.
        other.tr->rollbackRetaining();
        // Read again, the change goes through.
        load();
        screen.dxEdit3->setValue(9.75);
        screen.dxBarButton4Click();
        dm.trans->commitRetaining();
        EXPECT_DOUBLE_EQ(storedPrice(), 9.75);
    }
    // Runs after the closing brace, once the data module and the sessions are destroyed, so no
    // connection is left on the database being dropped.
    hal::db::Connection::dropDatabase(location, QStringLiteral("SYSDBA"),
                                      QStringLiteral("plumtrove"));
}

} // namespace
