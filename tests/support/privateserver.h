#pragma once

#include <QString>
#include <QTemporaryDir>

namespace hal::test {

// The private SuperServer of scripts/firebird-server.sh on 127.0.0.1, in a temp
// folder of its own on a port of the test's choosing; stopped when this goes.
// A server that cannot start leaves error() set: the test skips with it.
class PrivateServer {
public:
    explicit PrivateServer(int port);
    ~PrivateServer();
    PrivateServer(const PrivateServer &) = delete;
    PrivateServer &operator=(const PrivateServer &) = delete;

    QString error() const { return error_; }
    // "localhost/PORT:<temp folder>/name", a location for a database on this server.
    QString location(const QString &name) const;

private:
    QString run(const QString &command) const;

    QTemporaryDir dir_;
    int port_;
    QString error_;
};

} // namespace hal::test
