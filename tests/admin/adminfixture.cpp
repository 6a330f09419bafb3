/*
 * Gives each admin test its own temporary folder as the current directory and a message recorder,
 * both set up before the data module's setup and removed after its teardown, in reverse order.
 * committed reads through a separate session, so it sees only committed rows.
 */
#include "tests/admin/adminfixture.h"

#include "platform/ui/screens.h"

#include <QDir>
#include <QFile>

namespace hal::test {

void AdminTest::SetUp() {
    ASSERT_TRUE(work.isValid());
    oldCwd_ = QDir::currentPath();
    QDir::setCurrent(work.path());
    messages = std::make_unique<ui::ModalScript>();
    DataModuleTest::SetUp();
}

void AdminTest::TearDown() {
    DataModuleTest::TearDown();
    messages.reset();
    QDir::setCurrent(oldCwd_);
}

QVariant AdminTest::committed(const QString &sql) {
    Session s(tdb.location());
    return s.exec(sql);
}

void AdminTest::writeFile(const QString &name, const QByteArray &bytes) {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray AdminTest::readFile(const QString &name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace hal::test
