#include "platform/db/statement.h"

#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/transaction.h"
#include "platform/db/win1254.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>
#include <cstring>

namespace hal::db {

using namespace Firebird;

namespace {

// Firebird counts days from 17 November 1858 and times in 1/10000 s.
constexpr qint64 kJulianOfEpoch = 2400001;
constexpr unsigned kWin1254 = 55;
constexpr unsigned kOctets = 1;
constexpr unsigned kUtf8 = 4;

ISC_DATE encodeDate(const QDate &d) {
    return static_cast<ISC_DATE>(d.toJulianDay() - kJulianOfEpoch);
}
QDate decodeDate(ISC_DATE d) {
    return QDate::fromJulianDay(static_cast<qint64>(d) + kJulianOfEpoch);
}
ISC_TIME encodeTime(const QTime &t) {
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}
QTime decodeTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QString decodeText(const char *data, qsizetype size, unsigned charSet) {
    if (charSet == kUtf8)
        return QString::fromUtf8(data, size);
    return fromWin1254(data, size);
}

// How a parameter value travels: the message type follows the value, not the column.
enum class ParamKind { Integer, Float, Date, Timestamp, Time, Bytes, Text };

ParamKind paramKind(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Bool:
        return ParamKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ParamKind::Float;
    case QMetaType::QDate:
        return ParamKind::Date;
    case QMetaType::QDateTime:
        return ParamKind::Timestamp;
    case QMetaType::QTime:
        return ParamKind::Time;
    case QMetaType::QByteArray:
        return ParamKind::Bytes;
    default:
        return ParamKind::Text;
    }
}

} // namespace

