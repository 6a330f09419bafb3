#include "platform/db/backupservice.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/win1254.h"

#include <QFileInfo>

namespace hal::db {

using namespace Firebird;

void BackupService::backup(const QString &databaseLocation, const QString &targetFile,
                           const QString &user, const QString &password, const Log &log) {
    QString manager = QStringLiteral("service_mgr");
    QString database = Connection::clientLocation(databaseLocation);
    QString target = targetFile.trimmed();
    if (Connection::isRemote(databaseLocation)) {
        // "host:path": the host's own service manager, the path as that host knows it.
        const int colon = databaseLocation.indexOf(QLatin1Char(':'), 2);
        manager = databaseLocation.left(colon) + QStringLiteral(":service_mgr");
        database = databaseLocation.mid(colon + 1);
    } else {
        target = QFileInfo(QString(target).replace(QLatin1Char('\\'), QLatin1Char('/')))
                     .absoluteFilePath();
    }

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
        fb::ParamBlock start(IXpbBuilder::SPB_START);
        start.tag(isc_action_svc_backup);
        start.str(isc_spb_dbname, database);
        start.str(isc_spb_bkp_file, target);
        start.tag(isc_spb_verbose);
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

} // namespace hal::db
