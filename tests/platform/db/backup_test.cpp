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

// Seeds two rows, backs up through BackupService with a callback that keeps every progress report,
// then checks the reports against the system tables, the summary against the reports and the file
// size, and the file itself by restoring it with gbak and reading the rows back.
TEST(Backup, WritesAFileThatRestoresToTheSameRowsAndTellsHowFarAndHowMuch) {
    TempDatabase tdb;
    {
        Session s(tdb.location());
        s.exec(QStringLiteral("insert into tuccar (id, unvani) values (1, 'ŞEKER GIDA')"));
        s.exec(QStringLiteral("insert into tuccar (id, unvani) values (2, 'ÇINAR')"));
        // Committing before the backup puts both inserted rows into what it sees, and the inner
        // scope closes this session before the service runs.
        s.tr->commit();
    }
    const QString target = tdb.folder() + QStringLiteral("/yedek/HAL.FBK");
    // The target folder is made first, because a missing folder makes the backup fail, as the next
    // test shows.
    QDir().mkpath(tdb.folder() + QStringLiteral("/yedek"));
    std::vector<hal::db::BackupProgress> steps;
    const hal::db::BackupSummary summary = BackupService::backup(
        tdb.location(), target, QStringLiteral("SYSDBA"), QStringLiteral("plumtrove"),
        [&](const hal::db::BackupProgress &p) { steps.push_back(p); });
    ASSERT_TRUE(QFileInfo::exists(target));
    Session s(tdb.location());
    // User tables are relations whose system flag is zero or null and that have no view BLR, so
    // views stay out of the count that tableCount must match.
    const int tables = s.exec(QStringLiteral("select count(*) from rdb$relations where "
                                             "coalesce(rdb$system_flag, 0) = 0 and "
                                             "rdb$view_blr is null"))
                           .toInt();
    ASSERT_GT(tables, 5);
    // Every table once, counted against the number known beforehand; the records of
    // the two merchants and the first user among those written.
    ASSERT_FALSE(steps.empty());
    // The first report comes before any table is done, so its count of finished tables is zero.
    EXPECT_EQ(steps.front().tables, 0);
    EXPECT_EQ(steps.back().tableCount, tables);
    EXPECT_EQ(steps.back().tables, tables);
    QStringList seen;
    for (const auto &p : steps)
        if (!p.table.isEmpty() && !seen.contains(p.table))
            seen << p.table;
    EXPECT_TRUE(seen.contains(QStringLiteral("TUCCAR"))) << seen.join(' ').toStdString();
    EXPECT_EQ(summary.tables, tables);
    EXPECT_GE(summary.records, 3);
    EXPECT_EQ(summary.records, steps.back().records);
    // The summary's byte count must equal the size of the written file on disk.
    EXPECT_EQ(summary.bytes, QFileInfo(target).size());

    const QString restored = tdb.folder() + QStringLiteral("/restored.fdb");
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-user"),
                                        QStringLiteral("SYSDBA"), target, restored});
    // gbak gets up to 60000 ms, and its exit code is checked next with its standard error
    // attached.
    ASSERT_TRUE(gbak.waitForFinished(60000));
    ASSERT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    Session r(restored);
    const auto rows = r.rows(QStringLiteral("select id, unvani from tuccar order by id"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("ŞEKER GIDA"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("ÇINAR"));
    // kullanici must hold exactly one row after the restore, which is the user counted among the
    // records alongside the two tuccar rows.
    EXPECT_EQ(r.exec(QStringLiteral("select count(*) from kullanici")).toInt(), 1);
}

TEST(Backup, AMissingTargetFolderGivesTheServersMessage) {
    TempDatabase tdb;
    const QString target = tdb.folder() + QStringLiteral("/yok/HAL.FBK");
    try {
        BackupService::backup(tdb.location(), target, QStringLiteral("SYSDBA"),
                              QStringLiteral("plumtrove"));
        FAIL() << "no error";
    } catch (const DbError &e) {
        // What, where and why in Turkish, then the server's own text.
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("\"%1\" veritabanı \"%2\" dosyasına yedeklenemedi: yedek dosyası "
                           "oluşturulamadı (klasör yok ya da yazma izni yok)\n\n")
                .arg(tdb.location(), target)))
            << e.what();
        EXPECT_GT(e.message().count(QStringLiteral("HAL.FBK")), 1) << e.what();
    }
    // A failed backup leaves no file behind at the target.
    EXPECT_FALSE(QFileInfo::exists(target));
}

} // namespace
