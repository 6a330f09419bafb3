#pragma once

#include <QString>
#include <stdexcept>

namespace hal::db {

// Typed text that does not convert to the wanted type. what() is UTF-8 and quotes
// the text as typed, in the wording the screens and their users know.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// "12", " 12", "-3" → the number; anything else raises
// "'<text>' geçerli bir tam sayı değil".
int toInteger(const QString &text);
// Turkish: "12,5", "1250,5", "1.250,5", "1.234" (= 1234); "." only groups thousands, so
// "12.5" and "1,2,3" are refused; anything not a number raises
// "'<text>' geçerli bir sayı değil".
double toFloat(const QString &text);

// Non-throwing forms for input checks while typing.
bool isInteger(const QString &text);
bool isFloat(const QString &text);

} // namespace hal::db
