#include "adminfixture.h"

#include "screens.h"
#include "statement.h"

#include <QDir>
#include <QFile>

namespace hal::test {

void AdminTest::SetUp() {
    ASSERT_TRUE(work.isValid());
    oldCwd_ = QDir::currentPath();
    QDir::setCurrent(work.path());
    messages = std::make_unique<ui::MessageScript>();
    dm = std::make_unique<Tdmodul>();
    dm->Database->setDatabaseName(tdb.location());
    dm->Database->connect();
}

void AdminTest::TearDown() {
    ui::setModalExec({});
    dm.reset();
    messages.reset();
    QDir::setCurrent(oldCwd_);
}

QVariant AdminTest::pending(const QString &sql, const QVariantList &params) {
    db::Statement st(dm->Database, dm->trans);
    st.setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params.at(i));
    st.execute();
    return st.isSelect() && st.fetch() ? st.value(0) : QVariant();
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
