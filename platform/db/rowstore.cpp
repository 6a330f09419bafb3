/*
 * Packs each Row of QVariants into one heap byte block. The block holds a quint32 value count,
 * then for each value a tag byte and its payload, copied in host byte order with no alignment.
 * RowStore keeps these blocks and can unpack a whole row, or skip tag by tag to a single column.
 * Values with no compact form (invalid times, non-local date-times, other types) are stored as a
 * heap QVariant pointer owned by the block. The block's deleter frees those pointers before the
 * bytes.
 */
#include "platform/db/rowstore.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

namespace hal::db {

namespace {

// One byte says what follows.
enum Tag : unsigned char {
    Invalid,      // QVariant()
    Int32,        // int
    Int64,        // qlonglong
    Double,       // double
    NullString,   // QString()
    Latin1,       // quint32 length, then the bytes
    Utf16,        // quint32 length in characters, then the characters
    Date,         // qint64 Julian day (an invalid date too)
    Time,         // qint32 milliseconds of the day
    LocalDate,    // qint64 Julian day, qint32 milliseconds: a local date and time
    Bytes,        // quint32 length, then the bytes
    NullBytes,    // QByteArray()
    Bool,         // one byte
    Other,        // a QVariant *, owned by the block
};

// memcpy lets values sit at any offset in the byte vector.
template <typename T> void put(std::vector<unsigned char> &out, T v) {
    const size_t at = out.size();
    out.resize(at + sizeof v);
    std::memcpy(out.data() + at, &v, sizeof v);
}

template <typename T> T get(const unsigned char *&p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

// A string fits when every UTF-16 unit is at most 0xff, so it is stored one byte per character:
// "é" (0xE9) fits, "ş" (0x15F) forces Utf16.
bool fitsLatin1(const QString &s) {
    for (QChar c : s)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

void packValue(std::vector<unsigned char> &out, const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        out.push_back(Invalid);
        return;
    case QMetaType::Int:
        out.push_back(Int32);
        put<qint32>(out, v.toInt());
        return;
    case QMetaType::LongLong:
        out.push_back(Int64);
        put<qint64>(out, v.toLongLong());
        return;
    case QMetaType::Double:
        out.push_back(Double);
        put<double>(out, v.toDouble());
        return;
    case QMetaType::QString: {
        const QString s = v.toString();
        // Null is tagged apart from empty; an empty string is Latin1 with length 0, so null and
        // empty stay distinct after unpacking.
        if (s.isNull()) {
            out.push_back(NullString);
        } else if (fitsLatin1(s)) {
            out.push_back(Latin1);
            put<quint32>(out, static_cast<quint32>(s.size()));
            for (QChar c : s)
                out.push_back(static_cast<unsigned char>(c.unicode()));
        } else {
            out.push_back(Utf16);
            put<quint32>(out, static_cast<quint32>(s.size()));
            const size_t at = out.size();
            // The length counts UTF-16 units, so the payload is two bytes per unit; surrogate
            // pairs count as two.
            out.resize(at + size_t(s.size()) * 2);
            std::memcpy(out.data() + at, s.utf16(), size_t(s.size()) * 2);
        }
        return;
    }
    case QMetaType::QDate:
        out.push_back(Date);
        put<qint64>(out, v.toDate().toJulianDay());
        return;
    case QMetaType::QTime:
        // An invalid time has no milliseconds form, so it falls through (break, not return) to
        // Other and is kept as it is.
        if (v.toTime().isValid()) {
            out.push_back(Time);
            put<qint32>(out, v.toTime().msecsSinceStartOfDay());
            return;
        }
        break;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Only local date-times with a valid date and time are packed compactly, because unpacking
        // always rebuilds a local QDateTime. UTC or offset values keep their spec by going to
        // Other.
        if (dt.timeSpec() == Qt::LocalTime && dt.date().isValid() && dt.time().isValid()) {
            out.push_back(LocalDate);
            put<qint64>(out, dt.date().toJulianDay());
            put<qint32>(out, dt.time().msecsSinceStartOfDay());
            return;
        }
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.isNull()) {
            out.push_back(NullBytes);
        } else {
            out.push_back(Bytes);
            put<quint32>(out, static_cast<quint32>(b.size()));
            out.insert(out.end(), b.begin(), b.end());
        }
        return;
    }
    case QMetaType::Bool:
        out.push_back(Bool);
        out.push_back(v.toBool() ? 1 : 0);
        return;
    default:
        break;
    }
    out.push_back(Other);
    // The pointer's own bytes go into the block; the copy is deleted only by Free or by pack's
    // cleanup.
    put<QVariant *>(out, new QVariant(v));
}

// Reads one value at p and moves p past it; with skip, only moves.
QVariant unpackValue(const unsigned char *&p, bool skip) {
    // Each case advances p by exactly the bytes packValue wrote for that tag. With skip, the
    // length fields are still read so p lands on the next tag.
    const auto tag = static_cast<Tag>(*p++);
    switch (tag) {
    case Invalid:
        return {};
    case Int32:
        return skip ? (p += 4, QVariant()) : QVariant(get<qint32>(p));
    case Int64:
        return skip ? (p += 8, QVariant()) : QVariant(static_cast<qlonglong>(get<qint64>(p)));
    case Double:
        return skip ? (p += 8, QVariant()) : QVariant(get<double>(p));
    case NullString:
        return skip ? QVariant() : QVariant(QString());
    case Latin1: {
        const auto n = get<quint32>(p);
        const auto *text = reinterpret_cast<const char *>(p);
        p += n;
        return skip ? QVariant() : QVariant(QString::fromLatin1(text, qsizetype(n)));
    }
    case Utf16: {
        const auto n = get<quint32>(p);
        const unsigned char *text = p;
        p += size_t(n) * 2;
        if (skip)
            return {};
        QString s(qsizetype(n), Qt::Uninitialized);
        std::memcpy(s.data(), text, size_t(n) * 2);
        return s;
    }
    case Date:
        return skip ? (p += 8, QVariant()) : QVariant(QDate::fromJulianDay(get<qint64>(p)));
    case Time:
        return skip ? (p += 4, QVariant())
                    : QVariant(QTime::fromMSecsSinceStartOfDay(get<qint32>(p)));
    case LocalDate: {
        if (skip) {
            p += 12;
            return {};
        }
        const QDate d = QDate::fromJulianDay(get<qint64>(p));
        const QTime t = QTime::fromMSecsSinceStartOfDay(get<qint32>(p));
        return QDateTime(d, t);
    }
    case Bytes: {
        const auto n = get<quint32>(p);
        const auto *bytes = reinterpret_cast<const char *>(p);
        p += n;
        return skip ? QVariant() : QVariant(QByteArray(bytes, qsizetype(n)));
    }
    case NullBytes:
        return skip ? QVariant() : QVariant(QByteArray());
    case Bool:
        return skip ? (p += 1, QVariant()) : QVariant(*p++ != 0);
    case Other: {
        QVariant *v = get<QVariant *>(p);
        // Returns a copy; the block keeps the heap QVariant.
        return skip ? QVariant() : *v;
    }
    }
    return {};
}

} // namespace

