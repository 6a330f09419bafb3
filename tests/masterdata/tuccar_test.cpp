// The merchants: the data-bound entry screen and the list, on a real database.
#include "masterdata/registerscreen.h"
#include "masterdata/tfrmtuccargir.h"
#include "masterdata/tfrmtuccarliste.h"
#include "platform/ui/dataeditors.h"
#include "tests/masterdata/registersfixture.h"

#include <QLineEdit>

namespace hal::test {
namespace {

// Each test starts with three merchants, whose tax numbers are 111, 222 and 333, and an open
// merchants table. pending() reads what this workstation sees, including work not yet committed.
// committed() reads only what has been committed.
class Merchants : public RegistersTest {
protected:
    void SetUp() override {
        RegistersTest::SetUp();
        // Each row holds the name, the tax office and the tax number. The literals are UTF-8
        // because of the Turkish letters, so each one goes through QString::fromUtf8.
        const char *rows[][3] = {{"ŞEKER GIDA", "ANTALYA", "111"},
                                 {"ÇINAR", "MURATPAŞA", "222"},
                                 {"DENİZ MEYVE", "KEPEZ", "333"}};
        for (const auto &r : rows)
            stored(QStringLiteral("insert into tuccar (id, unvani, vergidairesi, vergino) values "
                                  "(next value for gen_tuccar_id, :a, :d, :n)"),
                   {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])});
        // The table is opened after the inserts so that it holds the seeded rows. ŞEKER GIDA is
        // the current record when a screen opens, as the first test checks.
        dm->TblTuccar->open();
    }
    // The count goes through the pending view, so uncommitted inserts and deletes are included.
    int merchants() { return pending(QStringLiteral("select count(*) from tuccar")).toInt(); }
    // When no row has the tax number, this returns a null QVariant. The delete check in the second
    // test relies on that.
    QVariant committedName(const QString &taxNumber) {
        return committed(QStringLiteral("select unvani from tuccar where vergino = :n"),
                         {taxNumber});
    }
    // Selecting all first makes the typed text replace the box's contents instead of adding to
    // them.
    static void typeInto(ui::TextEdit *box, const QString &text) {
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        typeText(box->lineEdit(), text);
    }
};

// The screen edits the current record in place. Saving it with its own unchanged tax number 111 is
// refused as a duplicate. F7 then keeps the edit anyway.
TEST_F(Merchants, TheOwnUnchangedTaxNumberRefusesKaydetWhileYeniKayitStoresAndCommits) {
    TFrmTuccarGir screen;
    show(&screen);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Tüccar Girişi"));
    EXPECT_EQ(screen.cxDBTextEdit1->text(), QStringLiteral("ŞEKER GIDA"));
    EXPECT_EQ(QApplication::focusWidget(), screen.cxDBTextEdit1->lineEdit());

    typeInto(screen.cxDBTextEdit1, QStringLiteral("ŞEKER GIDA LTD"));
    // F2 is Kaydet. Here it shows one warning, the record stays in Edit, and the database still
    // has the old name.
    key(Qt::Key_F2);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Bu kişiyi daha önce girdiniz!"));
    EXPECT_EQ(messages.last().caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(messages.last().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(messages.last().buttons, ui::MessageButtons::Ok);
    EXPECT_EQ(dm->TblTuccar->state(), db::DataSetState::Edit);
    EXPECT_EQ(screen.cxDBTextEdit1->text(), QStringLiteral("ŞEKER GIDA LTD"));
    EXPECT_EQ(pending(QStringLiteral("select unvani from tuccar where vergino = '111'")).toString(),
              QStringLiteral("ŞEKER GIDA"));

    // F7 (Yeni Kayıt) posts and commits the pending edit without asking anything, since the
    // message count stays 1. It then opens an empty record with focus on the name box.
    key(Qt::Key_F7);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(committedName(QStringLiteral("111")).toString(), QStringLiteral("ŞEKER GIDA LTD"));
    EXPECT_EQ(dm->TblTuccar->state(), db::DataSetState::Insert);
    EXPECT_TRUE(screen.cxDBTextEdit1->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), screen.cxDBTextEdit1->lineEdit());
    shot(&screen, QStringLiteral("tfrmtuccargir"));
}

TEST_F(Merchants, ASecondMerchantWithATaxNumberIsRefusedAndStaysUnsaved) {
    TFrmTuccarGir screen;
    show(&screen);
    key(Qt::Key_F7);
    // Enter walks name, tax office, tax number.
    typeText(QApplication::focusWidget(), QStringLiteral("YENİ ALICI"));
    key(Qt::Key_Return);
    typeText(QApplication::focusWidget(), QStringLiteral("KONYAALTI"));
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen.cxDBTextEdit3->lineEdit());
    typeText(QApplication::focusWidget(), QStringLiteral("444"));
    // Tax number 444 is not used yet, so the record is committed with no message. The dataset goes
    // straight back to Insert for the next merchant.
    key(Qt::Key_F2);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(committedName(QStringLiteral("444")).toString(), QStringLiteral("YENİ ALICI"));
    EXPECT_EQ(dm->TblTuccar->state(), db::DataSetState::Insert);

    // A second record reusing 444, saved with the toolbar button, gets the same warning. Its typed
    // name stays on screen, and the row count stays at the 3 seeded merchants plus 444.
    typeInto(screen.cxDBTextEdit1, QStringLiteral("İKİNCİ"));
    typeInto(screen.cxDBTextEdit3, QStringLiteral("444"));
    screen.dxBarButton1->trigger();
    EXPECT_EQ(messages.last().text, QStringLiteral("Bu kişiyi daha önce girdiniz!"));
    EXPECT_EQ(dm->TblTuccar->state(), db::DataSetState::Insert);
    EXPECT_EQ(screen.cxDBTextEdit1->text(), QStringLiteral("İKİNCİ"));
    EXPECT_EQ(merchants(), 4);

    // "SİL [F3]" deletes the current merchant and commits.
    dm->TblTuccar->cancel();
    ASSERT_TRUE(dm->TblTuccar->locate(QStringLiteral("VERGINO"), QStringLiteral("222")));
    // The Yes answer is queued before the button asks, so the delete goes ahead.
    messages.reply(true);
    screen.dxBarButton2->trigger();
    EXPECT_EQ(messages.last().text, QStringLiteral("Seçili Tüccarı Silmek İstiyor musunuz?"));
    EXPECT_EQ(messages.last().buttons, ui::MessageButtons::YesNoDefaultNo);
    // The committed count is 3: four rows minus the deleted 222.
    EXPECT_TRUE(committedName(QStringLiteral("222")).isNull());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from tuccar")).toInt(), 3);
}

