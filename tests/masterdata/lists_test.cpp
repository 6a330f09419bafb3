// What the three lists share: "SEÇ", whose chosen code reaches the screen registered
// under PickTarget only when the text is one this list serves and that screen is
// open; the keys; the window kept in its settings store; the export.
#include "masterdata/tfrmkomisyonculistesi.h"
#include "masterdata/tfrmmustahsillistesi.h"
#include "masterdata/tfrmtuccarliste.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/savedialog.h"
#include "tests/masterdata/registersfixture.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <functional>
#include <map>

namespace hal::test {
namespace {

const QStringList allTargets = {
    QStringLiteral("rapor2"),       QStringLiteral("faturalistesi"),
    QStringLiteral("faturagir"),    QStringLiteral("genelmustahsil"),
    QStringLiteral("rapor2tuccar"), QStringLiteral("raportuccar"),
};

// Seeds two committed rows in each of the three tables, so every list's grid has a row 1 whose
// code differs from its first row's code.
class Lists : public RegistersTest {
protected:
    void SetUp() override {
        RegistersTest::SetUp();
        stored(QStringLiteral("insert into kmsy (komno, komadi) values (4, 'AHMET')"));
        stored(QStringLiteral("insert into kmsy (komno, komadi) values (17, 'MEHMET')"));
        stored(QStringLiteral("insert into mustahsil (id, unvani) values (5, 'ALİ')"));
        stored(QStringLiteral("insert into mustahsil (id, unvani) values (26, 'VELİ')"));
        stored(QStringLiteral("insert into tuccar (id, unvani) values (8, 'ŞEKER')"));
        stored(QStringLiteral("insert into tuccar (id, unvani) values (39, 'ÇINAR')"));
        // The producer and merchant datasets are opened before any list is constructed; the agent
        // table is left as the base fixture has it.
        dm->TblMustahsil->open();
        dm->TblTuccar->open();
    }

