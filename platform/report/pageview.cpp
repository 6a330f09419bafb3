/*
 * Lays prepared pages in a vertical column, kGap pixels from each other and the edges, each scaled
 * by scale_ pixels per mm. Every setter recomputes the fixed widget size through updateSize and
 * schedules a repaint. paintEvent draws only pages meeting the exposed area, then the highlight,
 * which is held in mm on one page and mapped through pageRect.
 */
#include "platform/report/pageview.h"

#include "platform/report/pagerenderer.h"

#include <QPaintEvent>
#include <QPainter>

namespace hal {

PageView::PageView(QWidget *parent) : QWidget(parent) {
    setAutoFillBackground(false);
    updateSize();
}

void PageView::setReport(const PreparedReport *report) {
    report_ = report;
    highlightPage_ = -1;
    updateSize();
    update();
}

void PageView::setPageRange(int first, int count) {
    first_ = first;
    count_ = count;
    updateSize();
    update();
}

void PageView::setScale(double pixelsPerMm) {
    // The scale is clamped, e.g. a request of 100 pixels per mm becomes 40.
    scale_ = qBound(0.2, pixelsPerMm, 40.0);
    updateSize();
    update();
}

void PageView::setHighlight(int page, const QRectF &mm) {
    highlightPage_ = page;
    highlight_ = mm;
    update();
}

void PageView::clearHighlight() {
    highlightPage_ = -1;
    update();
}

QRect PageView::pageRect(int page) const {
    // Pages outside the shown range give a null rect, so a highlight on such a page paints
    // nothing.
    if (!report_ || page < first_ || page >= first_ + count_ || page >= report_->pageCount())
        return {};
    int y = kGap;
    // The page's top is the sum of the scaled heights and gaps of the shown pages before it.
    for (int i = first_; i < page; ++i)
        y += qRound(report_->pages[size_t(i)].sizeMm.height() * scale_) + kGap;
    const QSizeF mm = report_->pages[size_t(page)].sizeMm;
    return {kGap, y, qRound(mm.width() * scale_), qRound(mm.height() * scale_)};
}

QRect PageView::highlightRect() const {
    const QRect page = pageRect(highlightPage_);
    if (page.isNull())
        return {};
    // The mm offset within the page is scaled and added to the page's corner. toAlignedRect rounds
    // outward to whole pixels.
    return QRectF(page.x() + highlight_.x() * scale_, page.y() + highlight_.y() * scale_,
                  highlight_.width() * scale_, highlight_.height() * scale_)
        .toAlignedRect();
}

void PageView::updateSize() {
    int width = 0;
    int height = kGap;
    if (report_) {
        const int last = qMin(first_ + count_, report_->pageCount());
        for (int i = first_; i < last; ++i) {
            const QSizeF mm = report_->pages[size_t(i)].sizeMm;
            width = qMax(width, qRound(mm.width() * scale_));
            height += qRound(mm.height() * scale_) + kGap;
        }
    }
    // The width is the widest shown page plus a gap on each side. With no report or no pages the
    // widget is 2 * kGap in both directions.
    setFixedSize(width + 2 * kGap, qMax(height, 2 * kGap));
}

void PageView::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().color(QPalette::Dark));
    if (!report_)
        return;
    const int last = qMin(first_ + count_, report_->pageCount());
    for (int i = first_; i < last; ++i) {
        const QRect r = pageRect(i);
        if (!r.intersects(event->rect()))
            continue;
        // The 3-pixel shadow is drawn first, so the page covers all of it except a strip along its
        // right and bottom edges.
        p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 60));
        paintPage(p, report_->pages[size_t(i)], r);
    }
    const QRect h = highlightRect();
    if (!h.isNull()) {
        p.fillRect(h, QColor(255, 220, 0, 90));
        p.setPen(QPen(QColor(230, 120, 0), 2));
        p.drawRect(h);
    }
}

} // namespace hal
