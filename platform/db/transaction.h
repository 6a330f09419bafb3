#pragma once

#include <QStringList>

namespace Firebird {
class ITransaction;
}

namespace hal::db {

class Connection;

// The one shared transaction: read_committed, rec_version, nowait. Its default
// action when the connection closes or the object is destroyed while active is commit.
class Transaction {
public:
    explicit Transaction(Connection *connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    Connection *connection() const { return connection_; }
    // Transaction parameters as names: read_committed, rec_version, nowait, ...
    void setParams(const QStringList &params) { params_ = params; }
    QStringList params() const { return params_; }

    bool active() const { return handle_ != nullptr; }
    void start();
    void ensureStarted();
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();
    // Ends the transaction with its default action (commit); used when the connection closes.
    void endWithDefaultAction();

    Firebird::ITransaction *handle();

private:
    void requireActive(const char *what) const;

    Connection *connection_;
    QStringList params_{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                        QStringLiteral("nowait")};
    Firebird::ITransaction *handle_ = nullptr;
};

} // namespace hal::db
