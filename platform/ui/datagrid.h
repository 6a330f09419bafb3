#pragma once

#include "platform/db/dataset.h"

#include "platform/ui/gridcolumn.h"

#include <QPointer>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace hal::ui {

class DataSetModel;
class GridFooter;
class SettingsStore;

// What a grid's footer asks of a footer source (DataGrid::setFooterSource): per
// footer column in order, the field and kind; the source answers with one value per
// column, or with nothing to leave it to the grid's aggregate statement.
struct FooterRequest {
    QString field; // empty: a count of the rows
    FooterKind kind;
};
using FooterSource = std::function<std::optional<std::vector<QVariant>>(
    db::DataSet *dataSet, const std::vector<FooterRequest> &requests)>;

// A table over a data source, with column definitions, a footer of sums and counts
// over all records, in-place editing and appending, a column chooser, and column
// layouts kept under a storage name. The grid's current row and the dataset's
// current record follow each other.
//
// Footer totals cover every record of the result, not only the rows read so far:
// once the dataset has read all its rows they are summed in memory (so unsaved
// changes count); while rows are still unread the grid runs one aggregate statement
// over the dataset's select statement, "select sum(..), count(..) from (<select>)",
// with the same parameters, in the dataset's transaction (a last "order by" line is
// left out of it unless the statement limits its rows). That statement is re-run
// when the dataset is reopened or a record is stored or removed, not while typing.
//
// A screen whose database keeps such totals itself can supply them instead of the
// aggregate statement (setFooterSource).
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataSource(db::DataSource *source);
    db::DataSource *dataSource() const { return source_; }
    db::DataSet *dataSet() const;
    DataSetModel *dataModel() const { return model_; }

    // No columns: every field of the dataset.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const;
    GridColumn &column(int i);
    int columnOfField(const QString &field) const;
    int columnOfCaption(const QString &caption) const;
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const { return !isColumnHidden(column); }

    void setReadOnly(bool on);
    bool isReadOnly() const;
    void setRowSelect(bool on);
    // Down on the last row, or Enter from its last cell, appends a record.
    void setAllowAppend(bool on) { allowAppend_ = on; }
    bool allowAppend() const { return allowAppend_; }
    // Ctrl+Del asks "Kayıt Silinsin mi?" and deletes the record.
    void setAllowDelete(bool on) { allowDelete_ = on; }
    // The line under the last record where typing starts a new one; text, when given,
    // is written across the line while it is empty.
    void setNewRowLine(bool on, const QString &text = {});
    // Opens the cell editor as soon as a cell becomes current.
    void setAlwaysShowEditor(bool on);
    void setColumnChooser(bool on) { chooser_ = on; }
    // The header's context menu: one checkable entry per column.
    QMenu *createColumnChooser(QWidget *parent);

    void setFooterVisible(bool on);
    void setFooterSource(FooterSource source);
    bool footerVisible() const;
    // The footer's value and text for a column (invalid / empty without a footer).
    QVariant footerValue(int column) const;
    QString footerText(int column) const;
    // What the footer cell of a column shows at its present width: the total, drawn
    // smaller where it is wider than the cell, or "###" where even the smallest size
    // cannot hold it (never some of its digits). Its font is stored in *font.
    QString footerShownText(int column, QFont *font = nullptr) const;
    // Recomputes the footer now (it otherwise follows the dataset by itself).
    void updateFooter();
    // Whether new totals are due (they are computed when the event loop next runs, or
    // at once when footerValue asks for them).
    bool footerPending() const { return footerPending_; }
    // Whether the last footer came from an aggregate statement rather than the rows read.
    bool footerFromStatement() const { return footerFromStatement_; }

    // Column widths, visibility and order under the grid's object name in the store.
    void saveLayout(SettingsStore &store) const;
    void restoreLayout(const SettingsStore &store);
    // Restores from "<name>.ini" now and saves there when the grid is destroyed.
    void setStorageName(const QString &name);
    QString storageName() const { return storageName_; }

    // Writes what the open cell editor holds into the record; raises the conversion error.
    void commitEditor();
    // The view's public edit(index), which the protected override below would hide.
    using QTableView::edit;

    // Enter: the next focusable cell, from the last cell to the first of the next row.
    void moveToNextCell();
    // Starts a new record at the end and puts the cursor into its first cell.
    void appendRecord();
    QModelIndex firstFocusableIndex(int row) const;
    void reset() override;

signals:
    void footerUpdated();
    // A key pressed in a cell editor, before the grid acts on it (F4 to pick from a
    // list, for instance); set *handled to keep the grid from acting.
    void editorKeyPressed(int column, QKeyEvent *event, bool *handled);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    // A cell editor that goes away while it has the focus hands it to the grid, not to
    // the next control of the window (which would see the focus leave and come back).
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;

private:
    void handleKey(QKeyEvent *event);
    void applyColumns();
    void keepFocusFromEditor();
    void openEditorSoon();
    void syncFromDataSet(int row);
    void scheduleFooter();
    void computeFooter();
    void showChooser(const QPoint &pos);
    void placeFooter();
    int nextFocusableColumn(int from, int direction) const;

    QPointer<db::DataSource> source_;
    DataSetModel *model_;
    GridFooter *footer_;
    std::vector<QMetaObject::Connection> connections_;
    std::vector<QVariant> footerValues_;
    FooterSource footerSource_;
    bool footerFromStatement_ = false;
    bool footerPending_ = false;
    bool allowAppend_ = false;
    bool allowDelete_ = false;
    bool chooser_ = true;
    bool syncing_ = false;
    QString storageName_;
    QString newRowText_;
    bool keepingFocus_ = false;
    bool alwaysShowEditor_ = false;
    friend class GridDelegate;
};

// Writes what is typed into the focused box or grid cell of window and not yet in
// its record, raising the conversion error; commands run it before they act, as
// the dataset would have asked its controls before storing.
void commitPendingEdits(QWidget *window);

} // namespace hal::ui
