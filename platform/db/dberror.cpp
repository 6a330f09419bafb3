/*
 * Builds a DbError from a failed Firebird status. It formats the server's text, decoding it as
 * UTF-8 or, if that fails, through fromWin1254. It walks the status vector to collect the gds
 * codes, and reads the SQLSTATE and SQLCODE. It then puts the caller's context in front and, for
 * the conflict state, the conflict sentence before everything else.
 */
#include "platform/db/dberror.h"

#include "platform/db/fbapi.h"
#include "platform/db/win1254.h"

#include <QStringDecoder>

#include <ibase.h>

namespace hal::db {

DbError::DbError(const QString &message, std::vector<long> codes, QString sqlState, int sqlCode)
    : std::runtime_error(message.toStdString()), message_(message), codes_(std::move(codes)),
      sqlState_(std::move(sqlState)), sqlCode_(sqlCode) {}

QString DbError::conflictSentence() {
    return QStringLiteral("Bu kaydı şu anda başka bir bilgisayar değiştiriyor; lütfen o "
                          "bilgisayardaki işlem bitince yeniden deneyiniz.");
}

bool DbError::hasCode(long code) const {
    for (long c : codes_)
        if (c == code)
            return true;
    return false;
}

DbError DbError::fromStatus(Firebird::IStatus *status, const QString &context) {
    char buf[2048];
    fb::util()->formatStatus(buf, sizeof(buf), status);
    // The server's texts are ASCII, but quoted data comes in the connection's code page.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(QByteArrayView(buf));
    // A single decoding error anywhere makes the whole buffer be read again as the code page, not
    // only the bad bytes.
    if (utf8.hasError())
        text = fromWin1254(buf, qstrlen(buf));
    text = text.trimmed();

    std::vector<long> codes;
    const ISC_STATUS *v = status->getErrors();
    // Each entry is a kind followed by its argument. A cstring argument takes two words (length
    // and pointer) and every other kind takes one, so the walk stays aligned. Only gds codes are
    // kept.
    for (const ISC_STATUS *p = v; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        if (kind == isc_arg_gds)
            codes.push_back(static_cast<long>(*p));
        if (kind == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }

    // Zero-filled so the five SQLSTATE characters always have a terminator after them.
    char state[6] = {};
    fb_sqlstate(state, v);
    const int sqlCode = static_cast<int>(isc_sqlcode(v));
    if (!context.isEmpty())
        text = context + QStringLiteral(": ") + text;
    // A conflict under "nowait" is another workstation at the same record; the
    // server's text alone does not tell a clerk that.
    if (QLatin1String(state, 5) == QLatin1String(conflictState))
        text = conflictSentence() + QLatin1Char('\n') + text;
    return DbError(text, std::move(codes), QString::fromLatin1(state, 5), sqlCode);
}

} // namespace hal::db
