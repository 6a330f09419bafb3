/*
 * Converts between Qt values and the fixed-layout bytes of Firebird input and output messages.
 * describe picks a message type and byte length for each parameter value. codec finds the table
 * entry for a message type: its encode writes a value at the value's place, and its decode turns a
 * column's bytes back into a QVariant. Blobs are created and read through the connection's
 * attachment and the transaction named in BlobPlace, so both must be open while encode or decode
 * runs. Text goes out as WIN1254 and comes back as UTF-8 or WIN1254, by the column's character
 * set.
 */
#include "platform/db/sqltypes.h"

#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/transaction.h"
#include "platform/db/win1254.h"

#include <QDateTime>
#include <array>
#include <cmath>
#include <cstring>
#include <ibase.h>
#include <limits>

namespace hal::db::sqltypes {

using namespace Firebird;

namespace {

// Firebird counts days from 17 November 1858 and times in 1/10000 s.
constexpr qint64 kJulianOfEpoch = 2400001;
// Character-set and blob subtype ids as message metadata reports them; Column::charSet and
// Column::subType are compared against these.
constexpr unsigned kOctets = 1;
constexpr unsigned kUtf8 = 4;
constexpr unsigned kWin1254 = 55;
constexpr int kTextBlob = 1;
// Bytes per blob segment, used both when writing and when reading.
constexpr qsizetype kSegment = 32768;

// Copies through memcpy, so a message offset that is not aligned for T is still read correctly;
// store does the same for writing.
template <typename T> T load(const unsigned char *in) {
    T x;
    std::memcpy(&x, in, sizeof x);
    return x;
}
template <typename T> void store(unsigned char *out, const T &x) {
    std::memcpy(out, &x, sizeof x);
}

ISC_DATE encodeDate(const QDate &d) {
    return static_cast<ISC_DATE>(d.toJulianDay() - kJulianOfEpoch);
}
QDate decodeDate(ISC_DATE d) {
    return QDate::fromJulianDay(static_cast<qint64>(d) + kJulianOfEpoch);
}
// Milliseconds times ten give the database's units: 00:00:01.500 is 1500 ms and is stored as
// 15000.
ISC_TIME encodeTime(const QTime &t) {
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}
// Integer division drops the last digit: a stored 15009 comes back as 1500 ms.
QTime decodeTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

// The database's calendar runs from year 1 to year 9999.
void checkDate(const QDate &d) {
    if (d.year() < 1 || d.year() > 9999)
        throw DbError(QStringLiteral("%1 tarihi veritabanına yazılamaz: yıl 1 ile 9999 "
                                     "arasında olmalı.")
                          .arg(d.toString(QStringLiteral("dd.MM.yyyy"))));
}

QString decodeText(const char *data, qsizetype size, unsigned charSet) {
    // Only UTF-8 columns are decoded as UTF-8. Every other character set reaching here is read as
    // WIN1254, because the callers handle octets before this.
    if (charSet == kUtf8)
        return QString::fromUtf8(data, size);
    return fromWin1254(data, size);
}

// ---- what a column holds ----

ValueKind textKind(const Column &c) {
    return c.charSet == kOctets ? ValueKind::Bytes : ValueKind::Text;
}
ValueKind integerKind(const Column &c) {
    // A nonzero scale marks a number stored as a scaled integer; such a column is read as Float,
    // as decodeInteger shows.
    return c.scale != 0 ? ValueKind::Float : ValueKind::Integer;
}
ValueKind blobKind(const Column &c) {
    return c.subType == kTextBlob ? ValueKind::Text : ValueKind::Bytes;
}
template <ValueKind K> ValueKind fixedKind(const Column &) {
    return K;
}

// ---- parameters into the message ----

void encodeInt64(const ParamValue &v, unsigned char *out, const BlobPlace &) {
    store<ISC_INT64>(out, v.value.toLongLong());
}
void encodeDouble(const ParamValue &v, unsigned char *out, const BlobPlace &) {
    store<double>(out, v.value.toDouble());
}
void encodeDateValue(const ParamValue &v, unsigned char *out, const BlobPlace &) {
    store<ISC_DATE>(out, encodeDate(v.value.toDate()));
}
void encodeTimeValue(const ParamValue &v, unsigned char *out, const BlobPlace &) {
    store<ISC_TIME>(out, encodeTime(v.value.toTime()));
}
void encodeTimestamp(const ParamValue &v, unsigned char *out, const BlobPlace &) {
    const QDateTime dt = v.value.toDateTime();
    store(out, ISC_TIMESTAMP{encodeDate(dt.date()), encodeTime(dt.time())});
}
// The VARCHAR place is a two-byte length followed by the bytes. The slot length that buildInput
// gave this place is at least the value's size, so the copy stays inside the place.
void encodeVarying(const ParamValue &v, unsigned char *out, const BlobPlace &) {
    store(out, static_cast<unsigned short>(v.bytes.size())); // at most kMaxVarying
    std::memcpy(out + sizeof(unsigned short), v.bytes.constData(), v.bytes.size());
}

// Creates a new blob in the statement's transaction, fills it, and writes the blob's id into the
// message place. Bytes go in pieces of kSegment: 70,000 bytes are written as 32,768, then 32,768,
// then 4,464.
void encodeBlob(const ParamValue &v, unsigned char *out, const BlobPlace &place) {
    IAttachment *att = place.connection->attachment();
    ITransaction *tra = place.transaction->handle();
    ISC_QUAD id{};
    IBlob *blob = fb::call([&](auto s) { return att->createBlob(s, tra, &id, 0, nullptr); });
    try {
        for (qsizetype at = 0; at < v.bytes.size(); at += kSegment) {
            const auto n = static_cast<unsigned>(std::min(kSegment, v.bytes.size() - at));
            fb::call([&](auto s) { blob->putSegment(s, n, v.bytes.constData() + at); });
        }
        fb::call([&](auto s) { blob->close(s); });
    } catch (...) {
        fb::Status st;
        blob->cancel(st.get());
        if (st.failed())
            blob->release();
        throw;
    }
    store(out, id);
}

// ---- columns out of the message ----

QVariant decodeTextColumn(const Column &c, const unsigned char *in, const BlobPlace &) {
    const auto *text = reinterpret_cast<const char *>(in);
    qsizetype len = c.length;
    // A CHAR place is padded with spaces to its full byte length. Octets are returned whole; text
    // loses the trailing spaces, so a CHAR(5) holding "ab" reads as "ab".
    if (c.charSet == kOctets)
        return QByteArray(text, len);
    while (len > 0 && text[len - 1] == ' ')
        --len;
    return decodeText(text, len, c.charSet);
}
QVariant decodeVarying(const Column &c, const unsigned char *in, const BlobPlace &) {
    const auto len = load<unsigned short>(in);
    const auto *text = reinterpret_cast<const char *>(in + sizeof len);
    if (c.charSet == kOctets)
        return QByteArray(text, len);
    return decodeText(text, len, c.charSet);
}
template <typename T>
QVariant decodeInteger(const Column &c, const unsigned char *in, const BlobPlace &) {
    const T x = load<T>(in);
    // The scale is a power of ten: 12345 with scale -2 reads as the double 123.45.
    if (c.scale != 0)
        return static_cast<double>(x) * std::pow(10.0, c.scale);
    // Unscaled 64-bit values come back as qlonglong; 16-bit and 32-bit values come back as int.
    if constexpr (sizeof(T) > sizeof(int))
        return QVariant(static_cast<qlonglong>(x));
    else
        return QVariant(static_cast<int>(x));
}
template <typename T>
QVariant decodeFloat(const Column &, const unsigned char *in, const BlobPlace &) {
    return static_cast<double>(load<T>(in));
}
QVariant decodeDateColumn(const Column &, const unsigned char *in, const BlobPlace &) {
    return decodeDate(load<ISC_DATE>(in));
}
QVariant decodeTimeColumn(const Column &, const unsigned char *in, const BlobPlace &) {
    return decodeTime(load<ISC_TIME>(in));
}
QVariant decodeTimestamp(const Column &, const unsigned char *in, const BlobPlace &) {
    const auto x = load<ISC_TIMESTAMP>(in);
    return QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time));
}
QVariant decodeBoolean(const Column &, const unsigned char *in, const BlobPlace &) {
    return *in != 0;
}