// Only Other values own memory, so every other value is merely skipped. The walk must happen
// before delete[], since the pointers live inside the block.
void RowStore::Free::operator()(unsigned char *block) const {
    const unsigned char *p = block;
    const auto count = get<quint32>(p);
    for (quint32 i = 0; i < count; ++i) {
        if (*p == Other) {
            ++p;
            delete get<QVariant *>(p);
        } else {
            unpackValue(p, true);
        }
    }
    delete[] block;
}

RowStore::Block RowStore::pack(const Row &row) {
    // A per-thread scratch buffer reused between calls; its capacity grows to the largest row
    // packed, and the block returned is an exact-size copy.
    thread_local std::vector<unsigned char> out;
    out.clear();
    put<quint32>(out, static_cast<quint32>(row.size()));
    size_t packed = 0;
    try {
        for (const QVariant &v : row) {
            packValue(out, v);
            ++packed;
        }
    } catch (...) {
        // Variants already copied out belong to nobody yet.
        const unsigned char *p = out.data() + sizeof(quint32);
        // Only the first packed values were written, so the cleanup walks just those and deletes
        // their heap variants before rethrowing.
        for (size_t i = 0; i < packed; ++i) {
            if (*p == Other) {
                ++p;
                delete get<QVariant *>(p);
            } else {
                unpackValue(p, true);
            }
        }
        throw;
    }
    auto *block = new unsigned char[out.size()];
    std::memcpy(block, out.data(), out.size());
    return Block(block);
}

Row RowStore::row(size_t i) const {
    // i must name a stored row; rows_ is indexed directly.
    const unsigned char *p = rows_[i].get();
    const auto count = get<quint32>(p);
    Row out;
    out.reserve(count);
    for (quint32 c = 0; c < count; ++c)
        out.push_back(unpackValue(p, false));
    return out;
}

QVariant RowStore::value(size_t i, int column) const {
    const unsigned char *p = rows_[i].get();
    const auto count = get<quint32>(p);
    // A column outside the row's count gives an invalid QVariant instead of reading past the
    // block; reaching column n first skips the n values before it.
    if (column < 0 || quint32(column) >= count)
        return {};
    for (int c = 0; c < column; ++c)
        unpackValue(p, true);
    return unpackValue(p, false);
}

void RowStore::insert(size_t i, const Row &row) {
    // The packed row goes before position i, so i equal to the row count appends.
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(i), pack(row));
}

} // namespace hal::db
