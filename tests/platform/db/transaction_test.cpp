// The one shared transaction: retaining commits and rollbacks, and what two
// connections see of each other.
#include "core/schema/createdatabase.h"
#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "tests/support/privateserver.h"
#include "tests/support/tempdatabase.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using hal::db::DbError;
using hal::db::Statement;
using hal::test::Session;
using hal::test::TempDatabase;

namespace {

TEST(Transaction, RetainingCommitAndRollbackKeepOpenCursorsOpen) {
    TempDatabase tdb;
    Session s(tdb.location());
    for (int i = 1; i <= 3; ++i)
        s.exec(QStringLiteral("insert into sbzmyv (kodu) values (:k)"), {i});
    Statement cursor(s.db.get(), s.tr.get());
    cursor.setSql(QStringLiteral("select kodu from sbzmyv order by kodu"));
    cursor.execute();
    ASSERT_TRUE(cursor.fetch());

    s.tr->commitRetaining();
    ASSERT_TRUE(cursor.fetch());
    EXPECT_EQ(cursor.value(0).toInt(), 2);

    s.exec(QStringLiteral("insert into sbzmyv (kodu) values (9)"));
    s.tr->rollbackRetaining();
    ASSERT_TRUE(cursor.fetch());
    EXPECT_EQ(cursor.value(0).toInt(), 3);
    EXPECT_TRUE(s.tr->active());
    EXPECT_EQ(s.exec(QStringLiteral("select count(*) from sbzmyv")).toInt(), 3);

    // A hard commit ends the unit of work and its cursors.
    s.tr->commit();
    EXPECT_FALSE(s.tr->active());
    EXPECT_FALSE(cursor.cursorOpen());
}

TEST(Transaction, TwoConnectionsConflictAtOnceAndSeeOnlyCommittedWork) {
    TempDatabase tdb;
    Session a(tdb.location());
    Session b(tdb.location());
    a.exec(QStringLiteral("insert into kmsy (komno, komadi) values (5, 'ESKİ')"));
    a.tr->commitRetaining();

    a.exec(QStringLiteral("update kmsy set komadi = 'A' where komno = 5"));
    try {
        b.exec(QStringLiteral("update kmsy set komadi = 'B' where komno = 5"));
        FAIL() << "no conflict";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isConflict()) << e.what();
        // Our sentence first, then the database's own text.
        EXPECT_TRUE(e.message().startsWith(DbError::conflictSentence() + QLatin1Char('\n')))
            << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("conflict"))) << e.what();
    }
    // Not committed yet: the other side still reads the old name.
    EXPECT_EQ(b.exec(QStringLiteral("select komadi from kmsy")).toString(), QStringLiteral("ESKİ"));
    a.tr->commitRetaining();
    EXPECT_EQ(b.exec(QStringLiteral("select komadi from kmsy")).toString(), QStringLiteral("A"));
}

TEST(Transaction, DisconnectCommitsPendingWork) {
    TempDatabase tdb;
    {
        Session a(tdb.location());
        a.exec(QStringLiteral("insert into tuccar (id, unvani) values (1, 'X')"));
        a.db->disconnect();
        EXPECT_FALSE(a.tr->active());
    }
    Session b(tdb.location());
    EXPECT_EQ(b.exec(QStringLiteral("select count(*) from tuccar")).toInt(), 1);
}

