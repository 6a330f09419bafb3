#pragma once

#include "messages.h"
#include "tdmodul.h"
#include "tempdatabase.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace hal::test {

// A fresh database, a working folder of its own as the current directory, the data
// module connected to the database, and message boxes recorded instead of shown.
class AdminTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs SQL in the data module's own transaction (sees what is pending).
    QVariant pending(const QString &sql, const QVariantList &params = {});
    // Reads through a second connection: only what is committed.
    QVariant committed(const QString &sql);

    static void writeFile(const QString &name, const QByteArray &bytes);
    static QByteArray readFile(const QString &name);

    TempDatabase tdb;
    QTemporaryDir work;
    std::unique_ptr<Tdmodul> dm;
    std::unique_ptr<ui::MessageScript> messages;

private:
    QString oldCwd_;
};

} // namespace hal::test