ParsedSql parseSql(const QString &sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted literal or identifier: copied as it is, doubled quotes included.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.text += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isIdentPart(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            int idx = static_cast<int>(out.names.indexOf(name));
            if (idx < 0) {
                idx = static_cast<int>(out.names.size());
                out.names << name;
            }
            out.positions.push_back(idx);
            out.text += QLatin1Char('?');
            i = j;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

Statement::Statement(Connection *connection, Transaction *transaction)
    : connection_(connection), transaction_(transaction) {
    connection_->addClient(this);
}

Statement::~Statement() {
    try {
        unprepare();
    } catch (...) {
        // Handles of a closed attachment cannot be freed any more; nothing to report.
    }
    connection_->removeClient(this);
}

void Statement::setSql(const QString &sql) {
    unprepare();
    sql_ = sql;
    if (paramCheck_) {
        parsed_ = parseSql(sql);
    } else {
        parsed_ = ParsedSql();
        parsed_.text = sql;
    }
    params_.assign(parsed_.names.size(), QVariant());
}

int Statement::paramIndex(const QString &name) const {
    return static_cast<int>(parsed_.names.indexOf(name.toUpper()));
}

void Statement::setParam(const QString &name, const QVariant &value) {
    const int i = paramIndex(name);
    if (i < 0)
        throw UsageError(QStringLiteral("'%1' adlı parametre bu komutta yok: %2").arg(name, sql_));
    params_[i] = value;
}

void Statement::setParam(int index, const QVariant &value) {
    if (index < 0 || index >= paramCount())
        throw UsageError(
            QStringLiteral("Parametre sırası %1 geçersiz (komutta %2 parametre var): %3")
                .arg(index)
                .arg(paramCount())
                .arg(sql_));
    params_[index] = value;
}

QVariant Statement::param(const QString &name) const {
    const int i = paramIndex(name);
    if (i < 0)
        throw UsageError(QStringLiteral("'%1' adlı parametre bu komutta yok: %2").arg(name, sql_));
    return params_[i];
}

QVariant Statement::param(int index) const {
    if (index < 0 || index >= paramCount())
        throw UsageError(QStringLiteral("Parametre sırası %1 geçersiz.").arg(index));
    return params_[index];
}

void Statement::clearParams() {
    params_.assign(parsed_.names.size(), QVariant());
}

void Statement::prepare() {
    if (stmt_)
        return;
    if (sql_.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Çalıştırılacak SQL komutu boş."));
    IAttachment *att = connection_->attachment();
    ITransaction *tra = transaction_->handle();
    const QByteArray text = toWin1254(parsed_.text);
    stmt_ = fb::call([&](auto s) {
        return att->prepare(s, tra, static_cast<unsigned>(text.size()), text.constData(),
                            Connection::dialect, IStatement::PREPARE_PREFETCH_METADATA);
    });
    try {
        type_ = fb::call([&](auto s) { return stmt_->getType(s); });
        inMeta_ = fb::call([&](auto s) { return stmt_->getInputMetadata(s); });
        outMeta_ = fb::call([&](auto s) { return stmt_->getOutputMetadata(s); });
        const unsigned count = fb::call([&](auto s) { return outMeta_->getCount(s); });
        columns_.clear();
        columns_.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            fb::Status st;
            c.name = QString::fromUtf8(outMeta_->getAlias(st.get(), i)).trimmed();
            c.relation = QString::fromUtf8(outMeta_->getRelation(st.get(), i));
            c.field = QString::fromUtf8(outMeta_->getField(st.get(), i));
            c.type = outMeta_->getType(st.get(), i) & ~1u;
            c.subType = outMeta_->getSubType(st.get(), i);
            c.scale = outMeta_->getScale(st.get(), i);
            c.length = outMeta_->getLength(st.get(), i);
            c.charSet = outMeta_->getCharSet(st.get(), i);
            c.offset = outMeta_->getOffset(st.get(), i);
            c.nullOffset = outMeta_->getNullOffset(st.get(), i);
            st.check();
            columns_.push_back(std::move(c));
        }
        outBuffer_.assign(fb::call([&](auto s) { return outMeta_->getMessageLength(s); }), 0);
    } catch (...) {
        unprepare();
        throw;
    }
}

void Statement::unprepare() {
    close();
    fb::Status st;
    if (inMeta_) {
        inMeta_->release();
        inMeta_ = nullptr;
    }
    if (outMeta_) {
        outMeta_->release();
        outMeta_ = nullptr;
    }
    if (stmt_) {
        stmt_->free(st.get());
        if (st.failed())
            stmt_->release();
        stmt_ = nullptr;
    }
    columns_.clear();
    row_.clear();
}

bool Statement::isSelect() const {
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

void Statement::execute() {
    close();
    prepare();
    ITransaction *tra = transaction_->handle();

    // The input message follows the values we hold, so the server does the conversions.
    const unsigned count = fb::call([&](auto s) { return inMeta_->getCount(s); });
    if (count != parsed_.positions.size())
        throw UsageError(QStringLiteral("Komuttaki parametre sayısı tutmuyor: %1").arg(sql_));
    IMetadataBuilder *builder = fb::call([&](auto s) { return inMeta_->getBuilder(s); });
    IMessageMetadata *meta = nullptr;
    std::vector<QByteArray> texts(count);
    try {
        for (unsigned i = 0; i < count; ++i) {
            const QVariant &v = params_[parsed_.positions[i]];
            if (v.isNull())
                continue; // keeps the parameter's own type, sent as NULL
            fb::Status st;
            switch (paramKind(v)) {
            case ParamKind::Integer:
                builder->setType(st.get(), i, SQL_INT64);
                builder->setScale(st.get(), i, 0);
                builder->setLength(st.get(), i, sizeof(ISC_INT64));
                break;
            case ParamKind::Float:
                builder->setType(st.get(), i, SQL_DOUBLE);
                builder->setScale(st.get(), i, 0);
                builder->setLength(st.get(), i, sizeof(double));
                break;
            case ParamKind::Date:
                builder->setType(st.get(), i, SQL_TYPE_DATE);
                builder->setLength(st.get(), i, sizeof(ISC_DATE));
                break;
            case ParamKind::Timestamp:
                builder->setType(st.get(), i, SQL_TIMESTAMP);
                builder->setLength(st.get(), i, sizeof(ISC_TIMESTAMP));
                break;
            case ParamKind::Time:
                builder->setType(st.get(), i, SQL_TYPE_TIME);
                builder->setLength(st.get(), i, sizeof(ISC_TIME));
                break;
            case ParamKind::Bytes:
                texts[i] = v.toByteArray();
                builder->setType(st.get(), i, SQL_VARYING);
                builder->setCharSet(st.get(), i, kOctets);
                builder->setLength(st.get(), i, std::max<unsigned>(1, texts[i].size()));
                break;
            case ParamKind::Text:
                texts[i] = toWin1254(v.toString());
                builder->setType(st.get(), i, SQL_VARYING);
                builder->setCharSet(st.get(), i, kWin1254);
                builder->setLength(st.get(), i, std::max<unsigned>(1, texts[i].size()));
                break;
            }
            st.check();
        }
        meta = fb::call([&](auto s) { return builder->getMetadata(s); });
    } catch (...) {
        builder->release();
        throw;
    }
    builder->release();

    std::vector<unsigned char> in;
    try {
        in.assign(fb::call([&](auto s) { return meta->getMessageLength(s); }), 0);
        for (unsigned i = 0; i < count; ++i) {
            fb::Status st;
            const unsigned off = meta->getOffset(st.get(), i);
            const unsigned nullOff = meta->getNullOffset(st.get(), i);
            st.check();
            const QVariant &v = params_[parsed_.positions[i]];
            auto *nullFlag = reinterpret_cast<short *>(&in[nullOff]);
            if (v.isNull()) {
                *nullFlag = -1;
                continue;
            }
            *nullFlag = 0;
            unsigned char *p = &in[off];
            switch (paramKind(v)) {
            case ParamKind::Integer: {
                const ISC_INT64 x = v.toLongLong();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case ParamKind::Float: {
                const double x = v.toDouble();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case ParamKind::Date: {
                const ISC_DATE x = encodeDate(v.toDate());
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case ParamKind::Timestamp: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP x{encodeDate(dt.date()), encodeTime(dt.time())};
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case ParamKind::Time: {
                const ISC_TIME x = encodeTime(v.toTime());
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case ParamKind::Bytes:
            case ParamKind::Text: {
                const QByteArray &t = texts[i];
                const auto len = static_cast<unsigned short>(t.size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + sizeof len, t.constData(), t.size());
                break;
            }
            }
        }

        fetched_ = 0;
        rowsAffected_ = 0;
        row_.clear();
        if (isSelect()) {
            cursor_ = fb::call(
                [&](auto s) { return stmt_->openCursor(s, tra, meta, in.data(), outMeta_, 0); });
            eof_ = false;
        } else {
            const bool hasOutput = !columns_.empty();
            fb::call([&](auto s) {
                stmt_->execute(s, tra, meta, in.data(), hasOutput ? outMeta_ : nullptr,
                               hasOutput ? outBuffer_.data() : nullptr);
            });
            eof_ = true;
            if (hasOutput) {
                // EXECUTE PROCEDURE and INSERT ... RETURNING give one row.
                decodeRow(outBuffer_.data());
                fetched_ = 1;
                eof_ = false;
            }
            rowsAffected_ =
                static_cast<qint64>(fb::call([&](auto s) { return stmt_->getAffectedRecords(s); }));
        }
    } catch (...) {
        meta->release();
        throw;
    }
    meta->release();
}

bool Statement::fetch() {
    if (!cursor_) {
        eof_ = true;
        return false;
    }
    const int rc = fb::call([&](auto s) { return cursor_->fetchNext(s, outBuffer_.data()); });
    if (rc != IStatus::RESULT_OK) {
        close();
        eof_ = true;
        return false;
    }
    decodeRow(outBuffer_.data());
    ++fetched_;
    return true;
}

void Statement::decodeRow(const unsigned char *buffer) {
    row_.resize(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column &c = columns_[i];
        if (*reinterpret_cast<const short *>(buffer + c.nullOffset)) {
            row_[i] = QVariant();
            continue;
        }
        const unsigned char *p = buffer + c.offset;
        auto scaled = [&](auto raw) -> QVariant {
            if (c.scale == 0)
                return QVariant::fromValue(raw);
            return static_cast<double>(raw) * std::pow(10.0, c.scale);
        };
        switch (c.type) {
        case SQL_TEXT: {
            qsizetype len = c.length;
            const auto *text = reinterpret_cast<const char *>(p);
            if (c.charSet == kOctets) {
                row_[i] = QByteArray(text, len);
                break;
            }
            while (len > 0 && text[len - 1] == ' ')
                --len;
            row_[i] = decodeText(text, len, c.charSet);
            break;
        }
        case SQL_VARYING: {
            unsigned short len;
            std::memcpy(&len, p, sizeof len);
            const auto *text = reinterpret_cast<const char *>(p + sizeof len);
            row_[i] = c.charSet == kOctets ? QVariant(QByteArray(text, len))
                                           : QVariant(decodeText(text, len, c.charSet));
            break;
        }
        case SQL_SHORT: {
            short x;
            std::memcpy(&x, p, sizeof x);
            row_[i] = c.scale ? scaled(x) : QVariant(static_cast<int>(x));
            break;
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, p, sizeof x);
            row_[i] = c.scale ? scaled(x) : QVariant(static_cast<int>(x));
            break;
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, p, sizeof x);
            row_[i] = c.scale ? scaled(x) : QVariant(static_cast<qlonglong>(x));
            break;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, sizeof x);
            row_[i] = static_cast<double>(x);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, p, sizeof x);
            row_[i] = x;
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE x;
            std::memcpy(&x, p, sizeof x);
            row_[i] = decodeDate(x);
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x;
            std::memcpy(&x, p, sizeof x);
            row_[i] = decodeTime(x);
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x;
            std::memcpy(&x, p, sizeof x);
            row_[i] = QDateTime(decodeDate(x.timestamp_date), decodeTime(x.timestamp_time));
            break;
        }
        case SQL_BOOLEAN:
            row_[i] = *p != 0;
            break;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            IAttachment *att = connection_->attachment();
            ITransaction *tra = transaction_->handle();
            IBlob *blob = fb::call([&](auto s) { return att->openBlob(s, tra, &id, 0, nullptr); });
            QByteArray data;
            char chunk[32768];
            for (;;) {
                unsigned got = 0;
                fb::Status st;
                const int rc = blob->getSegment(st.get(), sizeof chunk, chunk, &got);
                if (st.failed()) {
                    blob->release();
                    st.check();
                }
                if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                    data.append(chunk, got);
                else
                    break;
            }
            fb::Status st;
            blob->close(st.get());
            if (st.failed())
                blob->release();
            row_[i] = c.subType == 1
                          ? QVariant(decodeText(data.constData(), data.size(), c.charSet))
                          : QVariant(data);
            break;
        }
        default:
            throw DbError(
                QStringLiteral("Desteklenmeyen sütun tipi %1: %2").arg(c.type).arg(c.name));
        }
    }
}

void Statement::close() {
    if (cursor_) {
        fb::Status st;
        cursor_->close(st.get());
        if (st.failed())
            cursor_->release();
        cursor_ = nullptr;
    }
    eof_ = true;
}

int Statement::columnIndex(const QString &name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QVariant Statement::value(int index) const {
    if (index < 0 || index >= static_cast<int>(row_.size()))
        throw UsageError(QStringLiteral("Sonuç sütunu %1 yok: %2").arg(index).arg(sql_));
    return row_[index];
}

QVariant Statement::value(const QString &name) const {
    const int i = columnIndex(name);
    if (i < 0)
        throw UsageError(QStringLiteral("'%1' adlı sütun sonuçta yok: %2").arg(name, sql_));
    return value(i);
}

void Statement::connectionClosing() {
    unprepare();
}

void Statement::transactionEnding() {
    close();
}

} // namespace hal::db
