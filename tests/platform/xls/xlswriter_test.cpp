/*
 * Drives XlsWriter end to end: each test opens a workbook with begin(), feeds rows through
 * addHeader() and addRow(), closes it with finish(), then reads the file back. The read-back goes
 * either through the readback helpers or through short Python scripts, run by runPython, that use
 * xlrd or walk the raw record stream. The checks cover cell types and formats, fitted column
 * widths, the string table and its EXTSST index, row-block indexing, and spilling past 65,536 rows
 * onto further sheets. They also check that failed or abandoned writes leave an existing target
 * untouched, and a last test moves SpoolFile's bytes to disk.
 */
#include "platform/xls/exporterror.h"
#include "platform/xls/spoolfile.h"
#include "platform/xls/xlswriter.h"
#include "tests/platform/xls/readback.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using hal::ExportError;
using hal::XlsColumn;
using hal::XlsWriter;

namespace {

// Holds letters outside Latin-1 (ğ, ı, İ, Ş) next to ones inside it (Ç, Ö, ü), so text cells get
// non-ASCII characters of both kinds.
const QString turkish = QStringLiteral("Çığ köfte ĞÜŞİÖÇ ğüşıöç");

// One expected cell. type_ is the code the test data pairs with each kind: 0 empty, 1 text, 2
// number, 3 date, 4 boolean. value_ is the content, format_ the number format string and bold_
// whether the font is bold.
struct Expected {
    int type_;
    QVariant value_;
    QString format_;
    bool bold_ = false;
};

// cell is the read-back array [type, value, format, bold]; how the value is compared follows the
// expected type.
void expectCell(const QJsonArray &cell, const Expected &e, int row, int column) {
    // SCOPED_TRACE adds the position to every failure raised inside, so a mismatch names its cell.
    SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
    // ASSERT stops here on a wrong type, since comparing the value as the wrong kind would only
    // add noise.
    ASSERT_EQ(cell.at(0).toInt(), e.type_);
    // Numbers and dates are doubles (a date is a day count with the time as a fraction), so they
    // compare within 1e-9. Booleans compare as 0 or 1, and everything else as text.
    if (e.type_ == 2 || e.type_ == 3)
        EXPECT_NEAR(cell.at(1).toDouble(), e.value_.toDouble(), 1e-9);
    else if (e.type_ == 4)
        EXPECT_EQ(cell.at(1).toInt(), e.value_.toInt());
    else
        EXPECT_EQ(cell.at(1).toString(), e.value_.toString());
    // Empty cells carry no format or font, so only non-empty cells check them.
    if (e.type_ != 0) {
        EXPECT_EQ(cell.at(2).toString(), e.format_);
        EXPECT_EQ(cell.at(3).toBool(), e.bold_);
    }
}

} // namespace

