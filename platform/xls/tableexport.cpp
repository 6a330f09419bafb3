/*
 * Writes a TableSource as plain text, HTML, XML or a BIFF8 workbook, chosen by exportTable from a
 * case-insensitive word. Each writer walks the source's own cursor with first()/next()/atEnd() and
 * writes through QSaveFile, so the target is replaced only when commit succeeds. The text form
 * walks the rows twice, once to measure column widths and once to write; the others walk once.
 */
#include "platform/xls/tableexport.h"

#include "platform/value/valuekind.h"
#include "platform/xls/exporterror.h"
#include "platform/xls/numberformat.h"
#include "platform/xls/xlswriter.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <vector>

namespace hal {

namespace {

using Kind = TableSource::Kind;

// Counts UTF-16 units but skips low surrogates, so a surrogate pair counts as one character: a
// letter followed by an emoji has size 3 and width 2.
int textWidth(const QString &text) {
    int width = 0;
    for (const QChar c : text)
        width += c.isLowSurrogate() ? 0 : 1;
    return width;
}

// Collects text and writes it to the file as UTF-8 in large pieces.
class TextFile {
public:
    explicit TextFile(const QString &path) : file_(path) { openTarget(file_); }

    TextFile &operator<<(QStringView text) {
        pending_ += text;
        // Text is gathered until 32768 UTF-16 units are pending, and each piece is appended whole
        // before a flush, so a surrogate pair inside one piece is never split between UTF-8
        // chunks.
        if (pending_.size() >= (1 << 15))
            flush();
        return *this;
    }

    void commit() {
        flush();
        // QSaveFile::commit moves the finished file into place; without a commit the temporary
        // copy is discarded.
        if (!file_.commit())
            throw ExportError(file_.fileName(), file_.errorString());
    }

private:
    void flush() {
        const QByteArray bytes = pending_.toUtf8();
        if (file_.write(bytes) != bytes.size())
            throw ExportError(file_.fileName(), file_.errorString());
        pending_.clear();
    }

