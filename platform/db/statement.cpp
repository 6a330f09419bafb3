/*
 * Runs one SQL command against Firebird for a given connection and transaction. parseSql turns
 * named :parameters into positional markers, and prepare compiles that text and reads the input
 * and output metadata. execute then describes each parameter value, lays out an input message to
 * fit those values, and encodes them; it either opens a cursor or runs the command once. fetch and
 * decodeRow fill row_, which value reads. The statement registers with its connection, which calls
 * connectionClosing to drop every handle and transactionEnding to close only the cursor.
 */
#include "platform/db/statement.h"

#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/sqltypes.h"
#include "platform/db/transaction.h"
#include "platform/db/win1254.h"

#include <algorithm>
#include <bit>
#include <ibase.h>

namespace hal::db {

using namespace Firebird;

namespace {

// A placeholder is ':' followed by a letter or underscore, so "::" and ":1" stay as written.
bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// What the caller was doing when text held a character WIN1254 lacks.
const QString kTextToDatabase = QStringLiteral("Metin veritabanına gönderilemez");

// Room for a VARCHAR parameter: a little more than this value needs, so the message
// is not rebuilt for every slightly longer text.
unsigned varyingRoom(unsigned needed, unsigned before) {
    // A first value of 40 bytes gets 64. A later one of 70 bytes, with 64 before, gets 128. A
    // value of 5 bytes gets 32. Anything needing more than 16384 is capped at kMaxVarying, since
    // bit_ceil of 20000 is 32768.
    const unsigned room = std::max({needed, before, 32u});
    return std::min(std::bit_ceil(room), static_cast<unsigned>(sqltypes::kMaxVarying));
}

} // namespace

// An unknown type reaches kUnsupported, whose kind reports Text.
ValueKind columnKind(const Column &c) {
    return sqltypes::codec(c.type).kind(c);
}

// "a = :x OR b = :X AND c = ':y'" becomes "a = ? OR b = ? AND c = ':y'" with names [X] and
// positions [0, 0]. Names are upper-cased, so case does not matter. A repeated name is one
// parameter used at two places, and a name inside quotes is not a parameter.
ParsedSql parseSql(const QString &sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted literal or identifier: copied as it is, doubled quotes included.
            qsizetype j = i + 1;
            // An unterminated quote runs to the end of the text; j then equals n, and mid copies
            // whatever is left.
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
            // A line comment stops before its newline, which the next round copies as a plain
            // character.
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out.text += sql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment takes the rest of the text.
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
    // Registering lets the connection call connectionClosing and transactionEnding; the destructor
    // removes the statement again.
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
    // The prepared command belongs to the old text, so it is freed before the text changes.
    unprepare();
    sql_ = sql;
    if (paramCheck_) {
        parsed_ = parseSql(sql);
    } else {
        parsed_ = ParsedSql();
        parsed_.text = sql;
    }
    // Every parameter starts as null and unlabelled. Values are kept per distinct name, not per
    // place.
    params_.assign(parsed_.names.size(), QVariant());
    labels_ = QStringList(parsed_.names.size(), QString());
}

int characterRoom(unsigned type, unsigned length, unsigned charSet) {
    // Clears the nullable bit. A VARCHAR(10) column in UTF8 reports 40 bytes and gets a room of 10
    // characters; a non-text place gets -1, meaning it is not checked.
    type &= ~1u;
    if (type != SQL_VARYING && type != SQL_TEXT)
        return -1;
    const unsigned bytesPerChar = charSet == 4 ? 4 : charSet == 3 ? 3 : 1; // UTF8, FSS
    return static_cast<int>(length / bytesPerChar);
}

bool textFits(const QString &text, int room) {
    // Characters beyond the room pass only when all of them are spaces: "abc  " fits a room of 3,
    // but "abcd" does not.
    if (text.size() <= room)
        return true;
    for (qsizetype i = room; i < text.size(); ++i)
        if (text.at(i) != QLatin1Char(' '))
            return false;
    return true;
}

QString tooLongTextMessage(const QString &label, int room) {
    return QStringLiteral("%1 en çok %2 karakter olabilir.").arg(label).arg(room);
}

int Statement::paramIndex(const QString &name) const {
    // Upper-cased like parseSql's names, so lookup ignores case.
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

void Statement::setParamLabel(int index, const QString &label) {
    if (index < 0 || index >= paramCount())
        throw UsageError(QStringLiteral("Parametre sırası %1 geçersiz.").arg(index));
    labels_[index] = label;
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
    // An already prepared statement is left as it is; only unprepare, and setSql through it,
    // clears stmt_.
    if (stmt_)
        return;
    if (sql_.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Çalıştırılacak SQL komutu boş."));
    IAttachment *att = connection_->attachment();
    ITransaction *tra = transaction_->handle();
    QByteArray text;
    try {
        // Names have already been replaced by '?', so only the command's own text is converted. A
        // character that WIN1254 lacks raises EncodingError, which is rethrown with
        // kTextToDatabase as context.
        text = toWin1254(parsed_.text);
    } catch (const EncodingError &e) {
        throw e.in(kTextToDatabase);
    }
    stmt_ = fb::call([&](auto s) {
        return att->prepare(s, tra, static_cast<unsigned>(text.size()), text.constData(),
                            Connection::dialect, IStatement::PREPARE_PREFETCH_METADATA);
    });
    try {
        type_ = fb::call([&](auto s) { return stmt_->getType(s); });
        inMeta_ = fb::call([&](auto s) { return stmt_->getInputMetadata(s); });
        inCount_ = fb::call([&](auto s) { return inMeta_->getCount(s); });
        // Holds one room per '?' place, -1 where the place is not text; checkTextRoom reads these
        // by position.
        inRoom_.assign(inCount_, -1);
        for (unsigned i = 0; i < inCount_; ++i) {
            fb::Status st;
            const unsigned type = inMeta_->getType(st.get(), i) & ~1u;
            const unsigned length = inMeta_->getLength(st.get(), i);
            const unsigned charSet = inMeta_->getCharSet(st.get(), i);
            // The three reads share one status, which is checked once after all of them.
            st.check();
            inRoom_[i] = characterRoom(type, length, charSet);
        }
        outMeta_ = fb::call([&](auto s) { return stmt_->getOutputMetadata(s); });
        const unsigned count = fb::call([&](auto s) { return outMeta_->getCount(s); });
        columns_.clear();
        columns_.reserve(count);
        decoders_.clear();
        decoders_.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            fb::Status st;
            // The alias is trimmed so that columnIndex, which compares whole names, matches it.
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
            // The codec is looked up once per column here rather than for every row. An unknown
            // type gets the entry whose decode raises, so its error appears only when a row is
            // read.
            decoders_.push_back(&sqltypes::codec(c.type));
            columns_.push_back(std::move(c));
        }
        // A single buffer holds the whole output message and is reused by every fetch.
        outBuffer_.assign(fb::call([&](auto s) { return outMeta_->getMessageLength(s); }), 0);
    } catch (...) {
        // A failure partway through frees whatever handles were already obtained, then the error
        // goes on.
        unprepare();
        throw;
    }
}

void Statement::unprepare() {
    // The cursor is closed before the statement is freed. Dropping the input message makes the
    // next execute build a new one.
    close();
    releaseInput();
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
        // release is called only when free fails.
        if (st.failed())
            stmt_->release();
        stmt_ = nullptr;
    }
    columns_.clear();
    decoders_.clear();
    row_.clear();
    inCount_ = 0;
    inRoom_.clear();
}

void Statement::releaseInput() {
    if (inMessage_) {
        // Once inMessage_ is null, inputFits returns false until buildInput runs.
        inMessage_->release();
        inMessage_ = nullptr;
    }
    inSlots_.clear();
    inBuffer_.clear();
}

bool Statement::isSelect() const {
    return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd;
}

bool Statement::inputFits(const std::vector<sqltypes::ParamValue> &values) const {
    if (!inMessage_)
        return false;
    for (size_t i = 0; i < values.size(); ++i) {
        const sqltypes::ParamValue &v = values[i];
        const InputSlot &slot = inSlots_[i];
        // A null value fits any slot. Otherwise the type, subtype and character set must all
        // match, and the slot must be at least as long: a VARYING slot of 64 takes 40 bytes but
        // not 70.
        if (v.type != 0 && (slot.type != v.type || slot.subType != v.subType ||
                            slot.charSet != v.charSet || slot.length < v.length))
            return false;
    }
    return true;
}

void Statement::buildInput(const std::vector<sqltypes::ParamValue> &values) {
    std::vector<InputSlot> layout(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const sqltypes::ParamValue &v = values[i];
        // The parameter's earlier slot, or an empty slot of type 0 when there was none; a null
        // value with type 0 is left to the server's own type below.
        const InputSlot before = i < inSlots_.size() ? inSlots_[i] : InputSlot();
        InputSlot &slot = layout[i];
        if (v.type == 0) {
            slot = before; // NULL fits what the parameter had
            continue;
        }
        slot.type = v.type;
        slot.subType = v.subType;
        slot.charSet = v.charSet;
        slot.length = v.length;
        // VARCHAR room grows from the earlier room only when the type and character set are
        // unchanged, so a run of ever longer texts rebuilds the message rarely.
        if (v.type == SQL_VARYING)
            slot.length = varyingRoom(
                v.length, before.type == v.type && before.charSet == v.charSet ? before.length : 0);
    }

    // The builder starts from the server's input metadata, so slots that are skipped keep the
    // server's description.
    IMetadataBuilder *builder = fb::call([&](auto s) { return inMeta_->getBuilder(s); });
    IMessageMetadata *meta = nullptr;
    try {
        for (unsigned i = 0; i < layout.size(); ++i) {
            const InputSlot &slot = layout[i];
            if (slot.type == 0)
                continue; // the parameter's own type, sent as NULL
            fb::Status st;
            builder->setType(st.get(), i, slot.type);
            // Scale is set to 0 because the server's description may carry a scale. Values are
            // sent unscaled, and the server converts them.
            if (slot.type == SQL_INT64 || slot.type == SQL_DOUBLE)
                builder->setScale(st.get(), i, 0);
            if (slot.type == SQL_BLOB)
                builder->setSubType(st.get(), i, slot.subType);
            if (slot.type == SQL_VARYING || slot.type == SQL_BLOB)
                builder->setCharSet(st.get(), i, slot.charSet);
            builder->setLength(st.get(), i, slot.length);
            st.check();
        }
        meta = fb::call([&](auto s) { return builder->getMetadata(s); });
    } catch (...) {
        builder->release();
        throw;
    }
    builder->release();

    unsigned length = 0;
    try {
        for (unsigned i = 0; i < layout.size(); ++i) {
            fb::Status st;
            // Offsets are read from the built metadata, since changing a type or length moves
            // every place after it.
            layout[i].offset = meta->getOffset(st.get(), i);
            layout[i].nullOffset = meta->getNullOffset(st.get(), i);
            st.check();
        }
        length = fb::call([&](auto s) { return meta->getMessageLength(s); });
    } catch (...) {
        meta->release();
        throw;
    }
    // The old message is dropped only once the new one is complete; a failure above leaves the
    // previous input in place.
    releaseInput();
    inMessage_ = meta;
    inSlots_ = std::move(layout);
    inBuffer_.assign(length, 0);
}

void Statement::checkTextRoom() const {
    // Each place of a parameter is checked against that place's own room, so a name used for two
    // columns must fit both.
    for (size_t p = 0; p < parsed_.positions.size() && p < inRoom_.size(); ++p) {
        const int room = inRoom_[p];
        const int index = parsed_.positions[p];
        const QVariant &v = params_[index];
        if (room < 0 || valueKind(v) != ValueKind::Text || textFits(v.toString(), room))
            continue;
        const QString &label = labels_.value(index);
        // The label falls back to the parameter's name. With a room of 10 and a 12-letter text,
        // this raises "LABEL en çok 10 karakter olabilir."
        throw DbError(tooLongTextMessage(label.isEmpty() ? parsed_.names[index] : label, room));
    }
}

void Statement::execute() {
    // Any earlier cursor is closed first; prepare does nothing when the command is already
    // prepared.
    close();
    prepare();
    // The counts differ when the text has '?' markers of its own or paramCheck_ is off. This is
    // caught before any value is sent.
    if (inCount_ != parsed_.positions.size())
        throw UsageError(QStringLiteral("Komuttaki parametre sayısı tutmuyor: %1").arg(sql_));
    checkTextRoom();

    std::vector<sqltypes::ParamValue> values;
    values.reserve(inCount_);
    try {
        // One value is described per place, so a name used twice is described and encoded twice.
        for (int position : parsed_.positions)
            values.push_back(sqltypes::describe(params_[position]));
    } catch (const EncodingError &e) {
        throw e.in(kTextToDatabase);
    }
    // The existing message is kept while the new values fit it; otherwise it is rebuilt around
    // them.
    if (!inputFits(values))
        buildInput(values);

    ITransaction *tra = transaction_->handle();
    const sqltypes::BlobPlace blobs{connection_, transaction_};
    for (size_t i = 0; i < values.size(); ++i) {
        const InputSlot &slot = inSlots_[i];
        // A null flag of -1 marks a null value. A non-null value is encoded at its slot, and any
        // blob is created in this statement's transaction before the command runs.
        auto *nullFlag = reinterpret_cast<short *>(&inBuffer_[slot.nullOffset]);
        *nullFlag = values[i].type == 0 ? -1 : 0;
        if (values[i].type != 0)
            sqltypes::codec(values[i].type).encode(values[i], &inBuffer_[slot.offset], blobs);
    }

    fetched_ = 0;
    rowsAffected_ = 0;
    row_.clear();
    // A select only opens the cursor; no row is read until fetch.
    if (isSelect()) {
        cursor_ = fb::call([&](auto s) {
            return stmt_->openCursor(s, tra, inMessage_, inBuffer_.data(), outMeta_, 0);
        });
        eof_ = false;
    } else {
        const bool hasOutput = !columns_.empty();
        fb::call([&](auto s) {
            stmt_->execute(s, tra, inMessage_, inBuffer_.data(), hasOutput ? outMeta_ : nullptr,
                           hasOutput ? outBuffer_.data() : nullptr);
        });
        eof_ = true;
        if (hasOutput) {
            // EXECUTE PROCEDURE and INSERT ... RETURNING give one row.
            decodeRow(outBuffer_.data());
            fetched_ = 1;
            eof_ = false;
        }
        // Read after every non-select, including those that returned a row.
        rowsAffected_ =
            static_cast<qint64>(fb::call([&](auto s) { return stmt_->getAffectedRecords(s); }));
    }
}

bool Statement::fetch() {
    // Without a cursor, fetch returns false. The single row a non-select returns is already in
    // row_ after execute.
    if (!cursor_) {
        eof_ = true;
        return false;
    }
    const int rc = fb::call([&](auto s) { return cursor_->fetchNext(s, outBuffer_.data()); });
    // End of data, or any other result that is not OK, closes the cursor, so a later fetch also
    // returns false.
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
    const sqltypes::BlobPlace blobs{connection_, transaction_};
    row_.resize(columns_.size());
    const auto decode = [&](size_t i) {
        const Column &c = columns_[i];
        // A nonzero null indicator gives a null QVariant.
        if (*reinterpret_cast<const short *>(buffer + c.nullOffset))
            row_[i] = QVariant();
        else
            row_[i] = decoders_[i]->decode(c, buffer + c.offset, blobs);
    };
    // With decoded_ empty, every column is decoded. Otherwise only the listed columns are; indices
    // outside the columns are skipped, and the other entries of row_ keep what they held before.
    if (decoded_.empty()) {
        for (size_t i = 0; i < columns_.size(); ++i)
            decode(i);
        return;
    }
    for (int i : decoded_)
        if (i >= 0 && static_cast<size_t>(i) < columns_.size())
            decode(static_cast<size_t>(i));
}

void Statement::close() {
    // release is called only when close fails. eof_ is set even when there was no cursor.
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
    // Compares case-insensitively; when aliases repeat, the first match wins.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QVariant Statement::value(int index) const {
    // row_ is empty until execute or fetch decodes a row, so before that every index throws. After
    // the cursor closes, row_ still holds the last row.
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
    // Every handle on the closing attachment is released, not only the cursor.
    unprepare();
}

void Statement::transactionEnding() {
    // The cursor was opened in the ending transaction, so it is closed. The prepared command and
    // the input message are kept for the next execute.
    close();
}

} // namespace hal::db
