#pragma once

#include <QString>
#include <QStringList>

namespace hal {

// The SQL script that defines the database, compiled into the program.
QString schemaScript();

// Splits an isql-style script into statements: ';' ends a statement unless
// "SET TERM" chose another terminator; "--" comments are dropped.
QStringList splitSqlScript(const QString &script);

// Creates a new database at a location (a local path for the embedded engine or
// "host:path" for a server) and runs the schema in it. Refuses an existing local
// file; a failure part way drops what was created, so no half-made database stays.
void createDatabase(const QString &location, const QString &user = QStringLiteral("SYSDBA"),
                    const QString &password = QStringLiteral("plumtrove"),
                    bool forcedWrites = true);

} // namespace hal
