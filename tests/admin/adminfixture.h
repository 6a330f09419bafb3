#pragma once

#include "platform/ui/messages.h"
#include "tests/support/datamoduletest.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace hal::test {

// A fresh database, a working folder of its own as the current directory, the data
// module connected to the database, and message boxes recorded instead of shown.
class AdminTest : public DataModuleTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads through a second connection: only what is committed.
    QVariant committed(const QString &sql);

    static void writeFile(const QString &name, const QByteArray &bytes);
    static QByteArray readFile(const QString &name);

    QTemporaryDir work;
    std::unique_ptr<ui::ModalScript> messages;

private:
    QString oldCwd_;
};

} // namespace hal::test
