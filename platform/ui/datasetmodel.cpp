/*
 * Presents a dataset to Qt views as a flat table whose row count is the number of records fetched
 * so far, plus an optional trailing new-row line. Dataset signals arrive through connections made
 * in connectDataSet and watchLookups. They are turned into incremental row notifications, or into
 * a full reset when the reported change does not match fetchedCount. While a notification is in
 * progress, notifying_ blocks further fetching, and pendingInsert_/pendingRemove_ map view rows
 * onto the dataset, which has already changed. Lookup columns keep a per-column key-to-text cache,
 * which is invalidated whenever the lookup dataset changes.
 */
#include "platform/ui/datasetmodel.h"

#include "platform/ui/handlers.h"

#include "platform/db/dataset.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/fieldtypes.h"

#include <QScopedValueRollback>

namespace hal::ui {

using db::DataSet;

DataSetModel::DataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

DataSetModel::~DataSetModel() {
    for (const auto &c : connections_)
        disconnect(c);
}

void DataSetModel::setDataSet(DataSet *dataSet) {
    // notifying_ stays true until return, so canFetchMore answers false while views react to the
    // reset and no rows are read mid-reset.
    const QScopedValueRollback<bool> busy(notifying_, true);
    beginResetModel();
    for (const auto &c : connections_)
        disconnect(c);
    connections_.clear();
    ds_ = dataSet;
    // Automatic columns are cleared here and rebuilt from the new dataset's field names by the
    // fullReset below, after this reset has ended.
    if (autoColumns_)
        columns_.clear();
    rows_ = ds_ && ds_->active() ? ds_->fetchedCount() : 0;
    if (ds_)
        connectDataSet();
    endResetModel();
    if (autoColumns_)
        fullReset();
}

void DataSetModel::setColumns(std::vector<GridColumn> columns) {
    const QScopedValueRollback<bool> busy(notifying_, true);
    beginResetModel();
    // An empty list switches to automatic columns; any non-empty list turns them off until the
    // next empty list.
    autoColumns_ = columns.empty();
    columns_ = std::move(columns);
    endResetModel();
    watchLookups();
    if (autoColumns_)
        fullReset();
}

void DataSetModel::setNewRowLine(bool on) {
    if (on == newRowLine_)
        return;
    // The new-row line changes rowCount, so views must be reset rather than merely repainted.
    beginResetModel();
    newRowLine_ = on;
    endResetModel();
}

int DataSetModel::columnOfField(const QString &field) const {
    // Matching ignores case and returns the first column bound to the field; -1 when none is.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void DataSetModel::connectDataSet() {
    connections_.push_back(connect(ds_, &DataSet::reset, this, &DataSetModel::fullReset));
    connections_.push_back(connect(ds_, &DataSet::rowsFetched, this, &DataSetModel::onRowsFetched));
    connections_.push_back(connect(ds_, &DataSet::rowInserted, this, &DataSetModel::onRowInserted));
    connections_.push_back(connect(ds_, &DataSet::rowRemoved, this, &DataSetModel::onRowRemoved));
    connections_.push_back(connect(ds_, &DataSet::rowChanged, this, &DataSetModel::onRowChanged));
    connections_.push_back(
        connect(ds_, &DataSet::fieldChanged, this, &DataSetModel::onFieldChanged));
    // The row indicator follows the current record and its state.
    // Only the rows that lose and get it are announced, so a long result costs nothing.
    const auto marker = [this] {
        // The row that held the indicator and the row that now holds it are both repainted; the
        // same row may be announced twice when only the state changed.
        const int now = ds_ ? ds_->currentRow() : -1;
        for (int row : {markedRow_, now})
            if (row >= 0 && row < rows_ && !notifying_)
                emit headerDataChanged(Qt::Vertical, row, row);
        markedRow_ = now;
    };
    connections_.push_back(connect(ds_, &DataSet::currentChanged, this, marker));
    connections_.push_back(connect(ds_, &DataSet::stateChanged, this, marker));
    // A destroyed dataset leaves an empty model rather than a dangling pointer for views to read
    // through.
    connections_.push_back(connect(ds_, &DataSet::destroyed, this, [this] {
        beginResetModel();
        ds_ = nullptr;
        rows_ = 0;
        endResetModel();
    }));
    watchLookups();
}

void DataSetModel::watchLookups() {
    // Every column's cache starts invalid, so the next lookupText rebuilds it.
    lookupCache_.assign(columns_.size(), {});
    lookupValid_.assign(columns_.size(), false);
    std::vector<DataSet *> seen;
    for (const auto &col : columns_) {
        DataSet *l = col.lookupDataSet;
        // A lookup dataset shared by several columns is connected only once; onLookupChanged then
        // finds every column that uses it.
        if (!l || std::find(seen.begin(), seen.end(), l) != seen.end())
            continue;
        seen.push_back(l);
        const auto changed = [this, l] { onLookupChanged(l); };
        connections_.push_back(connect(l, &DataSet::reset, this, changed));
        connections_.push_back(connect(l, &DataSet::rowsFetched, this, changed));
        connections_.push_back(connect(l, &DataSet::rowInserted, this, changed));
        connections_.push_back(connect(l, &DataSet::rowRemoved, this, changed));
        connections_.push_back(connect(l, &DataSet::rowChanged, this, changed));
    }
}

void DataSetModel::fullReset() {
    const QScopedValueRollback<bool> busy(notifying_, true);
    beginResetModel();
    if (autoColumns_) {
        columns_.clear();
        if (ds_ && ds_->active())
            for (const QString &name : ds_->fieldNames()) {
                GridColumn c;
                c.caption = name;
                c.field = name;
                columns_.push_back(c);
            }
        lookupCache_.assign(columns_.size(), {});
        lookupValid_.assign(columns_.size(), false);
    }
    rows_ = ds_ && ds_->active() ? ds_->fetchedCount() : 0;
    // Any half-announced insert or remove is abandoned, since the row count is taken afresh from
    // the dataset.
    pendingInsert_ = pendingRemove_ = -1;
    endResetModel();
}

void DataSetModel::addLineEnd(int count) {
    const QScopedValueRollback<bool> busy(notifying_, true);
    // Rows are appended after the last one; for example, with rows_ 256 and count 256, view rows
    // 256..511 are announced.
    beginInsertRows({}, rows_, rows_ + count - 1);
    rows_ += count;
    endInsertRows();
}

void DataSetModel::onRowsFetched(int first, int last) {
    // Only a contiguous block read just past the known rows is added incrementally; for example,
    // rows_ 256, first 256, last 511 and fetchedCount 512 add 256 rows. Anything else resets the
    // model.
    if (first != rows_ || last < first || !ds_ || ds_->fetchedCount() != last + 1)
        return fullReset();
    addLineEnd(last - first + 1);
}

void DataSetModel::onRowInserted(int row) {
    const QScopedValueRollback<bool> busy(notifying_, true);
    // The dataset must already hold exactly one more record than the view shows; otherwise the
    // views are rebuilt from scratch.
    if (!ds_ || row < 0 || row > rows_ || ds_->fetchedCount() != rows_ + 1)
        return fullReset();
    // While views process beginInsertRows they still see the old rows; recordRow shifts view rows
    // at or past the insertion point by one so they read the records that moved.
    pendingInsert_ = row;
    beginInsertRows({}, row, row);
    ++rows_;
    // rows_ already counts the new row, so the mapping is dropped before views are told the insert
    // is complete.
    pendingInsert_ = -1;
    endInsertRows();
}

void DataSetModel::onRowRemoved(int row) {
    const QScopedValueRollback<bool> busy(notifying_, true);
    if (!ds_ || row < 0 || row >= rows_ || ds_->fetchedCount() != rows_ - 1)
        return fullReset();
    // Until endRemoveRows, the removed row is still shown but maps to no record, and rows after it
    // read one record earlier.
    pendingRemove_ = row;
    beginRemoveRows({}, row, row);
    --rows_;
    pendingRemove_ = -1;
    endRemoveRows();
}

void DataSetModel::onRowChanged(int row) {
    if (row < 0 || row >= rows_ || columns_.empty())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void DataSetModel::onFieldChanged(int row, int field) {
    if (row < 0 || row >= rows_ || !ds_)
        return;
    const QString name = ds_->column(field).name;
    // Columns with no field show only what their display-text hook computes, so they are repainted
    // on any field change in the row.
    for (int c = 0; c < columnCount(); ++c)
        if (columns_[static_cast<size_t>(c)].field.compare(name, Qt::CaseInsensitive) == 0 ||
            columns_[static_cast<size_t>(c)].field.isEmpty())
            emit dataChanged(index(row, c), index(row, c));
}

void DataSetModel::onLookupChanged(DataSet *lookup) {
    for (size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c].lookupDataSet == lookup) {
            lookupValid_[c] = false;
            // The whole column is repainted, because any row's looked-up text may have changed.
            if (rows_ > 0)
                emit dataChanged(index(0, static_cast<int>(c)),
                                 index(rows_ - 1, static_cast<int>(c)));
        }
}

int DataSetModel::recordRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= rows_)
        return -1;
    // Example: record inserted at row 3 while the view still shows 10 rows; view row 5 was record
    // 5, which the dataset now holds at 6.
    if (pendingInsert_ >= 0 && viewRow >= pendingInsert_)
        return viewRow + 1;
    // Example: record 4 removed; view row 4 maps to -1 and view row 7 reads record 6.
    if (pendingRemove_ >= 0 && viewRow >= pendingRemove_)
        return viewRow == pendingRemove_ ? -1 : viewRow - 1;
    return viewRow;
}

