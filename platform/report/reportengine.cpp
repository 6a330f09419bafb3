/*
 * Lays a parsed report template out into prepared pages. prepareReport builds a Layout whose
 * constructor reads every dataset the template names into a Table, read in place when the source
 * keeps its rows or copied otherwise, gathers the master table's rows by the group fields and
 * derives the page geometry. run() starts the first page, then prints group headers, master rows
 * and group footers row by row through place(), which breaks the page when a band would cross the
 * footer; the summary and last footer follow, and the total page count is written into every item
 * that asked for it. All pages share one PageStore, where each placed band object becomes a shape
 * interned by object, shift, growth and stretch so that alike instances share one.
 */
#include "platform/report/reportengine.h"

#include "platform/report/pagerenderer.h"
#include "platform/db/rowstore.h"
#include "platform/report/reportformat.h"
#include "platform/value/valuekind.h"

#include <QDate>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>
#include <QTime>
#include <memory>

namespace hal {

namespace {

// Stands for the page count until the last page is known.
const QChar kTotalPagesMark(0xE000);

// A dataset's rows as the report reads them: where the source keeps them, or else the
// report's own copy, packed as a dataset packs them. The report may read them in any
// order and more than once; a year's movement report reads a million rows in place.
struct Table {
    // Keys are upper-cased so column() matches field names without regard to case.
    QHash<QString, int> columns; // upper-case name -> column
    // When set, values are read from the source through valueAt, so the source must not change
    // while the layout runs.
    const ReportData *kept = nullptr;
    db::RowStore copy;
    // Rows read, counted the same whether they were kept or copied.
    size_t count = 0;
    // Entries are raw row indexes; at() reads through them, read() does not.
    std::vector<uint32_t> order; // groups gathered; empty: as read

