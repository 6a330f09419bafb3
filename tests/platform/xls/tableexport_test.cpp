/*
 * Tests exportTable for each of its four words, txt, html, xml and xls, on a five-column sample
 * table that is read back by byte comparison or by a python3 reader. The helpers turn the sample
 * into the captions and shown texts the readers should find. The last two tests check that a
 * failing or unknown export leaves the target folder as it was.
 */
#include "platform/xls/exporterror.h"
#include "platform/xls/tableexport.h"
#include "tests/platform/xls/readback.h"

#include <QDate>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using hal::ExportError;
using hal::exportTable;
using Kind = hal::TableSource::Kind;

namespace {

// Text, numbers in two grid formats, dates, empty cells, Turkish letters and
// characters that markup must escape.
MemoryTable sampleTable() {
    MemoryTable t;
    // Column kinds and display formats drive the export. The xls test expects the two number
    // formats to come out as different spreadsheet formats.
    t.columns_ = {{QStringLiteral("Ürün Adı"), Kind::Text, {}},
                  {QStringLiteral("Miktar"), Kind::Number, QStringLiteral(",0.00;-,0.00")},
                  {QStringLiteral("Adet"), Kind::Number, QStringLiteral(",0;-,0")},
                  {QStringLiteral("Tarih"), Kind::Date, {}},
                  {QStringLiteral("Açıklama"), Kind::Text, {}}};
    // A text cell holds the same string as its value and as its shown text.
    const auto text = [](const char *s) {
        const QString q = QString::fromUtf8(s);
        return MemoryTable::Cell{q, q};
    };
    // An empty cell has a null value and a null text; the txt test expects spaces for it and the
    // xls readback an empty cell.
    const MemoryTable::Cell empty{QVariant(), QString()};
    // Values are numbers and dates, while the shown texts use dotted thousands and comma decimals,
    // so each test shows which of the two the export wrote. Row 1 leaves three columns empty.
    t.rows_ = {
        {text("Domates"),
         {1234.5, QStringLiteral("1.234,50")},
         {12, QStringLiteral("12")},
         {QDate(2025, 6, 1), QStringLiteral("01.06.2025")},
         text("Şık & <güzel>")},
        {text("Ihlamur İğde"), {-0.75, QStringLiteral("-0,75")}, empty, empty, empty},
        {text("çöğüş"),
         {1000000.0, QStringLiteral("1.000.000,00")},
         {-3, QStringLiteral("-3")},
         {QDate(2024, 12, 31), QStringLiteral("31.12.2024")},
         text("\"tırnak\"")},
    };
    return t;
}

QStringList captions(const MemoryTable &t) {
    QStringList out;
    for (const auto &c : t.columns_)
        out << c.caption_;
    return out;
}

QStringList rowTexts(const MemoryTable &t, std::size_t r) {
    QStringList out;
    for (const auto &cell : t.rows_[r])
        out << cell.text_;
    return out;
}

// A value that is not an array gives an empty list.
QStringList strings(const QJsonValue &array) {
    QStringList out;
    for (const auto &v : array.toArray())
        out << v.toString();
    return out;
}

} // namespace

// Each column is as wide as its longest text, caption included, plus two, counted in characters
// rather than UTF-8 bytes. "Ihlamur İğde" has 12 characters, so the first column is 14 wide, and
// "Adet" makes the third column 6.
TEST(TableExport, TextColumnsArePaddedToTheLongestTextPlusTwo) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.txt"));
    MemoryTable table = sampleTable();
    // A line break inside a cell must not split the row.
    table.rows_[1][4] = {QStringLiteral("iki\nsatır"), QStringLiteral("iki\nsatır")};
    ASSERT_TRUE(exportTable(table, path, QStringLiteral("txt")));
    // Every cell starts with '|', the last column is padded too, lines end in CRLF, and the line
    // break in row 1 has become a space.
    const QByteArray expected =
        "|Ürün Adı      |Miktar        |Adet  |Tarih       |Açıklama       \r\n"
        "|Domates       |1.234,50      |12    |01.06.2025  |Şık & <güzel>  \r\n"
        "|Ihlamur İğde  |-0,75         |      |            |iki satır      \r\n"
        "|çöğüş         |1.000.000,00  |-3    |31.12.2024  |\"tırnak\"       \r\n";
    EXPECT_EQ(fileBytes(path), expected);
}

