// The one shared transaction: retaining commits and rollbacks, and what two
// connections see of each other.
#include "core/schema/createdatabase.h"
#include "platform/db/dberror.h"
#include "platform/db/statement.h"
#include "tests/support/tempdatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

// The SuperServer of scripts/firebird-server.sh, reached as localhost/PORT:PATH.
TEST(Server, CreateWriteAndReadThroughTheServer) {
    QTemporaryDir dir;
    const QString script = QStringLiteral(HAL_SOURCE_DIR "/scripts/firebird-server.sh");
    const QString serverDir = dir.filePath(QStringLiteral("server"));
    const QString port = QStringLiteral("3061");
    QProcess start;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HAL_FB_PORT"), port);
    start.setProcessEnvironment(env);
    start.start(QStringLiteral("bash"), {script, QStringLiteral("start"), serverDir});
    start.waitForFinished(30000);
    if (start.exitCode() != 0)
        GTEST_SKIP() << "Firebird server could not start: "
                     << start.readAllStandardError().toStdString();
    struct Stop {
        QProcessEnvironment env;
        QString script, dir;
        ~Stop() {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("bash"), {script, QStringLiteral("stop"), dir});
            p.waitForFinished(30000);
        }
    } stop{env, script, serverDir};

    const QString location =
        QStringLiteral("localhost/%1:%2").arg(port, dir.filePath(QStringLiteral("REMOTE.FDB")));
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
