/*
 * Builds BIFF8 bytes in little-endian order inside one std::string. The number writers break each
 * value into bytes, low byte first, and the string writers add a length and a flag byte saying
 * whether each character takes one byte or two. beginRecord and endRecord frame each record.
 */
#include "platform/xls/biffbuffer.h"

#include <cstring>
#include <stdexcept>

namespace hal::biff {

bool fitsLatin1(const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

void ByteBuffer::u16(std::uint16_t v) {
    // Low byte first: 0x1234 is written as 34 12.
    data_.push_back(static_cast<char>(v & 0xFF));
    data_.push_back(static_cast<char>(v >> 8));
}

void ByteBuffer::u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
    u16(static_cast<std::uint16_t>(v >> 16));
}

void ByteBuffer::f64(double v) {
    std::uint64_t bits = 0;
    // memcpy copies the IEEE 754 bit pattern without aliasing trouble, and the low half is written
    // first.
    std::memcpy(&bits, &v, sizeof bits);
    u32(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
    u32(static_cast<std::uint32_t>(bits >> 32));
}

void ByteBuffer::chars(const QString &text, qsizetype from, qsizetype count, bool wide) {
    const QChar *p = text.constData() + from;
    if (wide) {
        for (qsizetype i = 0; i < count; ++i)
            u16(p[i].unicode());
    } else {
        for (qsizetype i = 0; i < count; ++i)
            data_.push_back(static_cast<char>(p[i].unicode()));
    }
}

void ByteBuffer::shortString(const QString &text) {
    // The length field is one byte, so at most 255 characters are written; a 300-character name is
    // cut to 255.
    const QString s = text.left(255);
    const bool wide = !fitsLatin1(s);
    u8(static_cast<std::uint8_t>(s.size()));
    u8(wide ? 1 : 0);
    chars(s, 0, s.size(), wide);
}

void ByteBuffer::longString(const QString &text) {
    const bool wide = !fitsLatin1(text);
    u16(static_cast<std::uint16_t>(text.size()));
    u8(wide ? 1 : 0);
    chars(text, 0, text.size(), wide);
}

std::size_t ByteBuffer::beginRecord(std::uint16_t type) {
    const std::size_t start = data_.size();
    u16(type);
    // A length placeholder, filled in by endRecord once the body is written.
    u16(0);
    return start;
}

void ByteBuffer::endRecord(std::size_t start) {
    // The 4 header bytes are not counted: a record begun at offset 100 and closed when the size is
    // 110 has length 6.
    const std::size_t length = data_.size() - start - 4;
    if (length > maxRecordData)
        throw std::logic_error("BIFF record longer than 8224 bytes");
    data_[start + 2] = static_cast<char>(length & 0xFF);
    data_[start + 3] = static_cast<char>(length >> 8);
}

void ByteBuffer::patchU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        data_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace hal::biff