// Header cells are bold text in General. Each later cell gets its type and the format of its
// column, and dates and date-times get their own formats.
TEST(XlsWriter, CellsReadBackWithTheirTypesFormatsAndBoldHeader) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xls"));
    // writeFile puts old content at the target first; the read-back below shows it was replaced.
    writeFile(path, "eski dosya"); // an existing file is replaced

    const QString money = QStringLiteral("#,##0.00;-#,##0.00");
    const QString count = QStringLiteral("#,##0;-#,##0");
    XlsWriter w;
    // One XlsColumn per column: the two with a format string apply it to their numbers, while
    // numbers in the others use General.
    w.begin(path, QStringLiteral("Sayfa1"), {{}, {money}, {count}, {}, {}});
    w.addHeader({QStringLiteral("Ürün"), QStringLiteral("Tutar"), QStringLiteral("Adet"),
                 QStringLiteral("Tarih"), QStringLiteral("Not")});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Numbers cover each of the record encodings: small integer, integer/100,
    // short double and a full 8-byte double.
    w.addRow({turkish, 1234.5, 42, QDate(2024, 2, 29), QStringLiteral("İyi")});
    // An empty QVariant and a null QString both become empty cells, and a QDateTime keeps its time
    // of day.
    w.addRow(
        {QVariant(), -0.125, 1e12, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 30)), QString()});
    // A date before 1900 is written as the text 01.01.1899 rather than as a date; true becomes a
    // boolean cell with value 1.
    w.addRow({turkish, 0.01, 0.5, QDate(1899, 1, 1), true});
    // NaN comes back as the text nan and an invalid QDate as an empty cell. 3.0e-5 in the
    // unformatted last column is a General number.
    w.addRow({QStringLiteral("son"), nan, -7, QDate(), 3.0e-5});
    w.finish();

    const QString general = QStringLiteral("General");
    const QString date = QStringLiteral("dd.mm.yyyy");
    // Format and bold stay unset because expectCell skips them for type 0.
    const Expected empty{0, QString(), QString()};
    // Dates are day serials. 31 December 2023 is 45291, so 29 February 2024 is 45292 + 31 + 28 =
    // 45351. For 23:59:30, 86370 of 86400 seconds are added as a fraction.
    const std::vector<std::vector<Expected>> expected = {
        {{1, QStringLiteral("Ürün"), general, true},
         {1, QStringLiteral("Tutar"), general, true},
         {1, QStringLiteral("Adet"), general, true},
         {1, QStringLiteral("Tarih"), general, true},
         {1, QStringLiteral("Not"), general, true}},
        {{1, turkish, general},
         {2, 1234.5, money},
         {2, 42, count},
         {3, 45351, date},
         {1, QStringLiteral("İyi"), general}},
        {empty,
         {2, -0.125, money},
         {2, 1e12, count},
         {3, 45291 + 86370.0 / 86400, QStringLiteral("dd.mm.yyyy hh:mm")},
         empty},
        {{1, turkish, general},
         {2, 0.01, money},
         {2, 0.5, count},
         {1, QStringLiteral("01.01.1899"), general},
         {4, 1, general}},
        {{1, QStringLiteral("son"), general},
         {1, QStringLiteral("nan"), general},
         {2, -7, count},
         empty,
         {2, 3.0e-5, general}},
    };

    // readWorkbook yields one JSON object per sheet with its name and rows.
    const QJsonArray sheets = readWorkbook(path).array();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.at(0)["name"].toString(), QStringLiteral("Sayfa1"));
    const QJsonArray rows = sheets.at(0)["rows"].toArray();
    // Header plus four data rows: 1 + 4 = 5.
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(expected.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const QJsonArray row = rows.at(r).toArray();
        // Each row reads back with all five cells, empty ones included.
        ASSERT_EQ(row.size(), 5);
        for (int c = 0; c < 5; ++c)
            expectCell(row.at(c).toArray(), expected[r][c], r, c);
    }
    // Only the target remains in the folder, so no temporary file is left beside it.
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("liste.xls")});
}

// Columns without a set width fit their widest cell as shown: digits, thousands
// separators, the format's decimals (ten for a fraction in General), the sign;
// capitals count wider than other letters.
TEST(XlsWriter, ColumnsFitTheirWidestCell) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("genislik.xls"));
    XlsWriter w;
    // Column 1 shows two decimals and column 4 none. Column 5 has a set width of 30 and no format,
    // and the rest are General.
    w.begin(path, QStringLiteral("Sayfa1"),
            {{}, {QStringLiteral("#,##0.00")}, {}, {}, {QStringLiteral("#,##0")}, {{}, 30}});
    w.addRow({-1234.5, 1234567.891, QStringLiteral("ÇĞ"), QDate(2024, 5, 1), -5, 1});
    w.addRow({7, -3.0, QStringLiteral("abcdef"), QVariant(), 99999999.0, 2});
    w.addRow({123456789012.0, 0.5, QStringLiteral("ŞİRKET"), QVariant(), 12.5, 3});
    w.finish();

    // colinfo_map gives each column's stored width in 1/256 of a character, which is why the
    // expected widths are scaled by 256 below.
    static const char check[] = R"(
import json, sys, xlrd
sh = xlrd.open_workbook(sys.argv[1], formatting_info=True).sheet_by_index(0)
json.dump([sh.colinfo_map[c].width for c in range(6)], sys.stdout)
)";
    const QJsonArray widths = runPython(check, {path}).array();
    // In characters, two more than the content: -1234.5 in General shows ten
    // decimals (17); 1,234,567.89 (12); ŞİRKET all capitals (8); a date (10);
    // 99,999,999 (10); the set width stays.
    const double expected[] = {19, 14, 10, 12, 12, 30};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(widths.at(c).toInt(), static_cast<int>(expected[c] * 256)) << "column " << c;
}

