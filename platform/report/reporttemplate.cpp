/*
 * Answers questions about a parsed report template by walking its bands, their objects and their
 * text segments. It finds the first band of a kind or of a group field, and lists the group
 * fields, datasets, variables and dataset fields the template refers to. Each list keeps
 * first-seen order and drops repeats. Dataset and field names are compared without regard to case;
 * variable names are compared exactly.
 */
#include "platform/report/reporttemplate.h"

namespace hal {

namespace {

// A linear scan keeps first-appearance order: adding "Code" and then "CODE" keeps only "Code".
void addUnique(QStringList &list, const QString &name) {
    for (const QString &n : list)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return;
    list.append(name);
}

} // namespace

bool ReportObject::usesTotalPages() const {
    for (const TextSegment &s : segments)
        if (s.kind == TextSegment::Kind::TotalPages)
            return true;
    return false;
}

QSizeF PageSetup::sizeMm() const {
    const QSizeF s = QPageSize(size).size(QPageSize::Millimeter);
    // Landscape swaps width and height, so A4's 210 x 297 mm becomes 297 x 210.
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

// Returns the first band of that kind; later bands of the same kind are never returned. The
// pointer points into bands and is invalid once that vector changes.
const ReportBand *ReportTemplate::band(BandKind kind) const {
    for (const ReportBand &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

// The order follows band order. A header and footer on the same field add it once, at whichever
// band comes first.
QStringList ReportTemplate::groupFields() const {
    QStringList out;
    for (const ReportBand &b : bands)
        if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter)
            addUnique(out, b.field);
    return out;
}

const ReportBand *ReportTemplate::groupBand(BandKind kind, const QString &field) const {
    for (const ReportBand &b : bands)
        if (b.kind == kind && b.field.compare(field, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// The master's dataset is listed first, before any dataset named in a text, even one that appears
// in an earlier band.
QStringList ReportTemplate::dataSets() const {
    QStringList out;
    if (const ReportBand *m = master())
        addUnique(out, m->dataSet);
    for (const ReportBand &b : bands)
        for (const ReportObject &o : b.objects)
            for (const TextSegment &s : o.segments)
                if (!s.dataSet.isEmpty())
                    addUnique(out, s.dataSet);
    return out;
}

QStringList ReportTemplate::variables() const {
    QStringList out;
    for (const ReportBand &b : bands)
        for (const ReportObject &o : b.objects)
            for (const TextSegment &s : o.segments)
                if (s.kind == TextSegment::Kind::Variable && !out.contains(s.text))
                    out.append(s.text);
    return out;
}

std::vector<FieldRef> ReportTemplate::fields() const {
    std::vector<FieldRef> out;
    auto add = [&out](const FieldRef &ref) {
        for (const FieldRef &f : out)
            if (f.dataSet.compare(ref.dataSet, Qt::CaseInsensitive) == 0 &&
                f.field.compare(ref.field, Qt::CaseInsensitive) == 0)
                return;
        out.push_back(ref);
    };
    const ReportBand *m = master();
    for (const ReportBand &b : bands) {
        // A band's group field is taken as a field of the master dataset. Without a master band it
        // is left out.
        if (!b.field.isEmpty() && m)
            add({m->dataSet, b.field});
        for (const ReportObject &o : b.objects)
            for (const TextSegment &s : o.segments)
                if (!s.dataSet.isEmpty() && !s.field.isEmpty())
                    add({s.dataSet, s.field});
    }
    return out;
}

} // namespace hal
