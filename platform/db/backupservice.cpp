/*
 * Runs Firebird backups and restores through the service manager and turns the engine's verbose
 * output into progress and a summary. backup and restore each build a start block for the target
 * that serviceTarget derives from the location. They hand it to runService, which attaches, polls
 * output lines until the service has no more, and detaches. backup feeds each line to a LineReader
 * and, when progress is wanted, first counts tables over a separate connection. Both wrap any
 * DbError in a Turkish sentence that keeps the server's codes and text.
 */
#include "platform/db/backupservice.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/db/win1254.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace hal::db {

using namespace Firebird;

namespace {

// The tables a backup will write, so progress can say how far; 0 when it cannot be read
// (the backup itself then reports the reason).
int countTables(const QString &location, const QString &user, const QString &password) {
    try {
        Connection c;
        c.setDatabaseName(location);
        c.setParams({QStringLiteral("user_name=") + user, QStringLiteral("password=") + password});
        c.connect();
        Transaction t(&c);
        Statement st(&c, &t);
        // Only user tables are counted: relations with a system flag and views, which hold no data
        // to write, are left out.
        st.setSql(QStringLiteral("select count(*) from rdb$relations "
                                 "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"));
        st.execute();
        const int n = st.fetch() ? st.value(0).toInt() : 0;
        t.commit();
        c.disconnect();
        return n;
    } catch (const DbError &) {
        return 0;
    }
}

// Reads the engine's verbose lines ("writing data for table KMSY", "12 records written",
// "... 123456 bytes written") into progress.
struct LineReader {
    BackupProgress progress;
    qint64 bytes = 0;

    // Returns true only when the table or the record count changes; a bytes line only updates
    // bytes, which progress does not carry. For example, 'writing data for table "KMSY"' sets
    // table to KMSY and tables to 1, and a following '12 records written' adds 12 to records.
    bool read(const QString &line) {
        static const QRegularExpression table(QStringLiteral("writing data for table (\\S+)"));
        static const QRegularExpression records(QStringLiteral("(\\d+) records written"));
        static const QRegularExpression written(QStringLiteral("(\\d+) bytes written"));
        if (const auto m = table.match(line); m.hasMatch()) {
            progress.table = m.captured(1).remove(QLatin1Char('"'));
            ++progress.tables;
            return true;
        }
        if (const auto m = records.match(line); m.hasMatch()) {
            progress.records += m.captured(1).toLongLong();
            return true;
        }
        if (const auto m = written.match(line); m.hasMatch())
            bytes = m.captured(1).toLongLong();
        return false;
    }
};

// The tests run in order and the first match wins, with the "backup file" text checked before any
// code. The fallback points at the server text that the caller appends below the sentence.
QString failureReason(const DbError &e) {
    const QString text = e.message();
    if (text.contains(QLatin1String("backup file"), Qt::CaseInsensitive))
        return QStringLiteral("yedek dosyası oluşturulamadı (klasör yok ya da yazma izni yok)");
    if (e.hasCode(335544472))
        return QStringLiteral("kullanıcı adı ya da şifre kabul edilmedi");
    if (e.hasCode(335544721))
        return QStringLiteral("sunucuya ulaşılamadı");
    if (e.hasCode(335544344) || e.hasCode(335544734))
        return QStringLiteral("veritabanı dosyası bulunamadı ya da okunamadı");
    return QStringLiteral("veritabanı sunucusunun bildirdiği neden aşağıda");
}

// The service manager that serves a location, and the database and file paths
// as that manager knows them: "host:path" goes to that host's manager with the
// host's own paths; a local path to the embedded engine's, made absolute.
struct ServiceTarget {
    QString manager = QStringLiteral("service_mgr");
    QString database;
    QString file;
};

ServiceTarget serviceTarget(const QString &databaseLocation, const QString &file) {
    ServiceTarget t;
    t.database = Connection::clientLocation(databaseLocation);
    t.file = file.trimmed();
    if (Connection::isRemote(databaseLocation)) {
        // The first colon from index 2 onward ends the host part, because isRemote allows no colon
        // in its first two or more characters. For "srv/3051:C:\db\x.fdb", the manager becomes
        // "srv/3051:service_mgr" and the database "C:\db\x.fdb". The file stays as typed, only
        // trimmed, as a path on that host.
        const int colon = databaseLocation.indexOf(QLatin1Char(':'), 2);
        t.manager = databaseLocation.left(colon) + QStringLiteral(":service_mgr");
        t.database = databaseLocation.mid(colon + 1);
    } else {
        // A local file is made absolute against the current directory, so "yedek\x.fbk" becomes
        // the current directory's yedek/x.fbk.
        t.file = QFileInfo(QString(t.file).replace(QLatin1Char('\\'), QLatin1Char('/')))
                     .absoluteFilePath();
    }
    return t;
}

// Attaches to the manager, starts the action the block holds, hands every output
// line to onLine until the service reports its end, and detaches in every case. A
// failure of the running service comes back through the query's status; told turns
// a DbError into the Turkish sentence of the job.
void runService(const QString &manager, const QString &user, const QString &password,
                fb::ParamBlock &start, const std::function<void(const QString &)> &onLine,
                const std::function<DbError(const DbError &)> &told) {
    fb::ParamBlock attach(IXpbBuilder::SPB_ATTACH);
    attach.str(isc_spb_user_name, user);
    attach.str(isc_spb_password, password);
    const QByteArray managerName = manager.toUtf8();
    IService *svc = nullptr;
    try {
        svc = fb::call([&](auto s) {
            return fb::provider()->attachServiceManager(s, managerName.constData(),
                                                        attach.length(), attach.buffer());
        });
    } catch (const DbError &e) {
        throw told(e);
    }
    // Never throws: a failed detach only releases the interface, so the lambda can run in the
    // catch blocks without replacing the error being handled.
    auto detach = [&] {
        fb::Status st;
        svc->detach(st.get());
        if (st.failed())
            svc->release();
    };
    try {
        fb::call([&](auto s) { svc->start(s, start.length(), start.buffer()); });

        const unsigned char items[] = {isc_info_svc_line};
        unsigned char result[16384];
        for (bool more = true; more;) {
            fb::call([&](auto s) {
                svc->query(s, 0, nullptr, sizeof items, items, sizeof result, result);
            });
            // more is set again only by a non-empty line or by a truncated, timeout or not-ready
            // item. An answer whose line is empty therefore ends the loop.
            more = false;
            const unsigned char *p = result;
            const unsigned char *end = result + sizeof result;
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_line) {
                    // The length takes two bytes in isc_portable_integer's order, and the text
                    // after it is decoded from WIN1254. Length bytes 5,0 followed by "abcde" hand
                    // "abcde" to onLine and move p past all seven bytes.
                    const auto len = static_cast<unsigned short>(
                        isc_portable_integer(p, sizeof(unsigned short)));
                    p += sizeof(unsigned short);
                    if (len > 0) {
                        more = true;
                        if (onLine)
                            onLine(fromWin1254(reinterpret_cast<const char *>(p), len));
                    }
                    p += len;
                } else if (item == isc_info_truncated || item == isc_info_svc_timeout ||
                           item == isc_info_data_not_ready) {
                    more = true;
                } else {
                    break;
                }
            }
        }
    } catch (const DbError &e) {
        detach();
        throw told(e);
    } catch (...) {
        detach();
        throw;
    }
    detach();
}

} // namespace