// Enough text to spread the string table over many CONTINUE records, with
// strings of both encodings split at every kind of boundary.
TEST(XlsWriter, LongStringTableSurvivesContinueRecords) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("uzun.xls"));
    QStringList texts;
    // 32767 characters is the longest text a cell takes; one more throws in the bad-input test. ş
    // lies outside Latin-1 while the 30000 a's do not, and both strings are long enough to cross
    // record boundaries.
    texts << QString(32767, u'ş') << QString(30000, u'a') + QStringLiteral("sonu");
    // 3000 more texts, each unique because it starts with its number, repeat their phrase 1 to 7
    // times so string lengths keep shifting. Every third one uses non-Latin-1 letters.
    for (int i = 0; i < 3000; ++i) {
        const QString word = i % 3 == 0 ? QStringLiteral("ığdır") : QStringLiteral("ankara");
        texts << QStringLiteral("%1 %2 ").arg(i).arg(word).repeated(1 + i % 7);
    }

    XlsWriter w;
    // The sheet name also loses what the format forbids in one.
    w.begin(path, QStringLiteral("  Fiyat/Liste: 'Ağustos'  "), {{}});
    for (const QString &t : texts)
        w.addRow({t});
    w.finish();

    // 3002 rows of one column; the sheet name and each row's first cell value are compared.
    const QJsonObject sheet = readWorkbook(path).array().at(0).toObject();
    // Worked case: the outer spaces go, / and : each become _, and the trailing apostrophe is
    // dropped while the inner one stays.
    EXPECT_EQ(sheet["name"].toString(), QStringLiteral("Fiyat_Liste_ 'Ağustos"));
    const QJsonArray rows = sheet["rows"].toArray();
    ASSERT_EQ(rows.size(), texts.size());
    for (int r = 0; r < rows.size(); ++r)
        ASSERT_EQ(rows.at(r)[0][1].toString(), texts.at(r)) << "row " << r;

    // The EXTSST buckets must point at the start of every n-th string.
    static const char extSstCheck[] = R"(
import json, struct, sys
from xlrd import compdoc
data = compdoc.CompDoc(open(sys.argv[1], 'rb').read()).get_named_stream('Workbook')
pos, sst_at, ext = 0, None, None
while pos < len(data):
    rtype, size = struct.unpack_from('<HH', data, pos)
    if rtype == 0x00FC and sst_at is None:
        sst_at = pos
    if rtype == 0x00FF:
        ext = data[pos + 4:pos + 4 + size]
    if rtype == 0x000A:
        break
    pos += 4 + size
dsst = struct.unpack_from('<H', ext)[0]
marks = []
for i in range(2, len(ext), 8):
    ib, cb = struct.unpack_from('<IH', ext, i)
    marks.append([struct.unpack_from('<H', data, ib)[0],
                  struct.unpack_from('<H', data, ib - cb)[0]])
json.dump({"dsst": dsst, "marks": marks}, sys.stdout)
)";
    // The script walks the Workbook stream record by record up to the first EOF, keeping the first
    // SST position and the EXTSST payload. For each 8-byte bucket it reads the character count at
    // the bucket's stream offset, and the record type at that offset minus its in-record offset.
    const QJsonObject ext = runPython(extSstCheck, {path}).object();
    const int dsst = ext["dsst"].toInt();
    const QJsonArray marks = ext["marks"].toArray();
    // dsst is how many strings each bucket covers; the writer is held to at least 8.
    EXPECT_GE(dsst, 8);
    // One bucket per started group: with 3002 strings and dsst 8 that is (3002 + 7) / 8 = 376.
    ASSERT_EQ(marks.size(), (texts.size() + dsst - 1) / dsst);
    for (int i = 0; i < marks.size(); ++i) {
        // Bucket i marks string i * dsst. Its length must match, which relies on every text being
        // unique and the table keeping row order.
        EXPECT_EQ(marks.at(i)[0].toInt(), texts.at(qsizetype(i) * dsst).size()) << "bucket " << i;
        const int recordType = marks.at(i)[1].toInt();
        // The offset back from the string must land on the header of the SST or of the CONTINUE
        // record holding it.
        EXPECT_TRUE(recordType == 0x00FC || recordType == 0x003C) << "bucket " << i;
    }
}