QVariant decodeBlob(const Column &c, const unsigned char *in, const BlobPlace &place) {
    ISC_QUAD id = load<ISC_QUAD>(in);
    IAttachment *att = place.connection->attachment();
    ITransaction *tra = place.transaction->handle();
    IBlob *blob = fb::call([&](auto s) { return att->openBlob(s, tra, &id, 0, nullptr); });
    QByteArray data;
    char chunk[kSegment];
    // Reads until getSegment returns neither RESULT_OK nor RESULT_SEGMENT. RESULT_SEGMENT means
    // the piece was larger than the chunk, and its rest comes on the next call.
    for (;;) {
        unsigned got = 0;
        fb::Status st;
        const int rc = blob->getSegment(st.get(), sizeof chunk, chunk, &got);
        // On an error the blob handle is released, and check then raises.
        if (st.failed()) {
            blob->release();
            st.check();
        }
        if (rc != IStatus::RESULT_OK && rc != IStatus::RESULT_SEGMENT)
            break;
        data.append(chunk, got);
    }
    fb::Status st;
    // A failed close only leads to release; the bytes already read are still returned.
    blob->close(st.get());
    if (st.failed())
        blob->release();
    // A text blob is decoded with the column's character set; any other subtype comes back as raw
    // bytes.
    if (c.subType == kTextBlob)
        return decodeText(data.constData(), data.size(), c.charSet);
    return data;
}

// Serves every type missing from kCodecs. It raises only when such a column's value is read, so
// preparing and columnKind still work for that column, whose kind reports Text.
QVariant unsupported(const Column &c, const unsigned char *, const BlobPlace &) {
    throw DbError(QStringLiteral("Desteklenmeyen sütun tipi %1: %2").arg(c.type).arg(c.name));
}

