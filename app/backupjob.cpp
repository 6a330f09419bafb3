/*
 * Takes a verified backup of the job's database. runBackup logs in and refuses a user whose right
 * is "V". It counts the rows of every user table, has the backup service write the file, and
 * counts again. It then restores that file into a throwaway database beside it and counts the
 * copy. Each table gets one line comparing live and restored counts. A local backup is written
 * under a temporary name and moved onto the target only when every count matches and the live
 * counts did not change during the backup. VerifyCopy drops the restored database on every way
 * out.
 */
#include "app/commandline.h"
#include "core/tdmodul.h"
#include "platform/db/backupservice.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <map>

namespace hal::cli {

namespace {

using Counts = std::map<QString, qint64>;

// The row count of every table of the database, all read in one snapshot so
// that they belong to one moment.
Counts rowCounts(db::Connection *connection) {
    // Concurrency isolation gives every count the same snapshot, "read" makes it read-only, and
    // "nowait" fails at once on a lock conflict instead of waiting.
    db::Transaction snapshot(connection);
    snapshot.setParams(
        {QStringLiteral("concurrency"), QStringLiteral("nowait"), QStringLiteral("read")});
    snapshot.start();
    QStringList tables;
    {
        db::Statement list(connection, &snapshot);
        // System flag 0 or null keeps only user tables, and a null view BLR drops views. trim
        // removes the blank padding of the CHAR name column.
        list.setSql(QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                   "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr "
                                   "is null order by 1"));
        list.execute();
        while (list.fetch())
            tables << list.value(0).toString();
    }
    Counts counts;
    for (const QString &table : tables) {
        db::Statement count(connection, &snapshot);
        // The name is quoted as a delimited identifier with inner quotes doubled, so a table A"B
        // is counted as "A""B".
        count.setSql(QStringLiteral("select count(*) from \"%1\"")
                         .arg(QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""))));
        count.execute();
        count.fetch();
        counts[table] = count.value(0).toLongLong();
    }
    snapshot.commit();
    return counts;
}

// Where the copy for the check is restored: beside the backup file, on the
// machine that writes it (a server writes "host:path" backups on its own disk).
QString verifyLocation(const QString &database, const QString &backupFile) {
    // The process id in the name keeps two runs at once from sharing one check copy.
    const QString name =
        QStringLiteral(".halfatura-dogrulama-%1.fdb").arg(QCoreApplication::applicationPid());
    if (!db::Connection::isRemote(database))
        return QFileInfo(backupFile).absoluteDir().filePath(name);
    // For "srv:/data/h.fdb" and backup "D:\yedek\h.fbk", backslashes become slashes, the folder is
    // "D:/yedek/", and the result is "srv:D:/yedek/.halfatura-dogrulama-<pid>.fdb". A backup path
    // with no slash leaves the folder empty.
    const int colon = database.indexOf(QLatin1Char(':'), 2);
    QString folder = QString(backupFile).replace(QLatin1Char('\\'), QLatin1Char('/'));
    folder = folder.left(folder.lastIndexOf(QLatin1Char('/')) + 1);
    return database.left(colon + 1) + folder + name;
}

// Drops the restored copy when the check ends, also after a failure.
class VerifyCopy {
public:
    VerifyCopy(QString location, QString user, QString password)
        : location_(std::move(location)), user_(std::move(user)), password_(std::move(password)) {}
    // Dropping goes through the database first; any error is swallowed because the copy may never
    // have been made. A local leftover file is then removed as well.
    ~VerifyCopy() {
        try {
            db::Connection::dropDatabase(location_, user_, password_);
        } catch (...) {
            // Never made, or already gone.
        }
        if (!db::Connection::isRemote(location_))
            QFile::remove(location_);
    }
    VerifyCopy(const VerifyCopy &) = delete;
    VerifyCopy &operator=(const VerifyCopy &) = delete;
    const QString &location() const { return location_; }

private:
    QString location_, user_, password_;
};

// "yok" marks a table that exists on only one side of the comparison.
QString countText(const Counts &counts, const QString &table) {
    const auto it = counts.find(table);
    return it == counts.end() ? QStringLiteral("yok") : QString::number(it->second);
}

} // namespace