// ROW records, DBCELL and INDEX let a reader jump to a row without parsing the
// cells before it; every pointer must land on the record it names. Empty rows
// and rows with one cell vary the block layout.
TEST(XlsWriter, RowBlocksAreIndexed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bloklar.xls"));
    XlsWriter w;
    w.begin(path, QStringLiteral("Sayfa1"), {{}, {}, {}, {}});
    w.addHeader(
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    // The i % 7 == 3 test comes first and gives an empty row. Then i % 5 == 1 gives a row with
    // only column 2, and any other row gets four cells of text, number, date and boolean. So i =
    // 31 is empty even though 31 % 5 == 1.
    for (int i = 0; i < 3000; ++i) {
        if (i % 7 == 3)
            w.addRow({});
        else if (i % 5 == 1)
            w.addRow({QVariant(), QVariant(), i});
        else
            w.addRow({QStringLiteral("s%1").arg(i), i * 1.5, QDate(2024, 1, 1), true});
    }
    w.addRow({}); // trailing empty rows hold no cells
    w.finish();

    // The script finds each sheet through the BOUNDSHEET offsets and notes every record's type by
    // position. It checks that each cell lies in its ROW record's column range, and that INDEX
    // points at DEFCOLWIDTH and lists exactly the DBCELLs with the right row range. It also checks
    // that each DBCELL's back offset and per-row offsets land on the ROW records and on each row's
    // first cell. The cell count is appended last.
    static const char check[] = R"(
import json, struct, sys
from xlrd import compdoc
data = compdoc.CompDoc(open(sys.argv[1], 'rb').read()).get_named_stream('Workbook')
def rec(pos):
    return struct.unpack_from('<HH', data, pos)
pos, sheets = 0, []
while True:
    t, n = rec(pos)
    if t == 0x0085: sheets.append(struct.unpack_from('<I', data, pos + 4)[0])
    if t == 0x000A: break
    pos += 4 + n
errors = []
CELLS = (0x00FD, 0x0203, 0x027E, 0x0205)
for start in sheets:
    pos, types, index, dbcells, rows, cells = start, {}, None, [], {}, 0
    while True:
        t, n = rec(pos)
        types[pos] = t
        if t == 0x020B: index = (pos, n)
        if t == 0x00D7: dbcells.append(pos)
        if t == 0x0208:
            rw, c0, c1 = struct.unpack_from('<HHH', data, pos + 4)
            rows[rw] = (c0, c1)
        if t in CELLS:
            cells += 1
            rw, col = struct.unpack_from('<HH', data, pos + 4)
            if rw not in rows or not rows[rw][0] <= col < rows[rw][1]:
                errors.append('cell %d,%d outside its ROW record' % (rw, col))
        if t == 0x000A: break
        pos += 4 + n
    ipos, n = index
    rw_mic, rw_mac, ib_xf = struct.unpack_from('<III', data, ipos + 8)
    pointers = struct.unpack_from('<%dI' % ((n - 16) // 4), data, ipos + 20)
    if types.get(ib_xf) != 0x0055: errors.append('INDEX misses DEFCOLWIDTH')
    if list(pointers) != dbcells: errors.append('INDEX does not list the DBCELLs')
    if (rw_mic, rw_mac) != (min(rows), max(rows) + 1): errors.append('INDEX row range')
    for db in dbcells:
        t, n = rec(db)
        first_row = db - struct.unpack_from('<I', data, db + 4)[0]
        offsets = struct.unpack_from('<%dH' % ((n - 4) // 2), data, db + 8)
        if types.get(first_row) != 0x0208: errors.append('DBCELL misses its first ROW'); continue
        cell = first_row + 20
        for i, off in enumerate(offsets):
            row_rec = first_row + 20 * i
            cell += off
            rw, c0 = struct.unpack_from('<HH', data, row_rec + 4)
            if types.get(row_rec) != 0x0208 or types.get(cell) not in CELLS or \
               struct.unpack_from('<HH', data, cell + 4) != (rw, c0):
                errors.append('DBCELL at %d, row %d' % (db, i))
    errors.append(cells)
json.dump(errors, sys.stdout)
)";
    // workbookFaults lists problems found in the file; the list must be empty, and it is joined
    // into the failure message otherwise.
    const QStringList faults = workbookFaults(path);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u"; ").toStdString();
    const QJsonArray result = runPython(check, {path}).array();
    // Error strings precede the count, so more than one element means a pointer missed; the whole
    // result is dumped to show them.
    ASSERT_EQ(result.size(), 1) << QJsonDocument(result).toJson().toStdString();
    // Header 4, full rows 4 cells, one-cell rows 1, empty rows none.
    int expectedCells = 4;
    // Same kinds as the loop above: for i from 0 to 6, i = 3 adds 0, i = 1 adds 1 and the other
    // five add 4 each, giving 21 cells for the first seven rows.
    for (int i = 0; i < 3000; ++i)
        expectedCells += i % 7 == 3 ? 0 : i % 5 == 1 ? 1 : 4;
    EXPECT_EQ(result.at(0).toInt(), expectedCells);
}

// 100,000 rows pass the 65,536 rows of a sheet: the rest continues on a second
// sheet under the same header. The unique texts also overflow the duplicate lookup.
TEST(XlsWriter, HundredThousandRowsReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buyuk.xls"));
    const int count = 100000;
    const QDate base(2020, 1, 1);
    XlsWriter w;
    w.begin(path, QStringLiteral("Satışlar"), {{}, {}, {QStringLiteral("#,##0.00")}, {}});
    w.addHeader({QStringLiteral("Sıra"), QStringLiteral("Grup"), QStringLiteral("Tutar"),
                 QStringLiteral("Tarih")});
    for (int i = 0; i < count; ++i) {
        // Column 0 never repeats and column 1 cycles through seven texts. Amounts are multiples of
        // 0.25, exact in binary, so the script can compare them with ==.
        w.addRow({QStringLiteral("Satır %1").arg(i), QStringLiteral("Grup ğ%1").arg(i % 7),
                  i * 0.25 - 1000, base.addDays(i % 1000)});
    }
    w.finish();

    // The script keeps one index i across sheets, so the second sheet must continue exactly where
    // the first stopped. 43831 is the day serial of the base date, 1 January 2020.
    static const char check[] = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
out = {"sheets": [], "bad": 0}
i = 0
for sh in book.sheets():
    out["sheets"].append([sh.name, sh.nrows, sh.ncols] + sh.row_values(0))
    for r in range(1, sh.nrows):
        row = sh.row(r)
        good = (row[0].value == "Satır %d" % i and row[1].value == "Grup ğ%d" % (i % 7)
                and row[2].ctype == 2 and row[2].value == i * 0.25 - 1000
                and row[3].ctype == 3 and row[3].value == 43831 + i % 1000)
        out["bad"] += 0 if good else 1
        i += 1
out["rows"] = i
json.dump(out, sys.stdout)
)";
    const QStringList faults = workbookFaults(path);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u"; ").toStdString();
    const QJsonObject result = runPython(check, {path}).object();
    EXPECT_EQ(result["rows"].toInt(), count);
    EXPECT_EQ(result["bad"].toInt(), 0);
    const QJsonArray sheets = result["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 2);
    const QStringList header{QStringLiteral("Sıra"), QStringLiteral("Grup"),
                             QStringLiteral("Tutar"), QStringLiteral("Tarih")};
    // A continuation sheet takes the first name with its number in parentheses.
    const QString names[] = {QStringLiteral("Satışlar"), QStringLiteral("Satışlar (2)")};
    // Each sheet repeats the header and so holds 65535 data rows. The first has 65536 rows in all;
    // the second has the remaining 100000 - 65535 = 34465 plus its header, 34466.
    const int sizes[] = {65536, count - 65535 + 1};
    for (int s = 0; s < 2; ++s) {
        const QJsonArray sheet = sheets.at(s).toArray();
        EXPECT_EQ(sheet.at(0).toString(), names[s]);
        EXPECT_EQ(sheet.at(1).toInt(), sizes[s]);
        EXPECT_EQ(sheet.at(2).toInt(), 4);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(sheet.at(3 + c).toString(), header.at(c));
        }
    }
}

// A workbook of some 15 MB over three sheets: its allocation table no longer
// fits the container's header, and each later sheet gets its header records put
// in front of cells already on disk. The first column starts with texts that
// never repeat and then repeats a few, so the string table is shared again.
TEST(XlsWriter, LargeWorkbookOverThreeSheets) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yillik.xls"));
    const int count = 140000;
    const QDate base(2020, 1, 1);
    XlsWriter w;
    w.begin(path, QStringLiteral("Hareketler"),
            {{}, {}, {QStringLiteral("#,##0.000")}, {}, {}, {}});
    w.addHeader({QStringLiteral("No"), QStringLiteral("Ürün"), QStringLiteral("Miktar"),
                 QStringLiteral("Tarih"), QStringLiteral("Sıra"), QStringLiteral("Eksi")});
    for (int i = 0; i < count; ++i) {
        // Column 0 is unique for i < 3000 and then cycles through three texts. Column 5 is empty
        // on every seventh row and -i otherwise, so negative integers are written.
        w.addRow({i < 3000 ? QStringLiteral("F-%1").arg(i) : QStringLiteral("tekrar %1").arg(i % 3),
                  QStringLiteral("Ağaç çileği %1").arg(i % 5), i * 1.1 + 0.001,
                  base.addDays(i % 2000), i, i % 7 == 0 ? QVariant() : QVariant(-i)});
    }
    w.finish();

    const QStringList faults = workbookFaults(path);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u"; ").toStdString();
    // The script reads the unique-string count from the first SST record, the second 32-bit field
    // of its payload. It reads the number of extra allocation-table sectors from offset 72 of the
    // compound file header, then checks every row with one index across sheets.
    static const char check[] = R"(
