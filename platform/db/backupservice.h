#pragma once

#include <QString>
#include <functional>

namespace hal::db {

// How far a backup has come: the table being written (the n-th of tableCount, which is
// 0 when the count could not be read beforehand) and the records written so far.
struct BackupProgress {
    QString table;
    int tables = 0;
    int tableCount = 0;
    qint64 records = 0;
};

// What a finished backup wrote.
struct BackupSummary {
    int tables = 0;
    qint64 records = 0;
    qint64 bytes = 0; // size of the backup file
};

// A database backup through Firebird's services interface: a database at
// "host:path" is backed up by that host's service manager (the file is written
// on that host), a local path by the embedded engine's own service manager.
// The service's output lines are read as they come and turned into progress; they
// are the engine's own words and never shown. A failure raises DbError with the
// server's text. The service is always detached.
class BackupService {
public:
    using Progress = std::function<void(const BackupProgress &)>;

    static BackupSummary backup(const QString &databaseLocation, const QString &targetFile,
                                const QString &user, const QString &password,
                                const Progress &progress = {});
    // Restores a backup file into a new database at databaseLocation; an existing
    // database there is refused, never replaced. With "host:path" the file is read
    // and the database made on that host, both paths as that host knows them.
    static void restore(const QString &backupFile, const QString &databaseLocation,
                        const QString &user, const QString &password);
};

} // namespace hal::db