void runBackup(const Options &o, QTextStream &out) {
    Tdmodul dm;
    if (login(dm, o) == QLatin1String("V"))
        throw JobError(QStringLiteral("'%1' kullanıcısının yedek alma yetkisi yok").arg(o.user));

    db::Connection *live = dm.Database;
    const QString database = live->databaseName();
    // The backup and restore services reuse the live connection's credentials, so they run as the
    // logged-in user.
    const QString user = live->param(QStringLiteral("user_name"));
    const QString password = live->param(QStringLiteral("password"));
    const bool remote = db::Connection::isRemote(database);

    // A local backup is written under a name of its own and takes the target's name
    // only once its copy restored with every count right: a failed run leaves no
    // partial file and keeps the last good backup. A server writes the file on its
    // own disk, where the program can neither rename nor remove it.
    const QString target =
        remote ? o.backup
               : QFileInfo(QString(o.backup).replace(QLatin1Char('\\'), QLatin1Char('/')))
                     .absoluteFilePath();
    // A local target "/srv/yedek/h.fbk" is written as "/srv/yedek/h.fbk.yaziliyor"; a remote one
    // is written directly under its own name.
    const QString written = remote ? target : target + QStringLiteral(".yaziliyor");
    auto discard = [&] {
        if (!remote)
            QFile::remove(written);
    };
    // Both path checks run before any database work, so a bad target fails fast and leaves nothing
    // behind.
    if (!remote && !QFileInfo(QFileInfo(target).absolutePath()).isDir())
        throw JobError(
            QStringLiteral("Yedek klasörü yok: %1").arg(QFileInfo(target).absolutePath()));
    if (!remote && QFileInfo(target).isDir())
        throw JobError(QStringLiteral("Yedek dosyasının yerinde bir klasör var: %1").arg(target));

    const Counts before = rowCounts(live);
    // Removes a temporary file left by an earlier failed run before the service writes a new one.
    discard();
    try {
        db::BackupService::backup(database, written, user, password, {});
    } catch (const std::exception &e) {
        discard();
        throw JobError(QStringLiteral("Yedek alınamadı (%1): %2")
                           .arg(target, oneLine(QString::fromUtf8(e.what()))));
    }
    // A second count taken after the backup; any difference from the first means rows were written
    // while the file was being made.
    const Counts after = rowCounts(live);

    Counts restored;
    {
        // The block ends before the comparison, so the copy is dropped before any lines are
        // printed. The check connection belongs to the try block and is gone before the copy's
        // destructor runs, including after an exception.
        VerifyCopy copy(verifyLocation(database, written), user, password);
        try {
            db::BackupService::restore(written, copy.location(), user, password);
            db::Connection check;
            check.setDatabaseName(copy.location());
            check.setParams(live->params());
            check.connect();
            restored = rowCounts(&check);
            check.disconnect();
        } catch (const std::exception &e) {
            discard();
            throw JobError(QStringLiteral("Yedek geri yüklenemedi, yedek doğrulanamadı (%1): %2")
                               .arg(target, oneLine(QString::fromUtf8(e.what()))));
        }
    }

    int differing = 0;
    // The union of both sides' table names, so a table missing from either side shows up as a
    // differing line. Only the keys are used.
    Counts all = before;
    all.insert(restored.begin(), restored.end());
    for (const auto &[table, count] : all) {
        Q_UNUSED(count);
        const bool same =
            before.count(table) && restored.count(table) && before.at(table) == restored.at(table);
        if (!same)
            ++differing;
        // Negative width left-aligns the name in 20 columns; the two counts are right-aligned in
        // 10, e.g. "FATURA  1200  1200 tamam".
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(table, -20)
                   .arg(countText(before, table), 10)
                   .arg(countText(restored, table), 10)
                   .arg(same ? QStringLiteral("tamam") : QStringLiteral("FARKLI"));
    }
    out.flush();

    // Whole-map inequality catches a changed count or a table added or removed during the backup.
    // That message takes precedence over the count mismatch message.
    if (differing > 0 || before != after) {
        discard();
        const QString where =
            remote ? QStringLiteral(" (sunucudaki dosya kaldırılamadı: %1)").arg(target)
                   : QString();
        if (before != after)
            throw JobError(QStringLiteral("Yedek alınırken veritabanına yazıldı, satır sayıları "
                                          "karşılaştırılamadı; yedeği kimsenin çalışmadığı bir "
                                          "saatte alın%1")
                               .arg(where));
        throw JobError(QStringLiteral("Yedek doğrulanamadı: %1 tablonun satır sayısı farklı%2")
                           .arg(differing)
                           .arg(where));
    }
    // rename() replaces the old backup in one step.
    if (!remote) {
        // If the rename fails, the temporary file is removed and any earlier backup under the
        // target name stays as it was.
        if (std::rename(QFile::encodeName(written).constData(),
                        QFile::encodeName(target).constData()) != 0) {
            discard();
            throw JobError(QStringLiteral("Yedek dosyası yazılamadı: %1").arg(target));
        }
    }
}

} // namespace hal::cli
