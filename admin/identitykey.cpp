/*
 * Gives an inserted row its key from the sequence behind the key field's identity column. The
 * sequence name is looked up in the system catalogue of relation fields, and its next value is
 * read in the data set's own connection and transaction.
 */
#include "identitykey.h"

#include "dataset.h"
#include "dberror.h"
#include "statement.h"

namespace hal {

void takeIdentityKey(db::DataSet &dataSet, const QString &table, const QString &keyField) {
    // Only a row being inserted whose key is still empty gets a value. An edited row, or one whose
    // key is already set, is left as it is, so a second call draws no second value.
    if (dataSet.state() != db::DataSetState::Insert || !dataSet.field(keyField).isNull())
        return;
    db::Statement st(dataSet.connection(), dataSet.transaction());
    st.setSql(QStringLiteral("select trim(rdb$generator_name) from rdb$relation_fields "
                             "where rdb$relation_name = :t and rdb$field_name = :f"));
    // The catalogue keeps unquoted names in upper case, so "kullanici" and "kulkodu" are looked up
    // as KULLANICI and KULKODU.
    st.setParam(0, table.toUpper());
    st.setParam(1, keyField.toUpper());
    st.execute();
    const QString sequence = st.fetch() ? st.value(0).toString() : QString();
    st.close();
    if (sequence.isEmpty())
        throw db::DbError(
            QStringLiteral("%1.%2 bir kimlik (identity) sütunu değil.").arg(table, keyField));
    // The sequence name is trimmed by the query above and placed in quotes, so it is matched
    // exactly as the catalogue stores it.
    st.setSql(QStringLiteral("select next value for \"%1\" from rdb$database").arg(sequence));
    st.execute();
    st.fetch();
    dataSet.field(keyField).setValue(st.value(0));
    st.close();
}

} // namespace hal
