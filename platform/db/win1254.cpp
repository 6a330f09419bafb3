/*
 * Converts between QString and WIN1254 bytes through tables built once from iconv. Each of the 256
 * bytes is converted on its own; bytes iconv refuses map to U+FFFD and get no reverse entry.
 * toWin1254 and fromWin1254 map one UTF-16 unit to one byte and back, and toWin1254 throws
 * EncodingError for a unit that has no byte. The Keeping variants carry the undefined bytes as
 * U+F700 plus the byte value, so a file survives being read and written back.
 */
#include "platform/db/win1254.h"

#include "platform/db/dberror.h"

#include <array>
#include <iconv.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hal::db {
namespace {

// The code page is built once from iconv, so the per-character work is a table look-up.
struct CodePage {
    std::array<char16_t, 256> toUnicode{};
    std::unordered_map<char16_t, unsigned char> fromUnicode;

    CodePage() {
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1254");
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw DbError(QStringLiteral("WIN1254 dönüştürücüsü açılamadı (iconv)."));
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char16_t out = 0;
            char *inPtr = &in;
            size_t inLeft = 1;
            auto *outPtr = reinterpret_cast<char *>(&out);
            size_t outLeft = sizeof(out);
            // Resets the converter's state before each byte, so a failed conversion does not
            // affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
                out = 0xFFFD; // the few undefined bytes of the code page
            toUnicode[b] = out;
            if (out != 0xFFFD)
                fromUnicode.emplace(out, static_cast<unsigned char>(b));
        }
        iconv_close(cd);
    }
};

const CodePage &codePage() {
    // A function-local static, so the table is built on first use and only once; an iconv_open
    // failure throws out of that first call.
    static const CodePage page;
    return page;
}

QString characterMessage(char32_t ch, const QString &context) {
    // Example: a character 0x3C0 becomes the code 03C0, padded to at least four upper-case hex
    // digits.
    const QString code = QString::number(static_cast<unsigned>(ch), 16)
                             .toUpper()
                             .rightJustified(4, QLatin1Char('0'));
    const QString message =
        QStringLiteral("'%1' karakteri (U+%2) Türkçe Windows kod sayfasında (WIN1254) yok.")
            .arg(QString::fromUcs4(&ch, 1), code);
    return context.isEmpty() ? message : context + QStringLiteral(": ") + message;
}

} // namespace

EncodingError::EncodingError(char32_t character, const QString &context)
    : DbError(characterMessage(character, context)), character_(character) {}

namespace {
constexpr char16_t keptByteBase = 0xF700;

bool undefinedByte(unsigned char b) {
    return codePage().toUnicode[b] == 0xFFFD;
}
} // namespace

// fromWin1254 yields one character per byte, so position i in out is byte i; each undefined byte
// there is replaced by U+F700 plus its value.
QString fromWin1254Keeping(const QByteArray &bytes) {
    QString out = fromWin1254(bytes);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (undefinedByte(b))
            out[i] = QChar(static_cast<char16_t>(keptByteBase + b));
    }
    return out;
}

QByteArray toWin1254Keeping(const QString &text) {
    QString plain = text;
    std::vector<std::pair<qsizetype, unsigned char>> kept;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const char16_t ch = plain.at(i).unicode();
        // Only a private-use character whose byte really is undefined is taken back; any other
        // character in that range is left for toWin1254 to convert or refuse.
        if (ch >= keptByteBase + 0x80 && ch <= keptByteBase + 0xFF &&
            undefinedByte(static_cast<unsigned char>(ch - keptByteBase))) {
            kept.emplace_back(i, static_cast<unsigned char>(ch - keptByteBase));
            // A blank takes its place so toWin1254 does not throw; because the output keeps one
            // byte per character, the kept byte is written back at the same index afterwards.
            plain[i] = QLatin1Char(' ');
        }
    }
    QByteArray out = toWin1254(plain);
    for (const auto &[at, byte] : kept)
        out[at] = static_cast<char>(byte);
    return out;
}

QByteArray toWin1254(const QString &text) {
    const CodePage &cp = codePage();
    QByteArray out;
    // One byte per UTF-16 unit; a unit without a byte throws instead, so the output never needs
    // resizing.
    out.resize(text.size());
    char *dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text.at(i).unicode();
        // ASCII maps to itself without the hash lookup.
        if (ch < 0x80) {
            dst[i] = static_cast<char>(ch);
            continue;
        }
        auto it = cp.fromUnicode.find(ch);
        if (it == cp.fromUnicode.end()) {
            const QChar c = text.at(i);
            // A surrogate pair is reported as the code point it forms, so the message names the
            // whole character rather than half of it.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                throw EncodingError(QChar::surrogateToUcs4(c, text.at(i + 1)));
            throw EncodingError(ch);
        }
        dst[i] = static_cast<char>(it->second);
    }
    return out;
}

QString fromWin1254(const char *data, qsizetype size) {
    const CodePage &cp = codePage();
    // Every position is written by the loop, so the buffer needs no initial fill.
    QString out(size, Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < size; ++i)
        dst[i] = QChar(cp.toUnicode[static_cast<unsigned char>(data[i])]);
    return out;
}

} // namespace hal::db
