#pragma once

#include <QColor>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace hal {

// One piece of a text object's text: literal text or a bracketed expression.
struct TextSegment {
    enum class Kind { Literal, Field, Variable, Aggregate, Date, Time, Page, TotalPages, Line };
    enum class Aggregate { Sum, Count, Avg, Min, Max };

    Kind kind = Kind::Literal;
    QString text;    // literal text, or the variable name
    QString dataSet; // Field and Aggregate
    QString field;   // Field and Aggregate; empty for COUNT(dataset)
    Aggregate aggregate = Aggregate::Sum;
    bool distinct = false; // COUNT(DISTINCT ds."F"): each value once
    QString format; // display format; empty: the object's format
};

enum Frame {
    FrameNone = 0,
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15
};

struct ReportObject {
    enum class Kind { Text, Line, Rect };

    Kind kind = Kind::Text;
    QRectF rect;            // mm from the band's top left (Text, Rect)
    QLineF line;            // mm from the band's top left (Line)
    double lineWidth = 0.2; // mm; frames, lines and rectangles
    QColor fill;            // invalid: no fill
    int sourceLine = 0;

    // Text objects
    QString source; // the text as written in the template
    std::vector<TextSegment> segments;
    QString family;
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    int alignment = 0; // Qt::Alignment flags
    int frame = FrameNone;
    bool wordWrap = false;
    bool stretch = false; // grows downwards (and its band with it) to fit its text
    QString format;       // display format for expressions without their own

    bool usesTotalPages() const;
};

enum class BandKind { Title, PageHeader, GroupHeader, Master, GroupFooter, Summary, PageFooter };

struct ReportBand {
    BandKind kind = BandKind::Master;
    double height = 0; // mm
    QString dataSet;   // Master
    QString field;     // GroupHeader and GroupFooter: the field of the master dataset
    int sourceLine = 0;
    std::vector<ReportObject> objects;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double left = 15, top = 12, right = 12, bottom = 12; // mm

    QSizeF sizeMm() const;
};

struct FieldRef {
    QString dataSet;
    QString field;
    bool operator==(const FieldRef &) const = default;
};

struct ReportTemplate {
    QString title;
    PageSetup page;
    QString defaultFamily = QStringLiteral("DejaVu Sans");
    double defaultPointSize = 9;
    std::vector<ReportBand> bands;

    const ReportBand *band(BandKind kind) const;
    const ReportBand *master() const { return band(BandKind::Master); }
    // Group fields of the master band, outermost first.
    QStringList groupFields() const;
    const ReportBand *groupBand(BandKind kind, const QString &field) const;
    // Every dataset the template reads (the master's and those named in texts).
    QStringList dataSets() const;
    QStringList variables() const;
    std::vector<FieldRef> fields() const;
};

} // namespace hal