// Checks that the page starts with the HTML5 doctype, declares UTF-8 in a meta tag and has a style
// element, then matches every header and body cell.
TEST(TableExport, HtmlPageReadsBackCellByCell) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.html"));
    const MemoryTable table = sampleTable();
    ASSERT_TRUE(exportTable(table, path, QStringLiteral("html")));

    // The parser keeps th texts as the header and td texts per tr, dropping the header row, whose
    // list stays empty. HTMLParser decodes entities, so "Şık & <güzel>" reading back whole shows
    // the markup characters were escaped.
    static const char reader[] = R"(
import json, sys
from html.parser import HTMLParser
class Table(HTMLParser):
    def __init__(self):
        super().__init__()
        self.head, self.rows, self.cell, self.meta, self.styled = [], [], None, False, False
    def handle_starttag(self, tag, attrs):
        if tag == 'meta' and ('charset', 'utf-8') in attrs: self.meta = True
        if tag == 'style': self.styled = True
        if tag == 'tr': self.rows.append([])
        if tag in ('th', 'td'): self.cell = ''
    def handle_endtag(self, tag):
        if tag in ('th', 'td'):
            (self.head if tag == 'th' else self.rows[-1]).append(self.cell)
            self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
text = open(sys.argv[1], encoding='utf-8').read()
p = Table(); p.feed(text); p.close()
json.dump({"doctype": text.startswith('<!DOCTYPE html>'), "meta": p.meta, "styled": p.styled,
           "head": p.head, "rows": [r for r in p.rows if r]}, sys.stdout)
)";
    const QJsonObject page = runPython(reader, {path}).object();
    EXPECT_TRUE(page["doctype"].toBool());
    EXPECT_TRUE(page["meta"].toBool());
    EXPECT_TRUE(page["styled"].toBool());
    EXPECT_EQ(strings(page["head"]), captions(table));
    const QJsonArray rows = page["rows"].toArray();
    // Three data rows are expected; the header's tr holds no td and was dropped.
    ASSERT_EQ(rows.size(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(strings(rows.at(r)), rowTexts(table, r)) << "row " << r;
}

TEST(TableExport, XmlHasOneElementPerRowAndCellWithCaptions) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xml"));
    MemoryTable table = sampleTable();
    // A BEL control character goes into a text cell, to test how the XML output handles a
    // character XML cannot hold.
    table.rows_[1][4] = {QStringLiteral("zil\x07sesi"), QStringLiteral("zil\x07sesi")};
    ASSERT_TRUE(exportTable(table, path, QStringLiteral("xml")));

    // The reader emits each row element's children as tag, sutun attribute and text, with a
    // missing text read as the empty string.
    static const char reader[] = R"(
import json, sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
json.dump({"root": root.tag,
           "rows": [[[c.tag, c.get('sutun'), c.text or ''] for c in row] for row in root]},
          sys.stdout)
)";
    const QJsonObject doc = runPython(reader, {path}).object();
    EXPECT_EQ(doc["root"].toString(), QStringLiteral("tablo"));
    const QJsonArray rows = doc["rows"].toArray();
    ASSERT_EQ(rows.size(), 3);
    // A control character cannot appear in XML; it becomes U+FFFD.
    table.rows_[1][4].text_ = QStringLiteral("zil\uFFFDsesi");
    // The expected text was changed only after the export ran, so the change affects just the
    // comparison.
    for (int r = 0; r < 3; ++r) {
        const QJsonArray cells = rows.at(r).toArray();
        ASSERT_EQ(cells.size(), 5);
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(cells.at(c)[0].toString(), QStringLiteral("hucre"));
            EXPECT_EQ(cells.at(c)[1].toString(), table.columns_[c].caption_);
            EXPECT_EQ(cells.at(c)[2].toString(), table.rows_[r][c].text_) << r << "," << c;
        }
    }
}

