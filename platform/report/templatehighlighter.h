#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <vector>

namespace hal {

// Colours a template's XML: tags, attributes, values, comments and the
// bracketed expressions inside texts.
class TemplateHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    explicit TemplateHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    struct Rule {
        QRegularExpression pattern;
        QTextCharFormat format;
        int group;
    };
    std::vector<Rule> rules_;
    QTextCharFormat comment_;
};

} // namespace hal
