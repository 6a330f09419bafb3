/*
 * Shows the rows of a DataSet in an editable table through a DataSetModel, and keeps the grid's
 * cursor and the dataset's current record in step in both directions. A delegate gives each cell
 * an editor: a type-ahead drop-down list for lookup columns, and a line edit with a date mask or a
 * number check for the others. Keys inside an editor commit the value and move on. A footer row
 * below the viewport shows totals, which come from an external source, from a wrapped aggregate
 * statement or from a walk over the fetched rows. Column widths, visibility and order are saved to
 * the settings under a storage name and read back from them.
 */
#include "platform/ui/datagrid.h"

#include "platform/db/dataset.h"
#include "platform/ui/application.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/fieldtypes.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/settingsstore.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTimer>

namespace hal::ui {

using db::DataSet;

// ---------------------------------------------------------------- footer

class GridFooter : public QWidget {
public:
    // The footer is a child of the grid and reads everything it draws from the grid. Auto-fill is
    // off because paintEvent fills the whole rectangle itself.
    explicit GridFooter(DataGrid *grid) : QWidget(grid), grid_(grid) {
        setAutoFillBackground(false);
    }
    // The font height plus 10 pixels of padding. The footer's own geometry and the viewport's
    // bottom margin both use this value, so they always agree. A font 16 pixels high gives 26.
    static int rowHeight(const QWidget *w) { return w->fontMetrics().height() + 10; }

protected:
    // Draws the background and a top rule, then one boxed, right-aligned figure for each visible
    // column whose footerText is not empty.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xe9, 0xee, 0xf3));
        p.setPen(QColor(0xc8, 0xd1, 0xda));
        p.drawLine(0, 0, width(), 0);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        // While new totals are due the footer stays empty: painting must not wait for
        // the aggregate statement, so the rows show first and the totals right after.
        if (grid_->footerPending())
            return;
        const QHeaderView *h = grid_->horizontalHeader();
        // Each box takes its logical column's viewport position from the header, so the boxes
        // follow moved sections and horizontal scrolling.
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QString text = grid_->footerText(c);
            if (text.isEmpty())
                continue;
            // The cell starts one pixel down so that the top rule drawn above stays visible.
            const QRect cell(h->sectionViewportPosition(c), 1, h->sectionSize(c), height() - 1);
            p.setPen(QColor(0xc8, 0xd1, 0xda));
            p.drawRect(cell.adjusted(1, 2, -2, -3));
            p.setPen(QColor(0x1d, 0x3a, 0x5a));
            p.drawText(cell.adjusted(6, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    // Not owned: the grid is the footer's parent and outlives it.
    DataGrid *grid_;
};

// ---------------------------------------------------------------- cell editors

// The cell editor of a lookup column. Typing the beginning of a name chooses the first
// row of the list whose shown text starts with it, ignoring case by Turkish rules
// (i/İ, ı/I); keys typed within a second of each other extend the text. The column's
// hook runs before the list drops down.
class LookupCellEditor : public QComboBox {
public:
    // The lookup settings are copied from the column when the editor is made. listColumns_ counts
    // the list fields, or is 1 when only the shown field is listed, and it sets the popup's width.
    LookupCellEditor(const GridColumn &col, QWidget *parent)
        : QComboBox(parent), list_(col.lookupDataSet), keyField_(col.lookupKeyField),
          shownField_(col.lookupShownField), beforePopup_(col.lookupBeforePopup),
          listHeader_(col.lookupListHeader),
          listColumns_(col.lookupListFields.isEmpty() ? 1
                                                      : static_cast<int>(col.lookupListFields.size())) {}

    // The list row holding key; -1 when none does.
    int rowOfKey(const QVariant &key) const {
        // An invalid or null key gives -1, which leaves the combo with no row chosen.
        if (!list_ || !list_->active() || !key.isValid() || key.isNull())
            return -1;
        // Every row is read, so a key past the fetched rows can still be found. This may read the
        // whole lookup list.
        list_->fetchAll();
        const int k = list_->fieldIndex(keyField_);
        // Keys are compared through editText rather than by QVariant equality, so a key stored
        // with a different variant type still matches by its text.
        for (int r = 0; k >= 0 && r < list_->fetchedCount(); ++r)
            if (editText(list_->valueAt(r, k)) == editText(key))
                return r;
        return -1;
    }
    QVariant currentKey() const {
        // Combo row r is dataset row r, because createEditor builds the list model on the same
        // dataset. Any index out of that range gives an empty variant.
        const int row = currentIndex();
        if (!list_ || !list_->active() || row < 0 || row >= list_->fetchedCount())
            return {};
        return list_->valueAt(row, list_->fieldIndex(keyField_));
    }

    // The key is remembered before the hook runs, because the hook may read the list again and
    // move rows. The same key is then chosen once more. When guarded reports that the hook failed,
    // the list does not drop down.
    void showPopup() override {
        if (beforePopup_) {
            const QVariant key = currentKey();
            if (!guarded(beforePopup_))
                return;
            setCurrentIndex(rowOfKey(key));
        }
        if (!viewMade_)
            makeView();
        // This flag is kept here because the delegate's editorKey needs to know whether the arrow
        // keys belong to the open list.
        popupOpen_ = true;
        QComboBox::showPopup();
    }
    void hidePopup() override {
        popupOpen_ = false;
        QComboBox::hidePopup();
    }
    bool popupOpen() const { return popupOpen_; }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        const QString text = event->text();
        // Ctrl and Alt combinations do not count as typing, so shortcuts still reach QComboBox.
        const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (!printable && event->key() != Qt::Key_Backspace) {
            QComboBox::keyPressEvent(event);
            return;
        }
        // The buffer starts over on the first key, when the timer is not yet valid, and after a
        // pause of more than 1000 ms. For example, "a" then "n" within a second searches "an"; an
        // "n" typed 1.5 s later searches "n" alone.
        if (!typedAt_.isValid() || typedAt_.elapsed() > 1000)
            typed_.clear();
        typedAt_.restart();
        // Backspace drops the last character. On an empty buffer, chop does nothing and firstMatch
        // returns -1, so the choice stays as it was.
        if (printable)
            typed_ += text;
        else
            typed_.chop(1);
        const int row = firstMatch(typed_);
        // When nothing matches, the current row stays chosen instead of being cleared.
        if (row >= 0)
            setCurrentIndex(row);
    }

private:
    // The list's window is made when it first drops down: a cell editor is made for
    // every cell the cursor enters, and most are never opened.
    void makeView() {
        // The flag is set first so the view is built only once.
        viewMade_ = true;
        auto *view = new QTableView(this);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setVisible(listHeader_);
        view->horizontalHeader()->setStretchLastSection(true);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setShowGrid(false);
        // The popup is at least 250 pixels wide, or 160 pixels per list column: 3 columns give
        // 480, and 1 column gives 250.
        view->setMinimumWidth(qMax(250, 160 * listColumns_));
        // The chosen row is saved before setView and set again after it, so swapping in the table
        // view leaves the choice as it was.
        const int row = currentIndex();
        setView(view);
        setCurrentIndex(row);
    }

    int firstMatch(const QString &typed) const {
        if (typed.isEmpty() || !list_ || !list_->active())
            return -1;
        // Both sides are upper-cased with the Turkish locale, which is built once. For example,
        // typed "is" becomes "İS": it matches "İstanbul" but not "Isparta", whose upper case is
        // "ISPARTA".
        static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
        const QString want = turkish.toUpper(typed);
        // Like rowOfKey, the search reads the whole list so that rows not yet fetched can match.
        list_->fetchAll();
        const int f = list_->fieldIndex(shownField_);
        for (int r = 0; f >= 0 && r < list_->fetchedCount(); ++r)
            if (turkish.toUpper(list_->valueAt(r, f).toString()).startsWith(want))
                return r;
        return -1;
    }

    // A QPointer reads null once the lookup dataset is deleted, and every method here checks for
    // that.
    QPointer<DataSet> list_;
    QString keyField_;
    QString shownField_;
    std::function<void()> beforePopup_;
    bool listHeader_;
    int listColumns_;
    bool viewMade_ = false;
    bool popupOpen_ = false;
    // The type-ahead buffer. typedAt_ measures the pause since the last key that changed it.
    QString typed_;
    QElapsedTimer typedAt_;
};

// Makes the editor for each column, moves values between an editor and the model, and handles
// Enter and the arrow keys inside editors.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override {
        DataSetModel *m = grid_->dataModel();
        const GridColumn &col = m->columns().at(static_cast<size_t>(index.column()));
        if (col.isLookup()) {
            // A lookup cell gets a combo whose model is a read-only DataSetModel over the lookup
            // dataset. It lists the configured fields, or the shown field alone.
            auto *combo = new LookupCellEditor(col, parent);
            auto *list = new DataSetModel(combo);
            list->setReadOnly(true);
            std::vector<GridColumn> cols;
            const QStringList fields = col.lookupListFields.isEmpty()
                                           ? QStringList{col.lookupShownField}
                                           : col.lookupListFields;
            for (const QString &f : fields) {
                GridColumn c;
                // Each list column is captioned with its field name.
                c.caption = f;
                c.field = f;
                cols.push_back(c);
            }
            list->setColumns(std::move(cols));
            // The list model shares the lookup dataset, so a combo index equals a dataset row.
            // rowOfKey, currentKey and writeEditor all rely on this.
            list->setDataSet(col.lookupDataSet);
            combo->setModel(list);
            return combo;
        }
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (m->isDate(index.column())) {
            // Each 0 in the mask admits one digit and '_' marks a blank, so an empty date shows as
            // blanks around the two dots.
            edit->setInputMask(QStringLiteral("00.00.0000;_"));
        } else if (m->isNumeric(index.column())) {
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The pattern accepts an optional sign, digits, and at most one '.' or ',' separator.
            // For example, "-12,5" and "3." pass, "1.2.3" is refused, and an empty text passes.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("^[-+]?[0-9]*([.,][0-9]*)?$")), edit));
        }
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        // The editor starts from the raw ValueRole value, not from the displayed text.
        const QVariant v = index.data(DataSetModel::ValueRole);
        if (auto *combo = dynamic_cast<LookupCellEditor *>(editor)) {
            combo->setCurrentIndex(combo->rowOfKey(v));
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(editText(v));
            // The whole text is selected so that the first key typed replaces it.
            edit->selectAll();
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *,
                      const QModelIndex &index) const override {
        // A refused value must not tear through the view's editor handling: report
        // it here as the general error box would.
        try {
            // The exception is reported here and stops here, so the view goes on closing the
            // editor as usual.
            writeEditor(editor, index);
        } catch (...) {
            reportCurrentException();
        }
    }

