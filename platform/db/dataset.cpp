/*
 * Runs a select through a prepared Statement, reads its rows into records_ only as far as needed,
 * and keeps a current row that Field handles read through. Editing copies the current row into
 * buffer_ and oldValues_. post and remove bind those two rows by parameter name into cached
 * insert, update and delete statements, then read the row back. A detail dataset takes its
 * parameters from the fields of its master's current row and closes and reopens whenever that row
 * moves or changes. A ClientHook registered with the connection closes the dataset when the
 * connection closes or the transaction ends.
 */
#include "platform/db/dataset.h"

#include "platform/db/conversion.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

#include <QDateTime>
#include <ibase.h>

namespace hal::db {

namespace {

// Typed text into a column of another type, as the edit boxes deliver it.
QVariant convertForColumn(const Column &c, const QVariant &value) {
    // A null value stays null whatever the column type.
    const ValueKind given = valueKind(value);
    if (given == ValueKind::Null)
        return QVariant();
    // Only typed text is parsed. Text into an Integer or Float column goes through toInteger or
    // toFloat, which raise ConversionError: "1.250,5" into a Float column gives 1250.5.
    const bool text = given == ValueKind::Text;
    switch (columnKind(c)) {
    case ValueKind::Integer:
        // A non-text value becomes a qlonglong when it can. Otherwise it passes through unchanged.
        if (!text)
            return value.canConvert<qlonglong>() ? QVariant(value.toLongLong()) : value;
        // A blank or all-space box clears the field rather than failing conversion.
        if (value.toString().trimmed().isEmpty())
            return QVariant();
        return toInteger(value.toString());
    case ValueKind::Float:
        if (!text)
            return value.toDouble();
        if (value.toString().trimmed().isEmpty())
            return QVariant();
        return toFloat(value.toString());
    // A date is kept as it is and a datetime keeps only its date. Text is tried first in the
    // day.month.year form the boxes show, then as an ISO date.
    case ValueKind::Date: {
        if (given == ValueKind::Date)
            return value;
        if (given == ValueKind::DateTime)
            return value.toDateTime().date();
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return QVariant();
        QDate d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            d = QDate::fromString(s, Qt::ISODate);
        // Neither form parses: the message quotes the trimmed text.
        if (!d.isValid())
            throw UsageError(QStringLiteral("'%1' geçerli bir tarih değil").arg(s));
        return d;
    }
    case ValueKind::DateTime:
        // A plain date stored into a datetime column becomes midnight of that day.
        if (given == ValueKind::Date)
            return QDateTime(value.toDate(), QTime(0, 0));
        return value.toDateTime();
    case ValueKind::Text:
        // Values for SQL_TEXT and SQL_VARYING columns are turned into strings. Other text-kind
        // columns take the value as given.
        if (c.type == SQL_TEXT || c.type == SQL_VARYING)
            return value.toString();
        return value;
    default:
        return value;
    }
}

// Builds "NAME = :PREFIXNAME" pairs. Keys {ID, NO} with " and " and "OLD_" give "ID = :OLD_ID and
// NO = :OLD_NO". An empty list gives an empty string.
QString statementOf(const QStringList &columns, const QString &separator, const QString &prefix) {
    QStringList parts;
    for (const QString &c : columns)
        parts << c + QStringLiteral(" = :") + prefix + c;
    return parts.join(separator);
}

} // namespace

// Closes the dataset when the connection closes or the transaction ends hard.
class DataSet::ClientHook : public ConnectionClient {
public:
    // Owned by the dataset it points to. It is registered with the connection in the dataset's
    // constructor and removed in its destructor.
    explicit ClientHook(DataSet *ds) : ds_(ds) {}
    void connectionClosing() override { ds_->close(); }
    void transactionEnding() override { ds_->close(); }

private:
    DataSet *ds_;
};

// ---- Field ----

QString Field::name() const {
    // Goes through column(), so a Field whose index is out of range raises UsageError.
    return ds_->column(index_).name;
}
QVariant Field::value() const {
    // Reads through fieldValue, so while editing a Field sees the edit buffer, not the stored row.
    return ds_->fieldValue(index_);
}
bool Field::isNull() const {
    return value().isNull();
}
// Null reads as 0. Text is converted with toInteger, which may raise ConversionError. Anything
// else is cut down from a 64-bit value to int.
int Field::asInteger() const {
    const QVariant v = value();
    switch (valueKind(v)) {
    case ValueKind::Null:
        return 0;
    case ValueKind::Text:
        return toInteger(v.toString());
    default:
        return static_cast<int>(v.toLongLong());
    }
}
// Null reads as 0.0.
double Field::asDouble() const {
    const QVariant v = value();
    return v.isNull() ? 0.0 : v.toDouble();
}
// A datetime gives its date; null gives an invalid QDate.
QDate Field::asDate() const {
    const QVariant v = value();
    switch (valueKind(v)) {
    case ValueKind::Null:
        return {};
    case ValueKind::DateTime:
        return v.toDateTime().date();
    default:
        return v.toDate();
    }
}
// A plain date becomes midnight of that day; null gives an invalid QDateTime.
QDateTime Field::asDateTime() const {
    const QVariant v = value();
    switch (valueKind(v)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Date:
        return QDateTime(v.toDate(), QTime(0, 0));
    default:
        return v.toDateTime();
    }
}
// Dates are shown as dd.MM.yyyy. Floats use up to 15 significant digits, so 1250.5 shows as
// "1250.5" and 0.1 as "0.1".
QString Field::asString() const {
    const QVariant v = value();
    switch (valueKind(v)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Date:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case ValueKind::DateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case ValueKind::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}
// Goes through setFieldValue, so it needs the dataset in Edit or Insert state and converts typed
// text for the column.
void Field::setValue(const QVariant &value) {
    ds_->setFieldValue(index_, value);
}

// ---- DataSet ----

DataSet::DataSet(Connection *connection, Transaction *transaction, const QString &name,
                 QObject *parent)
    : QObject(parent), connection_(connection), transaction_(transaction),
      hook_(std::make_unique<ClientHook>(this)) {
    // The object name prefixes every UsageError message this dataset raises.
    setObjectName(name);
    connection_->addClient(hook_.get());
}

// Details are unlinked so none keeps a pointer to this master. This dataset also leaves its own
// master's list.
DataSet::~DataSet() {
    for (DataSet *d : details_)
        d->master_ = nullptr;
    if (master_)
        std::erase(master_->details_, this);
    connection_->removeClient(hook_.get());
}

// The parameter list is re-parsed on every change of the statement. Old names {A, B} with values
// {1, 2} and new names {B, C} give values {2, null}.
void DataSet::setSelectSql(const QStringList &lines) {
    selectSql_ = lines;
    const QStringList oldNames = parsedSelect_.names;
    const std::vector<QVariant> oldValues = params_;
    parsedSelect_ = parseSql(selectText());
    params_.assign(parsedSelect_.names.size(), QVariant());
    // A value given to a parameter survives a new statement that has the same name.
    for (int i = 0; i < parsedSelect_.names.size(); ++i) {
        const auto j = oldNames.indexOf(parsedSelect_.names.at(i));
        if (j >= 0)
            params_[i] = oldValues[j];
    }
}

// Appends one line and re-parses, so values of parameters that keep their name survive.
void DataSet::addSql(const QString &line) {
    QStringList lines = selectSql_;
    lines << line;
    setSelectSql(lines);
}

int DataSet::paramCount() const {
    return static_cast<int>(parsedSelect_.names.size());
}
QStringList DataSet::paramNames() const {
    return parsedSelect_.names;
}

void DataSet::setParam(const QString &name, const QVariant &value) {
    // The given name is upper-cased before the lookup; an unknown name raises UsageError.
    const auto i = parsedSelect_.names.indexOf(name.toUpper());
    if (i < 0)
        throw UsageError(QStringLiteral("%1: '%2' adlı parametre yok").arg(objectName(), name));
    params_[i] = value;
}

void DataSet::setParam(int index, const QVariant &value) {
    // Indexes are zero-based and checked against the parsed parameter count.
    if (index < 0 || index >= paramCount())
        throw UsageError(QStringLiteral("%1: %2. parametre yok (%3 parametre var)")
                             .arg(objectName())
                             .arg(index)
                             .arg(paramCount()));
    params_[index] = value;
}

QVariant DataSet::param(const QString &name) const {
    const auto i = parsedSelect_.names.indexOf(name.toUpper());
    if (i < 0)
        throw UsageError(QStringLiteral("%1: '%2' adlı parametre yok").arg(objectName(), name));
    return params_[i];
}

QVariant DataSet::param(int index) const {
    if (index < 0 || index >= paramCount())
        throw UsageError(QStringLiteral("%1: %2. parametre yok").arg(objectName()).arg(index));
    return params_[index];
}

// Table T, columns {ID, AD}, keys {ID} give "insert into T (ID, AD) values (:ID, :AD)", "update T
// set ID = :ID, AD = :AD where ID = :OLD_ID and AD is not distinct from :OLD_AD", "delete from T
// where ID = :OLD_ID" and "select ID, AD from T where ID = :ID".
void DataSet::setEditable(const QString &table, const QStringList &columns, const QStringList &keys,
                          bool refreshAll, const QStringList &derived) {
    QStringList values;
    for (const QString &c : columns)
        values << QLatin1Char(':') + c;
    insertSql_ =
        QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    // Another workstation's change since this one read the row leaves no row to update.
    QStringList unchanged;
    // Key columns are already matched by the key condition; columns listed as derived are left out
    // of the comparison.
    for (const QString &c : columns)
        if (!keys.contains(c, Qt::CaseInsensitive) && !derived.contains(c, Qt::CaseInsensitive))
            unchanged << QStringLiteral("%1 is not distinct from :OLD_%1").arg(c);
    QString where = statementOf(keys, QStringLiteral(" and "), QStringLiteral("OLD_"));
    if (!unchanged.isEmpty())
        where += QStringLiteral(" and ") + unchanged.join(QStringLiteral(" and "));
    modifySql_ = QStringLiteral("update %1 set %2 where %3")
                     .arg(table, statementOf(columns, QStringLiteral(", "), QString()), where);
    // With this set, post treats an update that touched no row as a stale record.
    modifyChecksRow_ = true;
    keyFields_ = keys;
    // Remembered stores were keyed by the former key fields, so they no longer apply.
    ownStores_.clear();
    deleteSql_ =
        QStringLiteral("delete from %1 where %2")
            .arg(table, statementOf(keys, QStringLiteral(" and "), QStringLiteral("OLD_")));
    refreshSql_ = QStringLiteral("select %1 from %2 where %3")
                      .arg(refreshAll ? QStringLiteral("*") : columns.join(QStringLiteral(", ")),
                           table, statementOf(keys, QStringLiteral(" and "), QString()));
}

// Each key field's text is followed by the 0x1F separator, so {"1", "23"} and {"12", "3"} give
// different keys. A key field not among the columns adds only the separator.
QString DataSet::keyOf(const Row &values) const {
    QString key;
    for (const QString &k : keyFields_) {
        const int f = fieldIndex(k);
        if (f >= 0 && f < static_cast<int>(values.size()))
            key += values[f].toString();
        key += QChar(0x1F);
    }
    return key;
}

// beginNewRecord fills this field from GEN_ID(generator, 1) while the field is still null.
void DataSet::setGenerator(const QString &field, const QString &generator) {
    generatorField_ = field;
    generatorName_ = generator;
}

// The dataset first leaves its previous master's list, so this method keeps it in at most one
// master's details. Nothing is reopened here.
void DataSet::setMaster(DataSet *master) {
    if (master_)
        std::erase(master_->details_, this);
    master_ = master;
    if (master_)
        master_->details_.push_back(this);
}

// ---- open / close ----

void DataSet::open() {
    // Opening an open dataset does nothing: parameter values set since then apply only after
    // requery.
    if (active())
        return;
    if (selectSql_.isEmpty())
        throw UsageError(QStringLiteral("%1: sorgu cümlesi boş").arg(objectName()));
    if (BeforeOpen)
        BeforeOpen(*this);
    // Rows read now show what the database holds; only stores still pending keep
    // their row as it was before, for a rollback to come.
    std::erase_if(ownStores_,
                  [&](const auto &entry) { return entry.second.unit != transaction_->unit(); });
    // Each parameter takes the master field of the same name, matched without regard to case. A
    // closed master or a missing field gives null.
    if (master_) {
        // A detail takes its parameters from the master's current record.
        for (int i = 0; i < paramCount(); ++i) {
            const int f = master_->active() ? master_->fieldIndex(parsedSelect_.names.at(i)) : -1;
            params_[i] = f >= 0 ? master_->fieldValue(f) : QVariant();
        }
    }
    // The statement stays prepared between runs: a detail is re-run after every
    // move or store of its master, and preparing costs more than the run itself.
    if (!cursor_ || cursor_->sql() != selectText()) {
        // The cursor is rebuilt only when the statement text differs from the prepared one.
        cursor_.reset();
        auto st = std::make_unique<Statement>(connection_, transaction_);
        st->setSql(selectText());
        cursor_ = std::move(st);
    }
    // Parameters are bound by position on every run, since a detail's values change between runs.
    for (int i = 0; i < paramCount(); ++i)
        cursor_->setParam(i, params_[i]);
    // A failed run drops the cursor so the next open prepares afresh. The dataset stays inactive,
    // since no state has been set yet.
    try {
        cursor_->execute();
    } catch (...) {
        cursor_.reset();
        throw;
    }
    // The store statements' bindings go by the fields' names: worked out again only
    // when the names changed.
    const bool sameNames =
        columns_.size() == cursor_->columns().size() &&
        std::equal(columns_.begin(), columns_.end(), cursor_->columns().begin(),
                   [](const Column &a, const Column &b) { return a.name == b.name; });
    // A new serial makes bindFromRecord rebuild each cached store binding on its next use.
    columns_ = cursor_->columns();
    if (!sameNames)
        ++columnsSerial_;
    // The first row is fetched now, so current_ and eof_ are known at once. An empty result leaves
    // current_ at -1 and eof_ true.
    records_.clear();
    allFetched_ = false;
    current_ = -1;
    state_ = DataSetState::Browse;
    modified_ = false;
    fetchOne();
    current_ = records_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = records_.empty();
    emitReset();
    if (!quiet())
        emit stateChanged(state_);
    // The details open with their master, before its own after-open handler, so a
    // handler that opens them finds them open instead of running them twice.
    notifyDetails();
    if (AfterOpen)
        AfterOpen(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

// BeforeClose runs while the rows are still readable. The cursor is closed but stays prepared for
// the next open.
void DataSet::close() {
    if (!active())
        return;
    if (BeforeClose)
        BeforeClose(*this);
    if (cursor_)
        cursor_->close();
    records_.clear();
    buffer_.clear();
    oldValues_.clear();
    current_ = -1;
    // Marking everything fetched keeps fetchOne from reading while the dataset is closed.
    allFetched_ = true;
    eof_ = bof_ = true;
    modified_ = false;
    state_ = DataSetState::Inactive;
    emitReset();
    if (!quiet())
        emit stateChanged(state_);
    if (AfterClose)
        AfterClose(*this);
    // Details close with their master, and their own details with them.
    for (DataSet *d : details_)
        d->close();
}

// close also closes the details; open brings them back through notifyDetails.
void DataSet::requery() {
    close();
    open();
}

// ---- fields ----

QStringList DataSet::fieldNames() const {
    QStringList out;
    for (const Column &c : columns_)
        out << c.name;
    return out;
}

// Linear search without regard to case; the first match wins and -1 means absent.
int DataSet::fieldIndex(const QString &name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

Field DataSet::field(const QString &name) {
    const int i = fieldIndex(name);
    if (i < 0)
        throw UsageError(QStringLiteral("%1: '%2' alanı bulunamadı").arg(objectName(), name));
    return Field(this, i);
}

Field DataSet::field(int index) {
    if (index < 0 || index >= fieldCount())
        throw UsageError(QStringLiteral("%1: %2. alan yok").arg(objectName()).arg(index));
    return Field(this, index);
}

const Column &DataSet::column(int index) const {
    if (index < 0 || index >= fieldCount())
        throw UsageError(QStringLiteral("%1: %2. alan yok").arg(objectName()).arg(index));
    return columns_[index];
}

// While editing, the buffer is the current row. With no current row the value is null.
QVariant DataSet::fieldValue(int index) const {
    if (inEditing())
        return buffer_[index];
    if (current_ < 0 || current_ >= static_cast<int>(records_.size()))
        return QVariant();
    return records_.value(size_t(current_), index);
}

// Requires Edit or Insert state. An unchanged value returns before modified_ is set; the nullness
// check still counts a change between null and a non-null value.
void DataSet::setFieldValue(int index, const QVariant &value) {
    requireEditing("alan değeri yazmak");
    const QVariant v = convertForColumn(columns_[index], value);
    if (buffer_[index] == v && buffer_[index].isNull() == v.isNull())
        return;
    buffer_[index] = v;
    modified_ = true;
    if (!quiet()) {
        emit fieldChanged(current_, index);
        emit rowChanged(current_);
    }
}

// For views: the row being edited shows its buffer, and any cell out of range reads as null.
QVariant DataSet::valueAt(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(records_.size()) || column < 0 || column >= fieldCount())
        return QVariant();
    if (row == current_ && inEditing())
        return buffer_[column];
    return records_.value(size_t(row), column);
}

// ---- fetching and moving ----

bool DataSet::fetchOne() {
    if (allFetched_ || !cursor_)
        return false;
    if (!cursor_->fetch()) {
        allFetched_ = true;
        cursor_->close();
        return false;
    }
    records_.push_back(cursor_->row());
    return true;
}

// With 10 rows read and count 5 fully met, it returns 5 and emits rowsFetched(10, 14): the range
// is inclusive.
int DataSet::fetchMore(int count) {
    if (!active())
        return 0;
    const int first = fetchedCount();
    int got = 0;
    while (got < count && fetchOne())
        ++got;
    if (got > 0 && !quiet())
        emit rowsFetched(first, first + got - 1);
    return got;
}

void DataSet::fetchAll() {
    if (!active())
        return;
    const int first = fetchedCount();
    while (fetchOne()) {
    }
    if (fetchedCount() > first && !quiet())
        emit rowsFetched(first, fetchedCount() - 1);
}

// With 3 rows read and row 7 asked, it fetches 5 more, or fewer if the result ends first.
void DataSet::fetchUntil(int row) {
    if (row >= fetchedCount())
        fetchMore(row - fetchedCount() + 1);
}

// open already fetches the first row, so an empty record list means an empty result.
bool DataSet::isEmpty() {
    requireActive("kayıt sayısı");
    return records_.empty();
}

// Reads every remaining row to count them; a closed dataset counts 0.
int DataSet::recordCount() {
    if (!active())
        return 0;
    fetchAll();
    return fetchedCount();
}

void DataSet::requireActive(const char *what) const {
    if (!active())
        throw UsageError(
            QStringLiteral("%1 kapalı: %2 yapılamaz").arg(objectName(), QString::fromUtf8(what)));
}

void DataSet::requireEditing(const char *what) const {
    requireActive(what);
    if (!inEditing())
        throw UsageError(QStringLiteral("%1 düzenleme ya da ekleme durumunda değil: %2 yapılamaz")
                             .arg(objectName(), QString::fromUtf8(what)));
}

// A pending edit is posted if modified, otherwise dropped, before the move.
void DataSet::moveTo(int row) {
    requireActive("kayıtlar arasında gezinmek");
    checkBrowseMode();
    if (records_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    // Fetching first makes rows not yet read reachable.
    fetchUntil(row);
    const int last = fetchedCount() - 1;
    // The flags come from the requested row before clamping. With 5 rows all read, moveTo(7) sets
    // eof_ and lands on row 4; moveTo(-1) sets bof_ and lands on row 0.
    bof_ = row < 0;
    eof_ = row > last;
    const int target = std::clamp(row, 0, last);
    // A move onto the current row emits nothing and leaves the details as they are.
    if (target == current_)
        return;
    current_ = target;
    afterMove();
}

void DataSet::afterMove() {
    if (!quiet())
        emit currentChanged(current_);
    if (AfterScroll)
        AfterScroll(*this);
    notifyDetails();
}

// bof_ is forced because moveTo returns early when the dataset is already on row 0.
void DataSet::first() {
    moveTo(0);
    bof_ = true;
    eof_ = records_.empty();
}

// The last row is known only once every row has been read.
void DataSet::last() {
    requireActive("son kayda gitmek");
    checkBrowseMode();
    fetchAll();
    moveTo(fetchedCount() - 1);
    eof_ = true;
    bof_ = records_.empty();
}

void DataSet::next() {
    moveTo(current_ + 1);
}
void DataSet::prior() {
    moveTo(current_ - 1);
}
void DataSet::moveBy(int distance) {
    moveTo(current_ + distance);
}
// Record numbers are one-based.
void DataSet::setRecNo(int recNo) {
    moveTo(recNo - 1);
}

// The sought value is converted as if typed into the column, so "12" finds integer 12. Null
// matches only null, and caseInsensitive applies only to string values.
bool DataSet::locate(const QString &fieldName, const QVariant &value, bool caseInsensitive) {
    requireActive("kayıt aramak");
    checkBrowseMode();
    const int f = fieldIndex(fieldName);
    if (f < 0)
        throw UsageError(QStringLiteral("%1: '%2' alanı bulunamadı").arg(objectName(), fieldName));
    const QVariant target = convertForColumn(columns_[f], value);
    // Rows read on the way reach the views before the current row moves onto them.
    const int fetchedBefore = fetchedCount();
    const auto announceFetched = [&] {
        if (fetchedCount() > fetchedBefore && !quiet())
            emit rowsFetched(fetchedBefore, fetchedCount() - 1);
    };
    // Scans from row 0, fetching as it goes. The loop ends only on a match or at the end of the
    // result.
    for (int row = 0;; ++row) {
        if (row >= fetchedCount() && !fetchOne()) {
            announceFetched();
            return false;
        }
        const QVariant v = records_.value(size_t(row), f);
        bool same;
        if (v.isNull() || target.isNull())
            same = v.isNull() && target.isNull();
        else if (caseInsensitive && v.typeId() == QMetaType::QString)
            same = v.toString().compare(target.toString(), Qt::CaseInsensitive) == 0;
        else
            same = v == target;
        if (same) {
            announceFetched();
            if (row != current_) {
                current_ = row;
                afterMove();
            }
            // A found row clears both flags, even if it is the first or last row.
            bof_ = eof_ = false;
            return true;
        }
    }
}

// ---- changing data ----

void DataSet::beginNewRecord(int position) {
    requireActive("yeni kayıt");
    if (!editable())
        throw UsageError(QStringLiteral("%1 salt okunur: yeni kayıt eklenemez").arg(objectName()));
    if (BeforeInsert)
        BeforeInsert(*this);
    buffer_.assign(columns_.size(), QVariant());
    oldValues_.assign(columns_.size(), QVariant());
    // An empty placeholder row goes into records_ so views show the new line. The typed values
    // live in buffer_ until post.
    records_.insert(size_t(position), Row(columns_.size()));
    current_ = position;
    state_ = DataSetState::Insert;
    bof_ = eof_ = false;
    if (!quiet()) {
        emit rowInserted(position);
        emit stateChanged(state_);
        emit currentChanged(current_);
    }
    // The generator statement stays prepared among the store statements and is reused for each new
    // record.
    if (!generatorField_.isEmpty()) {
        const int f = fieldIndex(generatorField_);
        if (f >= 0 && buffer_[f].isNull()) {
            Statement &gen = *preparedFor(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                                              .arg(generatorName_)
                                              .arg(1))
                                  .statement;
            gen.execute();
            gen.fetch();
            buffer_[f] = convertForColumn(columns_[f], gen.value(0));
            gen.close();
        }
    }
    if (NewRecord)
        NewRecord(*this);
    modified_ = false;
    if (!quiet())
        emit rowChanged(current_);
    notifyDetails();
    if (AfterInsert)
        AfterInsert(*this);
    // What the handlers filled in is not a change by the user: a new record nobody
    // typed into is dropped, not stored, when the dataset leaves editing.
    modified_ = false;
    if (AfterScroll)
        AfterScroll(*this);
}

void DataSet::insert() {
    requireActive("yeni kayıt");
    checkBrowseMode();
    // A dataset with no current row inserts at position 0.
    beginNewRecord(std::max(current_, 0));
}

void DataSet::append() {
    requireActive("yeni kayıt");
    checkBrowseMode();
    // Everything is read first, so the new row goes after the real last row.
    fetchAll();
    beginNewRecord(fetchedCount());
}

// A second call while editing does nothing. The row is copied twice: buffer_ takes the typing,
// oldValues_ feeds the OLD_ parameters.
void DataSet::edit() {
    requireActive("düzenleme");
    if (inEditing())
        return;
    if (!editable())
        throw UsageError(QStringLiteral("%1 salt okunur: düzenlenemez").arg(objectName()));
    if (records_.empty()) {
        // Editing an empty dataset starts a new record, as a typed box expects.
        append();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    buffer_ = records_.row(size_t(current_));
    oldValues_ = buffer_;
    modified_ = false;
    state_ = DataSetState::Edit;
    if (!quiet())
        emit stateChanged(state_);
    if (AfterEdit)
        AfterEdit(*this);
    notifyDetails();
}

// Maps each parameter to a field once: OLD_ID binds the old value of ID, and ID binds the new one.
// The map is rebuilt when the columns or the parameter count change, and a parameter with no
// matching field raises UsageError.
void DataSet::bindFromRecord(StoreStatement &store, const Row &values,
                             const Row &oldValues) const {
    Statement &st = *store.statement;
    if (store.columnsSerial != columnsSerial_ || store.fields.size() != size_t(st.paramCount())) {
        const QStringList names = st.paramNames();
        std::vector<int> fields(names.size());
        std::vector<bool> old(names.size());
        for (int i = 0; i < names.size(); ++i) {
            QString name = names.at(i);
            old[i] = name.startsWith(QLatin1String("OLD_"));
            if (old[i])
                name = name.mid(4);
            fields[i] = fieldIndex(name);
            if (fields[i] < 0)
                throw UsageError(QStringLiteral("%1: '%2' parametresinin alanı yok")
                                     .arg(objectName(), names.at(i)));
        }
        store.fields = std::move(fields);
        store.old = std::move(old);
        // Field indexes may have shifted, so the result mapping readRecord keeps is dropped too.
        store.resultFields.clear();
        store.columnsSerial = columnsSerial_;
    }
    for (size_t i = 0; i < store.fields.size(); ++i)
        st.setParam(static_cast<int>(i),
                    store.old[i] ? oldValues[store.fields[i]] : values[store.fields[i]]);
}

// Binds the same row as both new and old values. An empty statement or no row returned gives false
// and leaves into untouched. Result columns are matched to fields by name, and columns the dataset
// lacks are skipped.
bool DataSet::readRecord(const QString &sql, const Row &values, Row &into) {
    if (sql.isEmpty())
        return false;
    StoreStatement &store = preparedFor(sql);
    bindFromRecord(store, values, values);
    Statement &st = *store.statement;
    st.execute();
    if (!st.fetch())
        return false;
    const auto &cols = st.columns();
    if (store.resultFields.size() != cols.size()) {
        store.resultFields.resize(cols.size());
        for (size_t i = 0; i < cols.size(); ++i)
            store.resultFields[i] = fieldIndex(cols[i].name);
    }
    const Row &got = st.row();
    for (size_t i = 0; i < cols.size(); ++i)
        if (store.resultFields[i] >= 0)
            into[store.resultFields[i]] = got[i];
    st.close();
    return true;
}

void DataSet::setFieldLabel(const QString &name, const QString &label) {
    // Labels are keyed by upper-cased name, so lookups ignore case.
    labels_[name.toUpper()] = label;
}

QString DataSet::fieldLabel(const QString &name) const {
    const auto it = labels_.find(name.toUpper());
    // A missing or empty label falls back to the name as given.
    return it != labels_.end() && !it->second.isEmpty() ? it->second : name;
}

// Only text values are checked; a negative room skips the check.
void DataSet::checkTextLengths() const {
    for (size_t i = 0; i < columns_.size() && i < buffer_.size(); ++i) {
        const QVariant &v = buffer_[i];
        if (valueKind(v) != ValueKind::Text)
            continue;
        const Column &c = columns_[i];
        const int room = characterRoom(c.type, c.length, c.charSet);
        if (room >= 0 && !textFits(v.toString(), room))
            throw DbError(tooLongTextMessage(fieldLabel(c.name), room));
    }
}

// Order: BeforePost, the length check, the store, the read-back, AfterPost, the details.
void DataSet::post() {
    requireEditing("kaydetme");
    if (BeforePost)
        BeforePost(*this);
    // A text longer than its column would come back as the server's "string right
    // truncation" without saying which field; the user reads which one instead.
    checkTextLengths();
    const bool inserting = state_ == DataSetState::Insert;
    const QString &sql = inserting ? insertSql_ : modifySql_;
    if (sql.isEmpty())
        throw UsageError(QStringLiteral("%1: kaydetme cümlesi yok").arg(objectName()));
    StoreStatement &store = preparedFor(sql);
    Statement &st = *store.statement;
    // The row is checked against what the database holds: the values read, or, when
    // this dataset's own store of the row was rolled back since, the row before it.
    Row expected = oldValues_;
    Row before = oldValues_;
    // Only updates are checked; an insert has no earlier row to match.
    const bool checked = !inserting && modifyChecksRow_;
    if (checked) {
        // If this dataset stored the row earlier in the same unit, the before row from then is
        // kept for a later rollback. If that unit rolled back, the database holds the earlier row
        // again, so it becomes the row the update must match.
        const auto own = ownStores_.find(keyOf(oldValues_));
        if (own != ownStores_.end()) {
            if (own->second.unit == transaction_->unit())
                before = own->second.before;
            else if (transaction_->rolledBack(own->second.unit))
                expected = before = own->second.before;
            ownStores_.erase(own);
        }
    }
    bindFromRecord(store, buffer_, expected);
    st.execute();
    // Raised before any state is cleared, so the dataset stays in editing with the typed values
    // kept.
    if (checked && st.rowsAffected() == 0)
        throw StaleRecordError();
    // Stored under the new key, since the key fields may have been changed by this update.
    if (checked)
        ownStores_[keyOf(buffer_)] = {std::move(before), transaction_->unit()};
    // Values the database filled in show at once; a key the database assigned is not
    // known, so then the record keeps what was stored.
    Row stored = buffer_;
    // When the refresh statement is empty or finds no row, the record keeps the buffer as stored.
    readRecord(refreshSql_, buffer_, stored);
    records_.set(size_t(current_), stored);
    buffer_.clear();
    oldValues_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    if (!quiet()) {
        emit rowChanged(current_);
        emit stateChanged(state_);
    }
    if (AfterPost)
        AfterPost(*this);
    notifyDetails();
}

// Does nothing outside editing. A dropped new record takes its placeholder row with it.
void DataSet::cancel() {
    if (!inEditing())
        return;
    const bool inserting = state_ == DataSetState::Insert;
    buffer_.clear();
    oldValues_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    if (inserting) {
        const int row = current_;
        records_.erase(size_t(row));
        // A record appended at row 5 of 5 leaves current_ on row 4; with no rows left current_ is
        // -1.
        if (current_ >= fetchedCount())
            current_ = fetchedCount() - 1;
        if (!quiet())
            emit rowRemoved(row);
    }
    if (!quiet()) {
        emit stateChanged(state_);
        emit rowChanged(current_);
        emit currentChanged(current_);
    }
    if (AfterCancel)
        AfterCancel(*this);
    notifyDetails();
}

// A new record nobody typed into is dropped rather than stored.
void DataSet::checkBrowseMode() {
    if (!inEditing())
        return;
    if (modified_)
        post();
    else
        cancel();
}

// A record not yet stored is just dropped.
void DataSet::remove() {
    requireActive("silme");
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (records_.empty())
        throw UsageError(QStringLiteral("%1: silinecek kayıt yok").arg(objectName()));
    if (deleteSql_.isEmpty())
        throw UsageError(QStringLiteral("%1 salt okunur: silinemez").arg(objectName()));
    if (BeforeDelete)
        BeforeDelete(*this);
    // While editing, the delete matches the row as read, not as typed.
    const Row values = state_ == DataSetState::Edit ? oldValues_ : records_.row(size_t(current_));
    StoreStatement &store = preparedFor(deleteSql_);
    bindFromRecord(store, values, values);
    store.statement->execute();
    if (state_ == DataSetState::Edit) {
        buffer_.clear();
        oldValues_.clear();
        modified_ = false;
        state_ = DataSetState::Browse;
        if (!quiet())
            emit stateChanged(state_);
    }
    const int row = current_;
    records_.erase(size_t(row));
    // Deleting the last row read pulls in the next unread row if there is one; otherwise current_
    // steps back, or becomes -1 when nothing is left.
    if (current_ >= fetchedCount() && !fetchOne())
        current_ = fetchedCount() - 1;
    eof_ = records_.empty();
    if (!quiet()) {
        emit rowRemoved(row);
        emit currentChanged(current_);
    }
    if (AfterDelete)
        AfterDelete(*this);
    notifyDetails();
    if (AfterScroll)
        AfterScroll(*this);
}

// Re-reads only the current row, bound from its own values. Details re-run only when rerunDetails
// is set.
void DataSet::refresh(bool rerunDetails) {
    requireActive("yeniden okuma");
    checkBrowseMode();
    if (current_ < 0)
        return;
    if (!refreshSql_.isEmpty()) {
        Row row = records_.row(size_t(current_));
        readRecord(refreshSql_, row, row);
        records_.set(size_t(current_), row);
    }
    if (!quiet())
        emit rowChanged(current_);
    if (AfterRefresh)
        AfterRefresh(*this);
    if (rerunDetails)
        notifyDetails();
}

// Statements are cached by their exact SQL text, so each distinct text is prepared once.
DataSet::StoreStatement &DataSet::preparedFor(const QString &sql) {
    // Each record stored runs the same few statements: they stay prepared.
    StoreStatement &slot = storeStatements_[sql];
    if (!slot.statement) {
        slot.statement = std::make_unique<Statement>(connection_, transaction_);
        slot.statement->setSql(sql);
    }
    return slot;
}

// ---- display updates and details ----

void DataSet::disableControls() {
    // Calls nest: every call needs its own enableControls.
    ++disableCount_;
}

void DataSet::enableControls() {
    // An extra enable at zero is ignored.
    if (disableCount_ == 0)
        return;
    if (--disableCount_ > 0)
        return;
    // Whatever happened meanwhile reaches the views and the details now.
    emitReset();
    if (active())
        emit stateChanged(state_);
    notifyDetails();
}

void DataSet::emitReset() {
    if (!quiet())
        emit reset();
}

void DataSet::notifyDetails() {
    // While quiet, details are not rerun; enableControls runs them once when it ends.
    if (quiet())
        return;
    for (DataSet *d : details_)
        d->masterChanged();
}

// Called on each move, store or edit of the master. A closed master leaves the detail closed.
void DataSet::masterChanged() {
    // The lines being typed are not lost when the header moves: stored or dropped first.
    if (active())
        checkBrowseMode();
    // Closing first forces a fresh run with the new master values, since open on an open dataset
    // does nothing.
    close();
    if (master_ && master_->active())
        open();
}

} // namespace hal::db
