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

} // namespace