    // Writes what the editor holds into the record; raises the conversion error.
    void writeEditor(QWidget *editor, const QModelIndex &index) const {
        DataSetModel *model = grid_->dataModel();
        // A LookupCellEditor is a QComboBox, so lookup editors take this branch.
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const GridColumn &col = model->columns().at(static_cast<size_t>(index.column()));
            DataSet *l = col.lookupDataSet;
            const int row = combo->currentIndex();
            if (!l || row < 0)
                return;
            const QVariant key = l->valueAt(row, l->fieldIndex(col.lookupKeyField));
            // A key is written only when its text differs from the stored one, so opening a list
            // and leaving it unchanged does not modify the record.
            if (editText(key) != editText(index.data(DataSetModel::ValueRole)))
                model->setData(index, key);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            // Unless the user typed, nothing is written, so an unchanged value is not stored back
            // from its edited text.
            if (!edit->isModified())
                return;
            QString text = edit->text();
            // A date editor that holds no digit has only its separators left. It is stored as an
            // empty text, not as dots.
            if (edit->inputMask().startsWith(QLatin1String("00.00")) &&
                std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
                text.clear();
            model->setData(index, text);
            // Clearing the flag stops a second commit, such as commitEditor followed by closing
            // the editor, from writing the same text again.
            edit->setModified(false);
        }
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &) const override {
        // The editor covers the cell's rectangle exactly.
        editor->setGeometry(option.rect);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override {
        // While the grid moves the focus away from an editor on purpose, the editor's FocusOut
        // skips the base filter, which would otherwise commit and close the editor.
        if (event->type() == QEvent::FocusOut && grid_->keepingFocus_)
            return false;
        bool taken = false;
        // A failed key (a store refused on Enter) is taken: it goes no further.
        if (!guarded([&] { taken = editorKey(object, event); }))
            return true;
        return taken || QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // The editor's own keys; true when one was taken.
    bool editorKey(QObject *object, QEvent *event) {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            bool handled = false;
            emit grid_->editorKeyPressed(grid_->currentIndex().column(), ke, &handled);
            if (handled)
                return true;
            const int key = ke->key();
            // The arrows move between rows also from a closed drop-down list; Alt+Down
            // opens it, and an open list keeps them.
            auto *combo = qobject_cast<QComboBox *>(editor);
            auto *lookup = dynamic_cast<LookupCellEditor *>(editor);
            // A LookupCellEditor reports its own flag. Any other combo is treated as open while
            // its view is visible.
            const bool listOpen = lookup ? lookup->popupOpen()
                                         : combo && combo->view() && combo->view()->isVisible();
            const bool arrow = (key == Qt::Key_Up || key == Qt::Key_Down) &&
                               !(ke->modifiers() & Qt::AltModifier) && !listOpen;
            if (key == Qt::Key_Return || key == Qt::Key_Enter || arrow) {
                // The value is committed before the editor closes, so it is in the record before
                // the cursor moves. NoHint keeps the view from moving the cursor by itself.
                emit commitData(editor);
                emit closeEditor(editor, NoHint);
                if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                    grid_->moveToNextCell();
                } else {
                    // The arrow is sent to the grid again as a fresh key press with its modifiers,
                    // so the grid's own row movement handles it once the editor is gone.
                    QKeyEvent again(QEvent::KeyPress, key, ke->modifiers());
                    QApplication::sendEvent(grid_, &again);
                }
                return true;
            }
        }
        return false;
    }

