#pragma once

#include "platform/db/connection.h"
#include "platform/db/rowstore.h"
#include "platform/db/statement.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace hal::db {

class DataSet;
class Transaction;

enum class DataSetState { Inactive, Browse, Edit, Insert };

// A field of the current record, addressed by name (case-insensitive).
// Reading a field of an empty dataset gives null; writing needs edit or insert state.
class Field {
public:
    Field(DataSet *dataSet, int index) : ds_(dataSet), index_(index) {}
    QString name() const;
    int index() const { return index_; }
    QVariant value() const;
    bool isNull() const;
    int asInteger() const;   // null gives 0
    double asDouble() const; // null gives 0
    QDate asDate() const;    // null gives an invalid date
    QDateTime asDateTime() const;
    QString asString() const; // null gives ""
    // Converts to the column's type: "12" into an integer column, "12,5"/"12.5" into a
    // float column, "31.12.2008" into a date; text that does not convert raises the
    // conversion error ("'abc' geçerli bir tam sayı değil").
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }

private:
    DataSet *ds_;
    int index_;
};

// The data module's datasets: an editable table or a read-only query over one
// connection and its one shared transaction, with a select statement kept as
// lines, named parameters, generated or given insert/modify/delete/refresh
// statements, a generator field, a master for detail datasets, and rows fetched
// on demand through the cursor.
class DataSet : public QObject {
    Q_OBJECT
public:
    DataSet(Connection *connection, Transaction *transaction, const QString &name,
            QObject *parent = nullptr);
    ~DataSet() override;

    QString name() const { return objectName(); }
    Connection *connection() const { return connection_; }
    Transaction *transaction() const { return transaction_; }

    // --- the select statement, as lines (closing first is the caller's part) ---
    QStringList selectSql() const { return selectSql_; }
    void setSelectSql(const QStringList &lines);
    void clearSql() { setSelectSql({}); }
    void addSql(const QString &line);
    QString selectText() const { return selectSql_.join(QLatin1Char('\n')); }

    // --- parameters of the select statement, by name or by position ---
    int paramCount() const;
    QStringList paramNames() const;
    void setParam(const QString &name, const QVariant &value);
    void setParam(int index, const QVariant &value);
    QVariant param(const QString &name) const;
    QVariant param(int index) const;

    // --- statements that store a record ---
    // Generates insert, modify, delete and refresh statements for a table from its
    // editable columns and key; refreshAll makes the refresh read every column.
    // The generated modify stores only over the row as it was read: every column
    // except the keys and the derived ones (those the database sets itself, whatever
    // the program writes) must still hold the value read, or post() stores nothing
    // and throws StaleRecordError.
    void setEditable(const QString &table, const QStringList &columns, const QStringList &keys,
                     bool refreshAll = false, const QStringList &derived = {});
    void setInsertSql(const QString &sql) { insertSql_ = sql; }
    void setModifySql(const QString &sql) {
        modifySql_ = sql;
        modifyChecksRow_ = false;
    }
    void setDeleteSql(const QString &sql) { deleteSql_ = sql; }
    void setRefreshSql(const QString &sql) { refreshSql_ = sql; }
    QString insertSql() const { return insertSql_; }
    QString modifySql() const { return modifySql_; }
    QString deleteSql() const { return deleteSql_; }
    QString refreshSql() const { return refreshSql_; }
    bool editable() const {
        return !insertSql_.isEmpty() || !modifySql_.isEmpty() || !deleteSql_.isEmpty();
    }
    // The key field gets "SELECT GEN_ID(generator, 1) FROM RDB$DATABASE" when a new
    // record starts and the field is still empty.
    void setGenerator(const QString &field, const QString &generator);

    // --- master and detail ---
    // The parameters of this dataset follow the master's current record (by name);
    // it is re-run whenever the master opens, scrolls, starts a new record, stores,
    // re-reads or enters editing, and closed when the master closes.
    void setMaster(DataSet *master);
    DataSet *master() const { return master_; }