BackupSummary BackupService::backup(const QString &databaseLocation, const QString &targetFile,
                                    const QString &user, const QString &password,
                                    const Progress &progress) {
    LineReader reader;
    // Counting costs an extra connection, so it runs only when progress is given. The first
    // report, with tables 0 and the total, goes out before the service starts.
    if (progress) {
        reader.progress.tableCount = countTables(databaseLocation, user, password);
        progress(reader.progress);
    }
    const ServiceTarget t = serviceTarget(databaseLocation, targetFile);
    fb::ParamBlock start(IXpbBuilder::SPB_START);
    start.tag(isc_action_svc_backup);
    start.str(isc_spb_dbname, t.database);
    start.str(isc_spb_bkp_file, t.file);
    // Verbose only to count tables and records; the engine's lines are never shown.
    start.tag(isc_spb_verbose);
    runService(
        t.manager, user, password, start,
        [&](const QString &line) {
            if (reader.read(line) && progress)
                progress(reader.progress);
        },
        [&](const DbError &e) {
            // The codes, SQLSTATE and SQL code are carried over, so callers can still test the
            // server's error after the message changes.
            return DbError(QStringLiteral("\"%1\" veritabanı \"%2\" dosyasına yedeklenemedi: %3\n\n%4")
                               .arg(databaseLocation, targetFile, failureReason(e), e.message()),
                           e.codes(), e.sqlState(), e.sqlCode());
        });
    BackupSummary summary;
    summary.tables = reader.progress.tables;
    summary.records = reader.progress.records;
    summary.bytes = reader.bytes;
    // bytes starts from the engine's last "bytes written" line and stays 0 without one. For a
    // local target the file's real size replaces it; a remote file lives on the host and is not
    // measured here.
    if (!Connection::isRemote(databaseLocation) && QFileInfo::exists(t.file))
        summary.bytes = QFileInfo(t.file).size();
    return summary;
}

void BackupService::restore(const QString &backupFile, const QString &databaseLocation,
                            const QString &user, const QString &password) {
    const ServiceTarget t = serviceTarget(databaseLocation, backupFile);
    fb::ParamBlock start(IXpbBuilder::SPB_START);
    start.tag(isc_action_svc_restore);
    start.str(isc_spb_bkp_file, t.file);
    start.str(isc_spb_dbname, t.database);
    // Create only: an existing database is never replaced.
    start.num(isc_spb_options, isc_spb_res_create);
    start.tag(isc_spb_verbose);
    // No line handler is given, so the verbose lines are read and dropped, and the error sentence
    // carries no Turkish reason.
    runService(t.manager, user, password, start, {}, [&](const DbError &e) {
        return DbError(QStringLiteral("\"%1\" yedeği \"%2\" veritabanına geri yüklenemedi.\n\n%3")
                           .arg(backupFile, databaseLocation, e.message()),
                       e.codes(), e.sqlState(), e.sqlCode());
    });
}

} // namespace hal::db
