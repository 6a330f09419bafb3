#pragma once

#include <QString>

namespace hal {

namespace db {
class DataSet;
}

// A new row of a table whose key is an identity column (KULLANICI.KULKODU,
// SABIT.SIRA) is given the identity's next value before it is stored, instead of
// leaving the key to the database's insert trigger. The record then knows its key:
// the re-read after storing finds it, and a later change or deletion in the same
// showing reaches that row. Does nothing unless a new record with an empty key is
// being added.
void takeIdentityKey(db::DataSet &dataSet, const QString &table, const QString &keyField);

} // namespace hal