    DataGrid *grid_;
};

// ---------------------------------------------------------------- DataGrid

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent), model_(new DataSetModel(this)), footer_(new GridFooter(this)) {
    // The model is a child of the grid, and the grid shows it through the delegate defined above.
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed lets typing on a cell open its editor at once.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Rows are the font height plus 8 pixels tall. The row header is a fixed 18-pixel strip that
    // cannot be resized.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setFixedWidth(18);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on the header calls showChooser, which does nothing unless chooser_ is set.
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this, &DataGrid::showChooser);
    // The footer repaints when a section is resized or moved, so its boxes stay lined up with the
    // columns.
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_,
            qOverload<>(&QWidget::update));
    connect(horizontalHeader(), &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
    // The footer starts hidden. applyColumns shows it once any column has a footer kind.
    footer_->hide();
}

DataGrid::~DataGrid() {
    // The dataset connections are cut first, so no dataset signal reaches a grid that is being
    // destroyed. The layout is then saved when a storage name is set.
    for (const auto &c : connections_)
        disconnect(c);
    if (!storageName_.isEmpty()) {
        SettingsStore store(storageName_);
        saveLayout(store);
    }
}

DataSet *DataGrid::dataSet() const {
    // There is no dataset without a source.
    return source_ ? source_->dataSet() : nullptr;
}

