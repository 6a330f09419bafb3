// The data grid and its model over real datasets: reading on demand, totals over all
// records, lookup columns, editing and appending, cursor sync, stored layouts.
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/settingsstore.h"
#include "tests/platform/ui/uitestdata.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QVBoxLayout>

using hal::db::DataSet;
using hal::db::DataSource;
using hal::ui::DataGrid;
using hal::ui::DataSetModel;
using hal::ui::FooterKind;
using hal::ui::GridColumn;

namespace {

GridColumn col(const char *caption, const char *field, const QString &format = {}) {
    GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.field = QString::fromUtf8(field);
    c.displayFormat = format;
    return c;
}

// Types as a user does: each key goes to whatever has the focus (a cell editor
// opens on the first key and takes the rest).
void typeText(QWidget *start, const QString &text) {
    for (const QChar ch : text) {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : start;
        QTest::keyClick(target, ch.toLatin1());
    }
}

std::vector<GridColumn> productColumns() {
    return {col("Kod", "KODU"), col("Sebze Meyve Adı", "SMADI"),
            col("Fiyatı", "FIYATI", QStringLiteral(",0.000;-,0.000")), col("Tarihi", "TARIHI")};
}

class GridTest : public hal::test::UiDataTest {};

TEST_F(GridTest, ModelPassesTheTesterWhileTheDataSetFetchesInsertsPostsAndRemoves) {
    addProducts(300);
    auto ds = products();
    DataSetModel model;
    model.setBatchSize(50);
    model.setColumns(productColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setDataSet(ds.get());
    ds->open();
    // The tester reads more rows itself as it checks, so counts are taken from the
    // dataset: the model always has exactly the rows read so far.
    EXPECT_EQ(model.rowCount(), ds->fetchedCount());
    EXPECT_LT(ds->fetchedCount(), 300);
    const int read = ds->fetchedCount();
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_GE(ds->fetchedCount(), read + 50);
    EXPECT_EQ(model.rowCount(), ds->fetchedCount());

    // Display text and underlying value are kept apart.
    const QModelIndex price = model.index(2, 2);
    EXPECT_EQ(price.data(Qt::DisplayRole).toString(), QStringLiteral("1,500"));
    EXPECT_EQ(price.data(DataSetModel::ValueRole), QVariant(1.5));
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("01.02.2009"));
    EXPECT_EQ(model.index(0, 3).data(DataSetModel::ValueRole).toDate(), QDate(2009, 2, 1));
    EXPECT_EQ(model.index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);

    ds->setRecNo(5);
    ds->insert();
    EXPECT_EQ(model.rowCount(), ds->fetchedCount());
    ds->field(QStringLiteral("KODU")).setValue(9001);
    ds->field(QStringLiteral("SMADI")).setValue(QStringLiteral("ŞEFTALİ"));
    EXPECT_EQ(model.index(4, 1).data().toString(), QStringLiteral("ŞEFTALİ"));
    ds->post();
    EXPECT_EQ(model.index(4, 0).data(DataSetModel::ValueRole).toInt(), 9001);
    const int before = ds->fetchedCount();
    ds->insert();
    ds->cancel();
    EXPECT_EQ(ds->fetchedCount(), before);
    ds->setRecNo(10);
    ds->remove();
    EXPECT_EQ(ds->fetchedCount(), before - 1);
    EXPECT_EQ(model.rowCount(), ds->fetchedCount());

    model.setNewRowLine(true);
    const int line = model.rowCount() - 1;
    EXPECT_TRUE(model.isNewRowLine(line));
    EXPECT_EQ(line, ds->fetchedCount());
    // Writing into the new-row line appends a record (reading every row first).
    ASSERT_TRUE(model.setData(model.index(line, 0), QStringLiteral("9002")));
    EXPECT_EQ(ds->state(), hal::db::DataSetState::Insert);
    EXPECT_EQ(ds->fetchedCount(), 301); // 300 + 9001 - the removed one + the new one
    EXPECT_EQ(ds->currentRow(), 300);
    EXPECT_EQ(model.rowCount(), 302);
    EXPECT_TRUE(model.isNewRowLine(301));
    EXPECT_EQ(model.index(300, 0).data(DataSetModel::ValueRole).toInt(), 9002);
    ds->cancel();
    EXPECT_EQ(model.rowCount(), 301);
    ds->requery();
    EXPECT_EQ(model.rowCount(), ds->fetchedCount() + 1);
    ds->close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(GridTest, GridOverAHundredThousandRowsOpensWithoutReadingThemAndTotalsThemAll) {
    addProducts(100000);
    auto ds = products();
    DataSource src(ds.get(), QStringLiteral("DsUrunGir"));
    QWidget window;
    auto *grid = new DataGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    auto cols = productColumns();
    cols[0].footer = FooterKind::Count;
    cols[2].footer = FooterKind::Sum;
    cols[2].footerFormat = QStringLiteral(",0.00;-,0.00");
    grid->setColumns(cols);
    grid->setDataSource(&src);
    window.resize(800, 500);
    ds->open();
    showAndActivate(window);
    QCoreApplication::processEvents();

    EXPECT_GT(grid->model()->rowCount(), 0);
    EXPECT_LT(ds->fetchedCount(), 1000);
    EXPECT_FALSE(ds->allFetched());
    // n/2 summed for n = 1..100000.
    EXPECT_EQ(grid->footerText(0), QStringLiteral("100000"));
    EXPECT_EQ(grid->footerText(2), QStringLiteral("2.500.025.000,00"));
    EXPECT_TRUE(grid->footerFromStatement());
    EXPECT_LT(ds->fetchedCount(), 1000); // the totals read nothing into the dataset

    // Scrolling down reads on demand, a page at a time.
    const int before = ds->fetchedCount();
    grid->scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_GT(ds->fetchedCount(), before);
    EXPECT_LT(ds->fetchedCount(), 5000);
}

TEST_F(GridTest, FooterCoversExactlyTheListedRecordsWithParametersAndFollowsChanges) {
    addProducts(2000);
    auto ds = products({QStringLiteral("select * from SBZMYV"), QStringLiteral("where turu = :tur"),
                        QStringLiteral("order by kodu")});
    ds->setParam(QStringLiteral("tur"), QStringLiteral("Meyve")); // the odd codes
    DataSource src(ds.get(), QStringLiteral("DsUrunGir"));
    DataGrid grid;
    auto cols = productColumns();
    cols[1].footer = FooterKind::Count;
    cols[2].footer = FooterKind::Sum;
    grid.setColumns(cols);
    grid.setDataSource(&src);
    ds->open();
    EXPECT_EQ(grid.footerValue(1).toLongLong(), 1000);
    EXPECT_DOUBLE_EQ(grid.footerValue(2).toDouble(), 500000.0); // (1+3+…+1999)/2
    EXPECT_TRUE(grid.footerFromStatement());
    EXPECT_EQ(grid.footerText(2), QStringLiteral("500.000,000")); // the column's format

    // With every row read the totals come from the rows, unsaved changes included.
    ds->fetchAll();
    ds->first();
    ds->edit();
    ds->field(QStringLiteral("FIYATI")).setValue(100.5); // was 0.5
    EXPECT_DOUBLE_EQ(grid.footerValue(2).toDouble(), 500100.0);
    EXPECT_FALSE(grid.footerFromStatement());
    ds->post();
    ds->remove();
    EXPECT_EQ(grid.footerValue(1).toLongLong(), 999);
    EXPECT_DOUBLE_EQ(grid.footerValue(2).toDouble(), 499999.5);
    ds->close();
    EXPECT_FALSE(grid.footerValue(2).isValid());
}

// A select the totals statement cannot wrap (a column name twice): no part of the rows
// is passed off as their total; once every row is read the footer has it.
TEST_F(GridTest, FooterStaysEmptyRatherThanTotallingAPart) {
    addProducts(2000);
    auto ds = products({QStringLiteral("select s.*, s.kodu from SBZMYV s")});
    DataSource src(ds.get(), QStringLiteral("DsUrunGir"));
    DataGrid grid;
    grid.dataModel()->setBatchSize(50);
    auto cols = productColumns();
    cols[2].footer = FooterKind::Sum;
    grid.setColumns(cols);
    grid.setDataSource(&src);
    ds->open();
    ASSERT_FALSE(ds->allFetched());
    EXPECT_FALSE(grid.footerValue(2).isValid());
    EXPECT_TRUE(grid.footerText(2).isEmpty());
    ds->fetchAll();
    EXPECT_DOUBLE_EQ(grid.footerValue(2).toDouble(), 1000500.0);
}

TEST_F(GridTest, FooterStatementKeepsTheOrderOnlyWhereItChoosesTheRows) {
    addProducts(2000);
    struct Case {
        QStringList select;
        qlonglong count;
        double sum;
    };
    const Case cases[] = {
        // The order does not change the totals and is left out of their statement.
        {{QStringLiteral("select * from SBZMYV"), QStringLiteral("order by kodu desc")},
         2000,
         1000500.0},
        // Here it decides which three rows are listed: 2000, 1999 and 1998.
        {{QStringLiteral("select first 3 * from SBZMYV"), QStringLiteral("order by kodu desc")},
         3,
         2998.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.select.join(QLatin1Char(' ')).toStdString());
        auto ds = products(c.select);
        DataSource src(ds.get(), QStringLiteral("DsUrunGir"));
        DataGrid grid;
        grid.dataModel()->setBatchSize(1);
        auto cols = productColumns();
        cols[1].footer = FooterKind::Count;
        cols[2].footer = FooterKind::Sum;
        grid.setColumns(cols);
        grid.setDataSource(&src);
        ds->open();
        grid.dataModel()->fetchMore({});
        grid.updateFooter();
        EXPECT_TRUE(grid.footerFromStatement());
        EXPECT_EQ(grid.footerValue(1).toLongLong(), c.count);
        EXPECT_DOUBLE_EQ(grid.footerValue(2).toDouble(), c.sum);
    }
}

TEST_F(GridTest, LookupColumnsShowTheListTextKeepTheKeyAndEditByTheList) {
    addProducts(5);
    s->exec(QStringLiteral("insert into urunfiyat (urunkodu, id, tarih, fiyati) values (3, 1, date "
                           "'2009-02-01', 12.5)"));
    s->exec(QStringLiteral("insert into urunfiyat (urunkodu, id, tarih, fiyati) values (77, 2, "
                           "date '2009-02-01', 3)"));
    s->exec(QStringLiteral(
        "insert into urunfiyat (urunkodu, id, tarih, fiyati) values (null, 3, null, null)"));
    auto list = products();
    list->open();
    DataSet prices(s->db.get(), s->tr.get(), QStringLiteral("TblUrunFiyat"));
    prices.setSelectSql({QStringLiteral("select * from URUNFIYAT order by id")});
    prices.setEditable(QStringLiteral("URUNFIYAT"),
                       {QStringLiteral("URUNKODU"), QStringLiteral("ID"), QStringLiteral("TARIH"),
                        QStringLiteral("FIYATI")},
                       {QStringLiteral("ID")});
    DataSource src(&prices, QStringLiteral("DsurunFiyat"));

    QWidget window;
    auto *grid = new DataGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    GridColumn line;
    line.caption = QString();
    line.focusable = false;
    line.displayText = [](int row, const QVariant &, const QString &) {
        return QString::number(row + 1);
    };
    GridColumn product = col("Ürün Adı", "URUNKODU");
    product.lookupDataSet = list.get();
    product.lookupKeyField = QStringLiteral("KODU");
    product.lookupShownField = QStringLiteral("SMADI");
    product.lookupListFields = {QStringLiteral("SMADI"), QStringLiteral("KODU")};
    grid->setColumns({line, col("Ürün Kodu", "URUNKODU"), product,
                      col("Fiyatı", "FIYATI", QStringLiteral(",0.00;-,0.00"))});
    grid->setDataSource(&src);
    prices.open();
    prices.fetchAll();
    showAndActivate(window);
    const QAbstractItemModel *m = grid->model();

    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(m->index(2, 0).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("ÜRÜN 3"));
    EXPECT_EQ(m->index(0, 2).data(DataSetModel::ValueRole).toInt(), 3);
    EXPECT_EQ(m->index(1, 2).data().toString(), QString()); // no product 77
    EXPECT_EQ(m->index(2, 2).data().toString(), QString());
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("12,50"));

    // A renamed product shows once the list is read again.
    s->exec(QStringLiteral("update sbzmyv set smadi = 'ARMUT' where kodu = 3"));
    list->requery();
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("ARMUT"));

