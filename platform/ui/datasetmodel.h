#pragma once

#include "platform/db/dataset.h"

#include "platform/ui/gridcolumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <vector>

namespace hal::ui {

// A table model over a dataset that reads rows on demand: its rows are the rows the
// dataset has fetched so far (canFetchMore/fetchMore go to DataSet::fetchMore), so
// a large result is never copied. Display text (DisplayRole) and the underlying
// value (ValueRole, also EditRole) are kept apart; a lookup column's display is the
// looked-up text and its value the key. With the new-row line on, one empty row
// follows the records; writing into it appends a record.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { ValueRole = Qt::UserRole + 1 };

    explicit DataSetModel(QObject *parent = nullptr);
    ~DataSetModel() override;

    void setDataSet(db::DataSet *dataSet);
    db::DataSet *dataSet() const { return ds_; }
    // No columns given: every field of the dataset, captioned by its name.
    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const { return columns_; }
    GridColumn &column(int i) { return columns_.at(static_cast<size_t>(i)); }
    int columnOfField(const QString &field) const;

    void setReadOnly(bool on) { readOnly_ = on; }
    bool readOnly() const { return readOnly_; }
    // Each cell's text also as its tooltip, for columns too narrow to show it.
    void setCellHints(bool on) { cellHints_ = on; }
    void setNewRowLine(bool on);
    bool newRowLine() const { return newRowLine_; }
    bool isNewRowLine(int row) const { return newRowLine_ && ds_ && row == rows_; }
    // Rows read per fetchMore.
    void setBatchSize(int n) { batch_ = n; }

    // The dataset row behind a view row; -1 for the new-row line.
    int recordRow(int viewRow) const;
    int recordCount() const { return rows_; }
    // The cell's underlying value and its text, as the view shows them.
    QVariant cellValue(int row, int column) const;
    QString cellText(int row, int column) const;
    // The text a cell of the column shows for value (lookup or display format), before
    // any display-text hook: for values read other than through the dataset.
    QString textOf(int column, const QVariant &value) const;
    // Parses a typed text for the column's field type; raises ConversionError.
    QVariant parseText(int column, const QString &text) const;
    bool isNumeric(int column) const;
    bool isDate(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    int fieldIndex(int column) const;
    QString lookupText(int column, const QVariant &key) const;
    void connectDataSet();
    void watchLookups();
    void fullReset();
    void onRowsFetched(int first, int last);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    void onFieldChanged(int row, int field);
    void onLookupChanged(db::DataSet *lookup);
    void addLineEnd(int count);

    QPointer<db::DataSet> ds_;
    std::vector<GridColumn> columns_;
    bool autoColumns_ = true;
    bool readOnly_ = false;
    bool newRowLine_ = false;
    bool cellHints_ = false;
    int markedRow_ = -1; // the row the indicator was last shown on
    int rows_ = 0;
    int batch_ = 256;
    // While views hear of a change the dataset has already made, view rows are
    // mapped over it: an inserted row not yet announced, a removed one still shown.
    int pendingInsert_ = -1;
    int pendingRemove_ = -1;
    // Views and testers that hear of a change may ask for more rows at once; rows
    // read then would be announced inside that change, so none are offered until
    // the change is over.
    bool notifying_ = false;
    mutable std::vector<QHash<QString, QString>> lookupCache_;
    mutable std::vector<bool> lookupValid_;
    std::vector<QMetaObject::Connection> connections_;
};

} // namespace hal::ui