    // --- open and close ---
    void open();
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }
    bool inEditing() const {
        return state_ == DataSetState::Edit || state_ == DataSetState::Insert;
    }
    bool modified() const { return modified_; }

    // --- fields ---
    int fieldCount() const { return static_cast<int>(columns_.size()); }
    QStringList fieldNames() const;
    int fieldIndex(const QString &name) const; // -1 when absent
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    Field field(const QString &name); // throws UsageError naming the field when absent
    Field field(int index);
    const Column &column(int index) const;
    // What the user calls a field ("Hal Müdürü"): the label of the box or the caption
    // of the grid column showing it (the screen toolkit tells it); the name otherwise.
    void setFieldLabel(const QString &name, const QString &label);
    QString fieldLabel(const QString &name) const;
    bool hasFieldLabel(const QString &name) const { return labels_.count(name.toUpper()) > 0; }

    // --- records and moving ---
    bool isEmpty();    // no record at all (reads at most one)
    int recordCount(); // reads every remaining row
    int fetchedCount() const { return static_cast<int>(records_.size()); }
    bool allFetched() const { return allFetched_; }
    int fetchMore(int count); // reads up to count more rows; returns how many came
    void fetchAll();
    int recNo() const { return current_ + 1; } // 0 when empty
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool locate(const QString &field, const QVariant &value, bool caseInsensitive = false);
    // Value of any fetched row, for views; the current row shows the edit buffer.
    QVariant valueAt(int row, int column) const;
    int currentRow() const { return current_; }

    // --- changing data ---
    void insert(); // a new record before the current one
    void append(); // a new record after the last one
    void edit();
    void post();
    void cancel();
    void remove();  // deletes the current record in the database and here
    // Re-reads the current record with the refresh statement; the details are re-run
    // unless rerunDetails is false (their rows do not depend on what was re-read).
    void refresh(bool rerunDetails = true);
    void requery(); // close and open again with the same statement and parameters
    // Stores a changed record being edited, drops an unchanged one.
    void checkBrowseMode();

    // --- display updates ---
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // --- event handlers, named after the events the screens hook ---
    using Handler = std::function<void(DataSet &)>;
    Handler BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Handler BeforeInsert, NewRecord, AfterInsert;
    Handler BeforeEdit, AfterEdit, BeforePost, AfterPost, AfterCancel;
    Handler BeforeDelete, AfterDelete, AfterScroll, AfterRefresh;

signals:
    // Everything may have changed (open, close, requery, controls enabled again).
    void reset();
    // Rows [first, last] were read from the cursor and added at the end.
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    // Values of a row changed (stored, re-read, or a field set in the edit buffer).
    void rowChanged(int row);
    void fieldChanged(int row, int column);
    void currentChanged(int row);
    void stateChanged(hal::db::DataSetState state);

private:
    friend class Field;
    class ClientHook;

    void requireActive(const char *what) const;
    void requireEditing(const char *what) const;
    bool fetchOne();
    void fetchUntil(int row);
    void moveTo(int row);
    void afterMove();
    void beginNewRecord(int position);
    void setFieldValue(int index, const QVariant &value);
    QVariant fieldValue(int index) const;
    struct StoreStatement;
    void bindFromRecord(StoreStatement &st, const Row &values, const Row &oldValues) const;
    bool readRecord(const QString &sql, const Row &values, Row &into);
    StoreStatement &preparedFor(const QString &sql);
    void masterChanged();
    void notifyDetails();
    void emitReset();
    bool quiet() const { return disableCount_ > 0; }

    Connection *connection_;
    Transaction *transaction_;
    std::unique_ptr<ClientHook> hook_;
    QStringList selectSql_;
    ParsedSql parsedSelect_;
    std::vector<QVariant> params_;
    QString insertSql_, modifySql_, deleteSql_, refreshSql_;
    bool modifyChecksRow_ = false; // the generated modify: no row stored means a stale copy
    QStringList keyFields_;
    // Rows this dataset stored in a unit of work: the row as it was before (what the
    // database holds again if that unit is rolled back) and the unit, by key.
    struct OwnStore {
        Row before;
        quint64 unit;
    };
    std::map<QString, OwnStore> ownStores_;
    QString keyOf(const Row &values) const;
    QString generatorField_, generatorName_;

    DataSet *master_ = nullptr;
    std::vector<DataSet *> details_;

    std::unique_ptr<Statement> cursor_;
    // A statement that stores or re-reads records, and which field each of its
    // parameters takes (worked out once for the columns it was first bound to).
    struct StoreStatement {
        std::unique_ptr<Statement> statement;
        std::vector<int> fields;         // per parameter: field index
        std::vector<bool> old;           // per parameter: the value as read (OLD_)
        std::vector<int> resultFields;   // per result column: field index or -1
        quint64 columnsSerial = ~quint64(0);
    };
    std::map<QString, StoreStatement> storeStatements_;
    quint64 columnsSerial_ = 0; // counts changes of the fields' names
    std::vector<Column> columns_;
    std::map<QString, QString> labels_; // by upper-case field name
    RowStore records_;
    bool allFetched_ = true;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;

    void checkTextLengths() const;

    DataSetState state_ = DataSetState::Inactive;
    Row buffer_;    // the record being edited or inserted
    Row oldValues_; // its values as read, for the OLD_ parameters
    bool modified_ = false;
    int disableCount_ = 0;
};

// Publishes a dataset to the screen's data-aware controls by name (DsFatura, ...).
class DataSource : public QObject {
    Q_OBJECT
public:
    DataSource(DataSet *dataSet, const QString &name, QObject *parent = nullptr)
        : QObject(parent), dataSet_(dataSet) {
        setObjectName(name);
    }
    DataSet *dataSet() const { return dataSet_; }

private:
    DataSet *dataSet_;
};

} // namespace hal::db