    // The cell editor lists the products and writes the chosen product's key.
    grid->setCurrentIndex(m->index(1, 2));
    grid->edit(m->index(1, 2));
    auto *combo = grid->findChild<QComboBox *>();
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(4); // ÜRÜN 5
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(prices.field(QStringLiteral("URUNKODU")).asInteger(), 5);
    EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("ÜRÜN 5"));
    // Enter went on to the next cell.
    EXPECT_EQ(grid->currentIndex().column(), 3);
}

TEST_F(GridTest, EnterWalksTheCellsDownAppendsAndCursorFollowsTheDataSetBothWays) {
    addProducts(3);
    auto ds = products();
    DataSource src(ds.get(), QStringLiteral("DsUrunGir"));
    QWidget window;
    auto *grid = new DataGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    auto cols = productColumns();
    cols[3].focusable = false; // never focused, like an amount column
    grid->setColumns(cols);
    grid->setAllowAppend(true);
    grid->setDataSource(&src);
    ds->open();
    showAndActivate(window);
    grid->setFocus();
    const QAbstractItemModel *m = grid->model();

    EXPECT_EQ(grid->currentIndex(), m->index(0, 0));
    ds->setRecNo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    grid->setCurrentIndex(m->index(1, 1));
    EXPECT_EQ(ds->recNo(), 2);

    // Typing into a cell writes the field; Enter moves on, skipping the unfocusable
    // column and wrapping to the next row.
    typeText(grid, QStringLiteral("KAYISI"));
    QTest::keyClick(grid->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(ds->field(QStringLiteral("SMADI")).asString(), QStringLiteral("KAYISI"));
    EXPECT_EQ(grid->currentIndex(), m->index(1, 2));
    typeText(grid, QStringLiteral("7,25"));
    QTest::keyClick(grid->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), m->index(2, 0));
    EXPECT_EQ(ds->state(), hal::db::DataSetState::Browse); // leaving the row stored it
    EXPECT_EQ(s->exec(QStringLiteral("select fiyati from sbzmyv where kodu = 2")).toDouble(), 7.25);

    // Down on the last row starts a new record in its first cell.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(ds->state(), hal::db::DataSetState::Insert);
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex(), m->index(3, 0));

    // A non-number typed into the integer column is refused with the error box.
    hal::ui::ModalScript script;
    typeText(grid, QStringLiteral("1"));
    auto *editor = qobject_cast<QLineEdit *>(grid->focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("1x"));
    editor->setModified(true);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(script.count(), 1);
    EXPECT_EQ(script.last().text, QStringLiteral("'1x' geçerli bir tam sayı değil"));
    EXPECT_EQ(script.last().icon, hal::ui::MessageIcon::Error);

    // A record that cannot be stored keeps the cursor: the database's message is shown.
    ds->field(QStringLiteral("KODU")).setValue(1); // a code that exists
    grid->setCurrentIndex(m->index(0, 1));
    ASSERT_EQ(script.count(), 2);
    EXPECT_TRUE(script.last().text.contains(QStringLiteral("PK_SBZMYV")))
        << script.last().text.toStdString();
    EXPECT_EQ(ds->state(), hal::db::DataSetState::Insert);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->currentIndex().row(), 3);
}