void DataGrid::setDataSource(db::DataSource *source) {
    // Every connection to the previous dataset is dropped before the model is bound to the new
    // one, so its signals no longer reach this grid.
    for (const auto &c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = source;
    DataSet *ds = dataSet();
    model_->setDataSet(ds);
    if (ds) {
        connections_.push_back(
            connect(ds, &DataSet::currentChanged, this, &DataGrid::syncFromDataSet));
        // After a reset, the field labels are set again, the cursor follows the dataset's current
        // row, and the totals are due once more.
        connections_.push_back(connect(ds, &DataSet::reset, this, [this] {
            applyColumns();
            syncFromDataSet(dataSet() ? dataSet()->currentRow() : -1);
            scheduleFooter();
        }));
        // Row inserts, removals and state changes only mark the totals as due. scheduleFooter
        // merges them into a single computation.
        const auto changed = [this] { scheduleFooter(); };
        connections_.push_back(connect(ds, &DataSet::rowInserted, this, changed));
        connections_.push_back(connect(ds, &DataSet::rowRemoved, this, changed));
        connections_.push_back(connect(ds, &DataSet::stateChanged, this, changed));
        // A footer left empty for want of a totals statement fills in once every row is here.
        connections_.push_back(connect(ds, &DataSet::rowsFetched, this, [this] {
            DataSet *d = dataSet();
            // When totals already came from a statement, they covered every row, so fetching more
            // rows changes nothing.
            if (d && d->allFetched() && !footerFromStatement_)
                scheduleFooter();
        }));
        connections_.push_back(connect(ds, &DataSet::rowChanged, this, [this] {
            DataSet *d = dataSet();
            // A changed row recomputes the totals only when every row has been read, so the local
            // walk sees the change, or when the dataset is not editing.
            if (d && (d->allFetched() || !d->inEditing()))
                scheduleFooter();
        }));
    }
    // Columns are applied even without a dataset, so widths and hidden columns hold from the
    // start.
    applyColumns();
    if (ds && ds->active())
        syncFromDataSet(ds->currentRow());
    scheduleFooter();
}

void DataGrid::setColumns(std::vector<GridColumn> columns) {
    // The layout is restored after the columns are applied, so saved widths, visibility and order
    // override the column defaults.
    model_->setColumns(std::move(columns));
    applyColumns();
    if (!storageName_.isEmpty())
        restoreLayout(SettingsStore(storageName_));
    scheduleFooter();
}

const std::vector<GridColumn> &DataGrid::columns() const {
    return model_->columns();
}
GridColumn &DataGrid::column(int i) {
    return model_->column(i);
}
int DataGrid::columnOfField(const QString &field) const {
    return model_->columnOfField(field);
}

int DataGrid::columnOfCaption(const QString &caption) const {
    // A linear search. With duplicate captions, the first one wins, and -1 means none matched.
    const auto &cols = model_->columns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].caption == caption)
            return static_cast<int>(i);
    return -1;
}

void DataGrid::applyColumns() {
    const auto &cols = model_->columns();
    // The dataset names a refused field by its caption here.
    if (DataSet *ds = dataSet())
        for (const GridColumn &c : cols)
            if (!c.field.isEmpty() && !c.caption.isEmpty() && !ds->hasFieldLabel(c.field))
                ds->setFieldLabel(c.field, c.caption);
    bool footer = false;
    for (size_t i = 0; i < cols.size(); ++i) {
        const int c = static_cast<int>(i);
        setColumnWidth(c, cols[i].width);
        setColumnHidden(c, !cols[i].visible);
        // The footer is shown as soon as any column has a footer kind. This loop never hides it
        // again.
        footer = footer || cols[i].footer != FooterKind::None;
    }
    if (footer && footer_->isHidden())
        setFooterVisible(true);
}

void DataGrid::setColumnVisible(int column, bool visible) {
    // Out-of-range columns are ignored.
    if (column < 0 || column >= static_cast<int>(model_->columns().size()))
        return;
    // The model's flag is kept as well as the header's, so a later applyColumns, for example after
    // a dataset reset, keeps the column hidden.
    model_->column(column).visible = visible;
    setColumnHidden(column, !visible);
    footer_->update();
}

void DataGrid::setReadOnly(bool on) {
    model_->setReadOnly(on);
    // Turning read-only on also stops the editor opening on every cursor move. Turning it off does
    // not bring that back.
    if (on)
        setAlwaysShowEditor(false);
}

bool DataGrid::isReadOnly() const {
    return model_->readOnly();
}

void DataGrid::setRowSelect(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DataGrid::setNewRowLine(bool on, const QString &text) {
    newRowText_ = text;
    model_->setNewRowLine(on);
    viewport()->update();
}

void DataGrid::setAlwaysShowEditor(bool on) {
    alwaysShowEditor_ = on;
    auto triggers = editTriggers();
    // CurrentChanged opens an editor whenever the cursor moves. Turning the option off removes
    // only that trigger; SelectedClicked stays.
    if (on)
        triggers |= QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked;
    else
        triggers &= ~QAbstractItemView::CurrentChanged;
    setEditTriggers(triggers);
}

// ------------------------------------------------------------ cursor and dataset

void DataGrid::syncFromDataSet(int row) {
    // syncing_ breaks the loop in which setCurrentIndex calls currentChanged, which would set the
    // dataset's record again. Rows outside the model's records are ignored.
    if (syncing_ || row < 0 || row >= model_->recordCount())
        return;
    syncing_ = true;
    // The guard clears the flag on every return path below.
    const auto done = qScopeGuard([this] { syncing_ = false; });
    const QModelIndex cur = currentIndex();
    // When the cursor is already on that row, its column is kept.
    if (cur.isValid() && cur.row() == row)
        return;
    int column = cur.isValid() ? cur.column() : -1;
    // The current column is kept if it is focusable and visible. Otherwise the first focusable
    // column in visual order is used.
    if (column < 0 || !model_->columns().at(static_cast<size_t>(column)).focusable ||
        isColumnHidden(column))
        column = firstFocusableIndex(row).column();
    // With no focusable column at all, the cursor does not move.
    if (column < 0)
        return;
    setCurrentIndex(model_->index(row, column));
    scrollTo(currentIndex());
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid() &&
        !model_->columns().at(static_cast<size_t>(current.column())).focusable) {
        // A click on a column that never takes the cursor lands on the nearest one that does.
        int c = nextFocusableColumn(current.column(), 1);
        if (c < 0)
            c = nextFocusableColumn(current.column(), -1);
        if (c >= 0)
            QTimer::singleShot(0, this, [this, row = current.row(), c] {
                if (row < model_->rowCount())
                    setCurrentIndex(model_->index(row, c));
            });
    }
    DataSet *ds = dataSet();
    if (syncing_ || !ds || !ds->active() || !current.isValid())
        return;
    // recordRow maps a view row to a record row. A negative result, or the record that is already
    // current, needs no move.
    const int r = model_->recordRow(current.row());
    if (r < 0 || r == ds->currentRow())
        return;
    syncing_ = true;
    const auto done = qScopeGuard([this] { syncing_ = false; });
    try {
        // setRecNo counts from 1, so view record row 0 becomes record 1.
        ds->setRecNo(r + 1);
    } catch (...) {
        // The record could not be left (a store failed): the cursor goes back to it.
        // Reported here, as the general error box would: the error must not unwind
        // through the selection model that called us.
        const int back = ds->currentRow();
        if (back >= 0 && back < model_->recordCount())
            QTimer::singleShot(0, this, [this, back, col = current.column()] {
                setCurrentIndex(model_->index(back, col));
            });
        reportCurrentException();
    }
}

