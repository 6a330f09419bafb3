#pragma once

#include "platform/db/dberror.h"

#include <QByteArray>
#include <QString>

namespace hal::db {

// Text holding a character that WIN1254 lacks. The message names that character
// only, never the text around it (which may be a password); the caller that knows
// what was being written (a database parameter, a file) puts that in front.
class EncodingError : public DbError {
public:
    explicit EncodingError(char32_t character, const QString &context = {});
    char32_t character() const { return character_; }
    // The same error, told as part of writing what context names.
    EncodingError in(const QString &context) const { return EncodingError(character_, context); }

private:
    char32_t character_;
};

// Text travels to and from the database in the Turkish Windows code page.
// These two functions are the only place where QString meets WIN1254.

// Throws EncodingError when the text holds a character that WIN1254 lacks, instead
// of letting it be stored as '?'.
QByteArray toWin1254(const QString &text);
QString fromWin1254(const char *data, qsizetype size);
inline QString fromWin1254(const QByteArray &bytes) {
    return fromWin1254(bytes.constData(), bytes.size());
}

// The same for files we read and write back whole: the few bytes the code page
// leaves undefined are carried as the private-use characters U+F700 + byte, so a
// file read and written again keeps every byte.
QString fromWin1254Keeping(const QByteArray &bytes);
QByteArray toWin1254Keeping(const QString &text);

} // namespace hal::db
