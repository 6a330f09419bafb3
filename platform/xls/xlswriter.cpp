#include "platform/xls/xlswriter.h"

#include "platform/value/valuekind.h"
#include "platform/xls/biffbuffer.h"
#include "platform/xls/cellmeasure.h"
#include "platform/xls/compoundfile.h"
#include "platform/xls/exporterror.h"
#include "platform/xls/numberformat.h"
#include "platform/xls/sharedstrings.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace hal {

using biff::ByteBuffer;
using biff::NumberExtent;
using biff::rkValue;
using biff::TextSharing;
using biff::textWidth;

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

// One worksheet of the workbook. Its cells go into the container's body as they
// come; the first sheet's own header records sit in the prefix with the globals,
// a later sheet's are put in front of its cells once its size is known.
struct Sheet {
    QString name_;
    qint64 headerAt_ = 0; // body offset of a later sheet's BOF
    qint64 cellsAt_ = 0;  // body offset of the first row block
    std::uint32_t rows_ = 0;
    std::uint32_t firstUsedRow_ = 0;
    std::uint32_t endUsedRow_ = 0; // last row with a cell + 1; 0 while none has
    int firstUsedColumn_ = XlsWriter::maxColumns;
    int endUsedColumn_ = 0;
    std::vector<qint64> dbCells_; // from cellsAt_
};

// A row of the current block that has cells, and where they start in the block.
struct RowSpan {
    std::uint16_t row_;
    std::uint16_t firstColumn_;
    std::uint16_t endColumn_;
    std::size_t from_;
};