// A search that reads on past the rows the grid shows: grid and boxes land on the row found.
TEST_F(GridTest, LocateBeyondTheRowsReadMovesGridAndBoxesTogether) {
    addProducts(2000);
    auto ds = products();
    DataSource src(ds.get(), QStringLiteral("DsUrunGir"));
    QWidget window;
    auto *grid = new DataGrid(&window);
    auto *name = new hal::ui::TextEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(grid);
    layout->addWidget(name);
    grid->setColumns(productColumns());
    grid->setDataSource(&src);
    name->setDataBinding(&src, QStringLiteral("SMADI"));
    ds->open();
    showAndActivate(window);
    ASSERT_LT(ds->fetchedCount(), 1500);

    for (const int kodu : {1500, 3, 1800}) {
        SCOPED_TRACE(kodu);
        ASSERT_TRUE(ds->locate(QStringLiteral("KODU"), kodu));
        QCoreApplication::processEvents();
        EXPECT_EQ(grid->model()->rowCount(), ds->fetchedCount());
        EXPECT_EQ(grid->currentIndex().row(), kodu - 1);
        EXPECT_EQ(name->text(), QStringLiteral("ÜRÜN %1").arg(kodu));
    }
    // A search that finds nothing still shows every row it read.
    EXPECT_FALSE(ds->locate(QStringLiteral("KODU"), 9999));
    EXPECT_EQ(grid->model()->rowCount(), 2000);
    EXPECT_EQ(grid->currentIndex().row(), 1799);
}

