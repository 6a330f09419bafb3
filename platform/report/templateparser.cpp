/*
 * Turns report template XML into a ReportTemplate and throws TemplateError, naming the file and
 * line, at the first problem. Parser walks the text with one QXmlStreamReader: run checks the
 * <report> root, then reads page, font and band elements in file order; readBand reads its text,
 * line and rect children through readObject. parseText splits a text object's content, and
 * parseExpression reads each bracketed part. The attribute helpers read from the reader's current
 * start element, so they must run before the reader moves on. Page and font settings are read into
 * tpl_ as they come, so they only affect bands that follow them in the file.
 */
#include "platform/report/templateparser.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>

namespace hal {

namespace {

QString where(const QString &file, int line) {
    QString out = file;
    if (line > 0)
        out += (out.isEmpty() ? QString() : QStringLiteral(", ")) +
               QStringLiteral("satır %1").arg(line);
    return out;
}

// Always throws; [[noreturn]] lets callers put no return after it.
[[noreturn]] void fail(const QString &file, int line, const QString &message) {
    throw TemplateError(file, line, message);
}

TextSegment literalSegment(const QString &text) {
    TextSegment seg;
    seg.text = text;
    return seg;
}

// Dataset, dot, and a double-quoted field name, with spaces allowed around the dot. frDBDataSet1 .
// "TUTAR" gives dataset frDBDataSet1 and field TUTAR. The quoted name may hold any character but a
// quote. The regex is static, so it is compiled once.
const QRegularExpression &quotedField() {
    static const QRegularExpression re(QStringLiteral(R"re(^(\w+)\s*\.\s*"([^"]+)"$)re"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// The unquoted form a.b: word characters only on both sides, with no spaces.
const QRegularExpression &plainField() {
    static const QRegularExpression re(QStringLiteral(R"(^(\w+)\.(\w+)$)"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Tries the quoted form before the plain one. On success it fills only dataSet and field and
// leaves kind to the caller.
bool parseFieldRef(const QString &text, TextSegment &seg) {
    for (const QRegularExpression *re : {&quotedField(), &plainField()}) {
        const QRegularExpressionMatch m = re->match(text);
        if (m.hasMatch()) {
            seg.dataSet = m.captured(1);
            seg.field = m.captured(2);
            return true;
        }
    }
    return false;
}

// Checks run in a fixed order: split off a format, then keywords, aggregates, field references and
// plain variables. Anything else fails with the original bracket content in the message.
TextSegment parseExpression(const QString &content, const QString &file, int line) {
    // Needs whitespace before the #, so PAGE# and LINE# are not split. The lazy first group splits
    // at the first such #: "a.b #,0.00" gives expression a.b and format ",0.00".
    static const QRegularExpression formatSplit(QStringLiteral(R"(^(.*?)\s+#(.*)$)"));
    static const QRegularExpression aggregate(
        QStringLiteral(R"(^(SUM|COUNT|AVG|MIN|MAX)\s*\(\s*(DISTINCT\s+)?(.*?)\s*\)$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression identifier(QStringLiteral(R"(^\w+$)"),
                                               QRegularExpression::UseUnicodePropertiesOption);

    TextSegment seg;
    QString expr = content.trimmed();
    const QRegularExpressionMatch fm = formatSplit.match(expr);
    if (fm.hasMatch()) {
        expr = fm.captured(1).trimmed();
        seg.format = fm.captured(2).trimmed();
        // A doubled hash loses one. In "x ##,0" the captured format "#,0" becomes ",0", and "x
        // ###" gives "#".
        if (seg.format.startsWith(QLatin1Char('#')) && seg.format.size() > 1 &&
            (seg.format[1] == QLatin1Char(',') || seg.format[1] == QLatin1Char('#')))
            seg.format.remove(0, 1);
    }
    // Keywords are compared in upper case, so "page#" and "Date" are accepted. A keyword segment
    // keeps any format it was given.
    const QString upper = expr.toUpper();
    static const QHash<QString, TextSegment::Kind> keywords = {
        {QStringLiteral("DATE"), TextSegment::Kind::Date},
        {QStringLiteral("TIME"), TextSegment::Kind::Time},
        {QStringLiteral("PAGE#"), TextSegment::Kind::Page},
        {QStringLiteral("TOTALPAGES"), TextSegment::Kind::TotalPages},
        {QStringLiteral("LINE#"), TextSegment::Kind::Line}};
    if (keywords.contains(upper)) {
        seg.kind = keywords.value(upper);
        return seg;
    }
    // The match is case-insensitive, which is why the function name is upper-cased before the
    // lookup. Group 2 is set only when DISTINCT was written, and group 3 is the trimmed argument.
    if (const QRegularExpressionMatch am = aggregate.match(expr); am.hasMatch()) {
        static const QHash<QString, TextSegment::Aggregate> functions = {
            {QStringLiteral("SUM"), TextSegment::Aggregate::Sum},
            {QStringLiteral("COUNT"), TextSegment::Aggregate::Count},
            {QStringLiteral("AVG"), TextSegment::Aggregate::Avg},
            {QStringLiteral("MIN"), TextSegment::Aggregate::Min},
            {QStringLiteral("MAX"), TextSegment::Aggregate::Max}};
        seg.kind = TextSegment::Kind::Aggregate;
        seg.aggregate = functions.value(am.captured(1).toUpper());
        seg.distinct = !am.captured(2).isEmpty();
        const QString inner = am.captured(3);
        // DISTINCT is accepted only with COUNT; SUM(DISTINCT ...) and the like fail here.
        if (seg.distinct && seg.aggregate != TextSegment::Aggregate::Count)
            fail(file, line,
                 QStringLiteral("DISTINCT yalnız COUNT ile kullanılır, örnek: "
                                "COUNT(DISTINCT frDBDataSet1.\"TARIH\"): [%1]")
                     .arg(content));
        if (parseFieldRef(inner, seg))
            return seg;
        // A bare dataset name is allowed only in a plain COUNT. COUNT(frDBDataSet1) counts
        // records, leaving field empty, while COUNT(DISTINCT frDBDataSet1) falls through to the
        // failure.
        if (seg.aggregate == TextSegment::Aggregate::Count && !seg.distinct &&
            identifier.match(inner).hasMatch()) {
            seg.dataSet = inner;
            return seg;
        }
        fail(
            file, line,
            QStringLiteral("%1 içinde veri alanı beklenir, örnek: %1(frDBDataSet1.\"TUTAR\"): [%2]")
                .arg(am.captured(1).toUpper(), content));
    }
    if (parseFieldRef(expr, seg)) {
        seg.kind = TextSegment::Kind::Field;
        return seg;
    }
    // A single word with no dot becomes a variable, and its name is kept in text.
    if (identifier.match(expr).hasMatch()) {
        seg.kind = TextSegment::Kind::Variable;
        seg.text = expr;
        return seg;
    }
    fail(file, line, QStringLiteral("Anlaşılmayan ifade: [%1]").arg(content));
}

// Reads the attribute from the current element. A missing or empty attribute gives fallback, or
// fails when it is required. A given value must parse and lie within -10000 to 10000. Errors
// report the reader's current line, that of the start element.
double number(const QXmlStreamReader &xml, const char *name, double fallback, bool required,
              const QString &file) {
    const QStringView raw = xml.attributes().value(QLatin1String(name));
    const int line = int(xml.lineNumber());
    if (raw.isEmpty()) {
        if (required)
            fail(file, line,
                 QStringLiteral("<%1> için %2 özelliği eksik")
                     .arg(xml.name().toString(), QLatin1String(name)));
        return fallback;
    }
    bool ok = false;
    const double v = raw.toString().trimmed().toDouble(&ok);
    // toDouble takes "nan" and "inf" too; no size or position may be either.
    if (!ok || !std::isfinite(v) || v < -10000 || v > 10000)
        fail(file, line,
             QStringLiteral("Geçersiz sayı: %1=\"%2\"").arg(QLatin1String(name), raw.toString()));
    return v;
}

// Case-insensitive and trimmed. It accepts 1, true and evet as true, and 0, false, hayır and hayir
// as false. A missing attribute gives fallback, and any other text fails.
bool flag(const QXmlStreamReader &xml, const char *name, bool fallback, const QString &file) {
    const QString raw = xml.attributes().value(QLatin1String(name)).toString().trimmed().toLower();
    if (raw.isEmpty())
        return fallback;
    if (raw == QLatin1String("1") || raw == QLatin1String("true") || raw == QLatin1String("evet"))
        return true;
    if (raw == QLatin1String("0") || raw == QLatin1String("false") ||
        raw == QLatin1String("hayır") || raw == QLatin1String("hayir"))
        return false;
    fail(file, int(xml.lineNumber()),
         QStringLiteral("%1 için 1 ya da 0 beklenir: \"%2\"").arg(QLatin1String(name), raw));
}

// Returns the trimmed attribute, or an empty string when it is absent.
QString text(const QXmlStreamReader &xml, const char *name) {
    return xml.attributes().value(QLatin1String(name)).toString().trimmed();
}

// A missing fill gives an invalid QColor, which stands for no fill. Any value that
// QColor::fromString rejects fails.
QColor colour(const QXmlStreamReader &xml, const QString &file) {
    const QString raw = text(xml, "fill");
    if (raw.isEmpty())
        return {};
    QColor c = QColor::fromString(raw);
    if (!c.isValid())
        fail(file, int(xml.lineNumber()), QStringLiteral("Geçersiz renk: fill=\"%1\"").arg(raw));
    return c;
}

// Horizontal and vertical values are OR'd together, defaulting to left and vertical centre.
// align="right" with no valign gives AlignRight | AlignVCenter.
int alignment(const QXmlStreamReader &xml, const QString &file) {
    static const QHash<QString, int> horizontal = {{QStringLiteral("left"), Qt::AlignLeft},
                                                   {QStringLiteral("center"), Qt::AlignHCenter},
                                                   {QStringLiteral("right"), Qt::AlignRight},
                                                   {QStringLiteral("justify"), Qt::AlignJustify}};
    static const QHash<QString, int> vertical = {{QStringLiteral("top"), Qt::AlignTop},
                                                 {QStringLiteral("middle"), Qt::AlignVCenter},
                                                 {QStringLiteral("bottom"), Qt::AlignBottom}};
    const QString h = text(xml, "align").toLower();
    const QString v = text(xml, "valign").toLower();
    if (!h.isEmpty() && !horizontal.contains(h))
        fail(
            file, int(xml.lineNumber()),
            QStringLiteral("align için left, center, right ya da justify beklenir: \"%1\"").arg(h));
    if (!v.isEmpty() && !vertical.contains(v))
        fail(file, int(xml.lineNumber()),
             QStringLiteral("valign için top, middle ya da bottom beklenir: \"%1\"").arg(v));
    return horizontal.value(h, Qt::AlignLeft) | vertical.value(v, Qt::AlignVCenter);
}

// The attribute is a space-separated list whose values are OR'd: frame="left bottom" gives
// FrameLeft | FrameBottom. A missing attribute gives FrameNone, and an unknown word fails.
int frame(const QXmlStreamReader &xml, const QString &file) {
    static const QHash<QString, int> sides = {
        {QStringLiteral("all"), FrameAll},     {QStringLiteral("none"), FrameNone},
        {QStringLiteral("left"), FrameLeft},   {QStringLiteral("top"), FrameTop},
        {QStringLiteral("right"), FrameRight}, {QStringLiteral("bottom"), FrameBottom}};
    int out = FrameNone;
    const QStringList words =
        text(xml, "frame").toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &w : words) {
        if (!sides.contains(w))
            fail(file, int(xml.lineNumber()),
                 QStringLiteral("frame için all, none, left, top, right, bottom beklenir: \"%1\"")
                     .arg(w));
        out |= sides.value(w);
    }
    return out;
}

// Element text: lines trimmed, blank lines at both ends dropped.
QString objectText(const QString &raw) {
    QStringList lines = raw.split(QLatin1Char('\n'));
    // Only blank lines at the ends go; inner ones stay. "\n  a\n\n  b\n" splits to "", "a", "",
    // "b", "" and joins to "a\n\nb".
    for (QString &l : lines)
        l = l.trimmed();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

// Holds the reader, the file name used in messages, and the template being built. run moves tpl_
// out, so each Parser reads one document.
class Parser {
public:
    Parser(const QString &xml, const QString &file) : xml_(xml), file_(file) {}

    ReportTemplate run();

private:
    // Uses the reader's current line, which is the element being read or the position of an error.
    [[noreturn]] void failHere(const QString &message) { fail(file_, line(), message); }
    int line() const { return int(xml_.lineNumber()); }
    void readPage();
    void readBand(BandKind kind);
    ReportObject readObject();
    void skipToEnd();

    QXmlStreamReader xml_;
    QString file_;
    ReportTemplate tpl_;
};

// Consumes everything up to the current element's end tag, for elements that must be empty once
// their attributes are read. Text inside is ignored, and a child element fails.
void Parser::skipToEnd() {
    while (!xml_.atEnd()) {
        xml_.readNext();
        if (xml_.isEndElement())
            return;
        if (xml_.isStartElement())
            failHere(QStringLiteral("<%1> içinde alt öğe olamaz").arg(xml_.name().toString()));
    }
}

// The size defaults to A4 and the orientation to portrait. Each margin defaults to the value
// tpl_.page already holds.
void Parser::readPage() {
    const QString size = text(xml_, "size").toUpper();
    static const QHash<QString, QPageSize::PageSizeId> sizes = {
        {QStringLiteral("A3"), QPageSize::A3},
        {QStringLiteral("A4"), QPageSize::A4},
        {QStringLiteral("A5"), QPageSize::A5},
        {QStringLiteral("LETTER"), QPageSize::Letter}};
    if (!size.isEmpty() && !sizes.contains(size))
        failHere(QStringLiteral("Bilinmeyen sayfa boyutu: \"%1\" (A3, A4, A5, Letter)").arg(size));
    tpl_.page.size = sizes.value(size, QPageSize::A4);
    const QString orientation = text(xml_, "orientation").toLower();
    if (orientation == QLatin1String("landscape"))
        tpl_.page.orientation = QPageLayout::Landscape;
    else if (orientation.isEmpty() || orientation == QLatin1String("portrait"))
        tpl_.page.orientation = QPageLayout::Portrait;
    else
        failHere(QStringLiteral("orientation için portrait ya da landscape beklenir: \"%1\"")
                     .arg(orientation));
    tpl_.page.left = number(xml_, "left", tpl_.page.left, false, file_);
    tpl_.page.top = number(xml_, "top", tpl_.page.top, false, file_);
    tpl_.page.right = number(xml_, "right", tpl_.page.right, false, file_);
    tpl_.page.bottom = number(xml_, "bottom", tpl_.page.bottom, false, file_);
    // Each margin must be non-negative and must leave more than 20 across and down. With a page
    // width of 210, left + right must stay below 190.
    const QSizeF mm = tpl_.page.sizeMm();
    if (tpl_.page.left < 0 || tpl_.page.right < 0 || tpl_.page.top < 0 || tpl_.page.bottom < 0 ||
        tpl_.page.left + tpl_.page.right >= mm.width() - 20 ||
        tpl_.page.top + tpl_.page.bottom >= mm.height() - 20)
        failHere(QStringLiteral("Sayfa kenar boşlukları sayfaya sığmıyor"));
    skipToEnd();
}

// Reads attributes while the reader is on the start element. width is read for every kind as the
// stroke width, 0.2 by default. A line takes x1 to y2. Rect and text objects need positive w and
// h, and only text objects read a font and content.
ReportObject Parser::readObject() {
    ReportObject o;
    o.sourceLine = line();
    const QString name = xml_.name().toString();
    o.lineWidth = number(xml_, "width", 0.2, false, file_);
    if (name == QLatin1String("line")) {
        o.kind = ReportObject::Kind::Line;
        const double x1 = number(xml_, "x1", 0, true, file_);
        const double y1 = number(xml_, "y1", 0, true, file_);
        const double x2 = number(xml_, "x2", 0, true, file_);
        const double y2 = number(xml_, "y2", 0, true, file_);
        o.line = QLineF(x1, y1, x2, y2);
        skipToEnd();
        return o;
    }
    const double x = number(xml_, "x", 0, true, file_);
    const double y = number(xml_, "y", 0, true, file_);
    const double w = number(xml_, "w", 0, true, file_);
    const double h = number(xml_, "h", 0, true, file_);
    o.rect = QRectF(x, y, w, h);
    if (o.rect.width() <= 0 || o.rect.height() <= 0)
        failHere(QStringLiteral("<%1> için w ve h sıfırdan büyük olmalı").arg(name));
    o.fill = colour(xml_, file_);
    if (name == QLatin1String("rect")) {
        o.kind = ReportObject::Kind::Rect;
        skipToEnd();
        return o;
    }
    o.kind = ReportObject::Kind::Text;
    o.family = text(xml_, "font");
    if (o.family.isEmpty())
        o.family = tpl_.defaultFamily;
    // The size falls back to the current <font> default, and the 3 to 72 range is checked even
    // when that default is used.
    o.pointSize = number(xml_, "size", tpl_.defaultPointSize, false, file_);
    if (o.pointSize < 3 || o.pointSize > 72)
        failHere(QStringLiteral("Yazı boyu 3 ile 72 arasında olmalı"));
    o.bold = flag(xml_, "bold", false, file_);
    o.italic = flag(xml_, "italic", false, file_);
    o.alignment = alignment(xml_, file_);
    o.frame = frame(xml_, file_);
    o.wordWrap = flag(xml_, "wrap", false, file_);
    o.stretch = flag(xml_, "stretch", false, file_);
    o.format = text(xml_, "format");
    // Taken before readElementText, which moves the reader to the end tag.
    const int startLine = line();
    // With ErrorOnUnexpectedElement a child element becomes a reader error instead of being read
    // past.
    const QString raw = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml_.hasError())
        failHere(QStringLiteral("<text> içinde yalnız yazı olabilir"));
    o.source = objectText(raw);
    static const QRegularExpression firstVisible(QStringLiteral("\\S"));
    const qsizetype visible = raw.indexOf(firstVisible);
    const int skipped = visible < 0 ? 0 : int(raw.left(visible).count(QLatin1Char('\n')));
    o.segments = parseText(o.source, file_, startLine + skipped);
    return o;
}

// The height must be positive and fit between the top and bottom margins of the page read so far.
// A master band needs dataset, and group bands need field.
void Parser::readBand(BandKind kind) {
    ReportBand band;
    band.kind = kind;
    band.sourceLine = line();
    band.height = number(xml_, "height", 0, true, file_);
    if (band.height <= 0)
        failHere(QStringLiteral("Bant yüksekliği sıfırdan büyük olmalı"));
    band.dataSet = text(xml_, "dataset");
    band.field = text(xml_, "field");
    const bool group = kind == BandKind::GroupHeader || kind == BandKind::GroupFooter;
    if (kind == BandKind::Master && band.dataSet.isEmpty())
        failHere(QStringLiteral("<master> için dataset özelliği eksik"));
    if (group && band.field.isEmpty())
        failHere(QStringLiteral("<%1> için field özelliği eksik").arg(xml_.name().toString()));
    // Group bands are looked up by kind and field, other bands by kind alone, so two group headers
    // may share a kind when their fields differ.
    if (group ? tpl_.groupBand(kind, band.field) != nullptr : tpl_.band(kind) != nullptr)
        failHere(QStringLiteral("<%1> bandı ikinci kez yazılmış").arg(xml_.name().toString()));
    if (band.height > tpl_.page.sizeMm().height() - tpl_.page.top - tpl_.page.bottom)
        failHere(QStringLiteral("Bant sayfaya sığmıyor"));
    // The loop ends at the band's end tag. Each child must be text, line or rect.
    while (xml_.readNextStartElement()) {
        const QString name = xml_.name().toString();
        if (name != QLatin1String("text") && name != QLatin1String("line") &&
            name != QLatin1String("rect"))
            failHere(
                QStringLiteral("Bant içinde bilinmeyen öğe: <%1> (text, line, rect)").arg(name));
        band.objects.push_back(readObject());
    }
    tpl_.bands.push_back(std::move(band));
}

ReportTemplate Parser::run() {
    // A document with no root element fails, reporting the XML error when there is one.
    if (!xml_.readNextStartElement()) {
        if (xml_.hasError())
            failHere(QStringLiteral("XML hatası: %1").arg(xml_.errorString()));
        failHere(QStringLiteral("Şablon boş"));
    }
    if (xml_.name() != QLatin1String("report"))
        failHere(
            QStringLiteral("Kök öğe <report> olmalı, <%1> bulundu").arg(xml_.name().toString()));
    tpl_.title = text(xml_, "title");
    static const QHash<QString, BandKind> bands = {
        {QStringLiteral("title"), BandKind::Title},
        {QStringLiteral("pageheader"), BandKind::PageHeader},
        {QStringLiteral("groupheader"), BandKind::GroupHeader},
        {QStringLiteral("master"), BandKind::Master},
        {QStringLiteral("groupfooter"), BandKind::GroupFooter},
        {QStringLiteral("summary"), BandKind::Summary},
        {QStringLiteral("pagefooter"), BandKind::PageFooter}};
    // Remembers the line of the first group band, so the master check after the loop can point at
    // it. 0 means there is none, and the master may come before or after the groups.
    int firstGroupLine = 0;
    while (xml_.readNextStartElement()) {
        const QString name = xml_.name().toString();
        if (name == QLatin1String("page")) {
            readPage();
        } else if (name == QLatin1String("font")) {
            const QString family = text(xml_, "family");
            if (!family.isEmpty())
                tpl_.defaultFamily = family;
            tpl_.defaultPointSize = number(xml_, "size", tpl_.defaultPointSize, false, file_);
            skipToEnd();
        } else if (bands.contains(name)) {
            if (firstGroupLine == 0 && name.startsWith(QLatin1String("group")))
                firstGroupLine = line();
            readBand(bands.value(name));
        } else {
            failHere(QStringLiteral("Bilinmeyen öğe: <%1>").arg(name));
        }
    }
    // Reading stops at the root's end tag or at an error. A custom error keeps its own text, and
    // other errors get the XML error prefix.
    if (xml_.hasError()) {
        if (xml_.error() == QXmlStreamReader::CustomError)
            failHere(xml_.errorString());
        failHere(QStringLiteral("XML hatası: %1").arg(xml_.errorString()));
    }
    if (firstGroupLine > 0 && !tpl_.master())
        fail(file_, firstGroupLine, QStringLiteral("Grup bandı için bir <master> bandı gerekli"));
    return std::move(tpl_);
}

} // namespace

// what() holds the location prefix and the message, while file, line and message stay available
// separately.
TemplateError::TemplateError(const QString &file, int line, const QString &message)
    : std::runtime_error((where(file, line).isEmpty()
                              ? message
                              : where(file, line) + QStringLiteral(": ") + message)
                             .toStdString()),
      file_(file), line_(line), message_(message) {}

// Scans for each [ and the next ]. The text between them becomes an expression, and everything
// else becomes literal pieces. An unmatched [ and everything after it stays literal.
std::vector<TextSegment> parseText(const QString &text, const QString &fileName, int line) {
    std::vector<TextSegment> out;
    QString literal;
    qsizetype pos = 0;
    // Line breaks are counted once, up to each bracket in turn.
    qsizetype counted = 0;
    int exprLine = line;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open + 1);
        if (open < 0 || close < 0) {
            literal += text.mid(pos);
            break;
        }
        literal += text.mid(pos, open - pos);
        const QString content = text.mid(open + 1, close - open - 1);
        exprLine += int(QStringView(text).mid(counted, open - counted).count(QLatin1Char('\n')));
        counted = open;
        // "[]" and "[  ]" are refused rather than read as empty expressions.
        if (content.trimmed().isEmpty())
            fail(fileName, exprLine, QStringLiteral("Boş ifade: []"));
        // Pending literal text is flushed before each expression, so the segments keep the text's
        // order. Adjacent brackets add no empty literal.
        if (!literal.isEmpty()) {
            out.push_back(literalSegment(literal));
            literal.clear();
        }
        out.push_back(parseExpression(content, fileName, exprLine));
        pos = close + 1;
    }
    if (!literal.isEmpty())
        out.push_back(literalSegment(literal));
    return out;
}

// A new Parser is made for each call.
ReportTemplate parseTemplate(const QString &xml, const QString &fileName) {
    return Parser(xml, fileName).run();
}

} // namespace hal