// Parameters travel as INT64, DOUBLE, DATE, TIME, TIMESTAMP, VARCHAR or BLOB; the
// other types are only read.
const std::array kCodecs{
    Codec{SQL_TEXT, textKind, nullptr, decodeTextColumn},
    Codec{SQL_VARYING, textKind, encodeVarying, decodeVarying},
    Codec{SQL_SHORT, integerKind, nullptr, decodeInteger<short>},
    Codec{SQL_LONG, integerKind, nullptr, decodeInteger<ISC_LONG>},
    Codec{SQL_INT64, integerKind, encodeInt64, decodeInteger<ISC_INT64>},
    Codec{SQL_FLOAT, fixedKind<ValueKind::Float>, nullptr, decodeFloat<float>},
    Codec{SQL_DOUBLE, fixedKind<ValueKind::Float>, encodeDouble, decodeFloat<double>},
    Codec{SQL_D_FLOAT, fixedKind<ValueKind::Float>, nullptr, decodeFloat<double>},
    Codec{SQL_TYPE_DATE, fixedKind<ValueKind::Date>, encodeDateValue, decodeDateColumn},
    Codec{SQL_TYPE_TIME, fixedKind<ValueKind::Time>, encodeTimeValue, decodeTimeColumn},
    Codec{SQL_TIMESTAMP, fixedKind<ValueKind::DateTime>, encodeTimestamp, decodeTimestamp},
    Codec{SQL_BOOLEAN, fixedKind<ValueKind::Bool>, nullptr, decodeBoolean},
    Codec{SQL_BLOB, blobKind, encodeBlob, decodeBlob},
};
const Codec kUnsupported{0, fixedKind<ValueKind::Text>, nullptr, unsupported};

// Text and bytes up to a VARCHAR's limit go as one; longer ones whole as a blob.
void varyingOrBlob(ParamValue &p, unsigned charSet, int blobSubType) {
    p.charSet = charSet;
    // An empty string becomes VARYING with length 1. A text of 40,000 bytes becomes a BLOB whose
    // place holds only a blob id, which encodeBlob fills in.
    if (p.bytes.size() <= kMaxVarying) {
        p.type = SQL_VARYING;
        p.length = static_cast<unsigned>(std::max<qsizetype>(1, p.bytes.size()));
    } else {
        p.type = SQL_BLOB;
        p.subType = blobSubType;
        p.length = sizeof(ISC_QUAD);
    }
}

} // namespace

ParamValue describe(const QVariant &value) {
    ParamValue p;
    // A null value keeps type 0; execute then sends only the null flag, in whatever slot type the
    // parameter had.
    switch (valueKind(value)) {
    case ValueKind::Null:
        return p;
    case ValueKind::Integer:
        // For example, 18446744073709551615 exceeds INT64 and is sent as its decimal digits.
        if (value.typeId() == QMetaType::ULongLong &&
            value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
            // Beyond INT64: as text, so the server says whether the column can hold it.
            p.bytes = value.toString().toLatin1();
            varyingOrBlob(p, kWin1254, kTextBlob);
            return p;
        }
        [[fallthrough]];
    // A Bool falls through to INT64, so true is sent as 1 and false as 0.
    case ValueKind::Bool:
        p.type = SQL_INT64;
        p.length = sizeof(ISC_INT64);
        p.value = value.toLongLong();
        return p;
    case ValueKind::Float:
        p.type = SQL_DOUBLE;
        p.length = sizeof(double);
        p.value = value.toDouble();
        return p;
    case ValueKind::Date:
        // Dates and timestamps are range-checked before any type is set; a time needs no check.
        checkDate(value.toDate());
        p.type = SQL_TYPE_DATE;
        p.length = sizeof(ISC_DATE);
        p.value = value;
        return p;
    case ValueKind::DateTime:
        checkDate(value.toDateTime().date());
        p.type = SQL_TIMESTAMP;
        p.length = sizeof(ISC_TIMESTAMP);
        p.value = value;
        return p;
    case ValueKind::Time:
        p.type = SQL_TYPE_TIME;
        p.length = sizeof(ISC_TIME);
        p.value = value;
        return p;
    case ValueKind::Bytes:
        p.bytes = value.toByteArray();
        varyingOrBlob(p, kOctets, 0);
        return p;
    case ValueKind::Text:
        // toWin1254 raises EncodingError for a character it lacks; the callers add context to that
        // error.
        p.bytes = toWin1254(value.toString());
        varyingOrBlob(p, kWin1254, kTextBlob);
        return p;
    }
    return p;
}

// Callers pass the type with its nullable bit cleared, as Statement does. An odd type would match
// no entry and would get kUnsupported.
const Codec &codec(unsigned type) {
    for (const Codec &c : kCodecs)
        if (c.type == type)
            return c;
    return kUnsupported;
}

} // namespace hal::db::sqltypes