import json, struct, sys, xlrd
from xlrd import compdoc
raw = open(sys.argv[1], 'rb').read()
data = compdoc.CompDoc(raw).get_named_stream('Workbook')
pos = 0
while struct.unpack_from('<H', data, pos)[0] != 0x00FC:
    pos += 4 + struct.unpack_from('<H', data, pos + 2)[0]
book = xlrd.open_workbook(sys.argv[1])
out = {"sheets": [], "bad": [], "difat": struct.unpack_from('<I', raw, 72)[0],
       "unique": struct.unpack_from('<I', data, pos + 8)[0]}
i = 0
for sh in book.sheets():
    out["sheets"].append([sh.name, sh.nrows] + sh.row_values(0))
    for r in range(1, sh.nrows):
        row = sh.row(r)
        first = "F-%d" % i if i < 3000 else "tekrar %d" % (i % 3)
        good = (row[0].value == first and row[1].value == "Ağaç çileği %d" % (i % 5)
                and row[2].ctype == 2 and row[2].value == i * 1.1 + 0.001
                and row[3].ctype == 3 and row[3].value == 43831 + i % 2000
                and row[4].value == i
                and (row[5].ctype == 0 if i % 7 == 0 else row[5].value == -i))
        if not good and len(out["bad"]) < 5: out["bad"].append(i)
        i += 1