TEST_F(Merchants, TheListShowsTheDatasetAsLeftUntilASearchAndDeletesWithoutCommit) {
    // As the invoice entry screen leaves it after a merchant code was typed.
    RegisterScreen::requery(
        dm->TblTuccar, {QStringLiteral("Select * From tuccar"), QStringLiteral("Where vergino=:n")},
        {QStringLiteral("222")});
    TFrmTuccarListe list;
    show(&list);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Tüccar Listesi"));
    EXPECT_EQ(QApplication::focusWidget(), list.cxTextEdit1->lineEdit());
    EXPECT_EQ(column(list.cxGrid1DBTableView1, 1), QStringList{QStringLiteral("ÇINAR")});
    // Typing "E" searches every merchant, not only the requeried one. ŞEKER GIDA and DENİZ MEYVE
    // match and ÇINAR does not. Backspace empties the search, and all 3 show again with 3 in the
    // name column's footer.
    typeText(list.cxTextEdit1->lineEdit(), QStringLiteral("E"));
    EXPECT_EQ(column(list.cxGrid1DBTableView1, 1),
              (QStringList{QStringLiteral("ŞEKER GIDA"), QStringLiteral("DENİZ MEYVE")}));
    QTest::keyClick(list.cxTextEdit1->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(column(list.cxGrid1DBTableView1, 1).size(), 3);
    EXPECT_EQ(list.cxGrid1DBTableView1->footerText(1), QStringLiteral("3"));

    selectRow(list.cxGrid1DBTableView1, 0);
    messages.reply(true);
    // This asks two questions in order: records().at(0) is the Yes/No confirmation, and the last
    // message reports the deletion. Pending then counts 2, while the committed count stays 3.
    list.dxBarButton2->trigger();
    EXPECT_EQ(messages.records().at(0).text,
              QStringLiteral("Seçili Tüccarı Silmek İstediğinize Emin misiniz?"));
    EXPECT_EQ(messages.records().at(0).buttons, ui::MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(messages.last().text, QStringLiteral("Bilgiler Silindi"));
    EXPECT_EQ(merchants(), 2);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from tuccar")).toInt(), 3);
    EXPECT_EQ(column(list.cxGrid1DBTableView1, 1).size(), 3);
    shot(&list, QStringLiteral("tfrmtuccarliste"));
}

} // namespace
} // namespace hal::test
