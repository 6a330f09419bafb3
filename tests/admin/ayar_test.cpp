// Re-stamping: every header of a period gets 111 as the user who last changed it.
#include "tests/admin/adminfixture.h"

#include "admin/tfrmayar.h"
#include "admin/tfrmsabit.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/screens.h"

#include <QDate>
#include <QDialog>
#include <QPushButton>

namespace hal::test {
namespace {

// Five headers around March 2009: A1 falls the day before the 1st and A5 the day after the 31st,
// so a March period tests both ends.
class AyarTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        const struct {
            const char *no;
            QDate date;
            int user;
        } headers[] = {{"A1", QDate(2009, 2, 28), 5},
                       {"A2", QDate(2009, 3, 1), 5},
                       {"A3", QDate(2009, 3, 15), 7},
                       {"A4", QDate(2009, 3, 31), 5},
                       {"A5", QDate(2009, 4, 1), 5}};
        // The sira values run 1 to 5 in the order of the table.
        int sira = 0;
        for (const auto &h : headers)
            pending(QStringLiteral("insert into alttoplam (faturano, sira, faturatarihi, komkodu, "
                                   "degistirenkullanici) values (:no, :sira, :tarih, 1, :kul)"),
                    {QString::fromLatin1(h.no), ++sira, h.date, h.user});
        // commitRetaining makes these rows visible to committed() and keeps the transaction open,
        // so a later rollbackRetaining returns to exactly these rows.
        dm->trans->commitRetaining();
    }
    // Reads through the data module's own transaction, so uncommitted stamps show too, as "A1=5
    // A2=111 ..." in invoice number order.
    QString stamps() {
        QStringList out;
        db::Statement st(dm->Database, dm->trans);
        st.setSql(QStringLiteral(
            "select faturano, degistirenkullanici from alttoplam order by faturano"));
        st.execute();
        while (st.fetch())
            out << st.value(0).toString() + QLatin1Char('=') + st.value(1).toString();
        return out.join(QLatin1Char(' '));
    }
    // Opens the dialog the way "Bakım" does, fills the two boxes and presses "Uygula".
    void apply(const QDate &from, const QDate &to, bool *stillOpen = nullptr) {
        // The handler stands in for the user on the modal dialog: it fills both dates, presses
        // Uygula and returns the dialog's result as its exit value.
        messages->onDialog([&](QDialog &d) {
            auto &dlg = static_cast<TFrmAyar &>(d);
            EXPECT_EQ(FrmAyar, &dlg);
            dlg.cxDateEdit1->setDate(from);
            dlg.cxDateEdit2->setDate(to);
            dlg.cxButton1->click();
            if (stillOpen)
                *stillOpen = dlg.isVisible();
            return dlg.result();
        });
        Tfrmsabit sabit;
        // Clearing the records first means count() covers only the messages of this one run.
        messages->clearRecords();
        sabit.dxBarButton5Click();
        EXPECT_EQ(FrmAyar, nullptr);
    }
};

TEST_F(AyarTest, HeadersOfThePeriodBothEndsIncludedGet111AndARollbackUndoesIt) {
    bool open = true;
    apply(QDate(2009, 3, 1), QDate(2009, 3, 31), &open);
    EXPECT_FALSE(open);
    EXPECT_EQ(messages->count(), 0); // no message, no count
    EXPECT_EQ(stamps(), QStringLiteral("A1=5 A2=111 A3=111 A4=111 A5=5"));
    // The stamps are not yet committed: a second connection sees no 111, and the rollback below
    // restores the earlier values.
    EXPECT_EQ(
        committed(QStringLiteral("select count(*) from alttoplam where degistirenkullanici = 111"))
            .toInt(),
        0);

    dm->trans->rollbackRetaining();
    EXPECT_EQ(stamps(), QStringLiteral("A1=5 A2=5 A3=7 A4=5 A5=5"));
}

TEST_F(AyarTest, APeriodWithoutInvoicesOrTurnedRoundChangesNothingAndCloses) {
    // A year with no invoices and a period whose start lies after its end both leave every header
    // as it was.
    for (const auto &[from, to] : {std::pair{QDate(2010, 1, 1), QDate(2010, 12, 31)},
                                   std::pair{QDate(2009, 3, 31), QDate(2009, 3, 1)}}) {
        bool open = true;
        apply(from, to, &open);
        EXPECT_FALSE(open);
        EXPECT_EQ(messages->count(), 0);
        EXPECT_EQ(stamps(), QStringLiteral("A1=5 A2=5 A3=7 A4=5 A5=5"));
    }
}

TEST_F(AyarTest, AnEmptyDateBoxIsRefusedWithAMessageInsteadOfStampingAnything) {
    for (const auto &[from, to] :
         {std::pair{QDate(), QDate(2009, 3, 31)}, std::pair{QDate(2009, 3, 1), QDate()}}) {
        // open starts false, so the check proves that the dialog stayed open after the refused
        // press.
        bool open = false;
        apply(from, to, &open);
        EXPECT_TRUE(open);
        ASSERT_EQ(messages->count(), 1);
        EXPECT_EQ(messages->last().text, QStringLiteral("Başlangıç ve bitiş tarihlerini giriniz."));
        EXPECT_EQ(messages->last().icon, ui::MessageIcon::Warning);
        EXPECT_EQ(stamps(), QStringLiteral("A1=5 A2=5 A3=7 A4=5 A5=5"));
    }
}

TEST_F(AyarTest, KapatChangesNothing) {
    messages->onDialog([](QDialog &d) {
        auto &dlg = static_cast<TFrmAyar &>(d);
        dlg.cxDateEdit1->setDate(QDate(2009, 1, 1));
        dlg.cxDateEdit2->setDate(QDate(2009, 12, 31));
        // The second button closes the dialog without applying the dates.
        dlg.cxButton2->click();
        return dlg.result();
    });
    Tfrmsabit sabit;
    sabit.dxBarButton5Click();
    EXPECT_EQ(stamps(), QStringLiteral("A1=5 A2=5 A3=7 A4=5 A5=5"));
}

} // namespace
} // namespace hal::test
