#pragma once

#include "platform/report/preparedreport.h"

#include <QWidget>

namespace hal {

// Paints prepared pages one under the other at a given scale, with an
// optional highlighted area (a found text).
class PageView : public QWidget {
    Q_OBJECT

public:
    explicit PageView(QWidget *parent = nullptr);

    // The report is not owned and must outlive the view or be replaced.
    void setReport(const PreparedReport *report);
    void setPageRange(int first, int count);
    void setScale(double pixelsPerMm);
    double scale() const { return scale_; }
    void setHighlight(int page, const QRectF &mm);
    void clearHighlight();
    // Widget coordinates of a shown page's paper.
    QRect pageRect(int page) const;
    QRect highlightRect() const;

    static constexpr int kGap = 12;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSize();

    const PreparedReport *report_ = nullptr;
    int first_ = 0;
    int count_ = 1;
    double scale_ = 3.78;
    int highlightPage_ = -1;
    QRectF highlight_;
};

} // namespace hal