out["rows"] = i
json.dump(out, sys.stdout)
)";
    const QJsonObject result = runPython(check, {path}).object();
    EXPECT_EQ(result["rows"].toInt(), count);
    // bad keeps at most the first five failing row numbers, so a failure message stays short.
    EXPECT_EQ(result["bad"].toArray(), QJsonArray());
    // Above zero means the allocation table needed sectors beyond those listed in the header.
    EXPECT_GT(result["difat"].toInt(), 0);
    // 3,000 unique numbers, 5 names, 3 repeated texts and a few while the
    // first column's sharing was off: far fewer than the 280,000 texts.
    EXPECT_LT(result["unique"].toInt(), 6000);
    const QJsonArray sheets = result["sheets"].toArray();
    ASSERT_EQ(sheets.size(), 3);
    // Two full sheets take 2 × 65535 = 131070 data rows; the 8930 left plus a header give 8931.
    const int sizes[] = {65536, 65536, count - 2 * 65535 + 1};
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(sheets.at(s)[0].toString(), s == 0
                                                  ? QStringLiteral("Hareketler")
                                                  : QStringLiteral("Hareketler (%1)").arg(s + 1));
        EXPECT_EQ(sheets.at(s)[1].toInt(), sizes[s]);
        // Entries 2 and 7 are the first and last header cells, since name and row count come
        // first.
        EXPECT_EQ(sheets.at(s)[2].toString(), QStringLiteral("No"));
        EXPECT_EQ(sheets.at(s)[7].toString(), QStringLiteral("Eksi"));
    }
}

