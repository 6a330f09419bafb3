#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace hal {

// A laid-out object on a prepared page; positions in mm from the paper's corner.
struct PageItem {
    enum class Kind { Text, Line, Rect };

    Kind kind = Kind::Text;
    QRectF rect;
    QLineF line;
    QString text;
    QFont font; // point size as printed
    int alignment = 0;
    int frame = 0;
    bool wordWrap = false;
    double lineWidth = 0.2;
    QColor fill;
};

struct PreparedPage {
    QSizeF sizeMm;
    std::vector<PageItem> items;

    QStringList texts() const;
};

struct PreparedReport {
    std::vector<PreparedPage> pages;

    int pageCount() const { return int(pages.size()); }
    // Every text of every page, in page order; for searching and checking.
    QStringList texts() const;
};

} // namespace hal
