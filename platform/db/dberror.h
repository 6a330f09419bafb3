#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace Firebird {
class IStatus;
}

namespace hal::db {

// An error of the data layer. Firebird errors carry the server's own message
// text, its status codes and SQLSTATE; errors of bad use carry our own text.
// what() is UTF-8 so the general error box can show it as it is.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, std::vector<long> codes = {}, QString sqlState = {},
                     int sqlCode = 0);

    QString message() const { return message_; }
    const std::vector<long> &codes() const { return codes_; }
    QString sqlState() const { return sqlState_; }
    int sqlCode() const { return sqlCode_; }
    bool hasCode(long code) const;
    // Update conflicts, deadlocks and lock conflicts under "nowait" all report SQLSTATE 40001.
    static constexpr const char *conflictState = "40001";
    bool isConflict() const { return sqlState_ == QLatin1String(conflictState); }
    // The sentence a conflict's message starts with, before the server's own text.
    static QString conflictSentence();

    // Builds the error from a failed Firebird status vector.
    static DbError fromStatus(Firebird::IStatus *status, const QString &context = {});

private:
    QString message_;
    std::vector<long> codes_;
    QString sqlState_;
    int sqlCode_;
};

// Bad use of a dataset or statement (unknown field, posting in browse state, ...).
class UsageError : public DbError {
public:
    explicit UsageError(const QString &message) : DbError(message) {}
};

// A store found the row changed (or gone) since it was read: nothing was stored.
class StaleRecordError : public DbError {
public:
    StaleRecordError()
        : DbError(QStringLiteral("Bu kayıt siz okuduktan sonra başka bir bilgisayarda "
                                 "değiştirilmiş; lütfen yeniden açınız.")) {}
};

} // namespace hal::db