int DataSetModel::fieldIndex(int column) const {
    if (!ds_ || !ds_->active() || column < 0 || column >= columnCount())
        return -1;
    const QString &f = columns_[static_cast<size_t>(column)].field;
    // A column without a field has no field index and so shows no dataset value.
    return f.isEmpty() ? -1 : ds_->fieldIndex(f);
}

bool DataSetModel::isNumeric(int column) const {
    const int f = fieldIndex(column);
    // A lookup column shows text, not its numeric key, so it is neither right-aligned nor treated
    // as a number.
    if (f < 0 || columns_[static_cast<size_t>(column)].isLookup())
        return false;
    return isNumberKind(db::columnKind(ds_->column(f)));
}

bool DataSetModel::isDate(int column) const {
    const int f = fieldIndex(column);
    if (f < 0)
        return false;
    return isDateKind(db::columnKind(ds_->column(f)));
}

QVariant DataSetModel::parseText(int column, const QString &text) const {
    const int f = fieldIndex(column);
    if (f < 0)
        return text;
    return textToFieldValue(db::columnKind(ds_->column(f)), text);
}

QString DataSetModel::lookupText(int column, const QVariant &key) const {
    const GridColumn &col = columns_[static_cast<size_t>(column)];
    DataSet *l = col.lookupDataSet;
    if (!l || !l->active() || key.isNull() || !key.isValid())
        return {};
    const auto c = static_cast<size_t>(column);
    if (!lookupValid_[c]) {
        // Lookup lists are registers of a few hundred rows; the whole list is read.
        if (!l->allFetched())
            l->fetchAll();
        QHash<QString, QString> map;
        const int k = l->fieldIndex(col.lookupKeyField);
        const int s = l->fieldIndex(col.lookupShownField);
        if (k >= 0 && s >= 0)
            for (int r = 0; r < l->fetchedCount(); ++r) {
                // Keys are compared as edit text, so a key read as a number and one given as text
                // match when their texts are equal.
                const QString keyText = editText(l->valueAt(r, k));
                // With duplicate keys, the first row read keeps the key.
                if (!map.contains(keyText))
                    map.insert(keyText, DisplayFormat::format(l->valueAt(r, s)));
            }
        lookupCache_[c] = std::move(map);
        lookupValid_[c] = true;
    }
    return lookupCache_[c].value(editText(key));
}

