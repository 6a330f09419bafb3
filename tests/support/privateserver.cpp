/*
 * Runs a private database server through a shell script for one test, keeping any start failure as
 * text in error_. The constructor runs the script's "start" command and the destructor its "stop"
 * command, both through run(), which passes the port in the environment and the server folder
 * inside the temp folder. Only a start that succeeded is stopped. location() builds connection
 * strings for databases in that temp folder.
 */
#include "tests/support/privateserver.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace hal::test {

PrivateServer::PrivateServer(int port) : port_(port) {
    error_ = run(QStringLiteral("start"));
}

PrivateServer::~PrivateServer() {
    // A server that never started has nothing to stop and no log to show.
    if (!error_.isEmpty())
        return;
    // A test that failed against the server leaves the server's own account of it
    // (a lost connection says nothing more on the client's side).
    if (::testing::Test::HasFailure()) {
        QFile log(dir_.filePath(QStringLiteral("server/firebird.log")));
        if (log.open(QIODevice::ReadOnly)) {
            // Shows only the last 8192 bytes: a 20000-byte log is read from offset 11808, and a
            // shorter one from the start.
            log.seek(std::max<qint64>(0, log.size() - 8192));
            std::fprintf(stderr, "--- firebird.log of the private server (end) ---\n%s\n",
                         log.readAll().constData());
        }
    }
    run(QStringLiteral("stop"));
}

QString PrivateServer::location(const QString &name) const {
    return QStringLiteral("localhost/%1:%2").arg(port_).arg(dir_.filePath(name));
}

QString PrivateServer::run(const QString &command) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HAL_FB_PORT"), QString::number(port_));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {QStringLiteral(HAL_SOURCE_DIR "/scripts/firebird-server.sh"),
                                     command, dir_.filePath(QStringLiteral("server"))});
    // Waits at most 30 seconds.
    if (!p.waitForFinished(30000))
        return QStringLiteral("firebird-server.sh %1 did not finish").arg(command);
    // A crash or a nonzero exit code returns the script's stderr; an empty result means success.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

} // namespace hal::test