    // One entry of the table-driven tests: a label for failure output, a factory for a fresh
    // window, the PickKind and code a served receiver must get, and the texts the list serves.
    struct ListKind {
        const char *name;
        std::function<std::unique_ptr<RegisterList>()> make;
        PickKind kind;
        // 17, 26 and 39 are the second seeded code of each table, and the tests select grid row 1
        // to get them, so this holds only while the grid shows rows in insertion order.
        qint64 secondCode; // the code of the second row
        QStringList serves;
    };
    // Builds a new vector on each call, and each make lambda constructs a new window, so no pick
    // run reuses a list closed by an earlier run.
    static std::vector<ListKind> lists() {
        return {
            {"agents", [] { return std::make_unique<TFrmKomisyoncuListesi>(); }, PickKind::Agent,
             17, TFrmKomisyoncuListesi::pickTargets()},
            {"producers", [] { return std::make_unique<TFrmMustahsilListesi>(); },
             PickKind::Producer, 26, TFrmMustahsilListesi::pickTargets()},
            {"merchants", [] { return std::make_unique<TFrmTuccarListe>(); }, PickKind::Merchant,
             39, TFrmTuccarListe::pickTargets()},
        };
    }
};

TEST_F(Lists, EachTextItServesGetsTheCodeAndTheListCloses) {
    // The served texts are pinned first because the loop below reads lk.serves from these same
    // functions, so a list serving nothing would otherwise pass unnoticed.
    EXPECT_EQ(TFrmKomisyoncuListesi::pickTargets(),
              (QStringList{QStringLiteral("rapor2"), QStringLiteral("faturalistesi"),
                           QStringLiteral("faturagir")}));
    EXPECT_EQ(TFrmMustahsilListesi::pickTargets(),
              (QStringList{QStringLiteral("genelmustahsil"), QStringLiteral("faturagir")}));
    EXPECT_EQ(TFrmTuccarListe::pickTargets(),
              (QStringList{QStringLiteral("rapor2tuccar"), QStringLiteral("raportuccar"),
                           QStringLiteral("faturagir")}));

    // Every receiving screen is open: only the one named by PickTarget gets the code,
    // and only from a list that serves that text.
    std::map<QString, std::unique_ptr<Receiver>> open;
    // Each Receiver registers under its text for as long as it lives, so all six screens stay open
    // through the whole loop.
    for (const QString &t : allTargets)
        open[t] = std::make_unique<Receiver>(t);
    // The three ways of choosing: the toolbar's "SEÇ", Enter and a double click in the grid.
    const std::function<void(RegisterList &)> choose[] = {
        [](RegisterList &l) { l.dxBarButton5->trigger(); },
        [](RegisterList &l) {
            // The grid is focused first so the Return key event is handled by the grid and not by
            // the search box.
            l.cxGrid1DBTableView1->setFocus();
            QTest::keyClick(l.cxGrid1DBTableView1, Qt::Key_Return);
        },
        [](RegisterList &l) {
            auto *grid = l.cxGrid1DBTableView1;
            scrollToEnd(grid);
            // The centre of the cell at row 1, column 1; scrollToEnd runs first so the model has
            // fetched that row before visualRect is asked for it.
            const QPoint at = grid->visualRect(grid->model()->index(1, 1)).center();
            // The press and the double click as the window system delivers them.
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, at);
            // The double-click event is built by hand and sent straight to the viewport after the
            // press, in the order the window system uses.
            QMouseEvent dbl(QEvent::MouseButtonDblClick, at, grid->viewport()->mapToGlobal(at),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid->viewport(), &dbl);
        },
    };
    // The counter runs across all 18 runs and is taken modulo 3; six targets per list is a
    // multiple of three, so a given target is always chosen the same way for every list, for
    // example "rapor2" always by the toolbar.
    int way = 0;
    for (const ListKind &lk : lists()) {
        for (const QString &target : allTargets) {
            // Clears what the previous run delivered, so a stale value cannot pass the checks
            // below.
            for (auto &[t, r] : open)
                r->got.reset();
            pickRegistry().PickTarget = target;
            auto list = lk.make();
            show(list.get());
            // Row 1 is the second seeded row, whose code is lk.secondCode.
            selectRow(list->cxGrid1DBTableView1, 1);
            choose[way++ % 3](*list);
            // The list closes on a choice whether or not any screen receives the code.
            EXPECT_FALSE(list->isVisible()) << lk.name << " " << target.toStdString();
            for (const auto &[t, r] : open) {
                // At most one receiver may hold a value: for agents and "genelmustahsil" the text
                // is not served, so every receiver must stay empty.
                if (t == target && lk.serves.contains(target)) {
                    ASSERT_TRUE(r->got) << lk.name << " " << t.toStdString();
                    EXPECT_EQ(r->got->first, lk.kind);
                    EXPECT_EQ(r->got->second, lk.secondCode);
                } else {
                    EXPECT_FALSE(r->got) << lk.name << " " << target.toStdString() << " wrote into "
                                         << t.toStdString();
                }
            }
        }
    }
}

TEST_F(Lists, ATextWithNoOpenScreenOrNoTextWritesNowhere) {
    std::optional<Receiver> invoiceEntry;
    invoiceEntry.emplace(QStringLiteral("faturagir"));
    // Resetting the optional destroys the Receiver and its registration, so "faturagir" is a text
    // with no open screen.
    invoiceEntry.reset(); // the invoice entry screen was closed since
    Receiver report(QStringLiteral("rapor2"));
    // The closed screen's text, then no text at all.
    for (const QString &target : {QStringLiteral("faturagir"), QString()}) {
        for (const ListKind &lk : lists()) {
            pickRegistry().PickTarget = target;
            auto list = lk.make();
            show(list.get());
            list->dxBarButton5->trigger();
            EXPECT_FALSE(list->isVisible()) << lk.name;
            // The screen registered under "rapor2" stays open throughout and must never receive a
            // code from either text.
            EXPECT_FALSE(report.got) << lk.name;
        }
    }
    // Neither case shows any message box.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(Lists, DownLeavesTheSearchBoxForTheGridAndUpOnTheFirstRowComesBack) {
    Receiver invoiceEntry(QStringLiteral("faturagir"));
    pickRegistry().PickTarget = QStringLiteral("faturagir");
    TFrmTuccarListe list;
    show(&list);
    // Both merchant names contain an R, so the grid still holds two rows and the second one is
    // code 39.
    typeText(list.cxTextEdit1->lineEdit(), QStringLiteral("R"));
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list.cxGrid1DBTableView1);
    key(Qt::Key_Down);
    // The second Down moves to the second row, and Up then goes back to the first row without
    // leaving the grid.
    key(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), list.cxGrid1DBTableView1);
    // Only Up on the first row hands focus back to the search box, and the typed text is kept.
    key(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), list.cxTextEdit1->lineEdit());
    EXPECT_EQ(list.cxTextEdit1->text(), QStringLiteral("R"));
    // The first Down enters the grid on the first row, the second moves to code 39, and Return
    // picks it.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_TRUE(invoiceEntry.got);
    EXPECT_EQ(invoiceEntry.got->second, 39);
    EXPECT_FALSE(list.isVisible());
}

TEST_F(Lists, EachKeepsItsWindowInItsOwnStoreAndExportsItsGrid) {
    // The store names are listed in the same order as lists() returns the lists.
    const char *stores[] = {"komisyoncuayar", "mustahsilayar", "tuccarekrani"};
    int i = 0;
    for (const ListKind &lk : lists()) {
        const QString file =
            QDir(settings.path())
                .filePath(QString::fromLatin1(stores[i++]) + QStringLiteral(".ini"));
        {
            auto list = lk.make();
            EXPECT_EQ(list->storageName(), QFileInfo(file).baseName());
            show(list.get());
            // The width and height are changed to 900×600, so the reopened list can only show that
            // size if it was read back from the store.
            list->setGeometry(list->x(), list->y(), 900, 600);
            QTemporaryDir out;
            ui::ModalScript dialog;
            // The save dialog is answered with a name that has no extension; the check below
            // expects the export to add ".xls".
            dialog.choose(out.filePath(QStringLiteral("liste")));
            list->dxBarButton6->trigger();
            EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("liste.xls")))) << lk.name;
        }
        // Checked only after the closing brace has destroyed the list, so the store file exists by
        // the time the list is gone.
        ASSERT_TRUE(QFileInfo::exists(file)) << lk.name;
        auto again = lk.make();
        // A new list of the same kind reopens at the size the first one stored.
        EXPECT_EQ(again->size(), QSize(900, 600)) << lk.name;
    }
    EXPECT_EQ(messages.count(), 0);
}

} // namespace
} // namespace hal::test