    // -1 for a field the dataset does not have.
    int column(const QString &field) const { return columns.value(field.toUpper(), -1); }
    int rowCount() const { return int(count); }
    // Row is an index in read order, before any gathering.
    QVariant read(size_t row, int column) const {
        return kept ? kept->valueAt(int(row), column) : copy.value(row, column);
    }
    // Row is a logical position: with groups gathered, position 0 is the first row of the first
    // group.
    QVariant at(int row, int column) const {
        return read(order.empty() ? size_t(row) : order[size_t(row)], column);
    }
};

// limit >= 0 stops after that many rows.
std::unique_ptr<Table> readTable(ReportData &data, qint64 limit) {
    auto table = std::make_unique<Table>();
    data.ensureOpen();
    const QStringList names = data.fieldNames();
    for (int i = 0; i < names.size(); ++i)
        table->columns.insert(names[i].toUpper(), i);
    const bool kept = data.keepsRows();
    // Copied sources reuse one row buffer with one slot per field, refilled and pushed for every
    // row; kept sources need none.
    std::vector<QVariant> row(kept ? 0 : size_t(names.size()));
    // A read that fails half-way still gives the dataset back to its views.
    struct EndReading {
        ReportData &data;
        // The destructor swallows any exception because it may run while one is already unwinding,
        // where a second throw would terminate.
        ~EndReading() {
            try {
                data.endReading();
            } catch (...) {
            }
        }
    } endReading{data};
    // A limit of -1 reads to eof(); with a limit of 3, three rows are taken and the loop stops at
    // the next check.
    for (data.first(); !data.eof() && (limit < 0 || qint64(table->count) < limit); data.next()) {
        ++table->count;
        // A kept source is only counted; its values are read later through valueAt.
        if (kept)
            continue;
        for (int i = 0; i < names.size(); ++i)
            row[size_t(i)] = data.value(i);
        table->copy.push_back(row);
    }
    // Pointing at the source happens after the loop, once the read from first() has run.
    if (kept)
        table->kept = &data;
    return table;
}

// A key under which equal values of a column meet (null apart from any text).
QString groupKey(const QVariant &v) {
    // Null and invalid values share one fixed key with no colon, so it never meets a non-null key;
    // others are keyed by type id and text, so integer 1 and text "1" fall into different groups.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("\x01");
    return QString::number(v.typeId()) + QLatin1Char(':') + v.toString();
}

// Orders `order` (indexes into the rows) so that the rows of one group value come
// together, in the order the values first appear, level by level (outermost first). A
// group then prints once even when the rows come in another order (by invoice number,
// or none); rows that are already grouped keep their order.
void gatherGroups(const Table &rows, std::vector<uint32_t> &order, size_t from, size_t to,
                  const std::vector<int> &columns, size_t level) {
    // Recursion ends past the last group level or on a range of fewer than two rows.
    if (level >= columns.size() || to - from < 2)
        return;
    const int c = columns[level];
    std::vector<std::pair<size_t, size_t>> runs; // [from, to) of each value after gathering
    // A group field the dataset lacks leaves the range as one run, so deeper levels are still
    // gathered.
    if (c >= 0) {
        // One bucket per distinct key in order of first appearance, each keeping its rows' order:
        // values A, B, A, C come out as A, A, B, C.
        QHash<QString, size_t> bucketOf;
        std::vector<std::vector<uint32_t>> buckets;
        for (size_t r = from; r < to; ++r) {
            const QString key = groupKey(rows.read(order[r], c));
            auto it = bucketOf.constFind(key);
            if (it == bucketOf.constEnd()) {
                it = bucketOf.insert(key, buckets.size());
                buckets.emplace_back();
            }
            buckets[*it].push_back(order[r]);
        }
        // The range is rewritten bucket by bucket, and each bucket's span becomes a run for the
        // next level.
        size_t at = from;
        for (auto &bucket : buckets) {
            runs.emplace_back(at, at + bucket.size());
            for (uint32_t row : bucket)
                order[at++] = row;
        }
    } else {
        runs.emplace_back(from, to);
    }
    // Each run is gathered by the next level's column on its own, so inner groups never mix across
    // outer ones.
    for (const auto &[a, b] : runs)
        gatherGroups(rows, order, a, b, columns, level + 1);
}

void gatherGroups(Table &rows, const std::vector<int> &columns) {
    // Without group fields order stays empty and at() reads rows as read.
    if (columns.empty())
        return;
    std::vector<uint32_t> order(rows.count);
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = uint32_t(i);
    gatherGroups(rows, order, 0, order.size(), columns, 0);
    rows.order = std::move(order);
}

// Numbers compare numerically and texts by locale; any other pairing falls back to
// QVariant::compare, where unordered values give false.
bool less(const QVariant &a, const QVariant &b) {
    const ValueKind ka = valueKind(a);
    const ValueKind kb = valueKind(b);
    if (isNumberKind(ka) && isNumberKind(kb))
        return a.toDouble() < b.toDouble();
    if (ka == ValueKind::Text && kb == ValueKind::Text)
        return a.toString().localeAwareCompare(b.toString()) < 0;
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

// The rows a band instance stands for.
struct Scope {
    int row = -1; // master row whose fields the band reads
    // A range with to below from is empty: COUNT over it gives 0.
    int from = 0; // aggregate range over the master rows, inclusive
    int to = -1;
    int line = 0; // [LINE#]
};

// A band instance measured before it is placed.
struct BandLayout {
    std::vector<QString> texts;
    std::vector<double> grow;  // extra height of a stretching text
    std::vector<double> shift; // moved down by the growth of objects above
    // Band height plus the largest growth measured for its objects.
    double height;
};

// A band object as placed; most instances of a band come out alike and share one.
struct ShapeKey {
    // Shift and growth are compared exactly, so instances share a shape only when they measured
    // the same.
    const ReportObject *object;
    double shift;
    double grow;
    double stretchTo;
    bool operator==(const ShapeKey &o) const {
        return object == o.object && shift == o.shift && grow == o.grow &&
               stretchTo == o.stretchTo;
    }
};

// Hashes the same four members operator== compares, as QHash needs for equal keys to meet.
size_t qHash(const ShapeKey &k, size_t seed = 0) {
    return qHashMulti(seed, k.object, k.shift, k.grow, k.stretchTo);
}

// Built per prepareReport call and run once; the template and lookups it references must outlive
// it.
class Layout {
public:
    Layout(const ReportTemplate &tpl, const DataSetLookup &dataSets,
           const VariableLookup &variables, int maxPages, const LayoutProgress &progress);
    PreparedReport run();

private:
    const Table *table(const QString &name) const;
    QVariant fieldValue(const TextSegment &seg, const Scope &s) const;
    QVariant aggregate(const TextSegment &seg, const Scope &s) const;
    QVariant variable(const QString &name);
    QString evaluate(const ReportObject &o, const Scope &s);
    const QFont &font(const ReportObject &o);

    void startPage();
    void finishPage();
    BandLayout measure(const ReportBand &band, const Scope &s);
    bool place(const ReportBand *band, const Scope &s);
    void placeAt(const ReportBand &band, BandLayout &&layout, double y);
    uint32_t shapeOf(const ReportObject &o, double shift, double grow, double stretchTo);
    void closePage() {
        if (!out_.pages.empty())
            out_.pages.back().close(store_->itemCount(), store_->bandCount());
    }
    void keepHeadersWithRow(int row, const std::vector<std::vector<char>> &starts,
                            const std::vector<std::vector<int>> &ends, const QStringList &fields);
    void printRows();

    const ReportTemplate &tpl_;
    const VariableLookup &variables_;
    int maxPages_;
    const LayoutProgress &progress_;
    // Holds only datasets the lookup found; a missing one prints its fields empty.
    QHash<QString, std::shared_ptr<Table>> tables_; // lower-case name
    // Points into tables_; stays null when the master band names no dataset that was found.
    const Table *master_ = nullptr;
    // Each variable is asked for once per report, even when printed on every row; unanswered names
    // are cached as invalid too.
    QHash<QString, QVariant> variableCache_;
    // Keyed by object address, which stays valid because the template outlives the layout.
    QHash<const ReportObject *, QFont> fonts_;

    PreparedReport out_;
    std::shared_ptr<PageStore> store_ = std::make_shared<PageStore>();
    QHash<const ReportObject *, uint32_t> styles_;
    QHash<ShapeKey, uint32_t> shapes_;
    // Store item indexes whose text holds the page-count mark, rewritten in run().
    std::vector<size_t> totalPageItems_;
    // Page height less top and bottom margins: a 297 mm page with 10 mm margins gives 277 mm.
    double bodyHeight_ = 0;
    // Bands must end above this y, where the page footer starts; with a 15 mm footer and a 277 mm
    // body, 262 mm.
    double footerTop_ = 0;
    // Next free y in the body, measured from the top margin.
    double y_ = 0;
    double freshTop_ = 0; // where the body starts on a page without the title
    // First master row on the current page, so the page footer can total that page's rows.
    int pageFrom_ = 0;
    // First master row not yet printed.
    int nextRow_ = 0;
    // Set once maxPages pages exist; after that nothing more is placed.
    bool stopped_ = false;
};

Layout::Layout(const ReportTemplate &tpl, const DataSetLookup &dataSets,
               const VariableLookup &variables, int maxPages, const LayoutProgress &progress)
    : tpl_(tpl), variables_(variables), maxPages_(maxPages), progress_(progress) {
    for (const QString &name : tpl.dataSets()) {
        ReportData *data = dataSets ? dataSets(name) : nullptr;
        // With maxPages set, only kPreviewRows rows of each dataset are read.
        if (data)
            tables_.insert(name.toLower(), std::shared_ptr<Table>(readTable(
                                               *data, maxPages > 0 ? kPreviewRows : -1)));
    }
    if (const ReportBand *m = tpl.master()) {
        // Group field columns are looked up in the master table; an unknown field gives -1, which
        // gathering and group breaks both tolerate.
        if (const std::shared_ptr<Table> t = tables_.value(m->dataSet.toLower())) {
            std::vector<int> columns;
            for (const QString &f : tpl.groupFields())
                columns.push_back(t->column(f));
            gatherGroups(*t, columns);
            master_ = t.get();
        }
    }
    const QSizeF size = tpl.page.sizeMm();
    bodyHeight_ = size.height() - tpl.page.top - tpl.page.bottom;
    const ReportBand *footer = tpl.band(BandKind::PageFooter);
    footerTop_ = bodyHeight_ - (footer ? footer->height : 0);
    const ReportBand *header = tpl.band(BandKind::PageHeader);
    // Height of the page header, where the body starts on pages after the first.
    freshTop_ = header ? header->height : 0;
}

const Table *Layout::table(const QString &name) const {
    return tables_.value(name.toLower()).get();
}

QVariant Layout::fieldValue(const TextSegment &seg, const Scope &s) const {
    const Table *t = table(seg.dataSet);
    if (!t)
        return {};
    // Tables other than the master are read at row 0, like a single-record dataset.
    const int row = t == master_ ? s.row : 0;
    const int col = t->column(seg.field);
    if (col < 0 || row < 0 || row >= t->rowCount())
        return {};
    return t->at(row, col);
}

QVariant Layout::aggregate(const TextSegment &seg, const Scope &s) const {
    const Table *t = table(seg.dataSet);
    // A missing dataset counts as 0 rows; other aggregates over it print empty.
    if (!t)
        return seg.aggregate == TextSegment::Aggregate::Count ? QVariant(0) : QVariant();
    int from = 0;
    int to = t->rowCount() - 1;
    // Aggregates over the master table are limited to the scope's range; other tables are taken
    // whole.
    if (t == master_) {
        from = s.from;
        to = s.to;
    }
    const int col = seg.field.isEmpty() ? -1 : t->column(seg.field);
    // COUNT without a field counts rows, nulls included; qMax turns an empty range such as 5 to 4
    // into 0.
    if (seg.aggregate == TextSegment::Aggregate::Count && seg.field.isEmpty())
        return qMax(0, to - from + 1);
    if (col < 0)
        return {};
    double sum = 0;
    int count = 0;
    QVariant best;
    QSet<QString> seen; // COUNT(DISTINCT ...)
    // Nulls are skipped by every aggregate, so AVG divides by the non-null count: 10, null, 20
    // give a sum of 30, a count of 2 and 15.
    for (int r = from; r <= to; ++r) {
        const QVariant v = t->at(r, col);
        if (v.isNull() || !v.isValid())
            continue;
        ++count;
        switch (seg.aggregate) {
        case TextSegment::Aggregate::Sum:
        case TextSegment::Aggregate::Avg:
            sum += v.toDouble();
            break;
        case TextSegment::Aggregate::Min:
            if (!best.isValid() || less(v, best))
                best = v;
            break;
        case TextSegment::Aggregate::Max:
            if (!best.isValid() || less(best, v))
                best = v;
            break;
        case TextSegment::Aggregate::Count:
            if (seg.distinct)
                seen.insert(groupKey(v));
            break;
        }
    }
    switch (seg.aggregate) {
    case TextSegment::Aggregate::Sum:
        return sum;
    case TextSegment::Aggregate::Count:
        // Distinct values are keyed with groupKey, so 1 and "1" count twice.
        return seg.distinct ? int(seen.size()) : count;
    case TextSegment::Aggregate::Avg:
        return count > 0 ? QVariant(sum / count) : QVariant();
    default:
        return best;
    }
}

QVariant Layout::variable(const QString &name) {
    const auto it = variableCache_.constFind(name);
    if (it != variableCache_.constEnd())
        return *it;
    const QVariant v = variables_ ? variables_(name) : QVariant();
    variableCache_.insert(name, v);
    return v;
}

QString Layout::evaluate(const ReportObject &o, const Scope &s) {
    QString out;
    for (const TextSegment &seg : o.segments) {
        // A segment's own format wins over the object's; variables, date and time use only the
        // segment's.
        const QString &format = seg.format.isEmpty() ? o.format : seg.format;
        switch (seg.kind) {
        case TextSegment::Kind::Literal:
            out += seg.text;
            break;
        case TextSegment::Kind::Field:
            out += formatValue(fieldValue(seg, s), format);
            break;
        case TextSegment::Kind::Variable:
            out += formatValue(variable(seg.text), seg.format);
            break;
        case TextSegment::Kind::Aggregate:
            out += formatValue(aggregate(seg, s), format);
            break;
        case TextSegment::Kind::Date:
            out += formatValue(QDate::currentDate(), seg.format);
            break;
        case TextSegment::Kind::Time:
            out += formatValue(QTime::currentTime(), seg.format);
            break;
        case TextSegment::Kind::Page:
            // Bands are placed only after startPage adds their page, so the page count is this
            // page's 1-based number.
            out += QString::number(out_.pageCount());
            break;
        case TextSegment::Kind::TotalPages:
            // Stands in until the page count is known; placeAt records the item for run() to
            // rewrite.
            out += kTotalPagesMark;
            break;
        case TextSegment::Kind::Line:
            out += QString::number(s.line);
            break;
        }
    }
    return out;
}

const QFont &Layout::font(const ReportObject &o) {
    auto it = fonts_.find(&o);
    if (it == fonts_.end()) {
        QFont f(o.family);
        f.setPointSizeF(o.pointSize);
        f.setBold(o.bold);
        f.setItalic(o.italic);
        it = fonts_.insert(&o, f);
    }
    return *it;
}

void Layout::startPage() {
    // At the limit no page is started and stopped_ ends the layout; with maxPages 3 the fourth
    // page break stops it.
    if (maxPages_ > 0 && out_.pageCount() >= maxPages_) {
        stopped_ = true;
        return;
    }
    // The previous page is closed at the store's current counts, so each page covers one
    // contiguous run of items and bands.
    closePage();
    out_.pages.emplace_back(tpl_.page.sizeMm(), store_, store_->itemCount(), store_->bandCount());
    y_ = 0;
    pageFrom_ = nextRow_;
    const int last = master_ ? master_->rowCount() - 1 : -1;
    // Title and header read the row starting this page, clamped to the last row, and aggregate
    // over all rows; with no master table the row is -1 and the range empty.
    const Scope whole{qMin(nextRow_, last), 0, last, 0};
    // The title goes only on the first page at the body's top; the header follows at y_, below the
    // title.
    if (out_.pageCount() == 1)
        if (const ReportBand *title = tpl_.band(BandKind::Title))
            placeAt(*title, measure(*title, whole), 0);
    if (const ReportBand *header = tpl_.band(BandKind::PageHeader))
        placeAt(*header, measure(*header, whole), y_);
}

void Layout::finishPage() {
    if (const ReportBand *footer = tpl_.band(BandKind::PageFooter)) {
        // The footer reads the page's last printed row and totals the rows on this page: rows 40
        // to 79 give from 40 and to 79.
        const Scope page{nextRow_ - 1, pageFrom_, nextRow_ - 1, 0};
        placeAt(*footer, measure(*footer, page), footerTop_);
    }
}

BandLayout Layout::measure(const ReportBand &band, const Scope &s) {
    const size_t n = band.objects.size();
    BandLayout out{std::vector<QString>(n), std::vector<double>(n, 0), std::vector<double>(n, 0),
                   band.height};
    bool stretched = false;
    for (size_t i = 0; i < n; ++i) {
        const ReportObject &o = band.objects[i];
        if (o.kind != ReportObject::Kind::Text)
            continue;
        out.texts[i] = evaluate(o, s);
        // An empty text never grows.
        if (o.stretch && !out.texts[i].isEmpty()) {
            const double need = textHeight(font(o), out.texts[i], o.rect.width(), o.wordWrap);
            out.grow[i] = qMax(0.0, need - o.rect.height());
            stretched = stretched || out.grow[i] > 0;
        }
    }
    if (!stretched)
        return out;
    // Objects below a grown object move down with it; the band grows by the
    // largest movement of any object's bottom.
    double bandGrow = 0;
    // Each object shifts by the largest growth of any grown object whose bottom is at or above its
    // top, within 0.01 mm. A text at 0 to 5 growing by 3 shifts an object at top 5 by 3, and a 10
    // mm band becomes 13 mm.
    for (size_t i = 0; i < n; ++i) {
        const ReportObject &o = band.objects[i];
        const double top =
            o.kind == ReportObject::Kind::Line ? qMin(o.line.y1(), o.line.y2()) : o.rect.top();
        for (size_t j = 0; j < n; ++j)
            if (j != i && out.grow[j] > 0 && band.objects[j].rect.bottom() <= top + 0.01)
                out.shift[i] = qMax(out.shift[i], out.grow[j]);
        bandGrow = qMax(bandGrow, out.shift[i] + out.grow[i]);
    }
    out.height = band.height + bandGrow;
    return out;
}

uint32_t Layout::shapeOf(const ReportObject &o, double shift, double grow, double stretchTo) {
    const ShapeKey key{&o, shift, grow, stretchTo};
    const auto found = shapes_.constFind(key);
    if (found != shapes_.constEnd())
        return *found;
    // Style is built once per object and reused by every shape of it.
    auto style = styles_.constFind(&o);
    if (style == styles_.constEnd()) {
        PageStore::Style s;
        s.lineWidth = o.lineWidth;
        s.fill = o.fill;
        switch (o.kind) {
        case ReportObject::Kind::Line:
            s.kind = PageItem::Kind::Line;
            break;
        case ReportObject::Kind::Rect:
            s.kind = PageItem::Kind::Rect;
            break;
        case ReportObject::Kind::Text:
            s.kind = PageItem::Kind::Text;
            s.font = font(o);
            s.alignment = o.alignment;
            s.frame = o.frame;
            s.wordWrap = o.wordWrap;
            break;
        }
        style = styles_.insert(&o, store_->addStyle(s));
    }
    PageStore::Shape shape;
    shape.style = *style;
    shape.rect = o.rect;
    shape.line = o.line;
    // The left margin is kept in the shape, so placed objects are offset by it.
    shape.left = tpl_.page.left;
    shape.shift = shift;
    shape.grow = grow;
    shape.stretchTo = stretchTo;
    const uint32_t id = store_->addShape(shape);
    shapes_.insert(key, id);
    return id;
}

void Layout::placeAt(const ReportBand &band, BandLayout &&layout, double y) {
    // Band y is relative to the body, so the top margin is added.
    const double top = tpl_.page.top + y;
    const double bandGrow = layout.height - band.height;
    store_->beginBand(top);
    for (size_t i = 0; i < band.objects.size(); ++i) {
        const ReportObject &o = band.objects[i];
        // Objects reaching the band's bottom grow with it, so row frames stay aligned.
        const bool toBottom = o.kind != ReportObject::Kind::Line && bandGrow > 0 &&
                              qAbs(o.rect.bottom() - band.height) < 0.05;
        const uint32_t shape = shapeOf(o, layout.shift[i],
                                       o.kind == ReportObject::Kind::Line ? 0 : layout.grow[i],
                                       toBottom ? layout.height : -1);
        if (o.kind == ReportObject::Kind::Text) {
            // The index recorded is itemCount() taken just before this item is added.
            if (layout.texts[i].contains(kTotalPagesMark))
                totalPageItems_.push_back(store_->itemCount());
            store_->addItem(shape, layout.texts[i]);
        } else {
            store_->addItem(shape, {});
        }
    }
    // Body y moves past the band, grown height included.
    y_ = y + layout.height;
}

bool Layout::place(const ReportBand *band, const Scope &s) {
    // A null band is skipped and counts as placed unless the layout has stopped.
    if (!band || stopped_)
        return !stopped_;
    BandLayout layout = measure(*band, s);
    // The page breaks only when the band would pass the footer and the page already has more than
    // its header; a band too tall for an empty page is placed anyway, so no endless breaks.
    if (y_ + layout.height > footerTop_ + 0.001 && y_ > freshTop_) {
        finishPage();
        startPage();
        if (stopped_)
            return false;
        // Measured again because page number and page-dependent texts differ on the new page.
        layout = measure(*band, s);
    }
    placeAt(*band, std::move(layout), y_);
    return true;
}

void Layout::keepHeadersWithRow(int row, const std::vector<std::vector<char>> &starts,
                                const std::vector<std::vector<int>> &ends,
                                const QStringList &fields) {
    // Group headers do not stay alone at the foot of a page: when they and
    // the row under them do not fit, the page ends before them.
    double height = 0;
    bool any = false;
    // Heights of every group header that opens at this row are added up.
    for (int g = 0; g < int(fields.size()); ++g) {
        if (!starts[size_t(g)][size_t(row)])
            continue;
        if (const ReportBand *header = tpl_.groupBand(BandKind::GroupHeader, fields[g])) {
            height += measure(*header, Scope{row, row, ends[size_t(g)][size_t(row)], 0}).height;
            any = true;
        }
    }
    const ReportBand *masterBand = tpl_.master();
    if (!any || !masterBand)
        return;
    // The master row is measured as the first line of its group.
    height += measure(*masterBand, Scope{row, row, row, 1}).height;
    if (y_ + height > footerTop_ + 0.001 && y_ > freshTop_) {
        // Set before the break so the old footer ends at the previous row and the new page starts
        // its count at this one.
        nextRow_ = row;
        finishPage();
        startPage();
    }
}

void Layout::printRows() {
    const ReportBand *masterBand = tpl_.master();
    const int count = master_ ? master_->rowCount() : 0;
    const QStringList fields = tpl_.groupFields();
    const int levels = int(fields.size());
    std::vector<int> columns;
    for (const QString &f : fields)
        columns.push_back(master_ ? master_->column(f) : -1);

    // starts[g][i]: row i opens a group of level g (or an outer one).
    std::vector<std::vector<char>> starts(size_t(levels), std::vector<char>(size_t(count), 0));
    std::vector<std::vector<int>> ends(size_t(levels), std::vector<int>(size_t(count), 0));
    for (int g = 0; g < levels; ++g) {
        for (int i = 0; i < count; ++i) {
            const int c = columns[size_t(g)];
            bool changed = i == 0 || (g > 0 && starts[size_t(g - 1)][size_t(i)]);
            if (!changed && c >= 0)
                changed =
                    master_->at(i, c) != master_->at(i - 1, c);
            starts[size_t(g)][size_t(i)] = changed;
        }
        // Walking backwards gives each row the last row of its group: starts at rows 0 and 3 of 5
        // give ends 2, 2, 2, 4, 4.
        int end = count - 1;
        for (int i = count - 1; i >= 0; --i) {
            ends[size_t(g)][size_t(i)] = end;
            if (starts[size_t(g)][size_t(i)])
                end = i - 1;
        }
    }

    std::vector<int> groupStart(size_t(levels), 0);
    int line = 0;
    for (int i = 0; i < count && !stopped_; ++i) {
        if (progress_)
            progress_(i, count);
        // Checked before any header is placed, so a break moves headers and row together.
        keepHeadersWithRow(i, starts, ends, fields);
        for (int g = 0; g < levels; ++g) {
            if (!starts[size_t(g)][size_t(i)])
                continue;
            groupStart[size_t(g)] = i;
            // LINE# restarts with each innermost group; without groups it counts through the whole
            // report.
            if (g == levels - 1)
                line = 0;
            // A header aggregates over the whole group ahead of it, so it can print group totals.
            const Scope s{i, i, ends[size_t(g)][size_t(i)], 0};
            if (!place(tpl_.groupBand(BandKind::GroupHeader, fields[g]), s))
                return;
        }
        // Master rows aggregate over their innermost group, or over all rows without groups.
        const int from = levels > 0 ? groupStart[size_t(levels - 1)] : 0;
        const int to = levels > 0 ? ends[size_t(levels - 1)][size_t(i)] : count - 1;
        // Set before placing so a page break here starts the new page at this row.
        nextRow_ = i;
        if (!place(masterBand, Scope{i, from, to, ++line}))
            return;
        nextRow_ = i + 1;
        // Footers close innermost first for every group ending at this row.
        for (int g = levels - 1; g >= 0; --g) {
            if (ends[size_t(g)][size_t(i)] != i)
                continue;
            const Scope s{i, groupStart[size_t(g)], i, 0};
            if (!place(tpl_.groupBand(BandKind::GroupFooter, fields[g]), s))
                return;
        }
    }
}

PreparedReport Layout::run() {
    startPage();
    printRows();
    const int last = master_ ? master_->rowCount() - 1 : -1;
    // The summary aggregates over all master rows and prints only if the layout was not stopped.
    if (!stopped_)
        place(tpl_.band(BandKind::Summary), Scope{last, 0, last, 0});
    if (!stopped_)
        finishPage();
    // The last page is closed even when stopped, so its items are counted.
    closePage();
    // The count written is that of the pages prepared, which with maxPages is at most maxPages.
    const QString total = QString::number(out_.pageCount());
    for (const size_t item : totalPageItems_)
        store_->setText(item, store_->text(item).toString().replace(kTotalPagesMark, total));
    out_.store = store_;
    return std::move(out_);
}

} // namespace

PreparedReport prepareReport(const ReportTemplate &tpl, const DataSetLookup &dataSets,
                             const VariableLookup &variables, int maxPages,
                             const LayoutProgress &progress) {
    return Layout(tpl, dataSets, variables, maxPages, progress).run();
}

} // namespace hal
