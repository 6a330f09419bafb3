#pragma once

#include <QStringList>
#include <set>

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

    // The unit of work: a number that changes whenever a commit or rollback
    // (retaining or not) ends one, and whether a given unit ended by a rollback.
    // A store checks the row against what the database holds again after its own
    // pending work was rolled back, not against that work.
    quint64 unit() const { return unit_; }
    bool rolledBack(quint64 unit) const { return rolledBack_.count(unit) > 0; }

private:
    void endUnit(bool rollback);

    void requireActive(const char *what) const;

    Connection *connection_;
    QStringList params_{QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                        QStringLiteral("nowait")};
    Firebird::ITransaction *handle_ = nullptr;
    quint64 unit_ = 1;
    std::set<quint64> rolledBack_;
};

} // namespace hal::db
