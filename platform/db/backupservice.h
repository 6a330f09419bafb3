#pragma once

#include <QString>
#include <functional>

namespace hal::db {

// A database backup through Firebird's services interface: a database at
// "host:path" is backed up by that host's service manager (the file is written
// on that host), a local path by the embedded engine's own service manager.
// Every output line of the service goes to the log callback as it comes; a
// failure raises DbError with the server's text. The service is always detached.
class BackupService {
public:
    using Log = std::function<void(const QString &line)>;

    static void backup(const QString &databaseLocation, const QString &targetFile,
                       const QString &user, const QString &password, const Log &log);
    // Restores a backup file into a new database at databaseLocation; an existing
    // database there is refused, never replaced. With "host:path" the file is read
    // and the database made on that host, both paths as that host knows them.
    static void restore(const QString &backupFile, const QString &databaseLocation,
                        const QString &user, const QString &password, const Log &log);
};

} // namespace hal::db