QVariant DataSetModel::cellValue(int row, int column) const {
    const int r = recordRow(row);
    const int f = fieldIndex(column);
    if (r < 0 || f < 0)
        return {};
    return ds_->valueAt(r, f);
}

QString DataSetModel::cellText(int row, int column) const {
    if (column < 0 || column >= columnCount() || recordRow(row) < 0)
        return {};
    const GridColumn &col = columns_[static_cast<size_t>(column)];
    const QVariant v = cellValue(row, column);
    QString text = textOf(column, v);
    // The hook receives the dataset row, the raw value and the formatted text, and may replace the
    // text.
    if (col.displayText)
        text = col.displayText(recordRow(row), v, text);
    return text;
}

QString DataSetModel::textOf(int column, const QVariant &value) const {
    if (column < 0 || column >= columnCount())
        return {};
    const GridColumn &col = columns_[static_cast<size_t>(column)];
    return col.isLookup() ? lookupText(column, value)
                          : DisplayFormat::format(value, col.displayFormat);
}

int DataSetModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    // The new-row line is counted only while an active dataset is present, matching isNewRowLine's
    // test for a dataset.
    return rows_ + (newRowLine_ && ds_ && ds_->active() ? 1 : 0);
}

int DataSetModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::ToolTipRole:
        return cellHints_ ? QVariant(cellText(index.row(), index.column())) : QVariant();
    case Qt::EditRole:
    case ValueRole:
        return cellValue(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        const GridColumn &col = columns_[static_cast<size_t>(index.column())];
        if (col.alignment)
            return QVariant::fromValue(col.alignment);
        // Without an explicit alignment, numbers align right and everything else aligns left, both
        // centred vertically.
        return QVariant::fromValue(Qt::Alignment(
            (isNumeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount()) {
        if (role == Qt::DisplayRole)
            return columns_[static_cast<size_t>(section)].caption;
        return {};
    }
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && section >= 0 &&
        section < rowCount()) {
        // Markers: "*" on the new-row line, a pencil on the current record while it is being
        // edited, and an arrow on the current record otherwise.
        if (isNewRowLine(section))
            return QStringLiteral("*");
        if (ds_ && ds_->active() && recordRow(section) == ds_->currentRow())
            return ds_->inEditing() ? QStringLiteral("✎") : QStringLiteral("▸");
        return QString();
    }
    return {};
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    const GridColumn &col = columns_[static_cast<size_t>(index.column())];
    // Every cell is selectable so a selected row shows whole; the grid keeps the
    // cursor off columns that are not focusable.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!readOnly_ && !col.readOnly && col.focusable && !col.field.isEmpty() && ds_ &&
        ds_->active() && ds_->editable())
        f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    QVariant v = value;
    // Typed text is converted to the field's type, which can raise a conversion error before
    // anything changes. A lookup column's value is its key and is stored as given.
    if (valueKind(v) == ValueKind::Text &&
        !columns_[static_cast<size_t>(index.column())].isLookup())
        v = parseText(index.column(), v.toString());
    const int decimals = columns_[static_cast<size_t>(index.column())].decimals;
    // Floats are rounded to the column's decimals, so the stored value equals what is shown; a
    // negative value leaves them as they are.
    if (decimals >= 0 && valueKind(v) == ValueKind::Float)
        v = DisplayFormat::round(v.toDouble(), decimals);
    if (isNewRowLine(index.row())) {
        ds_->append();
    } else {
        const int r = recordRow(index.row());
        if (r < 0)
            return false;
        if (ds_->currentRow() != r)
            ds_->setRecNo(r + 1);
    }
    if (!ds_->inEditing())
        ds_->edit();
    const int f = fieldIndex(index.column());
    ds_->field(f).setValue(v);
    return true;
}

bool DataSetModel::canFetchMore(const QModelIndex &parent) const {
    // False while a change is being announced, so a view asking for rows from inside its handler
    // gets none until the notification ends.
    return !parent.isValid() && !notifying_ && ds_ && ds_->active() && !ds_->allFetched();
}

void DataSetModel::fetchMore(const QModelIndex &parent) {
    // Called by the view as it scrolls: a failed fetch is shown here.
    if (canFetchMore(parent))
        guarded([this] { ds_->fetchMore(batch_); });
}

} // namespace hal::ui