// A commit that fails when the session ends (here a commit trigger raises) is
// reported, and the next login works: the dead transaction is not kept.
TEST(Transaction, AFailedCommitAtDisconnectDoesNotBlockTheNextLogin) {
    TempDatabase tdb;
    Session a(tdb.location());
    a.exec(QStringLiteral("create exception KAPANMAZ 'commit refused'"));
    a.exec(QStringLiteral("create trigger KAPANIS active on transaction commit as begin "
                          "if (rdb$get_context('USER_SESSION', 'KAPANMAZ') is not null) then "
                          "exception KAPANMAZ; end"));
    a.tr->commit();
    a.exec(QStringLiteral("insert into tuccar (id, unvani) values (1, 'X')"));
    a.exec(
        QStringLiteral("select rdb$set_context('USER_SESSION', 'KAPANMAZ', 1) from rdb$database"));
    try {
        a.db->disconnect();
        FAIL() << "the commit did not fail";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("commit refused"))) << e.what();
    }
    EXPECT_FALSE(a.tr->active());
    EXPECT_FALSE(a.db->connected());

    a.db->connect();
    EXPECT_EQ(a.exec(QStringLiteral("select count(*) from tuccar")).toInt(), 0);
    a.exec(QStringLiteral("insert into tuccar (id, unvani) values (2, 'Y')"));
    a.tr->commit();
    EXPECT_EQ(a.exec(QStringLiteral("select count(*) from tuccar")).toInt(), 1);
}

// A drop that fails (the database is in use) lets go of its own attachment, so the
// drop succeeds once the other user has gone.
TEST(Connection, AFailedDropKeepsNoAttachmentOpen) {
    QTemporaryDir dir;
    const QString location = dir.filePath(QStringLiteral("DROP.FDB"));
    hal::createDatabase(location);
    auto other = std::make_unique<Session>(location);
    EXPECT_THROW(hal::db::Connection::dropDatabase(location, QStringLiteral("SYSDBA"),
                                                   QStringLiteral("plumtrove")),
                 DbError);
    other.reset();
    EXPECT_NO_THROW(hal::db::Connection::dropDatabase(location, QStringLiteral("SYSDBA"),
                                                      QStringLiteral("plumtrove")));
    EXPECT_FALSE(QFileInfo::exists(location));
}

// A server that accepts the connection and never answers: the attach gives up after
// the connect timeout and says which host did not answer.
TEST(Connection, AServerThatNeverAnswersTimesOutNamingTheHost) {
    // The kernel completes the handshake of a listening socket; nobody ever reads.
    struct Listener {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ~Listener() { ::close(fd); }
    } silent;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    ASSERT_EQ(::bind(silent.fd, reinterpret_cast<sockaddr *>(&addr), len), 0);
    ASSERT_EQ(::listen(silent.fd, 4), 0);
    ASSERT_EQ(::getsockname(silent.fd, reinterpret_cast<sockaddr *>(&addr), &len), 0);
    hal::db::Connection c;
    c.setDatabaseName(QStringLiteral("127.0.0.1/%1:/hal/HAL.FDB").arg(ntohs(addr.sin_port)));
    c.setParams(hal::test::programParams());
    c.setConnectTimeout(2);
    QElapsedTimer clock;
    clock.start();
    try {
        c.connect();
        FAIL() << "connected to a server that never answers";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("'127.0.0.1' sunucusu 2 saniye içinde yanıt vermedi.")))
            << e.what();
    }
    EXPECT_LT(clock.elapsed(), 15000);
    EXPECT_FALSE(c.connected());
}

// A private SuperServer, reached as localhost/PORT:PATH.
TEST(Server, CreateWriteAndReadThroughTheServer) {
    hal::test::PrivateServer server(3061);
    if (!server.error().isEmpty())
        GTEST_SKIP() << "Firebird server could not start: " << server.error().toStdString();
    const QString location = server.location(QStringLiteral("REMOTE.FDB"));
    hal::createDatabase(location);
    {
        Session w(location);
        w.exec(QStringLiteral("insert into tuccar (id, unvani) values (1, 'ÇİFTÇİ GIDA')"));
        w.tr->commitRetaining();
        Session r(location);
        EXPECT_EQ(r.exec(QStringLiteral("select unvani from tuccar where id = 1")).toString(),
                  QStringLiteral("ÇİFTÇİ GIDA"));
    }
    hal::db::Connection::dropDatabase(location, QStringLiteral("SYSDBA"),
                                      QStringLiteral("plumtrove"));
}

} // namespace
