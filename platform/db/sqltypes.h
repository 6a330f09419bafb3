#pragma once

// Internal to platform/db: how each Firebird message type is described, written and
// read. The statement's parameters and result columns both go through this one table.
#include "platform/db/statement.h"
#include "platform/value/valuekind.h"

#include <QByteArray>
#include <QVariant>

namespace hal::db {
class Transaction;
}

namespace hal::db::sqltypes {

// The longest text a VARCHAR parameter carries; a longer one goes as a blob.
constexpr qsizetype kMaxVarying = 32765;

// Where the blobs of a message are created and read.
struct BlobPlace {
    Connection *connection;
    Transaction *transaction;
};

// A parameter value as it travels in the input message. The message type follows
// the value, not the column, so the server converts it ("5" into an integer) and
// reports its own error when it cannot.
struct ParamValue {
    unsigned type = 0; // SQL_*; 0 for NULL, which keeps any description
    int subType = 0;
    unsigned charSet = 0;
    unsigned length = 0; // bytes its place in the message needs
    QVariant value;      // numbers, dates and times
    QByteArray bytes;    // text in the connection's code page; raw bytes
};

// Raises EncodingError for text that WIN1254 cannot hold and DbError for a date
// outside the database's calendar, before anything is sent.
ParamValue describe(const QVariant &value);

// One entry per message type.
struct Codec {
    unsigned type;
    // What a column of this type holds.
    ValueKind (*kind)(const Column &c);
    // Writes a parameter value into its place; null where no parameter takes this type.
    void (*encode)(const ParamValue &v, unsigned char *out, const BlobPlace &blobs);
    // Reads a column's value from its place.
    QVariant (*decode)(const Column &c, const unsigned char *in, const BlobPlace &blobs);
};

// The entry for a message type; a type we do not know gets one whose decode raises.
const Codec &codec(unsigned type);

} // namespace hal::db::sqltypes
