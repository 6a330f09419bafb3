// The users screen: the grid over TblUser, storing and deleting without a commit.
#include "tests/admin/adminfixture.h"

#include "admin/tfrmkullanicilar.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"

namespace hal::test {
namespace {

// Helpers for the users screen; the two lookups go through pending(), so they see rows the form's
// dataset has stored in the open transaction before anything is committed.
class KullanicilarTest : public AdminTest {
protected:
    // Types a row's three cells the way the grid's cell editor writes them.
    static void typeRow(Tfrmkullanicilar &frm, int row, const QString &name,
                        const QString &password, const QString &right) {
        // Writes through the grid's model with EditRole, the same path the cell editor takes, so
        // columns 0, 1 and 2 must stay name, password and right in that order.
        auto *model = frm.cxGrid1->dataModel();
        const QStringList values{name, password, right};
        for (int c = 0; c < 3; ++c) {
            // An ASSERT inside this void helper returns only from the helper, so a refused setData
            // fails the test but lets the calling test body go on.
            ASSERT_TRUE(model->setData(model->index(row, c), values.at(c), Qt::EditRole));
        }
    }
    // Counts rows under the exact name; after the rename from "ayşe" to "AYŞE" the first test
    // expects 0 under the old spelling, so it relies on a case-sensitive comparison of kuladi.
    int countOf(const QString &name) {
        return pending(QStringLiteral("select count(*) from kullanici where kuladi = :v"), {name})
            .toInt();
    }
    // Follows a row by its KULKODU key rather than by name, so a renamed row is still found as the
    // same row.
    QString nameOf(const QVariant &code) {
        return pending(QStringLiteral("select kuladi from kullanici where kulkodu = :v"), {code})
            .toString();
    }
};

TEST_F(KullanicilarTest, ARowStoredInThisShowingCanBeChangedAndDeletedAgainWithoutACommit) {
    Tfrmkullanicilar frm;
    frm.show();
    // The table is open once the form is shown, and exactly one user is present at the start, so
    // the row appended below is index 1.
    ASSERT_TRUE(dm->TblUser->active());
    ASSERT_EQ(frm.cxGrid1->dataModel()->rowCount(), 1);

    frm.cxGrid1->appendRecord();
    typeRow(frm, 1, QStringLiteral("ayşe"), QStringLiteral("Şİ1"), QStringLiteral("v"));
    // KAYDET on the inserted row posts it and shows one information notice.
    frm.dxBarButton1Click();
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().text, QStringLiteral("Bilgiler Kaydedildi"));
    EXPECT_EQ(messages->last().icon, ui::MessageIcon::Information);
    // The key is read back from the dataset after the post; a null key would leave the next store
    // with no way to reach the row it just inserted.
    const QVariant code = dm->TblUser->field(QStringLiteral("KULKODU")).value();
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(nameOf(code), QStringLiteral("ayşe"));
    // The concatenation checks password and right in one query: "Şİ1" joined with "v" gives
    // "Şİ1v", and the lower-case right is stored as typed.
    EXPECT_EQ(
        pending(QStringLiteral("select kulsifresi || yetki from kullanici where kulkodu = :v"),
                {code})
            .toString(),
        QStringLiteral("Şİ1v"));

    // Retypes the same row; the second store must update it by key, not insert a second user.
    typeRow(frm, 1, QStringLiteral("AYŞE"), QStringLiteral("Şİ1"), QStringLiteral("Y"));
    frm.dxBarButton1Click();
    EXPECT_EQ(nameOf(code), QStringLiteral("AYŞE"));
    EXPECT_EQ(countOf(QStringLiteral("ayşe")), 0);

