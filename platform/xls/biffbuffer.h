#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace hal::biff {

// Record types of the BIFF8 workbook stream that we write.
enum RecordType : std::uint16_t {
    Eof = 0x000A,
    DateMode = 0x0022,
    Font = 0x0031,
    Continue = 0x003C,
    Window1 = 0x003D,
    CodePage = 0x0042,
    DefColWidth = 0x0055,
    ColInfo = 0x007D,
    BoundSheet = 0x0085,
    DbCell = 0x00D7,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    Xf = 0x00E0,
    Dimensions = 0x0200,
    Number = 0x0203,
    Row = 0x0208,
    Index = 0x020B,
    BoolErr = 0x0205,
    Window2 = 0x023E,
    Rk = 0x027E,
    Style = 0x0293,
    Format = 0x041E,
    Bof = 0x0809,
};

// Largest record body; longer data continues in CONTINUE records.
constexpr std::size_t maxRecordData = 8224;

// True when every character fits in one byte, so the string may be stored
// "compressed" (Latin-1) instead of as UTF-16LE.
bool fitsLatin1(const QString &text);

// Little-endian byte sink for building records.
class ByteBuffer {
public:
    void u8(std::uint8_t v) { data_.push_back(static_cast<char>(v)); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void f64(double v);
    void zeros(std::size_t count) { data_.append(count, '\0'); }
    void bytes(const std::string &raw) { data_ += raw; }
    void bytes(const char *raw, std::size_t size) { data_.append(raw, size); }
    // Characters of text, as Latin-1 bytes or UTF-16LE code units.
    void chars(const QString &text, qsizetype from, qsizetype count, bool wide);

    // Short string: 8-bit length, flags, characters (font and sheet names).
    void shortString(const QString &text);
    // String with a 16-bit length, flags, characters (number formats).
    void longString(const QString &text);

    // A record is opened, filled and closed; closing writes its length.
    std::size_t beginRecord(std::uint16_t type);
    void endRecord(std::size_t start);

    const std::string &data() const { return data_; }
    std::size_t size() const { return data_.size(); }
    void clear() { data_.clear(); }
    void patchU32(std::size_t at, std::uint32_t v);

private:
    std::string data_;
};

} // namespace hal::biff