// Walks the header's visual order and returns a logical index, or -1. A from of -1 starts before
// the first section when moving right, or after the last when moving left. For example, with
// visual order logical 2, 0, 1, from 2 with direction 1 checks logical 0, then logical 1.
int DataGrid::nextFocusableColumn(int from, int direction) const {
    const QHeaderView *h = horizontalHeader();
    int visual = from < 0 ? (direction > 0 ? -1 : h->count()) : h->visualIndex(from);
    for (visual += direction; visual >= 0 && visual < h->count(); visual += direction) {
        const int logical = h->logicalIndex(visual);
        if (!isColumnHidden(logical) &&
            model_->columns().at(static_cast<size_t>(logical)).focusable)
            return logical;
    }
    return -1;
}

QModelIndex DataGrid::firstFocusableIndex(int row) const {
    // The first focusable column in visual order, on the given row. The index is invalid when no
    // column can take the cursor.
    const int c = nextFocusableColumn(-1, 1);
    return c < 0 ? QModelIndex() : model_->index(row, c);
}

void DataGrid::appendRecord() {
    DataSet *ds = dataSet();
    if (!ds || !ds->active())
        return;
    // After append, the dataset's current row is taken as the view row of the new record.
    ds->append();
    const QModelIndex target = firstFocusableIndex(ds->currentRow());
    if (target.isValid()) {
        setCurrentIndex(target);
        scrollTo(target);
    }
}

void DataGrid::moveToNextCell() {
    // The order for Enter is: the next focusable column; then the next row's first column; then
    // fetch more rows and go to the next row; last, append a record when appends are allowed.
    const QModelIndex cur = currentIndex();
    if (!cur.isValid())
        return;
    const int next = nextFocusableColumn(cur.column(), 1);
    if (next >= 0) {
        setCurrentIndex(model_->index(cur.row(), next));
        return;
    }
    if (cur.row() + 1 < model_->rowCount()) {
        setCurrentIndex(firstFocusableIndex(cur.row() + 1));
        return;
    }
    if (model_->canFetchMore({})) {
        // Fetching may add rows, so the row count is checked again before moving.
        model_->fetchMore({});
        if (cur.row() + 1 < model_->rowCount())
            setCurrentIndex(firstFocusableIndex(cur.row() + 1));
        return;
    }
    if (allowAppend_ && !isReadOnly())
        appendRecord();
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex cur = currentIndex();
    // Left, Right, Tab and Backtab skip hidden and non-focusable columns in visual order. At the
    // last column, Left and Right stay put, while Tab and Backtab fall back to the base class,
    // which goes on to another row.
    if (cur.isValid() && (action == MoveRight || action == MoveLeft || action == MoveNext ||
                          action == MovePrevious)) {
        const int dir = (action == MoveRight || action == MoveNext) ? 1 : -1;
        const int c = nextFocusableColumn(cur.column(), dir);
        if (c >= 0)
            return model_->index(cur.row(), c);
        if (action == MoveRight || action == MoveLeft)
            return cur;
    }
    return QTableView::moveCursor(action, modifiers);
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) {
    // An editor opened by a move of the current row takes the focus: it must not take
    // it from a box the user is typing in while the rows are read again.
    if (trigger == CurrentChanged) {
        QWidget *focus = QApplication::focusWidget();
        // An editor is refused when nothing has the focus, or when the focus is in another widget
        // outside the grid.
        if (!focus || (focus != this && !isAncestorOf(focus)))
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void DataGrid::focusInEvent(QFocusEvent *event) {
    QTableView::focusInEvent(event);
    // Entering the grid opens the current cell's editor when the always-show option is on.
    openEditorSoon();
}

void DataGrid::openEditorSoon() {
    if (!alwaysShowEditor_)
        return;
    // Opened once the focus has settled, after whoever watches the grid being entered.
    QTimer::singleShot(0, this, [this] {
        // The timer checks again, because the focus, the edit state or the cursor may have changed
        // before it fired.
        if (hasFocus() && state() != EditingState && currentIndex().isValid())
            edit(currentIndex(), CurrentChanged, nullptr);
    });
}

void DataGrid::keepFocusFromEditor() {
    QWidget *focus = QApplication::focusWidget();
    // Acts only when the focus is inside the grid but not on the grid itself, which means on an
    // editor.
    if (!focus || focus == this || !isAncestorOf(focus))
        return;
    // The editor losing the focus here is not the user leaving the cell: its delegate
    // must not commit and close it a second time.
    keepingFocus_ = true;
    const auto done = qScopeGuard([this] { keepingFocus_ = false; });
    // The grid takes the focus before the editor goes away, so the focus stays on the grid instead
    // of passing on to another widget.
    setFocus(Qt::OtherFocusReason);
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
    // The focus moves first; then the base class removes the editor.
    keepFocusFromEditor();
    QTableView::closeEditor(editor, hint);
}

void DataGrid::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) {
    // An editor on a row about to be removed gives up the focus to the grid first.
    keepFocusFromEditor();
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void DataGrid::reset() {
    // The editor is about to be dropped by the reset, so the focus moves to the grid first.
    keepFocusFromEditor();
    QTableView::reset();
    // The rows read again: the cursor's cell gets its editor back.
    openEditorSoon();
}

void DataGrid::keyPressEvent(QKeyEvent *event) {
    // Exceptions from moves, appends and deletes are reported by guarded instead of leaving
    // through Qt's event handling.
    guarded([&] { handleKey(event); });
}

void DataGrid::handleKey(QKeyEvent *event) {
    const int key = event->key();
    // Enter outside an editor moves just as Enter inside one does.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && state() != EditingState) {
        moveToNextCell();
        return;
    }
    const QModelIndex cur = currentIndex();
    // Down on the last record appends one, but only when there is no new-row line and no more rows
    // to fetch. Otherwise the base class moves or fetches.
    if (key == Qt::Key_Down && event->modifiers() == Qt::NoModifier && allowAppend_ &&
        !isReadOnly() && cur.isValid() && cur.row() == model_->recordCount() - 1 &&
        !model_->newRowLine() && !model_->canFetchMore({})) {
        appendRecord();
        return;
    }
    // Ctrl+Delete asks before removing the current record. The key is consumed even when the
    // answer is no.
    if (key == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier && allowDelete_ &&
        !isReadOnly()) {
        DataSet *ds = dataSet();
        if (ds && ds->active() && ds->fetchedCount() > 0 &&
            Messages::deleteQuestion(QStringLiteral("Kayıt Silinsin mi?")))
            ds->remove();
        return;
    }
    QTableView::keyPressEvent(event);
}

// ---------------------------------------------------------------- footer

void DataGrid::commitEditor() {
    // Writes the open editor's value into the record without closing it. Exceptions from
    // writeEditor reach the caller.
    if (state() != EditingState)
        return;
    QWidget *editor = QApplication::focusWidget();
    // The editor is the viewport's direct child that contains the focus widget. The focus may sit
    // on a widget inside it.
    while (editor && editor->parentWidget() != viewport())
        editor = editor->parentWidget();
    if (editor)
        static_cast<GridDelegate *>(itemDelegate())->writeEditor(editor, currentIndex());
}

void commitPendingEdits(QWidget *window) {
    // Acts only when the focus is in the given window, or in any window when window is null.
    QWidget *focus = QApplication::focusWidget();
    if (!focus || (window && focus->window() != window->window()))
        return;
    // Walks up from the focus widget and commits to the first DataGrid or DataEditor found.
    // Neither found means nothing is committed.
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<DataGrid *>(w))
            return grid->commitEditor();
        if (auto *editor = qobject_cast<DataEditor *>(w))
            return editor->commit();
    }
}

