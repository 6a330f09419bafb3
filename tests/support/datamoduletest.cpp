/*
 * Gives each test its own Tdmodul connected to a fresh temporary database; pending runs extra SQL
 * in the module's own transaction, so the module's queries see its changes.
 */
#include "tests/support/datamoduletest.h"

#include "platform/db/statement.h"
#include "tests/support/guiapp.h"

namespace hal::test {

void DataModuleTest::SetUp() {
    ensureApplication();
    dm = std::make_unique<Tdmodul>();
    dm->Database->setDatabaseName(tdb.location());
    dm->Database->connect();
}

void DataModuleTest::TearDown() {
    dm.reset();
}

QVariant DataModuleTest::pending(const QString &sql, const QVariantList &params) {
    db::Statement st(dm->Database, dm->trans);
    st.setSql(sql);
    for (int i = 0; i < params.size(); ++i)
        st.setParam(i, params.at(i));
    st.execute();
    // Statements that are not selects, and selects that return no row, give an invalid QVariant.
    return st.isSelect() && st.fetch() ? st.value(0) : QVariant();
}

} // namespace hal::test
