#include "platform/db/backupservice.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/win1254.h"

#include <QFileInfo>

namespace hal::db {

using namespace Firebird;

namespace {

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
        const int colon = databaseLocation.indexOf(QLatin1Char(':'), 2);
        t.manager = databaseLocation.left(colon) + QStringLiteral(":service_mgr");
        t.database = databaseLocation.mid(colon + 1);
    } else {
        t.file = QFileInfo(QString(t.file).replace(QLatin1Char('\\'), QLatin1Char('/')))
                     .absoluteFilePath();
    }
    return t;
}

// Attaches to the manager, starts the action the block holds, hands every output
// line to log until the service reports its end, and detaches in every case. A
// failure of the running service comes back through the query's status.
void runService(const QString &manager, const QString &user, const QString &password,
                fb::ParamBlock &start, const BackupService::Log &log) {
    fb::ParamBlock attach(IXpbBuilder::SPB_ATTACH);
    attach.str(isc_spb_user_name, user);
    attach.str(isc_spb_password, password);
    const QByteArray managerName = manager.toUtf8();
    IService *svc = fb::call([&](auto s) {
        return fb::provider()->attachServiceManager(s, managerName.constData(), attach.length(),
                                                    attach.buffer());
    });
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
            more = false;
            const unsigned char *p = result;
            const unsigned char *end = result + sizeof result;
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_line) {
                    const auto len = static_cast<unsigned short>(
                        isc_portable_integer(p, sizeof(unsigned short)));
                    p += sizeof(unsigned short);
                    if (len > 0) {
                        more = true;
                        if (log)
                            log(fromWin1254(reinterpret_cast<const char *>(p), len).trimmed());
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
    } catch (...) {
        detach();
        throw;
    }
    detach();
}

} // namespace

void BackupService::backup(const QString &databaseLocation, const QString &targetFile,
                           const QString &user, const QString &password, const Log &log) {
    const ServiceTarget t = serviceTarget(databaseLocation, targetFile);
    fb::ParamBlock start(IXpbBuilder::SPB_START);
    start.tag(isc_action_svc_backup);
    start.str(isc_spb_dbname, t.database);
    start.str(isc_spb_bkp_file, t.file);
    start.tag(isc_spb_verbose);
    runService(t.manager, user, password, start, log);
}

void BackupService::restore(const QString &backupFile, const QString &databaseLocation,
                            const QString &user, const QString &password, const Log &log) {
    const ServiceTarget t = serviceTarget(databaseLocation, backupFile);
    fb::ParamBlock start(IXpbBuilder::SPB_START);
    start.tag(isc_action_svc_restore);
    start.str(isc_spb_bkp_file, t.file);
    start.str(isc_spb_dbname, t.database);
    // Create only: an existing database is never replaced.
    start.num(isc_spb_options, isc_spb_res_create);
    start.tag(isc_spb_verbose);
    runService(t.manager, user, password, start, log);
}

} // namespace hal::db