TEST_F(GridTest, AnAlwaysShownEditorOpensInEachCellEnterReaches) {
    addProducts(2);
    auto ds = products();
    DataSource src(ds.get(), QStringLiteral("DsHareket"));
    QWidget window;
    auto *grid = new DataGrid(&window);
    (new QVBoxLayout(&window))->addWidget(grid);
    grid->setColumns(productColumns());
    grid->setAlwaysShowEditor(true);
    grid->setDataSource(&src);
    ds->open();
    showAndActivate(window);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("ÜRÜN 1"));
    QTest::keyClicks(editor, QStringLiteral("ERIK"));
    QTest::keyClick(editor, Qt::Key_Enter);
    EXPECT_EQ(ds->field(QStringLiteral("SMADI")).asString(), QStringLiteral("ERIK"));
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 2));
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("0,5"));

    // Keys in a cell editor reach the screen first (F4 opens a pick list there).
    int pickedInColumn = -1;
    QObject::connect(grid, &DataGrid::editorKeyPressed,
                     [&](int column, QKeyEvent *e, bool *handled) {
                         if (e->key() == Qt::Key_F4) {
                             pickedInColumn = column;
                             *handled = true;
                         }
                     });
    QTest::keyClick(editor, Qt::Key_F4);
    EXPECT_EQ(pickedInColumn, 2);
}

