/*
 * Converts grid display formats into spreadsheet number formats section by section. Runs of digit
 * placeholders, commas and dots are rewritten as number patterns, quoted text becomes
 * double-quoted, and other characters pass through. decimalPlaces reads back the digits after the
 * dot in the first section.
 */
#include "platform/xls/numberformat.h"

#include <QStringList>

namespace hal {

namespace {

bool isDigitPlaceholder(QChar c) {
    return c == u'0' || c == u'#';
}

// Integer part with grouping: the required digits stay '0', the rest become '#',
// and at least one full group is shown so the separator can appear ("#,##0").
QString groupedIntegerPart(const QString &digits) {
    // Keeps the count of '0's as required digits. "0" gives "#,##0", and "000000" gives "000,000".
    const qsizetype zeros = digits.count(u'0');
    const qsizetype positions = std::max<qsizetype>(4, digits.size());
    QString out;
    for (qsizetype i = 0; i < positions; ++i) {
        if (i > 0 && i % 3 == 0)
            out.prepend(u',');
        out.prepend(i < zeros ? u'0' : u'#');
    }
    return out;
}

QString convertNumber(const QString &pattern) {
    // A comma anywhere in the run turns on grouping, and every comma is then removed, those after
    // the dot included. ",0.00" gives "#,##0.00". ".00" has no integer digits and gets "0.00".
    const bool grouped = pattern.contains(u',');
    QString plain = pattern;
    plain.remove(u',');
    const qsizetype dot = plain.indexOf(u'.');
    QString integer = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot);
    if (grouped)
        integer = groupedIntegerPart(integer);
    else if (integer.isEmpty())
        integer = QStringLiteral("0");
    return integer + fraction;
}

QString convertSection(const QString &section) {
    QString out;
    qsizetype i = 0;
    while (i < section.size()) {
        const QChar c = section.at(i);
        if (c == u'"' || c == u'\'') {
            // Literal text: the spreadsheet only knows double quotes.
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            out += u'"' + section.mid(i + 1, stop - i - 1) + u'"';
            i = stop + 1;
        } else if (isDigitPlaceholder(c) || c == u',' || c == u'.') {
            qsizetype j = i;
            while (j < section.size() && (isDigitPlaceholder(section.at(j)) ||
                                          section.at(j) == u',' || section.at(j) == u'.'))
                ++j;
            out += convertNumber(section.mid(i, j - i));
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace

QString spreadsheetNumberFormat(const QString &gridFormat) {
    const QString trimmed = gridFormat.trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList sections;
    for (const QString &section : trimmed.split(u';'))
        sections << convertSection(section);
    return sections.join(u';');
}

// "#,##0.00" gives 2, a format without a dot gives 0, and "0.0%" gives 1, because only
// placeholders directly after the dot count.
int decimalPlaces(const QString &spreadsheetFormat) {
    if (spreadsheetFormat.isEmpty())
        return -1;
    const QString first = spreadsheetFormat.section(u';', 0, 0);
    const qsizetype dot = first.indexOf(u'.');
    if (dot < 0)
        return 0;
    int places = 0;
    for (qsizetype i = dot + 1; i < first.size() && isDigitPlaceholder(first.at(i)); ++i)
        ++places;
    return places;
}

} // namespace hal
