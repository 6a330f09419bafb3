#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace Firebird {
class IAttachment;
}

namespace hal::db {

class Transaction;

// Something that holds server resources on a connection (a statement, a dataset)
// and must let go of them before the connection closes or the transaction ends.
class ConnectionClient {
public:
    virtual ~ConnectionClient() = default;
    // The connection is about to close: close cursors, free statement handles.
    virtual void connectionClosing() = 0;
    // A hard commit or rollback ends every cursor of the transaction.
    virtual void transactionEnding() {}
};

// The one database connection. The location is either a local path, opened by the
// embedded engine, or "host:path" (also "host/port:path"), sent to that server.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void setDatabaseName(const QString &name) { databaseName_ = name; }
    QString databaseName() const { return databaseName_; }
    // Connection parameters as "name=value" lines: user_name, password, lc_ctype.
    void setParams(const QStringList &params) { params_ = params; }
    QStringList params() const { return params_; }
    QString param(const QString &name) const;

    // Seconds a server may take to answer the attach before it fails (remote only).
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }
    int connectTimeout() const { return connectTimeout_; }
    // The host of a "host:path" or "host/port:path" location; empty for a local one.
    static QString hostOf(const QString &location);

    // A server that does not answer within the connect timeout fails with a
    // message naming the host.
    void connect();
    // Closes every dataset and statement, ends active transactions with their default
    // action (commit) and detaches. Does nothing when not connected.
    void disconnect();
    bool connected() const { return attachment_ != nullptr; }

    Firebird::IAttachment *attachment() const;
    static constexpr int dialect = 3;

    void addClient(ConnectionClient *client);
    void removeClient(ConnectionClient *client);
    void addTransaction(Transaction *t);
    void removeTransaction(Transaction *t);
    void notifyTransactionEnding(Transaction *t);

    // "host:path" or "host/port:path" goes to a server; anything else is local.
    static bool isRemote(const QString &location);
    // The string handed to the client library: local paths get '/' separators.
    static QString clientLocation(const QString &location);

    // Creates an empty database (WIN1254, dialect 3) and detaches again.
    static void createDatabase(const QString &location, const QString &user,
                               const QString &password, bool forcedWrites = true,
                               int pageSize = 8192);
    // Drops a database; used by tests that make their own.
    static void dropDatabase(const QString &location, const QString &user, const QString &password);

private:
    void forEachClient(const std::function<void(ConnectionClient *)> &fn);

    QString databaseName_;
    QStringList params_;
    int connectTimeout_ = 10;
    Firebird::IAttachment *attachment_ = nullptr;
    std::vector<ConnectionClient *> clients_;
    std::vector<Transaction *> transactions_;
};

} // namespace hal::db