void DataGrid::setFooterSource(FooterSource source) {
    // A new source means the totals are due again.
    footerSource_ = std::move(source);
    scheduleFooter();
}

void DataGrid::setFooterVisible(bool on) {
    footer_->setVisible(on);
    // updateGeometries reserves or frees the footer's bottom margin.
    updateGeometries();
    scheduleFooter();
}

bool DataGrid::footerVisible() const {
    return !footer_->isHidden();
}

void DataGrid::scheduleFooter() {
    // At most one computation is queued at a time. Until it runs, footerPending_ keeps the footer
    // painted empty, so rows can show before the totals do.
    if (footerPending_)
        return;
    footerPending_ = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is checked again because footerValue or updateFooter may have computed the
        // totals already.
        if (footerPending_)
            computeFooter();
    });
}

// Computes at once, unlike scheduleFooter.
void DataGrid::updateFooter() {
    computeFooter();
}

QVariant DataGrid::footerValue(int column) const {
    // A pending computation runs now, so callers always get current values. const_cast is used
    // because the computation fills the cached values.
    if (footerPending_)
        const_cast<DataGrid *>(this)->computeFooter();
    return column >= 0 && column < static_cast<int>(footerValues_.size())
               ? footerValues_[static_cast<size_t>(column)]
               : QVariant();
}

QString DataGrid::footerText(int column) const {
    // An invalid value, meaning no total for this column, shows as nothing.
    const QVariant v = footerValue(column);
    if (!v.isValid())
        return {};
    const GridColumn &col = model_->columns().at(static_cast<size_t>(column));
    // Counts are shown as whole numbers. Other totals use footerFormat, or the column's
    // displayFormat when footerFormat is empty.
    if (col.footer == FooterKind::Count)
        return QString::number(v.toLongLong());
    return DisplayFormat::formatNumber(v.toDouble(), col.footerFormat.isEmpty() ? col.displayFormat
                                                                                : col.footerFormat);
}

