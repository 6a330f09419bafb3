/*
 * Turns the schema script compiled into the program into a new database. The script is first split
 * into separate statements, then the database file is created and each statement is run and
 * committed in turn. Any failure after the file exists drops the database and rethrows the first
 * error.
 */
#include "core/schema/createdatabase.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// The resource lives in a static library; its registration must be pulled in by hand.
static void initSchemaResource() {
    Q_INIT_RESOURCE(schema);
}

namespace hal {

QString schemaScript() {
    initSchemaResource();
    QFile f(QStringLiteral(":/schema/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Veritabanı şeması programda bulunamadı."));
    return QString::fromUtf8(f.readAll());
}

// Statements are built line by line, and each one ends when the text gathered so far ends with the
// current terminator. For example, "SET TERM ^ ;" loses its ";", the regular expression captures
// "^", and from then on statements end at "^" until "SET TERM ; ^" switches back. SET TERM lines
// are never emitted as statements.
QStringList splitSqlScript(const QString &script) {
    static const QRegularExpression setTerm(QStringLiteral(R"(^\s*SET\s+TERM\s+(\S+)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    QString terminator = QStringLiteral(";");
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        // A "--" line is skipped only while no statement has begun. Once a statement has started,
        // such a line stays in its text.
        if (current.trimmed().isEmpty() && line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        QString trimmed = current.trimmed();
        if (!trimmed.endsWith(terminator))
            continue;
        trimmed.chop(terminator.size());
        const auto m = setTerm.match(trimmed);
        if (m.hasMatch())
            terminator = m.captured(1);
        else if (!trimmed.trimmed().isEmpty())
            out << trimmed.trimmed();
        current.clear();
    }
    // Text left with no terminator at the end of the script is still returned as a final
    // statement.
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

void createDatabase(const QString &location, const QString &user, const QString &password,
                    bool forcedWrites) {
    // This check can only be made for local paths. For a host:path location the server itself
    // decides whether the file already exists.
    if (!db::Connection::isRemote(location) &&
        QFileInfo::exists(db::Connection::clientLocation(location)))
        throw db::DbError(
            QStringLiteral("Veritabanı dosyası zaten var, dokunulmadı: %1").arg(location));
    // The script is read and split before anything is created, so a missing resource leaves
    // nothing on disk.
    const QStringList statements = splitSqlScript(schemaScript());

    db::Connection::createDatabase(location, user, password, forcedWrites);
    try {
        // The connection and transaction live inside this try, so both are destroyed before the
        // catch handler drops the database.
        db::Connection conn;
        conn.setDatabaseName(location);
        conn.setParams({QStringLiteral("user_name=") + user, QStringLiteral("password=") + password,
                        QStringLiteral("lc_ctype=WIN1254")});
        conn.connect();
        db::Transaction tr(&conn);
        for (const QString &sql : statements) {
            db::Statement st(&conn, &tr);
            st.setParamCheck(false);
            st.setSql(sql);
            try {
                st.execute();
            } catch (const db::DbError &e) {
                // The first 120 characters of the failing statement are appended to the message.
                // The error codes and SQL state are kept unchanged.
                throw db::DbError(e.message() + QStringLiteral("\n") + sql.left(120), e.codes(),
                                  e.sqlState(), e.sqlCode());
            }
            // Later statements use the objects of earlier ones, so each is committed.
            tr.commit();
        }
        conn.disconnect();
    } catch (...) {
        try {
            db::Connection::dropDatabase(location, user, password);
        } catch (...) {
            // The original failure is the one worth reporting.
        }
        throw;
    }
}

} // namespace hal
