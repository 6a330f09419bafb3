// Backups through the services interface, checked by restoring them with gbak.
#include "platform/db/backupservice.h"
#include "platform/db/dberror.h"
#include "tests/support/tempdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using hal::db::BackupService;
using hal::db::DbError;
using hal::test::Session;
using hal::test::TempDatabase;

namespace {

TEST(Backup, WritesAFileThatRestoresToTheSameRowsAndLogsTheServiceLines) {
    TempDatabase tdb;
    {
        Session s(tdb.location());
        s.exec(QStringLiteral("insert into tuccar (id, unvani) values (1, 'ŞEKER GIDA')"));
        s.exec(QStringLiteral("insert into tuccar (id, unvani) values (2, 'ÇINAR')"));
        s.tr->commit();
    }
    const QString target = tdb.folder() + QStringLiteral("/yedek/HAL.FBK");
    QDir().mkpath(tdb.folder() + QStringLiteral("/yedek"));
    QStringList log;
    BackupService::backup(tdb.location(), target, QStringLiteral("SYSDBA"),
                          QStringLiteral("plumtrove"), [&](const QString &line) { log << line; });
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_GT(log.size(), 10);
    EXPECT_TRUE(log.join(QLatin1Char('\n')).contains(QStringLiteral("TUCCAR")))
        << log.join('\n').toStdString();

    const QString restored = tdb.folder() + QStringLiteral("/restored.fdb");
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), target, restored});
    ASSERT_TRUE(gbak.waitForFinished(60000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    Session r(restored);
    const auto rows = r.rows(QStringLiteral("select id, unvani from tuccar order by id"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("ŞEKER GIDA"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("ÇINAR"));
    EXPECT_EQ(r.exec(QStringLiteral("select count(*) from kullanici")).toInt(), 1);
}

TEST(Backup, AMissingTargetFolderGivesTheServersMessage) {
    TempDatabase tdb;
    const QString target = tdb.folder() + QStringLiteral("/yok/HAL.FBK");
    QStringList log;
    try {
        BackupService::backup(tdb.location(), target, QStringLiteral("SYSDBA"),
                              QStringLiteral("plumtrove"), [&](const QString &l) { log << l; });
        FAIL() << "no error";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_TRUE(e.message().contains(QStringLiteral("HAL.FBK"))) << e.what();
    }
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
