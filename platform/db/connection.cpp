#include "platform/db/connection.h"

#include "platform/db/dberror.h"
#include "platform/db/fbapi.h"
#include "platform/db/transaction.h"
#include "platform/db/win1254.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace hal::db {

using namespace Firebird;

namespace {

QString paramValue(const QStringList &params, const QString &name) {
    for (const QString &p : params) {
        const int eq = p.indexOf(QLatin1Char('='));
        if (eq > 0 && p.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return p.mid(eq + 1).trimmed();
    }
    return {};
}

// Detaches; when that fails the interface is released anyway (nothing else would
// ever free it) and the detach's error is reported.
void detachOrRelease(IAttachment *att) {
    fb::Status st;
    att->detach(st.get());
    if (st.failed()) {
        const DbError failure = DbError::fromStatus(st.get());
        att->release();
        throw failure;
    }
}

} // namespace

Connection::Connection() = default;

Connection::~Connection() {
    try {
        disconnect();
    } catch (...) {
        // A failing detach at program end has nobody left to tell.
    }
}

QString Connection::param(const QString &name) const {
    return paramValue(params_, name);
}

bool Connection::isRemote(const QString &location) {
    static const QRegularExpression re(QStringLiteral(R"(^[^/\\:]{2,}(/[^/\\:]+)?:.+$)"));
    return re.match(location.trimmed()).hasMatch();
}

QString Connection::clientLocation(const QString &location) {
    const QString loc = location.trimmed();
    if (isRemote(loc))
        return loc;
    QString local = loc;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QFileInfo(local).absoluteFilePath();
}

namespace {

// Why an attach failed, in the clerk's words, from Firebird's status codes.
QString attachFailureReason(const DbError &e) {
    struct Reason {
        long code;
        const char *text;
    };
    static const Reason reasons[] = {
        {335544344, "dosya bulunamadı ya da okunamadı"},         // I/O error
        {335544734, "dosya bulunamadı ya da okunamadı"},         // error while trying to open
        {335544323, "dosya bir veritabanı değil"},               // wrong file format
        {335544472, "kullanıcı adı ya da şifre kabul edilmedi"}, // login
        {335544721, "sunucuya ulaşılamadı"},                     // network error
        {335544375, "veritabanı sunucusu çalışmıyor"},           // unavailable
        {335544528, "veritabanı kapatılmış (shutdown)"},
    };
    // The embedded engine's exclusive hold comes as an I/O error of its "lock" step.
    if (e.message().contains(QLatin1String("already opened"), Qt::CaseInsensitive))
        return QStringLiteral("dosyayı başka bir program kullanıyor");
    for (const Reason &r : reasons)
        if (e.hasCode(r.code))
            return QString::fromUtf8(r.text);
    return QStringLiteral("veritabanı sunucusunun bildirdiği neden aşağıda");
}

} // namespace

void Connection::connect() {
    if (connected())
        throw UsageError(QStringLiteral("Veritabanı bağlantısı zaten açık."));
    if (databaseName_.trimmed().isEmpty())
        throw UsageError(QStringLiteral("Veritabanı yolu boş."));
    fb::ParamBlock dpb(IXpbBuilder::DPB);
    const QString user = param(QStringLiteral("user_name"));
    const QString password = param(QStringLiteral("password"));
    const QString charset = param(QStringLiteral("lc_ctype"));
    if (!user.isEmpty())
        dpb.str(isc_dpb_user_name, user);
    if (!password.isEmpty())
        dpb.str(isc_dpb_password, password);
    dpb.str(isc_dpb_lc_ctype, charset.isEmpty() ? QStringLiteral("WIN1254") : charset);
    dpb.num(isc_dpb_sql_dialect, dialect);
    // The attach runs on the UI thread: a server that accepts and never answers must
    // not freeze the window for the client's default of three minutes.
    dpb.num(isc_dpb_connect_timeout, connectTimeout_);
    const QByteArray where = clientLocation(databaseName_).toUtf8();
    QElapsedTimer clock;
    clock.start();
    fb::Status st;
    IAttachment *att =
        fb::provider()->attachDatabase(st.get(), where.constData(), dpb.length(), dpb.buffer());
    if (st.failed()) {
        DbError failure = DbError::fromStatus(st.get());
        const QString host = hostOf(databaseName_);
        // The client tells a silent server by a network error or a refused
        // connection once the timeout has run out.
        const bool network = failure.hasCode(isc_network_error) ||
                             failure.hasCode(isc_connect_reject) ||
                             failure.hasCode(isc_net_read_err);
        if (!host.isEmpty() && network && clock.elapsed() >= connectTimeout_ * 1000 - 500)
            throw DbError(QStringLiteral("'%1' sunucusu %2 saniye içinde yanıt vermedi.\n%3")
                              .arg(host)
                              .arg(connectTimeout_)
                              .arg(failure.message()),
                          failure.codes(), failure.sqlState(), failure.sqlCode());
        // The clerk reads which location failed and why in Turkish; the server's own
        // text follows for whoever fixes it.
        throw DbError(QStringLiteral("\"%1\" veritabanı açılamadı: %2\n\n%3")
                          .arg(databaseName_, attachFailureReason(failure), failure.message()),
                      failure.codes(), failure.sqlState(), failure.sqlCode());
    }
    attachment_ = att;
}

QString Connection::hostOf(const QString &location) {
    if (!isRemote(location))
        return {};
    const QString loc = location.trimmed();
    const QString server = loc.left(loc.indexOf(QLatin1Char(':')));
    return server.section(QLatin1Char('/'), 0, 0);
}

void Connection::disconnect() {
    if (!attachment_)
        return;
    forEachClient([](ConnectionClient *c) { c->connectionClosing(); });
    std::exception_ptr failure;
    for (Transaction *t : std::vector<Transaction *>(transactions_)) {
        try {
            t->endWithDefaultAction();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    fb::Status st;
    attachment_->detach(st.get());
    if (st.failed()) {
        st.clear();
        attachment_->release();
    }
    attachment_ = nullptr;
    if (failure)
        std::rethrow_exception(failure);
}

IAttachment *Connection::attachment() const {
    if (!attachment_)
        throw UsageError(QStringLiteral("Veritabanına bağlı değil."));
    return attachment_;
}

void Connection::addClient(ConnectionClient *client) {
    clients_.push_back(client);
}

void Connection::removeClient(ConnectionClient *client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

void Connection::addTransaction(Transaction *t) {
    transactions_.push_back(t);
}

void Connection::removeTransaction(Transaction *t) {
    transactions_.erase(std::remove(transactions_.begin(), transactions_.end(), t),
                        transactions_.end());
}

void Connection::notifyTransactionEnding(Transaction *) {
    forEachClient([](ConnectionClient *c) { c->transactionEnding(); });
}

void Connection::forEachClient(const std::function<void(ConnectionClient *)> &fn) {
    // A client may destroy others while it closes (a dataset its cursor): each one is
    // looked up again before it is called.
    const std::vector<ConnectionClient *> snapshot = clients_;
    for (ConnectionClient *c : snapshot)
        if (std::find(clients_.begin(), clients_.end(), c) != clients_.end())
            fn(c);
}

void Connection::createDatabase(const QString &location, const QString &user,
                                const QString &password, bool forcedWrites, int pageSize) {
    fb::ParamBlock dpb(IXpbBuilder::DPB);
    if (!user.isEmpty())
        dpb.str(isc_dpb_user_name, user);
    if (!password.isEmpty())
        dpb.str(isc_dpb_password, password);
    dpb.num(isc_dpb_page_size, pageSize);
    dpb.str(isc_dpb_set_db_charset, QStringLiteral("WIN1254"));
    dpb.str(isc_dpb_lc_ctype, QStringLiteral("WIN1254"));
    dpb.num(isc_dpb_sql_dialect, dialect);
    dpb.num(isc_dpb_force_write, forcedWrites ? 1 : 0);
    const QByteArray where = clientLocation(location).toUtf8();
    IAttachment *att = fb::call([&](auto s) {
        return fb::provider()->createDatabase(s, where.constData(), dpb.length(), dpb.buffer());
    });
    detachOrRelease(att);
}

void Connection::dropDatabase(const QString &location, const QString &user,
                              const QString &password) {
    Connection c;
    c.setDatabaseName(location);
    c.setParams({QStringLiteral("user_name=") + user, QStringLiteral("password=") + password});
    c.connect();
    IAttachment *att = c.attachment_;
    c.attachment_ = nullptr;
    fb::Status st;
    att->dropDatabase(st.get());
    if (st.failed()) {
        // Still attached: let go of it, then report why the drop failed.
        const DbError failure = DbError::fromStatus(st.get());
        fb::Status ignored;
        att->detach(ignored.get());
        if (ignored.failed())
            att->release();
        throw failure;
    }
}

} // namespace hal::db