    QSaveFile file_;
    QString pending_;
};

// A row of the text form is one line: line breaks and tabs in a cell become spaces.
QString oneLine(QString text) {
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return text;
}

// Plain text for any editor. UTF-8 rather than the database's WIN1254: a cell
// may hold characters outside that code page, and UTF-8 keeps every Turkish
// letter intact for readers on any system. Each cell is "|" and its text padded
// to the column's longest text plus two spaces; rows end in CR LF. The walk
// runs twice, first to measure the columns, so nothing is held in memory.
void exportText(const TableSource &source, const QString &path) {
    const int columns = source.columnCount();
    std::vector<int> widths(columns);
    for (int c = 0; c < columns; ++c)
        widths[c] = textWidth(oneLine(source.caption(c)));
    for (source.first(); !source.atEnd(); source.next()) {
        for (int c = 0; c < columns; ++c)
            widths[c] = std::max(widths[c], textWidth(oneLine(source.displayText(c))));
    }

    TextFile out(path);
    const auto cell = [&](int c, const QString &text) {
        const QString line = oneLine(text);
        // Padding is the column width minus this text's width plus two: width 5 and text "abc"
        // give four spaces, "|abc    ". This relies on the second walk yielding the same texts as
        // the first.
        out << u"|" << line << QString(widths[c] - textWidth(line) + 2, u' ');
    };
    for (int c = 0; c < columns; ++c)
        cell(c, source.caption(c));
    out << u"\r\n";
    for (source.first(); !source.atEnd(); source.next()) {
        for (int c = 0; c < columns; ++c)
            cell(c, source.displayText(c));
        out << u"\r\n";
    }
    out.commit();
}

void exportHtml(const TableSource &source, const QString &path) {
    const int columns = source.columnCount();
    TextFile out(path);
    // The page title is the file name without its last suffix, HTML-escaped.
    out << u"<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>"
        << QFileInfo(path).completeBaseName().toHtmlEscaped()
        << u"</title>\n<style>\n"
           u"body{font-family:Arial,Helvetica,sans-serif;font-size:10pt}\n"
           u"table{border-collapse:collapse}\n"
           u"th,td{border:1px solid #9a9a9a;padding:2px 6px;vertical-align:top}\n"
           u"th{background:#e4e8ee;text-align:left}\n"
           u"tr:nth-child(even) td{background:#f6f7f9}\n"
           u"td.n{text-align:right;white-space:nowrap}\n"
           u"</style>\n</head>\n<body>\n<table>\n<thead>\n<tr>";
    for (int c = 0; c < columns; ++c)
        out << u"<th>" << source.caption(c).toHtmlEscaped() << u"</th>";
    out << u"</tr>\n</thead>\n<tbody>\n";
    for (source.first(); !source.atEnd(); source.next()) {
        out << u"<tr>";
        for (int c = 0; c < columns; ++c) {
            // Number and Date columns get class n, right-aligned without wrapping; only Text
            // columns stay left-aligned.
            out << (source.kind(c) == Kind::Text ? u"<td>" : u"<td class=\"n\">")
                << source.displayText(c).toHtmlEscaped() << u"</td>";
        }
        out << u"</tr>\n";
    }
    out << u"</tbody>\n</table>\n</body>\n</html>\n";
    out.commit();
}

// XML 1.0 cannot carry most control characters, not even escaped.
QString xmlSafe(QString text) {
    // Each bad UTF-16 unit is replaced in place by U+FFFD, so the length stays the same: "a",
    // U+0001, "b" becomes "a", U+FFFD, "b".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const bool control = c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r';
        // A high surrogate is lone when it is last or not followed by a low one; a low surrogate
        // is lone when it is first or not preceded by a high one.
        const bool lone =
            QChar::isHighSurrogate(c)
                ? i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate()
                : QChar::isLowSurrogate(c) && (i == 0 || !text.at(i - 1).isHighSurrogate());
        if (control || lone || c == 0xFFFE || c == 0xFFFF)
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

void exportXml(const TableSource &source, const QString &path) {
    const int columns = source.columnCount();
    QStringList captions;
    for (int c = 0; c < columns; ++c)
        captions << xmlSafe(source.caption(c));

    QSaveFile file(path);
    openTarget(file);
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("tablo"));
    for (source.first(); !source.atEnd(); source.next()) {
        xml.writeStartElement(QStringLiteral("satir"));
        for (int c = 0; c < columns; ++c) {
            xml.writeStartElement(QStringLiteral("hucre"));
            // The cleaned captions are computed once and repeated as the sutun attribute of every
            // cell; an empty text leaves the element empty.
            xml.writeAttribute(QStringLiteral("sutun"), captions.at(c));
            const QString text = source.displayText(c);
            if (!text.isEmpty())
                xml.writeCharacters(xmlSafe(text));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    // On a writer error commit is never reached, so the temporary file is discarded when file goes
    // out of scope.
    if (xml.hasError() || !file.commit())
        throw ExportError(path, file.errorString());
}

// The kind of the usual cell values without copying them; the rest as everywhere.
ValueKind cellKind(const QVariant &value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        // Only a null QString counts as Null; an empty but non-null string is Text.
        return static_cast<const QString *>(value.constData())->isNull() ? ValueKind::Null
                                                                         : ValueKind::Text;
    case QMetaType::Double:
        return ValueKind::Float;
    case QMetaType::Int:
    case QMetaType::LongLong:
        return ValueKind::Integer;
    default:
        return valueKind(value);
    }
}

// What the workbook gets for a cell: numbers and dates as such where the value
// is one, otherwise the text the grid shows.
void addWorkbookCell(XlsWriter &writer, const TableSource &source, int column, Kind kind) {
    const QVariant value = source.value(column);
    const ValueKind given = cellKind(value);
    // A null value writes no cell, so the spreadsheet cell stays blank.
    if (given == ValueKind::Null)
        return;
    // Numbers and dates go in as values only when the column and the value agree; a Number column
    // holding a text such as "n/a" gets its display text instead.
    if ((kind == Kind::Number && isNumberKind(given)) || (kind == Kind::Date && isDateKind(given)))
        writer.addCell(column, value);
    else
        writer.addText(column, source.displayText(column));
}

void exportWorkbook(const TableSource &source, const QString &path) {
    const int columns = source.columnCount();
    std::vector<XlsColumn> layout;
    std::vector<Kind> kinds;
    QStringList captions;
    for (int c = 0; c < columns; ++c) {
        kinds.push_back(source.kind(c));
        captions << source.caption(c);
        // Only Number columns get a spreadsheet number format, derived from the grid's display
        // format; the empty format of other columns leaves them on the general cell format.
        layout.push_back({kinds.back() == Kind::Number
                              ? spreadsheetNumberFormat(source.displayFormat(c))
                              : QString(),
                          0});
    }

    XlsWriter writer;
    writer.begin(path, QStringLiteral("Sayfa1"), std::move(layout));
    writer.addHeader(captions);
    for (source.first(); !source.atEnd(); source.next()) {
        for (int c = 0; c < columns; ++c)
            addWorkbookCell(writer, source, c, kinds[c]);
        // endRow runs for every source row, so an all-null row still takes a sheet row and the
        // sheet's rows stay aligned with the source.
        writer.endRow();
    }
    writer.finish();
}

} // namespace

bool exportTable(const TableSource &source, const QString &path, const QString &word) {
    // Lowercased first, so "XLS" and "Txt" are accepted as well.
    const QString w = word.toLower();
    if (w == u"xls")
        exportWorkbook(source, path);
    else if (w == u"txt")
        exportText(source, path);
    else if (w == u"html")
        exportHtml(source, path);
    else if (w == u"xml")
        exportXml(source, path);
    else
        return false;
    return true;
}

} // namespace hal