// Besides the cell types, checks a bold header row, each data cell's number format, and that data
// cells are not bold.
TEST(TableExport, WorkbookKeepsNumbersAndDatesAsSuch) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xls"));
    MemoryTable table = sampleTable();
    // A value that is not a number in a number column goes in as the shown text.
    table.rows_[1][2] = {QStringLiteral("yok"), QStringLiteral("(yok)")};
    ASSERT_TRUE(exportTable(table, path, QStringLiteral("xls")));

    // readWorkbook first requires a clean structural walk, so this test also checks the file's
    // container and record layout.
    const QJsonArray sheets = readWorkbook(path).array();
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = sheets.at(0)["rows"].toArray();
    // One header row plus the three data rows.
    ASSERT_EQ(rows.size(), 4);
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(rows.at(0)[c][0].toInt(), 1);
        EXPECT_EQ(rows.at(0)[c][1].toString(), table.columns_[c].caption_);
        EXPECT_TRUE(rows.at(0)[c][3].toBool()) << "header cell " << c << " is not bold";
    }
    const QString money = QStringLiteral("#,##0.00;-#,##0.00");
    const QString count = QStringLiteral("#,##0;-#,##0");
    const QString date = QStringLiteral("dd.mm.yyyy");
    const QString general = QStringLiteral("General");
    // [type, value, format] per cell; type 0 is an empty cell.
    const QJsonArray expected = QJsonDocument::fromJson(R"json([
        [[1, "Domates"], [2, 1234.5], [2, 12], [3, 45809], [1, "Şık & <güzel>"]],
        [[1, "Ihlamur İğde"], [2, -0.75], [1, "(yok)"], [0, ""], [0, ""]],
        [[1, "çöğüş"], [2, 1000000], [2, -3], [3, 45657], [1, "\"tırnak\""]]
    ])json")
                                    .array();
    // Dates come back as day serial numbers: 2024-12-31 reads 45657 and 2025-06-01 reads 45809,
    // which is 152 days later.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
            const QJsonArray got = rows.at(r + 1)[c].toArray();
            const QJsonArray want = expected.at(r)[c].toArray();
            ASSERT_EQ(got.at(0).toInt(), want.at(0).toInt());
            // Texts must match exactly; numbers are compared as doubles.
            if (want.at(1).isString())
                EXPECT_EQ(got.at(1).toString(), want.at(1).toString());
            else
                EXPECT_DOUBLE_EQ(got.at(1).toDouble(), want.at(1).toDouble());
            const int type = want.at(0).toInt();
            // Dates expect dd.mm.yyyy and texts General. Numbers expect their column's format:
            // column 1 the two-decimal one, column 2 the integer one.
            const QString format = type == 3 ? date : type == 1 ? general : c == 1 ? money : count;
            // The readback gives empty cells no format, so only filled cells are checked for
            // format and boldness.
            if (type != 0) {
                EXPECT_EQ(got.at(2).toString(), format);
                EXPECT_FALSE(got.at(3).toBool());
            }
        }
    }
}

TEST(TableExport, FailuresLeaveNothingUnderTheChosenName) {
    // Each word runs in its own temporary folder.
    for (const char *word : {"xls", "txt", "html", "xml"}) {
        SCOPED_TRACE(word);
        QTemporaryDir dir;
        const QString w = QString::fromLatin1(word);

        // The folder yok does not exist, so the export must throw ExportError naming the full path
        // and create nothing in dir.
        const QString missing = dir.filePath(QStringLiteral("yok/liste.") + w);
        try {
            exportTable(sampleTable(), missing, w);
            ADD_FAILURE() << "no error for a missing folder";
        } catch (const ExportError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(missing)) << e.what();
        }
        EXPECT_EQ(folderEntries(dir.path()), QStringList{});

        // A dataset that fails half-way keeps the previous file as it was.
        const QString path = dir.filePath(QStringLiteral("liste.") + w);
        // A file already under the chosen name stands for an earlier export.
        writeFile(path, "önceki");
        MemoryTable failing = sampleTable();
        // Rows 0 and 1 are read before row 2 throws, so the failure comes partway through the
        // write.
        failing.failAtRow_ = 2;
        EXPECT_THROW(exportTable(failing, path, w), std::runtime_error);
        EXPECT_EQ(fileBytes(path), QByteArray("önceki"));
        // Only the original name remains, so no temporary file was left behind.
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QFileInfo(path).fileName()});

        // And a good export then replaces it.
        ASSERT_TRUE(exportTable(sampleTable(), path, w));
        EXPECT_NE(fileBytes(path), QByteArray("önceki"));
        // The replacement leaves no second file beside the exported one.
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QFileInfo(path).fileName()});
    }
}

// An unknown word and an empty one both make exportTable return false rather than throw, and no
// file is created.
TEST(TableExport, UnknownWordDoesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    EXPECT_FALSE(exportTable(sampleTable(), path, QStringLiteral("pdf")));
    EXPECT_FALSE(exportTable(sampleTable(), path, QString()));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{});
}