inline void le16(char *p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

inline void le32(char *p, std::uint32_t v) {
    le16(p, static_cast<std::uint16_t>(v & 0xFFFF));
    le16(p + 2, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

struct XlsWriter::State {
    QString path_;
    std::unique_ptr<QSaveFile> target_;
    std::unique_ptr<biff::CompoundFile> file_;
    std::unique_ptr<biff::SharedStrings> strings_;
    std::string block_; // cell records of the block being filled
    ByteBuffer rows_;   // the block's ROW records, then its DBCELL
    std::vector<RowSpan> blockRows_;
    int rowFirstColumn_ = -1; // of the row being filled; -1 while it has no cell
    int rowEndColumn_ = 0;
    std::size_t rowFrom_ = 0;
    std::vector<XlsColumn> columns_;
    std::vector<std::uint16_t> numberXf_;
    std::vector<int> decimals_;
    std::vector<int> contentWidth_;
    std::vector<NumberExtent> numbers_;
    std::vector<TextSharing> sharing_;
    QStringList customFormats_;
    QString sheetName_;
    QStringList header_;
    std::vector<Sheet> sheets_;
    std::uint32_t row_ = 0;
    qint64 dataRows_ = 0;

    bool rowStarted_ = false; // a data row got its sheet (and maybe a new one)
    int lastColumn_ = -1;

    [[noreturn]] void fail(const QString &reason) const { throw ExportError(path_, reason); }

    // A full sheet gives way to a new one when the next data row begins.
    void startRowIfNeeded() {
        if (rowStarted_)
            return;
        rowStarted_ = true;
        lastColumn_ = -1;
        if (row_ == maxRowsPerSheet)
            startSheet();
    }

    void checkColumn(int column) {
        startRowIfNeeded();
        if (column <= lastColumn_ || column >= static_cast<int>(columns_.size()))
            fail(QStringLiteral("%1. sütuna hücre yazılamaz (tabloda %2 sütun var, sütunlar "
                                "sırayla yazılır)")
                     .arg(column + 1)
                     .arg(columns_.size()));
        lastColumn_ = column;
    }

    void flushBlock() {
        if (blockRows_.empty())
            return;
        Sheet &sheet = sheets_.back();
        const qint64 firstRowAt = file_->bodySize() - sheet.cellsAt_;
        rows_.clear();
        for (const RowSpan &r : blockRows_) {
            char row[rowRecordSize] = {};
            le16(row, biff::Row);
            le16(row + 2, rowRecordSize - 4);
            le16(row + 4, r.row_);
            le16(row + 6, r.firstColumn_);
            le16(row + 8, r.endColumn_);
            le16(row + 10, 0x00FF); // default height
            le32(row + 16, 0x000F0100);
            rows_.bytes(row, sizeof row);
        }
        file_->append(rows_.data());
        file_->append(block_);
        const qint64 dbCellAt = file_->bodySize() - sheet.cellsAt_;
        rows_.clear();
        const std::size_t at = rows_.beginRecord(biff::DbCell);
        rows_.u32(static_cast<std::uint32_t>(dbCellAt - firstRowAt));
        // First: from the second ROW record to the first cell; then row to row.
        rows_.u16(static_cast<std::uint16_t>(rowRecordSize * (blockRows_.size() - 1)));
        for (std::size_t i = 1; i < blockRows_.size(); ++i)
            rows_.u16(static_cast<std::uint16_t>(blockRows_[i].from_ - blockRows_[i - 1].from_));
        rows_.endRecord(at);
        file_->append(rows_.data());
        sheet.dbCells_.push_back(dbCellAt);
        block_.clear();
        blockRows_.clear();
    }

    std::size_t headerSize(const Sheet &sheet) const {
        return 20 + 20 + 4 * sheet.dbCells_.size() + 6 + 16 * columns_.size() + 18;
    }

    void closeSheet() {
        flushBlock();
        const bool first = sheets_.size() == 1;
        file_->append(sheetFooter(first).data());
        if (!first) {
            // Room for the sheet's own header in front of its cells.
            Sheet &sheet = sheets_.back();
            const std::size_t size = headerSize(sheet);
            file_->insertGap(sheet.headerAt_, size);
            sheet.cellsAt_ = sheet.headerAt_ + static_cast<qint64>(size);
        }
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
        sheet.headerAt_ = sheet.cellsAt_ = file_->bodySize();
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

    // Appends a cell record of the given body length and returns where its body
    // goes after the row, column and format.
    char *cell(std::uint16_t type, std::uint16_t length, int column, std::uint16_t xf) {
        if (rowFirstColumn_ < 0) {
            rowFirstColumn_ = column;
            rowFrom_ = block_.size();
        }
        rowEndColumn_ = column + 1;
        const std::size_t at = block_.size();
        block_.resize(at + 4 + length);
        char *p = block_.data() + at;
        le16(p, type);
        le16(p + 2, length);
        le16(p + 4, static_cast<std::uint16_t>(row_));
        le16(p + 6, static_cast<std::uint16_t>(column));
        le16(p + 8, xf);
        return p + 10;
    }

    void widen(int column, int width) {
        if (width > contentWidth_[column])
            contentWidth_[column] = width;
    }

    void putText(int column, QStringView text, std::uint16_t xf, int width) {
        if (text.isEmpty())
            return;
        if (text.size() > biff::SharedStrings::maxLength)
            fail(QStringLiteral("%1. satırın %2. sütunundaki metin %3 karakter; bir Excel "
                                "hücresi en çok 32767 karakter alır.")
                     .arg(dataRows_ + 1)
                     .arg(column + 1)
                     .arg(text.size()));
        TextSharing &sharing = sharing_[column];
        const bool lookUp = sharing.lookUp();
        bool found = false;
        const std::uint32_t index = strings_->add(text, lookUp, &found);
        sharing.count(lookUp, found);
        le32(cell(biff::LabelSst, 10, column, xf), index);
        widen(column, width);
    }

    void putText(int column, QStringView text) {
        // Measuring is only worth it when the text could be the column's widest.
        const int widest =
            static_cast<int>(std::min<qsizetype>((text.size() * 5 + 3) / 4, 1 << 20));
        putText(column, text, xfGeneral, widest > contentWidth_[column] ? textWidth(text) : 0);
    }

    void putNumber(int column, double v, std::uint16_t xf, int width) {
        if (!std::isfinite(v)) {
            putText(column, QString::number(v));
            return;
        }
        if (std::uint32_t rk = 0; rkValue(v, rk)) {
            le32(cell(biff::Rk, 10, column, xf), rk);
        } else {
            char *p = cell(biff::Number, 14, column, xf);
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            le32(p, static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
            le32(p + 4, static_cast<std::uint32_t>(bits >> 32));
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

    void putNumber(int column, double d) {
        if (!std::isfinite(d)) {
            putText(column, QString::number(d));
            return;
        }
        putNumber(column, d, numberXf_[column], 0);
        numbers_[column].add(d);
    }

    int columnWidth(std::size_t c) const {
        return std::max(contentWidth_[c], numbers_[c].width(decimals_[c]));
    }

    void putCell(int column, const QVariant &v) {
        // The usual types straight from the variant, without copies.
        switch (v.typeId()) {
        case QMetaType::QString:
            putText(column, *static_cast<const QString *>(v.constData()));
            return;
        case QMetaType::Double:
            putNumber(column, *static_cast<const double *>(v.constData()));
            return;
        case QMetaType::Int:
            putNumber(column, *static_cast<const int *>(v.constData()));
            return;
        case QMetaType::LongLong:
            putNumber(column, static_cast<double>(*static_cast<const qlonglong *>(v.constData())));
            return;
        case QMetaType::QDate:
            putDate(column, *static_cast<const QDate *>(v.constData()), QTime(0, 0), false);
            return;
        default:
            break;
        }
        switch (valueKind(v)) {
        case ValueKind::Null:
            return;
        case ValueKind::Integer:
        case ValueKind::Float:
            putNumber(column, v.toDouble());
            return;
        case ValueKind::Date:
            putDate(column, v.toDate(), QTime(0, 0), false);
            return;
        case ValueKind::DateTime: {
            const QDateTime dt = v.toDateTime();
            putDate(column, dt.date(), dt.time(), true);
            return;
        }
        case ValueKind::Bool: {
            char *p = cell(biff::BoolErr, 8, column, xfGeneral);
            p[0] = v.toBool() ? 1 : 0;
            p[1] = 0; // a boolean, not an error code
            widen(column, 5);
            return;
        }
        default:
            putText(column, v.toString());
        }
    }

    ByteBuffer globals(std::vector<std::size_t> &sheetOffsetAt) const;
    ByteBuffer sheetHeader(const Sheet &sheet, qint64 sheetAt, qint64 cellsAt) const;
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
    s.file_ = std::make_unique<biff::CompoundFile>(s.target_->handle(), path);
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
    s.sharing_.assign(columns.size(), TextSharing());
    s.numbers_.assign(columns.size(), NumberExtent());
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
    for (int c = 0; c < cells.size(); ++c)
        addCell(c, cells.at(c));
    endRow();
}

void XlsWriter::addCell(int column, const QVariant &value) {
    State &s = state();
    s.checkColumn(column);
    s.putCell(column, value);
}

void XlsWriter::addText(int column, QStringView text) {
    State &s = state();
    s.checkColumn(column);
    s.putText(column, text);
}

void XlsWriter::endRow() {
    State &s = state();
    s.startRowIfNeeded();
    ++s.dataRows_;
    s.endRow();
    s.rowStarted_ = false;
}

void XlsWriter::finish() {
    State &s = state();
    s.closeSheet();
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

ByteBuffer XlsWriter::State::sheetHeader(const Sheet &sheet, qint64 sheetAt, qint64 cellsAt) const {
    const std::size_t bofSize = 20;
    const std::size_t indexSize = 20 + 4 * sheet.dbCells_.size();
    const std::size_t size = headerSize(sheet);
    const auto at = [&](qint64 fromCells) {
        return static_cast<std::uint32_t>(cellsAt + fromCells);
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
            columns_[c].width_ > 0 ? columns_[c].width_ : std::clamp(columnWidth(c), 4, 80) + 2.0;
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

// The stream is the globals, the first sheet's header and then the body the
// container already holds (the first sheet's cells, later sheets whole). The
// globals end with the string table, grown by an unused entry so that the body
// starts on a container sector.
void XlsWriter::State::writeWorkbook() {
    std::vector<std::size_t> sheetOffsetAt;
    ByteBuffer head = globals(sheetOffsetAt);
    const auto sstAt = static_cast<qint64>(head.size());
    const auto firstHeaderSize = static_cast<qint64>(headerSize(sheets_.front()));
    const qint64 eofSize = 4;
    const qint64 unpadded =
        sstAt + strings_->size() + strings_->extSstSize() + eofSize + firstHeaderSize;
    if (!file_->usesMiniStream(unpadded))
        strings_->padTo(sstAt, eofSize + firstHeaderSize, biff::CompoundFile::sectorSize);
    strings_->close();
    ByteBuffer tail;
    strings_->appendExtSst(tail, static_cast<std::uint32_t>(sstAt));
    writeEof(tail);
    const qint64 globalsSize = sstAt + strings_->spool().size() + static_cast<qint64>(tail.size());
    const qint64 prefixSize = globalsSize + firstHeaderSize;
    const qint64 streamSize = prefixSize + file_->bodySize();
    if (streamSize > 0xFFFFFFFFll)
        fail(QStringLiteral("çalışma kitabı 4 GB sınırını aşıyor"));

    head.patchU32(sheetOffsetAt[0], static_cast<std::uint32_t>(globalsSize));
    const ByteBuffer firstHeader = sheetHeader(sheets_.front(), globalsSize, prefixSize);
    for (std::size_t i = 1; i < sheets_.size(); ++i) {
        const Sheet &sheet = sheets_[i];
        head.patchU32(sheetOffsetAt[i], static_cast<std::uint32_t>(prefixSize + sheet.headerAt_));
        file_->overwrite(
            sheet.headerAt_,
            sheetHeader(sheet, prefixSize + sheet.headerAt_, prefixSize + sheet.cellsAt_).data());
    }

    file_->finish(prefixSize, [&](const biff::CompoundFile::Sink &sink) {
        sink(head.data().data(), head.size());
        strings_->spool().copyTo(0, strings_->spool().size(), [&](const char *data, qint64 size) {
            sink(data, static_cast<std::size_t>(size));
        });
        sink(tail.data().data(), tail.size());
        sink(firstHeader.data().data(), firstHeader.size());
    });
    if (!target_->commit())
        fail(target_->errorString());
}

} // namespace hal
