#include "platform/db/backupservice.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/win1254.h"

#include <QFileInfo>

namespace hal::db {

using namespace Firebird;

namespace {

struct Spb {
    IXpbBuilder *b;
    explicit Spb(unsigned kind) {
        b = fb::call([&](auto s) { return fb::util()->getXpbBuilder(s, kind, nullptr, 0); });
    }
    ~Spb() { b->dispose(); }
    void tag(unsigned char t) {
        fb::call([&](auto s) { b->insertTag(s, t); });
    }
    void str(unsigned char t, const QByteArray &v) {
        fb::call([&](auto s) { b->insertString(s, t, v.constData()); });
    }
    unsigned length() {
        return fb::call([&](auto s) { return b->getBufferLength(s); });
    }
    const unsigned char *buffer() {
        return fb::call([&](auto s) { return b->getBuffer(s); });
    }
};

} // namespace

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

    Spb attach(IXpbBuilder::SPB_ATTACH);
    attach.str(isc_spb_user_name, user.toUtf8());
    attach.str(isc_spb_password, password.toUtf8());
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
        Spb start(IXpbBuilder::SPB_START);
        start.tag(isc_action_svc_backup);
        start.str(isc_spb_dbname, database.toUtf8());
        start.str(isc_spb_bkp_file, target.toUtf8());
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
