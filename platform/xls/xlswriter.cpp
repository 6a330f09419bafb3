#include "platform/xls/xlswriter.h"

#include "platform/value/valuekind.h"
#include "platform/xls/biffbuffer.h"
#include "platform/xls/exporterror.h"
#include "platform/xls/numberformat.h"
#include "platform/xls/sharedstrings.h"
#include "platform/xls/spoolfile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <unistd.h>

namespace hal {

using biff::ByteBuffer;

namespace {

// XF 0-14 are the style records every workbook carries, 15 is the default cell
// format; ours follow.
constexpr std::uint16_t xfGeneral = 15;
constexpr std::uint16_t xfHeader = 16;
constexpr std::uint16_t xfDate = 17;
constexpr std::uint16_t xfDateTime = 18;
constexpr std::uint16_t xfFirstNumber = 19;
// Number formats below 164 are built in.
constexpr std::uint16_t formatDate = 164;
constexpr std::uint16_t formatDateTime = 165;
constexpr std::uint16_t formatFirstCustom = 166;
constexpr std::uint16_t fontBold = 5; // font index 4 does not exist in BIFF

constexpr std::size_t flushThreshold = 1 << 16;
// Rows are grouped in blocks of 32: the block's ROW records, its cells, then a
// DBCELL that lets a reader jump to each row; the sheet's INDEX lists the DBCELLs.
constexpr std::uint32_t rowsPerBlock = 32;
constexpr std::size_t rowRecordSize = 20;
constexpr int maxSheetName = 31;

// Serial day numbers count from 30.12.1899; the spreadsheet's phantom 29.02.1900
// makes serials before March 1900 ambiguous, so such dates are written as text.
const QDate serialEpoch(1899, 12, 30);
const QDate firstSerialDate(1900, 3, 1);

QString dateText(const QDate &d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// RK packs many numbers into 30 bits: small integers, integers/100 and doubles
// whose low 34 bits are zero. The decoded value must equal v exactly.
std::optional<std::uint32_t> rkValue(double v) {
    constexpr double limit = 536870912.0; // 2^29
    if (v == std::floor(v) && v >= -limit && v < limit)
        return (static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << 2) | 2u;
    const double hundred = v * 100.0;
    if (hundred == std::floor(hundred) && hundred >= -limit && hundred < limit) {
        const auto i = static_cast<std::int32_t>(hundred);
        if (static_cast<double>(i) / 100.0 == v)
            return (static_cast<std::uint32_t>(i) << 2) | 3u;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    if ((bits & 0x3FFFFFFFFull) == 0)
        return static_cast<std::uint32_t>(bits >> 32);
    return std::nullopt;
}

int integerDigits(double v) {
    const double a = std::fabs(v);
    return a < 10.0 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
}

// Characters a number takes on screen in a format with the given decimals.
int numberWidth(double v, int decimals) {
    const int digits = std::min(integerDigits(v), 20);
    const int shownDecimals = decimals < 0 ? (v == std::floor(v) ? 0 : 10) : decimals;
    return digits + (digits - 1) / 3 + (shownDecimals > 0 ? shownDecimals + 1 : 0) + (v < 0);
}

// Column widths count in widths of the digit 0; capitals are wider than that in
// the usual spreadsheet fonts, and the register names are all in capitals.
int textWidth(const QString &text) {
    int quarters = 0;
    for (const QChar c : text) {
        if (!c.isLowSurrogate())
            quarters += c.isUpper() ? 5 : 4;
    }
    return (quarters + 3) / 4;
}

QString cleanSheetName(const QString &name) {
    QString out = name.trimmed();
    for (QChar &c : out) {
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    out = out.left(maxSheetName);
    // A sheet name may neither start nor end with an apostrophe.
    while (out.startsWith(u'\''))
        out.remove(0, 1);
    while (out.endsWith(u'\''))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("Sayfa1") : out;
}

void writeBof(ByteBuffer &b, std::uint16_t kind) {
    const std::size_t r = b.beginRecord(biff::Bof);
    b.u16(0x0600); // BIFF8
    b.u16(kind);
    b.u16(0x0DBB); // build
    b.u16(0x07CC); // year
    b.u32(0);
    b.u32(0x00000006); // lowest version that reads the file: BIFF8
    b.endRecord(r);
}

void writeEof(ByteBuffer &b) {
    b.endRecord(b.beginRecord(biff::Eof));
}

void writeFont(ByteBuffer &b, bool bold) {
    const std::size_t r = b.beginRecord(biff::Font);
    b.u16(200);          // 10 pt in twips
    b.u16(bold ? 1 : 0); // older readers look at this bold flag, newer ones at the weight
    b.u16(0x7FFF);       // automatic colour
    b.u16(bold ? 700 : 400);
    b.u16(0); // no super/subscript
    b.u8(0);  // no underline
    b.u8(0);  // family
    b.u8(0);  // character set
    b.u8(0);
    b.shortString(QStringLiteral("Arial"));
    b.endRecord(r);
}

void writeFormat(ByteBuffer &b, std::uint16_t index, const QString &format) {
    const std::size_t r = b.beginRecord(biff::Format);
    b.u16(index);
    b.longString(format);
    b.endRecord(r);
}

void writeXf(ByteBuffer &b, std::uint16_t font, std::uint16_t format, bool style,
             std::uint8_t usedAttributes) {
    const std::size_t r = b.beginRecord(biff::Xf);
    b.u16(font);
    b.u16(format);
    b.u16(style ? 0xFFF5 : 0x0001); // locked; a style has no parent, a cell has style 0
    b.u8(0x20);                     // bottom aligned
    b.u8(0);                        // no rotation
    b.u8(0);                        // no indent
    b.u8(usedAttributes);
    b.u32(0);      // no borders
    b.u32(0);      // border colours
    b.u16(0x20C0); // pattern colours: automatic foreground and background
    b.endRecord(r);
}

struct GObjectDeleter {
    void operator()(gpointer p) const { g_object_unref(p); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

struct Sheet {
    QString name_;
    qint64 cellsFrom_ = 0;
    qint64 cellsTo_ = 0;
    std::uint32_t rows_ = 0;
    std::uint32_t firstUsedRow_ = 0;
    std::uint32_t endUsedRow_ = 0; // last row with a cell + 1; 0 while none has
    int firstUsedColumn_ = XlsWriter::maxColumns;
    int endUsedColumn_ = 0;
    std::vector<qint64> dbCells_; // positions in the cell spool
};

// A row of the current block that has cells, and where they start in the block.
struct RowSpan {
    std::uint16_t row_;
    std::uint16_t firstColumn_;
    std::uint16_t endColumn_;
    std::size_t from_;
};

} // namespace

struct XlsWriter::State {
    QString path_;
    std::unique_ptr<QSaveFile> target_;
    std::unique_ptr<biff::SpoolFile> cells_;
    std::unique_ptr<biff::SharedStrings> strings_;
    ByteBuffer pending_; // finished row blocks on their way to the spool
    ByteBuffer block_;   // cell records of the block being filled
    std::vector<RowSpan> blockRows_;
    int rowFirstColumn_ = -1; // of the row being filled; -1 while it has no cell
    int rowEndColumn_ = 0;
    std::size_t rowFrom_ = 0;
    std::vector<XlsColumn> columns_;
    std::vector<std::uint16_t> numberXf_;
    std::vector<int> decimals_;
    std::vector<int> contentWidth_;
    QStringList customFormats_;
    QString sheetName_;
    QStringList header_;
    std::vector<Sheet> sheets_;
    std::uint32_t row_ = 0;
    qint64 dataRows_ = 0;

    [[noreturn]] void fail(const QString &reason) const { throw ExportError(path_, reason); }

    void flushPending() {
        cells_->write(pending_.data());
        pending_.clear();
    }

    void flushBlock() {
        if (blockRows_.empty())
            return;
        const qint64 firstRowAt = cells_->size() + static_cast<qint64>(pending_.size());
        for (const RowSpan &r : blockRows_) {
            const std::size_t at = pending_.beginRecord(biff::Row);
            pending_.u16(r.row_);
            pending_.u16(r.firstColumn_);
            pending_.u16(r.endColumn_);
            pending_.u16(0x00FF); // default height
            pending_.u16(0);
            pending_.u16(0);
            pending_.u32(0x000F0100);
            pending_.endRecord(at);
        }
        pending_.bytes(block_.data());
        const qint64 dbCellAt = cells_->size() + static_cast<qint64>(pending_.size());
        const std::size_t at = pending_.beginRecord(biff::DbCell);
        pending_.u32(static_cast<std::uint32_t>(dbCellAt - firstRowAt));
        // First: from the second ROW record to the first cell; then row to row.
        pending_.u16(static_cast<std::uint16_t>(rowRecordSize * (blockRows_.size() - 1)));
        for (std::size_t i = 1; i < blockRows_.size(); ++i)
            pending_.u16(static_cast<std::uint16_t>(blockRows_[i].from_ - blockRows_[i - 1].from_));
        pending_.endRecord(at);
        sheets_.back().dbCells_.push_back(dbCellAt);
        block_.clear();
        blockRows_.clear();
        if (pending_.size() >= flushThreshold)
            flushPending();
    }

    void closeSheet() {
        flushBlock();
        flushPending();
        sheets_.back().cellsTo_ = cells_->size();
    }

    void startSheet() {
        if (!sheets_.empty())
            closeSheet();
        const int n = static_cast<int>(sheets_.size()) + 1;
        QString name = sheetName_;
        if (n > 1) {
            const QString suffix = QStringLiteral(" (%1)").arg(n);
            name = sheetName_.left(maxSheetName - suffix.size()) + suffix;
        }
        Sheet sheet;
        sheet.name_ = name;
        sheet.cellsFrom_ = sheet.cellsTo_ = cells_->size();
        sheets_.push_back(std::move(sheet));
        row_ = 0;
        if (!header_.isEmpty())
            writeHeader();
    }

    void writeHeader() {
        for (int c = 0; c < header_.size(); ++c)
            putText(c, header_.at(c), xfHeader, textWidth(header_.at(c)) + 1);
        endRow();
    }

    void endRow() {
        if (rowFirstColumn_ >= 0) {
            blockRows_.push_back({static_cast<std::uint16_t>(row_),
                                  static_cast<std::uint16_t>(rowFirstColumn_),
                                  static_cast<std::uint16_t>(rowEndColumn_), rowFrom_});
            Sheet &sheet = sheets_.back();
            if (sheet.endUsedRow_ == 0)
                sheet.firstUsedRow_ = row_;
            sheet.endUsedRow_ = row_ + 1;
            sheet.firstUsedColumn_ = std::min(sheet.firstUsedColumn_, rowFirstColumn_);
            sheet.endUsedColumn_ = std::max(sheet.endUsedColumn_, rowEndColumn_);
        }
        rowFirstColumn_ = -1;
        rowEndColumn_ = 0;
        ++row_;
        sheets_.back().rows_ = row_;
        if (row_ % rowsPerBlock == 0)
            flushBlock();
    }

    void cellHeader(std::uint16_t type, int column, std::uint16_t xf) {
        if (rowFirstColumn_ < 0) {
            rowFirstColumn_ = column;
            rowFrom_ = block_.size();
        }
        rowEndColumn_ = column + 1;
        block_.u16(type);
        block_.u16(type == biff::Number ? 14 : type == biff::BoolErr ? 8 : 10);
        block_.u16(static_cast<std::uint16_t>(row_));
        block_.u16(static_cast<std::uint16_t>(column));
        block_.u16(xf);
    }

    void widen(int column, int width) {
        if (width > contentWidth_[column])
            contentWidth_[column] = width;
    }

    void putText(int column, const QString &text, std::uint16_t xf, int width) {
        if (text.isEmpty())
            return;
        if (text.size() > biff::SharedStrings::maxLength)
            fail(QStringLiteral("%1. satırın %2. sütunundaki metin %3 karakter; bir Excel "
                                "hücresi en çok 32767 karakter alır.")
                     .arg(dataRows_ + 1)
                     .arg(column + 1)
                     .arg(text.size()));
        const std::uint32_t index = strings_->add(text);
        cellHeader(biff::LabelSst, column, xf);
        block_.u32(index);
        widen(column, width);
    }

    void putText(int column, const QString &text) {
        putText(column, text, xfGeneral, textWidth(text));
    }

    void putNumber(int column, double v, std::uint16_t xf, int width) {
        if (!std::isfinite(v)) {
            putText(column, QString::number(v));
            return;
        }
        if (const auto rk = rkValue(v)) {
            cellHeader(biff::Rk, column, xf);
            block_.u32(*rk);
        } else {
            cellHeader(biff::Number, column, xf);
            block_.f64(v);
        }
        widen(column, width);
    }

    void putDate(int column, const QDate &date, const QTime &time, bool withTime) {
        if (!date.isValid())
            return;
        if (date < firstSerialDate) {
            putText(column, withTime
                                ? dateText(date) + u' ' + time.toString(QStringLiteral("HH:mm:ss"))
                                : dateText(date));
            return;
        }
        double serial = static_cast<double>(serialEpoch.daysTo(date));
        if (withTime)
            serial += time.msecsSinceStartOfDay() / 86400000.0;
        putNumber(column, serial, withTime ? xfDateTime : xfDate, withTime ? 16 : 10);
    }

    void putCell(int column, const QVariant &v) {
        switch (valueKind(v)) {
        case ValueKind::Null:
            return;
        case ValueKind::Integer:
        case ValueKind::Float: {
            const double d = v.toDouble();
            putNumber(column, d, numberXf_[column], numberWidth(d, decimals_[column]));
            return;
        }
        case ValueKind::Date:
            putDate(column, v.toDate(), QTime(0, 0), false);
            return;
        case ValueKind::DateTime: {
            const QDateTime dt = v.toDateTime();
            putDate(column, dt.date(), dt.time(), true);
            return;
        }
        case ValueKind::Bool:
            cellHeader(biff::BoolErr, column, xfGeneral);
            block_.u8(v.toBool() ? 1 : 0);
            block_.u8(0); // a boolean, not an error code
            widen(column, 5);
            return;
        default:
            putText(column, v.toString());
        }
    }

    ByteBuffer globals(std::vector<std::size_t> &sheetOffsetAt) const;
    ByteBuffer sheetHeader(const Sheet &sheet, qint64 sheetAt) const;
    static ByteBuffer sheetFooter(bool first);
    void writeWorkbook();
};

XlsWriter::XlsWriter() = default;
XlsWriter::~XlsWriter() = default;

void XlsWriter::begin(const QString &path, const QString &sheetName,
                      std::vector<XlsColumn> columns) {
    d_ = std::make_unique<State>();
    State &s = *d_;
    s.path_ = path;
    if (columns.size() > static_cast<std::size_t>(maxColumns))
        s.fail(QStringLiteral("Tabloda %1 sütun var; Excel 97-2003 sayfası en çok %2 sütun alır.")
                   .arg(columns.size())
                   .arg(maxColumns));
    s.target_ = std::make_unique<QSaveFile>(path);
    openTarget(*s.target_);
    s.cells_ = std::make_unique<biff::SpoolFile>(path);
    s.strings_ = std::make_unique<biff::SharedStrings>(path);

    for (const XlsColumn &column : columns) {
        std::uint16_t xf = xfGeneral;
        if (!column.numberFormat_.isEmpty()) {
            qsizetype i = s.customFormats_.indexOf(column.numberFormat_);
            if (i < 0) {
                s.customFormats_ << column.numberFormat_;
                i = s.customFormats_.size() - 1;
            }
            xf = static_cast<std::uint16_t>(xfFirstNumber + i);
        }
        s.numberXf_.push_back(xf);
        s.decimals_.push_back(decimalPlaces(column.numberFormat_));
    }
    s.contentWidth_.assign(columns.size(), 0);
    s.columns_ = std::move(columns);
    s.sheetName_ = cleanSheetName(sheetName);
    s.startSheet();
}

void XlsWriter::addHeader(const QStringList &captions) {
    State &s = state();
    s.header_ = captions.mid(0, static_cast<qsizetype>(s.columns_.size()));
    if (s.row_ == maxRowsPerSheet)
        s.startSheet(); // starts with the header
    else
        s.writeHeader();
}

void XlsWriter::addRow(const QVariantList &cells) {
    State &s = state();
    if (cells.size() > static_cast<qsizetype>(s.columns_.size()))
        s.fail(QStringLiteral("satırda %1 hücre var, tabloda %2 sütun")
                   .arg(cells.size())
                   .arg(s.columns_.size()));
    if (s.row_ == maxRowsPerSheet)
        s.startSheet();
    for (int c = 0; c < cells.size(); ++c)
        s.putCell(c, cells.at(c));
    ++s.dataRows_;
    s.endRow();
}

void XlsWriter::finish() {
    State &s = state();
    s.closeSheet();
    s.strings_->close();
    s.writeWorkbook();
    d_.reset();
}

XlsWriter::State &XlsWriter::state() {
    if (!d_)
        throw std::logic_error("XlsWriter used without begin()");
    return *d_;
}

ByteBuffer XlsWriter::State::globals(std::vector<std::size_t> &sheetOffsetAt) const {
    ByteBuffer b;
    writeBof(b, 0x0005);

    std::size_t r = b.beginRecord(biff::CodePage);
    b.u16(1200); // texts are UTF-16
    b.endRecord(r);

    r = b.beginRecord(biff::Window1);
    b.u16(0);
    b.u16(0);
    b.u16(0x4000); // window size in twips
    b.u16(0x2000);
    b.u16(0x0038); // scroll bars and sheet tabs shown
    b.u16(0);      // active sheet
    b.u16(0);      // first visible tab
    b.u16(1);      // selected sheets
    b.u16(0x0258); // tab bar width ratio
    b.endRecord(r);

    r = b.beginRecord(biff::DateMode);
    b.u16(0); // 1900 date system
    b.endRecord(r);

    for (int i = 0; i < 4; ++i)
        writeFont(b, false);
    writeFont(b, true);

    writeFormat(b, formatDate, QStringLiteral("dd.mm.yyyy"));
    writeFormat(b, formatDateTime, QStringLiteral("dd.mm.yyyy hh:mm"));
    for (qsizetype i = 0; i < customFormats_.size(); ++i)
        writeFormat(b, static_cast<std::uint16_t>(formatFirstCustom + i), customFormats_.at(i));

    writeXf(b, 0, 0, true, 0x00);
    for (int i = 1; i < 15; ++i)
        writeXf(b, 0, 0, true, 0xF4);
    writeXf(b, 0, 0, false, 0x00);
    writeXf(b, fontBold, 0, false, 0x08);
    writeXf(b, 0, formatDate, false, 0x04);
    writeXf(b, 0, formatDateTime, false, 0x04);
    for (qsizetype i = 0; i < customFormats_.size(); ++i)
        writeXf(b, 0, static_cast<std::uint16_t>(formatFirstCustom + i), false, 0x04);

    r = b.beginRecord(biff::Style);
    b.u16(0x8000); // built-in style on XF 0
    b.u8(0);       // "Normal"
    b.u8(0xFF);
    b.endRecord(r);

    for (const Sheet &sheet : sheets_) {
        r = b.beginRecord(biff::BoundSheet);
        sheetOffsetAt.push_back(b.size());
        b.u32(0); // patched once the sheet positions are known
        b.u8(0);  // visible
        b.u8(0);  // worksheet
        b.shortString(sheet.name_);
        b.endRecord(r);
    }
    return b;
}

ByteBuffer XlsWriter::State::sheetHeader(const Sheet &sheet, qint64 sheetAt) const {
    const std::size_t bofSize = 20;
    const std::size_t indexSize = 20 + 4 * sheet.dbCells_.size();
    const std::size_t size = bofSize + indexSize + 6 + 16 * columns_.size() + 18;
    const auto at = [&](qint64 spooled) {
        return static_cast<std::uint32_t>(sheetAt + static_cast<qint64>(size) + spooled -
                                          sheet.cellsFrom_);
    };

    ByteBuffer b;
    writeBof(b, 0x0010);

    std::size_t r = b.beginRecord(biff::Index);
    b.u32(0);
    b.u32(sheet.firstUsedRow_);
    b.u32(sheet.endUsedRow_);
    b.u32(static_cast<std::uint32_t>(sheetAt + bofSize + indexSize)); // DEFCOLWIDTH
    for (const qint64 dbCell : sheet.dbCells_)
        b.u32(at(dbCell));
    b.endRecord(r);

    r = b.beginRecord(biff::DefColWidth);
    b.u16(8);
    b.endRecord(r);

    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const double chars =
            columns_[c].width_ > 0 ? columns_[c].width_ : std::clamp(contentWidth_[c], 4, 80) + 2.0;
        r = b.beginRecord(biff::ColInfo);
        b.u16(static_cast<std::uint16_t>(c));
        b.u16(static_cast<std::uint16_t>(c));
        b.u16(static_cast<std::uint16_t>(std::min(chars, 255.0) * 256));
        b.u16(xfGeneral);
        b.u16(0);
        b.u16(0);
        b.endRecord(r);
    }

    r = b.beginRecord(biff::Dimensions);
    const bool used = sheet.endUsedRow_ > 0;
    b.u32(sheet.firstUsedRow_);
    b.u32(sheet.endUsedRow_);
    b.u16(static_cast<std::uint16_t>(used ? sheet.firstUsedColumn_ : 0));
    b.u16(static_cast<std::uint16_t>(sheet.endUsedColumn_));
    b.u16(0);
    b.endRecord(r);
    if (b.size() != size)
        throw std::logic_error("sheet header size mismatch");
    return b;
}

ByteBuffer XlsWriter::State::sheetFooter(bool first) {
    ByteBuffer b;
    const std::size_t r = b.beginRecord(biff::Window2);
    // Grid lines, headers, zeros, outline symbols; the first sheet is selected and shown.
    b.u16(first ? 0x06B6 : 0x00B6);
    b.u16(0); // top row
    b.u16(0); // left column
    b.u16(64);
    b.u16(0);
    b.u16(0); // page break preview zoom
    b.u16(0); // normal zoom
    b.u32(0);
    b.endRecord(r);
    writeEof(b);
    return b;
}

void XlsWriter::State::writeWorkbook() {
    std::vector<std::size_t> sheetOffsetAt;
    ByteBuffer head = globals(sheetOffsetAt);
    const auto sstPosition = static_cast<std::uint32_t>(head.size());
    ByteBuffer tail;
    strings_->appendExtSst(tail, sstPosition);
    writeEof(tail);

    std::vector<ByteBuffer> headers;
    qint64 position = static_cast<qint64>(head.size()) + strings_->spool().size() +
                      static_cast<qint64>(tail.size());
    const std::size_t footerSize = sheetFooter(true).size();
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        if (position > 0xFFFFFFFFll)
            fail(QStringLiteral("çalışma kitabı 4 GB sınırını aşıyor"));
        head.patchU32(sheetOffsetAt[i], static_cast<std::uint32_t>(position));
        headers.push_back(sheetHeader(sheets_[i], position));
        position += static_cast<qint64>(headers.back().size()) +
                    (sheets_[i].cellsTo_ - sheets_[i].cellsFrom_) + static_cast<qint64>(footerSize);
    }

    static std::once_flag gsfReady;
    std::call_once(gsfReady, [] { gsf_init(); });

    const int fd = ::dup(target_->handle());
    FILE *file = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file) {
        if (fd >= 0)
            ::close(fd);
        fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    const QByteArray nativeName = QFile::encodeName(path_);
    GObjectPtr<GsfOutput> sink(gsf_output_stdio_new_FILE(nativeName.constData(), file, FALSE));
    GObjectPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
    GObjectPtr<GsfOutput> stream(ole ? gsf_outfile_new_child(ole.get(), "Workbook", FALSE)
                                     : nullptr);
    if (!sink || !ole || !stream)
        fail(QStringLiteral("OLE2 dosya yapısı kurulamadı"));

    auto check = [this](GsfOutput *output, gboolean ok) {
        if (ok)
            return;
        const GError *error = gsf_output_error(output);
        fail(error ? QString::fromUtf8(error->message) : QStringLiteral("yazma hatası"));
    };
    auto put = [&](const char *data, qint64 size) {
        check(stream.get(), gsf_output_write(stream.get(), static_cast<std::size_t>(size),
                                             reinterpret_cast<const guint8 *>(data)));
    };
    auto putBuffer = [&](const ByteBuffer &b) {
        put(b.data().data(), static_cast<qint64>(b.size()));
    };

    putBuffer(head);
    strings_->spool().copyTo(0, strings_->spool().size(), put);
    putBuffer(tail);
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        putBuffer(headers[i]);
        cells_->copyTo(sheets_[i].cellsFrom_, sheets_[i].cellsTo_, put);
        putBuffer(sheetFooter(i == 0));
    }

    check(stream.get(), gsf_output_close(stream.get()));
    check(GSF_OUTPUT(ole.get()), gsf_output_close(GSF_OUTPUT(ole.get())));
    // Closing the compound file closes its sink (and with it our FILE) as well.
    if (!gsf_output_is_closed(sink.get()))
        check(sink.get(), gsf_output_close(sink.get()));
    check(sink.get(), gsf_output_error(sink.get()) == nullptr);
    if (!target_->commit())
        fail(target_->errorString());
}

} // namespace hal
