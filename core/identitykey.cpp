/*
 * Asks KIMLIK_SIRADAKI for the next value of the upper-cased table and key, on the dataset's own
 * connection and transaction, and writes it into the inserting record's empty key.
 */
#include "core/identitykey.h"

#include "platform/db/dataset.h"
#include "platform/db/statement.h"

namespace hal {

void takeIdentityKey(db::DataSet &dataSet, const QString &table, const QString &keyField) {
    if (dataSet.state() != db::DataSetState::Insert || !dataSet.field(keyField).isNull())
        return;
    db::Statement st(dataSet.connection(), dataSet.transaction());
    st.setSql(QStringLiteral("execute procedure KIMLIK_SIRADAKI(:t, :f)"));
    st.setParam(0, table.toUpper());
    st.setParam(1, keyField.toUpper());
    st.execute();
    dataSet.field(keyField).setValue(st.value(0));
    st.close();
}

} // namespace hal
