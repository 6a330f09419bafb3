// The working folder's small text files.
#include "core/textfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A character the code page lacks is named with the file it could not go into; the
// file is left as it was.
TEST(TextFile, TextTheCodePageCannotHoldNamesTheFileAndTheCharacterAndWritesNothing) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kase.ini"));
    hal::TextFile::writeLines(path, {QStringLiteral("HAL MÜDÜRLÜĞÜ")});
    try {
        hal::TextFile::writeLines(path, {QStringLiteral("gizli中metin")});
        FAIL() << "no error";
    } catch (const hal::FileError &e) {
        EXPECT_TRUE(e.message().contains(path)) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("'中' karakteri (U+4E2D)"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("gizli"))) << e.what();
        EXPECT_FALSE(e.message().contains(QStringLiteral("veritabanı"))) << e.what();
    }
    EXPECT_EQ(hal::TextFile::readLines(path), QStringList{QStringLiteral("HAL MÜDÜRLÜĞÜ")});
}

// Every byte of a file read comes back when it is written again, the bytes the code
// page leaves undefined included; line ends become CR LF.
TEST(TextFile, EveryByteOfAFileReadIsWrittenBack) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("kase.ini"));
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all += static_cast<char>(b);
    struct Case {
        const char *name;
        QByteArray file, written;
    };
    const std::vector<Case> cases = {
        {"every byte", all + "\r\n" + all + "\r\n", all + "\r\n" + all + "\r\n"},
        {"lone LF, lone CR, no last line end", "a\nb\rc", "a\r\nb\r\nc\r\n"},
        {"empty lines kept", "\r\n\r\nx\r\n", "\r\n\r\nx\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.file);
        f.close();
        hal::TextFile::writeLines(path, hal::TextFile::readLines(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.written);
    }
}

// A file far larger than any of ours is refused unread, with its name and size; a
// missing one names itself and the reason, in Turkish.
TEST(TextFile, OversizedAndMissingFilesAreRefusedWithTheirNames) {
    QTemporaryDir dir;
    const QString big = QDir(dir.path()).filePath(QStringLiteral("kase.ini"));
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(100 * 1024 * 1024)); // sparse: nothing to read but its size
    f.close();
    const QString missing = QDir(dir.path()).filePath(QStringLiteral("datayol.cfg"));
    struct Case {
        QString file;
        QString start;
    };
    const std::vector<Case> cases = {
        {big, QStringLiteral("\"%1\" dosyası çok büyük (104857600 bayt); en çok 1048576 bayt "
                             "okunabilir.")
                  .arg(big)},
        {missing, QStringLiteral("\"%1\" dosyası açılamadı. Böyle bir dosya ya da klasör yok.")
                      .arg(missing)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start.toStdString());
        try {
            hal::TextFile::readLines(c.file);
            FAIL() << "no error";
        } catch (const hal::FileError &e) {
            EXPECT_TRUE(e.message().startsWith(c.start)) << e.what();
        }
    }
}

} // namespace
