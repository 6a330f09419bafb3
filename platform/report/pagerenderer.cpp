/*
 * Paints prepared pages onto any QPainter device. Items are stored in millimetres, multiplied by
 * kUnits into hundredths of a millimetre, and paintPage scales that space into the target
 * rectangle. renderPage, writePdf and printReport each set up a device and call paintPage once per
 * page. textHeight measures with the same unitFont and padding that paintText draws with, so
 * measured and painted text agree.
 */
#include "platform/report/pagerenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace hal {

namespace {

constexpr double kUnits = 100; // painter units per mm

QRectF units(const QRectF &r) {
    return {r.x() * kUnits, r.y() * kUnits, r.width() * kUnits, r.height() * kUnits};
}

// Landscape pages are the portrait paper turned, so printers pick the right paper.
QPageLayout paperLayout(const QSizeF &sizeMm) {
    // A 297 x 210 mm size counts as landscape: it becomes a 210 x 297 portrait paper with
    // landscape orientation.
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QPageSize paper(landscape ? sizeMm.transposed() : sizeMm, QPageSize::Millimeter);
    return QPageLayout(paper, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

QPen pen(double widthMm) {
    // The width is converted from mm to painter units, e.g. 0.2 mm becomes a 20-unit pen.
    QPen p(Qt::black, widthMm * kUnits);
    p.setCapStyle(Qt::SquareCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

int textFlags(const PageItem &item) {
    return item.alignment | (item.wordWrap ? Qt::TextWordWrap : 0);
}

void paintText(QPainter &p, const PageItem &item) {
    const QRectF r = units(item.rect);
    if (item.fill.isValid())
        p.fillRect(r, item.fill);
    if (!item.text.isEmpty()) {
        p.setFont(unitFont(item.font));
        p.setPen(Qt::black);
        // The text sits inside the padding, and the clip keeps it within the whole box. save and
        // restore stop that clip from cutting the frame lines drawn afterwards.
        const QRectF inner = r.adjusted(kTextPadX * kUnits, kTextPadY * kUnits, -kTextPadX * kUnits,
                                        -kTextPadY * kUnits);
        p.save();
        p.setClipRect(r);
        p.drawText(inner, textFlags(item), item.text);
        p.restore();
    }
    if (item.frame == 0)
        return;
    p.setPen(pen(item.lineWidth));
    // Frame bits select the sides: 1 left, 2 top, 4 right, 8 bottom, so 15 draws a full box.
    if (item.frame & 1)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame & 2)
        p.drawLine(r.topLeft(), r.topRight());
    if (item.frame & 4)
        p.drawLine(r.topRight(), r.bottomRight());
    if (item.frame & 8)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

QFont unitFont(const QFont &printFont) {
    QFont f = printFont;
    // Points become units: a 10 pt font is 10 * 25.4 / 72 * 100 ≈ 353 pixels. At this scale
    // rounding to whole pixels barely changes the size, and qMax keeps tiny fonts at least 1
    // pixel.
    f.setPixelSize(qMax(1, qRound(printFont.pointSizeF() * 25.4 / 72.0 * kUnits)));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double textHeight(const QFont &printFont, const QString &text, double widthMm, bool wordWrap) {
    const QFontMetricsF fm(unitFont(printFont));
    // The box width loses the padding on both sides. qMax keeps the layout width positive for
    // boxes narrower than the padding, and the 1e7-unit height leaves wrapping unconstrained
    // vertically.
    const double width = (widthMm - 2 * kTextPadX) * kUnits;
    const QRectF bounds =
        fm.boundingRect(QRectF(0, 0, qMax(1.0, width), 1e7), wordWrap ? Qt::TextWordWrap : 0, text);
    return bounds.height() / kUnits + 2 * kTextPadY;
}

void paintPage(QPainter &p, const PreparedPage &page, const QRectF &target) {
    p.save();
    p.translate(target.topLeft());
    // Only the width sets the factor, and the height follows it. For example, a 210 mm page into a
    // 2480-pixel target gives 2480 / 21000 ≈ 0.118.
    const double scale = target.width() / (page.sizeMm.width() * kUnits);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRectF(0, 0, page.sizeMm.width() * kUnits, page.sizeMm.height() * kUnits),
               Qt::white);
    for (const PageItem &item : page.items()) {
        switch (item.kind) {
        case PageItem::Kind::Line:
            p.setPen(pen(item.lineWidth));
            p.drawLine(QLineF(item.line.p1() * kUnits, item.line.p2() * kUnits));
            break;
        case PageItem::Kind::Rect:
            p.setPen(pen(item.lineWidth));
            p.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            p.drawRect(units(item.rect));
            p.setBrush(Qt::NoBrush);
            break;
        case PageItem::Kind::Text:
            paintText(p, item);
            break;
        }
    }
    p.restore();
}

QImage renderPage(const PreparedPage &page, double dpi) {
    // Millimetres to pixels: 210 mm at 300 dpi is 210 / 25.4 * 300 ≈ 2480 pixels.
    const QSize size(qRound(page.sizeMm.width() / 25.4 * dpi),
                     qRound(page.sizeMm.height() / 25.4 * dpi));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintPage(p, page, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

bool writePdf(const PreparedReport &report, const QString &path, const QString &title,
              QString *error) {
    QPdfWriter writer(path);
    // The first page's size sets the paper, and an empty report falls back to A4 portrait so the
    // writer still has a layout.
    const QSizeF first = report.pages.empty() ? QSizeF(210, 297) : report.pages.front().sizeMm;
    writer.setPageLayout(paperLayout(first));
    // With 300 dpi, writer.width() and height() are device pixels at that resolution, which
    // paintPage scales into.
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("halfatura"));
    writer.setTitle(title);
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = QStringLiteral("PDF dosyası yazılamadı: %1").arg(path);
        return false;
    }
    for (size_t i = 0; i < report.pages.size(); ++i) {
        // begin already opened the first page, so a new page starts only before the second and
        // later ones.
        if (i > 0)
            writer.newPage();
        paintPage(p, report.pages[i], QRectF(0, 0, writer.width(), writer.height()));
    }
    p.end();
    return true;
}

void printReport(const PreparedReport &report, QPrinter &printer) {
    if (report.pages.empty())
        return;
    printer.setFullPage(true);
    printer.setPageLayout(paperLayout(report.pages.front().sizeMm));
    // Printer page numbers start at 1, and 0 means no range was chosen. The end is clamped to the
    // pages that exist.
    int from = printer.fromPage() > 0 ? printer.fromPage() : 1;
    int to = printer.toPage() > 0 ? printer.toPage() : report.pageCount();
    to = qMin(to, report.pageCount());
    QPainter p;
    if (!p.begin(&printer))
        return;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        // In full-page mode the paper rectangle in device pixels is the whole sheet, so each page
        // fills it.
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        paintPage(p, report.pages[size_t(i - 1)], QRectF(QPointF(0, 0), paper.size()));
    }
    p.end();
}

} // namespace hal