namespace {

// Totals do not depend on the order of the rows: a last line "order by ..." is left
// out of the aggregate, so the database neither sorts nor walks an index over the
// whole result for them. Where the statement limits its rows (first, skip, rows,
// fetch, offset) the order decides which rows those are, and it stays.
QString unorderedSelect(const QStringList &lines) {
    // The match is made on the whole statement, so one of these words anywhere, even as a field
    // name, keeps the order by line.
    static const QRegularExpression limits(QStringLiteral("\\b(first|skip|rows|fetch|offset)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression orderBy(QStringLiteral("^\\s*order\\s+by\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString all = lines.join(QLatin1Char('\n'));
    // For example, "select * from t" followed by "order by name" gives the first line alone. A
    // single-line statement is returned unchanged.
    if (lines.size() < 2 || !orderBy.match(lines.last()).hasMatch() || limits.match(all).hasMatch())
        return all;
    return lines.mid(0, lines.size() - 1).join(QLatin1Char('\n'));
}

} // namespace

void DataGrid::computeFooter() {
    // Every value is cleared first. Whatever is not filled below stays invalid and shows empty.
    footerPending_ = false;
    const auto &cols = model_->columns();
    footerValues_.assign(cols.size(), QVariant());
    footerFromStatement_ = false;
    DataSet *ds = dataSet();
    // On every exit, including early ones, the footer repaints and footerUpdated is emitted.
    const auto done = qScopeGuard([this] {
        footer_->update();
        emit footerUpdated();
    });
    if (!ds || !ds->active())
        return;
    struct Want {
        size_t column;
        int field;
        FooterKind kind;
    };
    std::vector<Want> wants;
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].footer != FooterKind::None) {
            const QString &field =
                cols[i].footerField.isEmpty() ? cols[i].field : cols[i].footerField;
            // A column that names no field, or an unknown one, gets -1. Only Count is kept with
            // -1, where it counts rows. Other kinds with -1 are dropped.
            const int f = field.isEmpty() ? -1 : ds->fieldIndex(field);
            if (f >= 0 || cols[i].footer == FooterKind::Count)
                wants.push_back({i, f, cols[i].footer});
        }
    if (wants.empty())
        return;

    // The external source is asked only while some rows are still unread. It must return one value
    // per request, in order. A wrong size, or a std::exception, falls back to the grid's own
    // statement.
    if (!ds->allFetched() && footerSource_) {
        std::vector<FooterRequest> requests;
        for (const Want &w : wants)
            requests.push_back({w.field >= 0 ? ds->column(w.field).name : QString(), w.kind});
        try {
            const auto values = footerSource_(ds, requests);
            if (values && values->size() == wants.size()) {
                for (size_t i = 0; i < wants.size(); ++i) {
                    const QVariant &v = (*values)[i];
                    // Counts become integers. A null sum, as over no rows, becomes 0.0.
                    footerValues_[wants[i].column] =
                        wants[i].kind == FooterKind::Count
                            ? QVariant(v.toLongLong())
                            : QVariant(v.isNull() ? 0.0 : v.toDouble());
                }
                footerFromStatement_ = true;
                return;
            }
        } catch (const std::exception &) {
            // As below: the grid's own statement is the way left.
        }
    }
    // Counts without a field become count(*). For example, a Sum on AMOUNT plus such a Count
    // gives: select sum(q."AMOUNT"), count(*) from ( ... ) q.
    if (!ds->allFetched()) {
        QStringList parts;
        for (const Want &w : wants) {
            const QString name =
                w.field >= 0 ? QStringLiteral("q.\"%1\"").arg(ds->column(w.field).name) : QString();
            if (w.kind == FooterKind::Sum)
                parts << QStringLiteral("sum(%1)").arg(name);
            else
                parts << (name.isEmpty() ? QStringLiteral("count(*)")
                                         : QStringLiteral("count(%1)").arg(name));
        }
        try {
            db::Statement st(ds->connection(), ds->transaction());
            // The dataset's select, wrapped as a subquery named q, with a final order by line left
            // out where unorderedSelect allows.
            st.setSql(QStringLiteral("select %1 from (\n%2\n) q")
                          .arg(parts.join(QStringLiteral(", ")), unorderedSelect(ds->selectSql())));
            const QStringList names = ds->paramNames();
            // Every parameter of the dataset is passed by name, so the totals cover the same rows
            // the dataset selects.
            for (const QString &n : names)
                st.setParam(n, ds->param(n));
            st.execute();
            // A statement that returns no row falls through to the return below, and the footer
            // stays empty.
            if (st.fetch()) {
                for (size_t i = 0; i < wants.size(); ++i) {
                    const QVariant v = st.value(static_cast<int>(i));
                    footerValues_[wants[i].column] =
                        wants[i].kind == FooterKind::Count
                            ? QVariant(v.toLongLong())
                            : QVariant(v.isNull() ? 0.0 : v.toDouble());
                }
                st.close();
                footerFromStatement_ = true;
                return;
            }
        } catch (const std::exception &) {
            // A statement that cannot be wrapped (duplicate column names): the rows read
            // so far are not all of them, and a part passed off as the total would be a
            // wrong figure. The footer stays empty until every row is read.
        }
        // With no source result and no statement result, the values stay invalid. The rowsFetched
        // connection fills the footer once every row is read.
        return;
    }
    // Every row is here, so totals are summed locally. A count counts non-null values only. For
    // example, values 5, null and 2.5 give count 2 and sum 7.5, while a Count without a field
    // counts all 3 rows.
    const int rows = ds->fetchedCount();
    for (const Want &w : wants) {
        double sum = 0;
        qlonglong count = 0;
        for (int r = 0; r < rows; ++r) {
            if (w.field < 0) {
                ++count;
                continue;
            }
            const QVariant v = ds->valueAt(r, w.field);
            if (v.isValid() && !v.isNull()) {
                ++count;
                sum += v.toDouble();
            }
        }
        footerValues_[w.column] = w.kind == FooterKind::Count ? QVariant(count) : QVariant(sum);
    }
}

void DataGrid::placeFooter() {
    if (footer_->isHidden())
        return;
    const QRect vp = viewport()->geometry();
    // The footer sits in the bottom margin just below the viewport and spans the viewport's width.
    footer_->setGeometry(vp.x(), vp.bottom() + 1, vp.width(), GridFooter::rowHeight(this));
    footer_->raise();
}

void DataGrid::updateGeometries() {
    QTableView::updateGeometries();
    const QMargins m = viewportMargins();
    // The bottom margin equals the footer's height, or 0 while the footer is hidden. It is set
    // only when it differs, so this pass does not repeat itself.
    const int bottom = footer_->isHidden() ? 0 : GridFooter::rowHeight(this);
    if (m.bottom() != bottom)
        setViewportMargins(m.left(), m.top(), m.right(), bottom);
    placeFooter();
}

