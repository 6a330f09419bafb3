#pragma once

#include "platform/db/connection.h"
#include "platform/value/valuekind.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace Firebird {
class IStatement;
class IResultSet;
class IMessageMetadata;
} // namespace Firebird

namespace hal::db {

class Transaction;
namespace sqltypes {
struct Codec;
struct ParamValue;
} // namespace sqltypes

using Row = std::vector<QVariant>;

// A column of a result: the name a statement addresses it by (its alias) and its type.
struct Column {
    QString name;
    QString relation;
    QString field;
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// What a column holds: text, a whole number, a float (also a scaled NUMERIC), a date,
// ... The one answer for the editors, the grid, the exports and the datasets.
ValueKind columnKind(const Column &c);

// How many characters a CHAR or VARCHAR of this type, length in bytes and character set
// holds; -1 for any other type.
int characterRoom(unsigned type, unsigned length, unsigned charSet);
// Whether text goes into room characters: the server drops trailing blanks that do not
// fit without complaint, anything else it refuses as a nameless "string right truncation".
bool textFits(const QString &text, int room);
// The refusal of a text too long for its field, naming the field as the user knows it.
QString tooLongTextMessage(const QString &label, int room);

// SQL text with named parameters (":name"). The names are case-insensitive; a name
// used twice is one parameter. Index i addresses the i-th distinct name.
struct ParsedSql {
    QString text;               // with each ":name" replaced by '?'
    QStringList names;          // distinct, upper case, in order of first use
    std::vector<int> positions; // for each '?', the index into names
};
ParsedSql parseSql(const QString &sql);

// One SQL statement on a connection and transaction: what the data module's
// IBSQL1 is, and what datasets run their statements with.
// Values are QVariant: what valueKind() calls Null (an empty variant, a null string,
// an invalid date) is SQL NULL; numbers, dates, times, text and bytes are bound as
// they are and the server converts them to the parameter's type ("5" into an integer,
// '31.12.2008' into a date), reporting its own conversion error when it cannot. Text
// longer than a VARCHAR can carry is bound whole as a blob.
class Statement : public ConnectionClient {
public:
    Statement(Connection *connection, Transaction *transaction);
    ~Statement() override;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void setSql(const QString &sql);
    QString sql() const { return sql_; }
    // Off for DDL such as procedure bodies, whose ":name" are their own variables.
    void setParamCheck(bool on) { paramCheck_ = on; }

    int paramCount() const { return static_cast<int>(parsed_.names.size()); }
    QStringList paramNames() const { return parsed_.names; }
    int paramIndex(const QString &name) const; // -1 when absent
    void setParam(const QString &name, const QVariant &value);
    void setParam(int index, const QVariant &value);
    // What a refusal of a too-long text calls the parameter (the label of the box its
    // value comes from); its own name when none is given. setSql forgets the labels.
    void setParamLabel(int index, const QString &label);
    QVariant param(const QString &name) const;
    QVariant param(int index) const;
    void clearParams();

    void prepare();
    bool prepared() const { return stmt_ != nullptr; }
    // Runs the statement; a select opens its cursor (read rows with fetch()).
    void execute();
    // Moves to the next row of an open cursor; false at the end (the cursor is closed then).
    bool fetch();
    // Only these result columns are read into row() from now on; the others stay null.
    // Empty: every column. Saves the conversions when a caller needs a few of many.
    void setDecodedColumns(std::vector<int> columns) { decoded_ = std::move(columns); }
    bool eof() const { return eof_; }
    bool cursorOpen() const { return cursor_ != nullptr; }
    void close();

    bool isSelect() const;
    int columnCount() const { return static_cast<int>(columns_.size()); }
    const std::vector<Column> &columns() const { return columns_; }
    int columnIndex(const QString &name) const; // case-insensitive, -1 when absent
    QVariant value(int index) const;
    QVariant value(const QString &name) const;
    const Row &row() const { return row_; }
    Row takeRow() { return std::move(row_); }
    // Rows fetched since execute.
    int recordCount() const { return fetched_; }
    // Rows inserted, updated or deleted by the last execute.
    qint64 rowsAffected() const { return rowsAffected_; }

    void connectionClosing() override;
    void transactionEnding() override;

    Connection *connection() const { return connection_; }
    Transaction *transaction() const { return transaction_; }

private:
    // A parameter's place in the input message as last built.
    struct InputSlot {
        unsigned type = 0; // 0: the statement's own description, which only NULL fits
        int subType = 0;
        unsigned charSet = 0;
        unsigned length = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };

    void unprepare();
    // A text longer than its parameter holds is refused here, naming the parameter.
    void checkTextRoom() const;
    bool inputFits(const std::vector<sqltypes::ParamValue> &values) const;
    void buildInput(const std::vector<sqltypes::ParamValue> &values);
    void releaseInput();
    void decodeRow(const unsigned char *buffer);

    Connection *connection_;
    Transaction *transaction_;
    QString sql_;
    bool paramCheck_ = true;
    ParsedSql parsed_;
    std::vector<QVariant> params_;
    QStringList labels_;
    std::vector<int> inRoom_; // characters each '?' holds, -1 for non-text parameters

    Firebird::IStatement *stmt_ = nullptr;
    Firebird::IResultSet *cursor_ = nullptr;
    Firebird::IMessageMetadata *inMeta_ = nullptr;
    Firebird::IMessageMetadata *outMeta_ = nullptr;
    unsigned inCount_ = 0;
    // The input message is built from the values' types and kept while they still fit
    // it, so a statement run again and again does not describe its parameters anew.
    Firebird::IMessageMetadata *inMessage_ = nullptr;
    std::vector<InputSlot> inSlots_;
    std::vector<unsigned char> inBuffer_;
    std::vector<Column> columns_;
    std::vector<const sqltypes::Codec *> decoders_;
    std::vector<int> decoded_;
    std::vector<unsigned char> outBuffer_;
    Row row_;
    bool eof_ = true;
    int fetched_ = 0;
    qint64 rowsAffected_ = 0;
    unsigned type_ = 0;
};

} // namespace hal::db