    // The Yes answer is queued before the delete asks its question.
    messages->reply(true);
    frm.dxBarButton2Click();
    // Three messages: two "Bilgiler Kaydedildi" notices from the two stores plus the delete
    // question, so the delete itself shows nothing more.
    ASSERT_EQ(messages->count(), 3);
    EXPECT_EQ(messages->last().text, QStringLiteral("Seçili Satırı Silmek İstiyor musunuz?"));
    EXPECT_EQ(messages->last().buttons, ui::MessageButtons::YesNoDefaultNo);
    EXPECT_EQ(messages->last().icon, ui::MessageIcon::Warning);
    EXPECT_EQ(countOf(QStringLiteral("AYŞE")), 0);
    // Pending and committed counts are both 1: only the starting user is left and nothing was
    // committed on the way.
    EXPECT_EQ(pending(QStringLiteral("select count(*) from kullanici")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from kullanici")).toInt(), 1);
}

TEST_F(KullanicilarTest, TheGridStoresARowWhenTheCursorLeavesItAndALaterChangeReachesIt) {
    Tfrmkullanicilar frm;
    frm.show();
    frm.cxGrid1->appendRecord();
    typeRow(frm, 1, QStringLiteral("mehmet"), QStringLiteral("2"), QStringLiteral("Y"));
    // Moving the cursor to row 0 posts the edited row without KAYDET and without any notice.
    frm.cxGrid1->setCurrentIndex(frm.cxGrid1->dataModel()->index(0, 0));
    EXPECT_EQ(countOf(QStringLiteral("mehmet")), 1);
    EXPECT_EQ(messages->count(), 0);

    // Goes back onto the stored row, so the typing below edits that record instead of starting
    // another.
    frm.cxGrid1->setCurrentIndex(frm.cxGrid1->dataModel()->index(1, 1));
    typeRow(frm, 1, QStringLiteral("mehmet"), QStringLiteral("yeni"), QStringLiteral("Y"));
    frm.dxBarButton1Click();
    EXPECT_EQ(pending(QStringLiteral("select kulsifresi from kullanici where kuladi = 'mehmet'"))
                  .toString(),
              QStringLiteral("yeni"));

    // Stored rows are pending work: a rollback by any screen takes them away.
    dm->trans->rollbackRetaining();
    // The rollback takes away the row stored by leaving it as well as the change stored by KAYDET.
    EXPECT_EQ(countOf(QStringLiteral("mehmet")), 0);
}

TEST_F(KullanicilarTest, KaydetOnTheEmptyRowAppendedAfterTheLastStoresNoNamelessUser) {
    Tfrmkullanicilar frm;
    frm.show();
    frm.cxGrid1->appendRecord();
    typeRow(frm, 1, QStringLiteral("ayşe"), QStringLiteral("2"), QStringLiteral("V"));
    // Enter from the last cell stores the row and appends the next, empty one.
    frm.cxGrid1->setCurrentIndex(frm.cxGrid1->dataModel()->index(1, 2));
    frm.cxGrid1->moveToNextCell();
    // The dataset is back in Insert on that empty row when KAYDET is pressed.
    ASSERT_EQ(dm->TblUser->state(), db::DataSetState::Insert);
    // KAYDET must drop the empty insert instead of posting it: two users in the table (the
    // starting one and "ayşe"), none with a null name, and two rows in the grid.
    frm.dxBarButton1Click();
    EXPECT_EQ(messages->last().text, QStringLiteral("Bilgiler Kaydedildi"));
    EXPECT_EQ(pending(QStringLiteral("select count(*) from kullanici")).toInt(), 2);
    EXPECT_EQ(
        pending(QStringLiteral("select count(*) from kullanici where kuladi is null")).toInt(), 0);
    EXPECT_EQ(frm.cxGrid1->dataModel()->rowCount(), 2);
}

TEST_F(KullanicilarTest, SatirSilAnsweredNoKeepsTheRowAndANewUnstoredRowIsOnlyDropped) {
    Tfrmkullanicilar frm;
    frm.show();
    // No is queued as the answer to the delete question.
    messages->reply(false);
    frm.dxBarButton2Click();
    EXPECT_EQ(pending(QStringLiteral("select count(*) from kullanici")).toInt(), 1);
    EXPECT_EQ(frm.cxGrid1->dataModel()->rowCount(), 1);

    frm.cxGrid1->appendRecord();
    // Only a name is typed; the row is never stored.
    typeRow(frm, 1, QStringLiteral("geçici"), QString(), QString());
    messages->reply(true);
    // Deleting a row that was never stored only cancels the insert: the grid is back to one row in
    // Browse and the table count is unchanged.
    frm.dxBarButton2Click();
    EXPECT_EQ(frm.cxGrid1->dataModel()->rowCount(), 1);
    EXPECT_EQ(dm->TblUser->state(), db::DataSetState::Browse);
    EXPECT_EQ(pending(QStringLiteral("select count(*) from kullanici")).toInt(), 1);
}

TEST_F(KullanicilarTest, ASecondShowingKeepsTheRowsReadAtTheFirst) {
    Tfrmkullanicilar frm;
    frm.show();
    {
        // A separate session commits a new user; its scope closes it before the form is shown
        // again.
        Session other(tdb.location());
        other.exec(QStringLiteral(
            "insert into kullanici (kuladi, kulsifresi, yetki) values ('başka', '9', 'Y')"));
        other.tr->commit();
    }
    // KAPAT hides the form without destroying it.
    frm.dxBarButton3Click();
    EXPECT_FALSE(frm.isVisible());
    frm.show();
    // The second showing does not read the table again: the user committed meanwhile by the other
    // session is not listed.
    EXPECT_EQ(frm.cxGrid1->dataModel()->rowCount(), 1);
}

} // namespace
} // namespace hal::test