TEST(XlsWriter, BadInputFailsWithoutTouchingTheTarget) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rapor.xls"));
    // Every failed or abandoned write below must leave these exact bytes in place.
    writeFile(path, "önceki rapor");

    {
        XlsWriter w;
        w.begin(path, QStringLiteral("Sayfa1"), {{}, {}});
        w.addRow({QStringLiteral("a"), 1});
        // 32768 characters is one past the longest text. The throw comes from addRow after a good
        // row, and the writer is then dropped unfinished.
        EXPECT_THROW(w.addRow({QString(32768, u'x')}), ExportError);
    }
    {
        XlsWriter w;
        w.begin(path, QStringLiteral("Sayfa1"), {{}});
        // Two values for a one-column sheet throw.
        EXPECT_THROW(w.addRow({1, 2}), ExportError);
    }
    {
        XlsWriter w; // abandoned before finish()
        w.begin(path, QStringLiteral("Sayfa1"), {{}});
        w.addRow({QStringLiteral("yarım")});
    }
    XlsWriter tooWide;
    // 257 columns is one past the 256 a sheet can hold, and begin() refuses it.
    EXPECT_THROW(tooWide.begin(path, QStringLiteral("Sayfa1"), std::vector<XlsColumn>(257)),
                 ExportError);

    // After all four cases the old bytes are intact and no other file was left in the folder.
    EXPECT_EQ(fileBytes(path), QByteArray("önceki rapor"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("rapor.xls")});

    const QString missing = dir.filePath(QStringLiteral("yok/rapor.xls"));
    XlsWriter w;
    try {
        // The folder yok does not exist, so begin() must fail at once. It names the file in
        // fileName() and in what(), and the reason mentions the missing folder.
        w.begin(missing, QStringLiteral("Sayfa1"), {{}});
        FAIL() << "no error for a missing folder";
    } catch (const ExportError &e) {
        EXPECT_EQ(e.fileName(), missing);
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing)) << e.what();
        EXPECT_TRUE(e.reason().contains(QStringLiteral("klasör bulunamadı"))) << e.what();
    }
    // The failed begin() must not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("yok"))));
}

// The string table's scratch space moves to a temporary file past a few
// megabytes; patches and the copy must find the bytes on either side.
TEST(SpoolFile, BytesSurviveTheMoveToDisk) {
    hal::biff::SpoolFile spool(QStringLiteral("deneme.xls"));
    std::string expected;
    // Pieces of 1000 to 9999 bytes, each of one letter, are written until at least 5 MiB; the
    // varying sizes and letters make a misplaced byte show.
    for (int i = 0; expected.size() < (std::size_t(5) << 20); ++i) {
        const std::string piece(std::size_t(1000 + i % 9000), static_cast<char>('a' + i % 26));
        spool.write(piece);
        expected += piece;
    }
    // Patches overwrite in place, one at offset 4 and one covering the last three bytes, so both
    // ends of the spooled data are rewritten.
    spool.patch(4, "ABCD", 4);
    expected.replace(4, 4, "ABCD");
    // size() is the total written; the patches do not change it.
    const qint64 end = spool.size();
    spool.patch(end - 3, "xyz", 3);
    expected.replace(expected.size() - 3, 3, "xyz");
    ASSERT_EQ(end, static_cast<qint64>(expected.size()));
    // Ranges are half-open [from, to): the whole data, a short one over the first patch, the last
    // ten bytes, and ten bytes across the 4 MiB mark.
    for (const auto &[from, to] : {std::pair<qint64, qint64>{0, end},
                                   {2, 9},
                                   {end - 10, end},
                                   {(qint64(4) << 20) - 5, (qint64(4) << 20) + 5}}) {
        std::string copied;
        // The sink receives the range in pieces, and appending each one rebuilds it.
        spool.copyTo(from, to, [&](const char *data, qint64 size) { copied.append(data, size); });
        EXPECT_EQ(copied, expected.substr(std::size_t(from), std::size_t(to - from)))
            << from << ".." << to;
    }
}