void DataGrid::resizeEvent(QResizeEvent *event) {
    QTableView::resizeEvent(event);
    placeFooter();
}

void DataGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // A horizontal scroll moves the sections, so the footer boxes must be drawn again.
    if (dx != 0)
        footer_->update();
}

void DataGrid::paintEvent(QPaintEvent *event) {
    QTableView::paintEvent(event);
    // An empty model shows a centred message near the top of the viewport.
    if (model_->rowCount() == 0) {
        QPainter p(viewport());
        p.setPen(QColor(0x80, 0x8a, 0x94));
        p.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("<Gösterilecek Bilgi Yok>"));
    }
    const int line = model_->rowCount() - 1;
    // The new-row line's text is drawn across the whole last row, unless that row is being edited,
    // where the editor must show through.
    if (!newRowText_.isEmpty() && line >= 0 && model_->isNewRowLine(line) &&
        !(state() == EditingState && currentIndex().row() == line)) {
        QRect r = visualRect(model_->index(line, 0));
        if (r.isValid()) {
            r.setLeft(0);
            r.setRight(viewport()->width());
            QPainter p(viewport());
            p.fillRect(r.adjusted(0, 1, 0, -1), QColor(0xf4, 0xf7, 0xfb));
            p.setPen(QColor(0x50, 0x5a, 0x64));
            p.drawText(r.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, newRowText_);
        }
    }
}

// ---------------------------------------------------------------- chooser, layout

QMenu *DataGrid::createColumnChooser(QWidget *parent) {
    // The caller owns the menu. Unnamed columns appear by number, as "(1)". Each check box hides
    // or shows its column at once.
    auto *menu = new QMenu(parent);
    menu->addSection(QStringLiteral("Sütunlar"));
    const auto &cols = model_->columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        const int c = static_cast<int>(i);
        QAction *a = menu->addAction(cols[i].caption.isEmpty() ? QStringLiteral("(%1)").arg(c + 1)
                                                               : cols[i].caption);
        a->setCheckable(true);
        a->setChecked(!isColumnHidden(c));
        connect(a, &QAction::toggled, this, [this, c](bool on) { setColumnVisible(c, on); });
    }
    return menu;
}

void DataGrid::showChooser(const QPoint &pos) {
    // The chooser opens only when chooser_ is set. The menu is deleted after exec returns.
    if (!chooser_)
        return;
    std::unique_ptr<QMenu> menu(createColumnChooser(this));
    menu->exec(horizontalHeader()->mapToGlobal(pos));
}

void DataGrid::saveLayout(SettingsStore &store) const {
    // Layout goes into a group named after the object, or "DataGrid" when it has no name, with one
    // subgroup per column keyed by storageKey.
    const QString group = objectName().isEmpty() ? QStringLiteral("DataGrid") : objectName();
    QSettings &s = store.settings();
    s.beginGroup(group);
    const auto &cols = model_->columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        const int c = static_cast<int>(i);
        s.beginGroup(cols[i].storageKey());
        const bool hidden = isColumnHidden(c);
        s.setValue(QStringLiteral("Visible"), !hidden);
        // A hidden column stores its configured width, since its header section has size 0 while
        // hidden.
        s.setValue(QStringLiteral("Width"), hidden ? cols[i].width : columnWidth(c));
        // The header's visual position is stored, so a later restoreLayout can put moved columns
        // back in order.
        s.setValue(QStringLiteral("Index"), horizontalHeader()->visualIndex(c));
        s.endGroup();
    }
    s.endGroup();
    s.sync();
}

void DataGrid::restoreLayout(const SettingsStore &store) {
    const QString group = objectName().isEmpty() ? QStringLiteral("DataGrid") : objectName();
    // settings() is only reachable through a non-const store, so the const is cast away.
    auto &s = const_cast<SettingsStore &>(store).settings();
    s.beginGroup(group);
    const auto &cols = model_->columns();
    std::vector<std::pair<int, int>> order; // visual index, logical
    for (size_t i = 0; i < cols.size(); ++i) {
        const int c = static_cast<int>(i);
        s.beginGroup(cols[i].storageKey());
        // Only columns that have a stored Width are restored. A width of 0 or less keeps the
        // current width, but visibility and order still apply.
        if (s.contains(QStringLiteral("Width"))) {
            const int w = s.value(QStringLiteral("Width")).toInt();
            if (w > 0) {
                model_->column(c).width = w;
                setColumnWidth(c, w);
            }
            setColumnVisible(c, s.value(QStringLiteral("Visible"), true).toBool());
            order.emplace_back(s.value(QStringLiteral("Index"), c).toInt(), c);
        }
        s.endGroup();
    }
    s.endGroup();
    // Sections are moved in ascending visual order, so each move does not disturb the ones placed
    // before it. For example, stored A at 2 and B at 0 sort as B, then A: B moves to 0, then A to
    // 2.
    std::sort(order.begin(), order.end());
    QHeaderView *h = horizontalHeader();
    for (const auto &[visual, logical] : order)
        if (visual >= 0 && visual < h->count() && h->visualIndex(logical) != visual)
            h->moveSection(h->visualIndex(logical), visual);
}

void DataGrid::setStorageName(const QString &name) {
    storageName_ = name;
    // With columns already set, the layout is read at once. Otherwise setColumns reads it when the
    // columns arrive.
    if (!name.isEmpty() && !model_->columns().empty())
        restoreLayout(SettingsStore(name));
}

} // namespace hal::ui
