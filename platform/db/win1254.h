#pragma once

#include <QByteArray>
#include <QString>

namespace hal::db {

// Text travels to and from the database in the Turkish Windows code page.
// These two functions are the only place where QString meets WIN1254.

// Throws DbError naming the character when the text holds one that WIN1254 lacks,
// instead of letting it be stored as '?'.
QByteArray toWin1254(const QString &text);
QString fromWin1254(const char *data, qsizetype size);
inline QString fromWin1254(const QByteArray &bytes) { return fromWin1254(bytes.constData(), bytes.size()); }

} // namespace hal::db
