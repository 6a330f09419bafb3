/*
 * Colours template XML block by block. The constructor builds an ordered list of regex rules, each
 * with a format and the capture group to colour. highlightBlock applies every match of each rule
 * in that order, so where matches overlap a later rule's format wins. Comments are painted last,
 * over everything else, and carry from one block to the next through the block state, where 1
 * means a comment is still open.
 */
#include "platform/report/templatehighlighter.h"

namespace hal {

namespace {

QTextCharFormat charFormat(const QColor &colour, bool bold = false) {
    QTextCharFormat f;
    f.setForeground(colour);
    if (bold)
        f.setFontWeight(QFont::Bold);
    return f;
}

} // namespace

TemplateHighlighter::TemplateHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {
    // Tag openers such as <band or </band, and the closing > or />, are coloured as a whole match
    // (group 0).
    rules_.push_back({QRegularExpression(QStringLiteral(R"(</?[A-Za-z]+|/?>)")),
                      charFormat(QColor(0, 0, 160), true), 0});
    // Only group 1, the attribute name, is coloured. The leading space and the = keep whatever
    // format they had before.
    rules_.push_back({QRegularExpression(QStringLiteral(R"(\s([A-Za-z]+)=)")),
                      charFormat(QColor(150, 60, 0)), 1});
    rules_.push_back(
        {QRegularExpression(QStringLiteral(R"("[^"]*")")), charFormat(QColor(0, 120, 0)), 0});
    QTextCharFormat expression = charFormat(QColor(140, 0, 140), true);
    expression.setBackground(QColor(248, 238, 250));
    // Matches only a bracket pair with no bracket inside, so in [a[b]] just [b] is coloured.
    rules_.push_back({QRegularExpression(QStringLiteral(R"(\[[^\[\]]*\])")), expression, 0});
    comment_ = charFormat(QColor(128, 128, 128));
    comment_.setFontItalic(true);
}

void TemplateHighlighter::highlightBlock(const QString &text) {
    for (const Rule &rule : rules_) {
        auto it = rule.pattern.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            setFormat(int(m.capturedStart(rule.group)), int(m.capturedLength(rule.group)),
                      rule.format);
        }
    }
    // Comments may span lines: state 1 means "inside a comment".
    int start = previousBlockState() == 1 ? 0 : int(text.indexOf(QLatin1String("<!--")));
    // Set before scanning, so a block that closes its comment or never opens one stops the
    // carry-over. QSyntaxHighlighter rehighlights the next block when this state changes.
    setCurrentBlockState(0);
    while (start >= 0) {
        const int end = int(text.indexOf(QLatin1String("-->"), start));
        if (end < 0) {
            setFormat(start, int(text.size()) - start, comment_);
            setCurrentBlockState(1);
            return;
        }
        // end + 3 takes in the three characters of --> so the closer is greyed too.
        setFormat(start, end + 3 - start, comment_);
        start = int(text.indexOf(QLatin1String("<!--"), end + 3));
    }
}

} // namespace hal
