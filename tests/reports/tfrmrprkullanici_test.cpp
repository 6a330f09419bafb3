// The user entry query on the fixture's invoice lines.
#include "reports/tfrmrprkullanici.h"

#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "tests/reports/reportsfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace hal::test {
namespace {

class KullaniciTest : public ReportsTest {
protected:
    void SetUp() override {
        ReportsTest::SetUp();
        screen = std::make_unique<TFrmRprKullanici>();
        screen->show();
        QApplication::setActiveWindow(screen.get());
    }
    void TearDown() override {
        screen.reset();
        ReportsTest::TearDown();
    }
    // Typing the code and pressing F5 in the box's inner line edit runs the screen's query; the
    // test reads the result from dm->QryKullanicirapor, not from the grid.
    void ask(const QString &code) {
        screen->cxTextEdit1->setText(code);
        QTest::keyClick(screen->cxTextEdit1->lineEdit(), Qt::Key_F5);
    }
    // "product/user" of every row, sorted.
    QStringList entries() {
        QStringList out;
        // Columns 3 and 5 of the select are F.PARCAADI and KULLANICI, so each entry reads like
        // "ELMA/AYŞE"; sorting makes the check independent of the row order the statement returns.
        for (const auto &r : rows(dm->QryKullanicirapor))
            out << r.at(3).toString() + QLatin1Char('/') + r.at(5).toString();
        out.sort();
        return out;
    }

    std::unique_ptr<TFrmRprKullanici> screen;
};

TEST_F(KullaniciTest, ListsTheAgentsLinesWithTheNamesOfTheUsersStillThere) {
    EXPECT_EQ(QApplication::focusWidget(), screen->cxTextEdit1->lineEdit());
    // Empty box: nothing happens.
    QTest::keyClick(screen->cxTextEdit1->lineEdit(), Qt::Key_F5);
    // An empty select text shows that F5 on an empty box prepared no statement at all.
    EXPECT_TRUE(dm->QryKullanicirapor->selectSql().isEmpty());

    // The user row is deleted inside the module's own transaction, so the join on Kullanici drops
    // that user's lines, as the "10" case shows with ARMUT missing.
    pending(QStringLiteral("delete from kullanici where kuladi = 'VELİ'"));
    const struct {
        const char *code;
        QStringList entries;
    } cases[] = {
        {"10", {"ELMA/AYŞE", "MARUL/1"}}, // ARMUT was entered by the deleted user
        {"3",
         {"ARMUT/1", "DOMATES/AYŞE", "DOMATES/AYŞE", "ELMA/1", "KABAK/1", "KABAK/1", "MARUL/1"}},
        {"12", {}},
    };
    for (const auto &c : cases) {
        ask(QString::fromLatin1(c.code));
        db::DataSet *q = dm->QryKullanicirapor;
        EXPECT_EQ(
            q->selectSql(),
            (QStringList{QStringLiteral("Select F.KOMISYONCUKODU,F.TARIH,F.PARCANO,F.PARCAADI,"
                                        "F.TUTAR,K.KULADI KULLANICI From Fatura F, Kullanici K"),
                         QStringLiteral("Where F.kullanici=K.kulKODU AND komisyoncukodu=:kod")}));
        // The code is bound as an integer parameter :kod rather than written into the statement
        // text.
        EXPECT_EQ(q->param(QStringLiteral("kod")), QVariant(QString::fromLatin1(c.code).toInt()));
        EXPECT_EQ(entries(), c.entries) << c.code;
        // The bound statement must return exactly the rows that spliced(q) gives for the same
        // query.
        EXPECT_EQ(rows(q), spliced(q));
    }
    // Enter in the box asks as well.
    screen->cxTextEdit1->setText(QStringLiteral("10"));
    QTest::keyClick(screen->cxTextEdit1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(entries().size(), 2);
    shot(screen.get(), QStringLiteral("tfrmrprkullanici"));
    EXPECT_EQ(messages->count(), 0);

    // Showing again empties the box and keeps the result.
    screen->close();
    // The earlier query stays open across close and show, so the two ELMA/MARUL entries are still
    // there.
    screen->show();
    EXPECT_TRUE(screen->cxTextEdit1->text().isEmpty());
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(KullaniciTest, TextThatIsNoWholeNumberStopsWithTheConversionErrorAndAnEmptyGrid) {
    ask(QStringLiteral("3"));
    // Asking "3" first leaves an open result, so the inactive query afterwards shows the failed
    // conversion closed it and did not merely skip opening one.
    ask(QStringLiteral("3' or 1=1 --"));
    ASSERT_EQ(messages->count(), 1);
    EXPECT_EQ(messages->last().icon, ui::MessageIcon::Error);
    EXPECT_EQ(messages->last().text, QStringLiteral("'3' or 1=1 --' geçerli bir tam sayı değil"));
    EXPECT_FALSE(dm->QryKullanicirapor->active());
}

} // namespace
} // namespace hal::test
