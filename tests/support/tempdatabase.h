#pragma once

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace hal::test {

// A fresh database made from the schema in a temp folder of its own (forced writes
// off), removed with the folder when the test ends.
class TempDatabase {
public:
    TempDatabase();
    ~TempDatabase();
    TempDatabase(const TempDatabase &) = delete;
    TempDatabase &operator=(const TempDatabase &) = delete;

    QString location() const { return location_; }
    QString folder() const { return dir_.path(); }
    // A new connection with the program's parameters, not yet connected.
    std::unique_ptr<db::Connection> newConnection() const;

private:
    QTemporaryDir dir_;
    QString location_;
};

// A connected connection with its transaction, and a quick way to run SQL.
struct Session {
    explicit Session(const QString &location);
    std::unique_ptr<db::Connection> db;
    std::unique_ptr<db::Transaction> tr;

    // Runs a statement with positional parameters; returns the first column of the
    // first row of a select (invalid when there is none).
    QVariant exec(const QString &sql, const QVariantList &params = {});
    std::vector<db::Row> rows(const QString &sql, const QVariantList &params = {});
};

QStringList programParams();

} // namespace hal::test