TEST_F(GridTest, ColumnLayoutsAreStoredUnderTheStorageNameAndRestored) {
    QTemporaryDir dir;
    hal::ui::SettingsStore::setFolder(dir.path());
    addProducts(3);
    auto ds = products();
    DataSource src(ds.get(), QStringLiteral("DsUrunGir"));
    ds->open();
    {
        DataGrid grid;
        grid.setObjectName(QStringLiteral("cxGrid1"));
        grid.setStorageName(QStringLiteral("grid"));
        grid.setColumns(productColumns());
        grid.setDataSource(&src);
        grid.setColumnWidth(1, 260);
        grid.setColumnVisible(3, false);
        grid.horizontalHeader()->moveSection(2, 0); // "Fiyatı" first
    }                                               // stored when the grid goes
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("grid.ini"))));

    DataGrid grid;
    grid.setObjectName(QStringLiteral("cxGrid1"));
    grid.setStorageName(QStringLiteral("grid"));
    grid.setColumns(productColumns());
    grid.setDataSource(&src);
    EXPECT_EQ(grid.columnWidth(1), 260);
    EXPECT_EQ(grid.columnWidth(0), 100);
    EXPECT_FALSE(grid.isColumnVisible(3));
    EXPECT_TRUE(grid.isColumnVisible(1));
    EXPECT_EQ(grid.horizontalHeader()->visualIndex(2), 0);

    // The column chooser shows and hides columns; what it leaves is stored too.
    std::unique_ptr<QMenu> chooser(grid.createColumnChooser(&grid));
    QList<QAction *> entries;
    for (QAction *a : chooser->actions())
        if (a->isCheckable())
            entries << a;
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Sebze Meyve Adı"));
    EXPECT_FALSE(entries[3]->isChecked());
    entries[3]->toggle();
    entries[1]->toggle();
    EXPECT_TRUE(grid.isColumnVisible(3));
    EXPECT_FALSE(grid.isColumnVisible(1));

    // Another grid in the same file keeps its own layout.
    DataGrid other;
    other.setObjectName(QStringLiteral("cxGrid2"));
    other.setStorageName(QStringLiteral("grid"));
    other.setColumns(productColumns());
    EXPECT_EQ(other.columnWidth(1), 100);
    EXPECT_TRUE(other.isColumnVisible(3));
    hal::ui::SettingsStore::setFolder({});
}

} // namespace
