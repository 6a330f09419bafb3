#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace hal {

// A laid-out object on a prepared page; positions in mm from the paper's corner.
// Pages do not keep these: they are made from the compact page store when a page
// is painted, printed or searched.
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

// Texts kept once each in one UTF-16 buffer; an id stands for a text. A year's report
// repeats the same names, dates and captions on every page.
class TextPool {
public:
    TextPool();
    uint32_t intern(QStringView text);
    QStringView text(uint32_t id) const {
        const uint32_t from = id == 0 ? 0 : ends_[id - 1];
        return QStringView(chars_.data() + from, qsizetype(ends_[id] - from));
    }
    size_t size() const { return ends_.size(); }
    size_t bytes() const;

private:
    void rehash(size_t slotCount);

    std::vector<char16_t> chars_;
    std::vector<uint32_t> ends_;  // end of each text in chars_
    std::vector<uint32_t> slots_; // open addressing: id + 1, 0 free
};

// Everything the pages of one report hold. Items are 8 bytes: what the object looks
// like and where it sits in its band (a shape, shared by every instance of the band
// that came out the same size) and its text. A band instance gives the items their
// vertical position. Built by the engine, read-only once the report is prepared.
class PageStore {
public:
    struct Style {
        PageItem::Kind kind = PageItem::Kind::Text;
        QFont font;
        int alignment = 0;
        int frame = 0;
        bool wordWrap = false;
        double lineWidth = 0.2;
        QColor fill;
    };
    // An object of a band as placed: its own rectangle or line in the band, how far
    // stretching texts above moved it down (shift), how much it grew itself (grow)
    // and, for an object reaching a grown band's bottom, the band's height.
    struct Shape {
        uint32_t style = 0;
        QRectF rect;
        QLineF line;
        double left = 0;
        double shift = 0;
        double grow = 0;
        double stretchTo = -1; // band height the object reaches down to; < 0: none
    };
    struct Item {
        uint32_t shape;
        uint32_t text;
    };
    struct Band {
        double top; // of the band instance on the paper, mm
        uint32_t firstItem;
    };

    uint32_t addStyle(const Style &style);
    uint32_t addShape(const Shape &shape);
    void beginBand(double top) { bands_.push_back(Band{top, uint32_t(items_.size())}); }
    void addItem(uint32_t shape, QStringView text) {
        items_.push_back(Item{shape, texts_.intern(text)});
    }
    void setText(size_t item, QStringView text) { items_[item].text = texts_.intern(text); }
    QStringView text(size_t item) const { return texts_.text(items_[item].text); }

    size_t itemCount() const { return items_.size(); }
    size_t bandCount() const { return bands_.size(); }
    const Style &styleOf(size_t item) const { return styles_[shapes_[items_[item].shape].style]; }
    // The item as painted, its band's top given.
    PageItem item(size_t index, double bandTop) const;
    // Index of the band the item belongs to, searched among bands [from, to).
    size_t bandOf(size_t item, size_t from, size_t to) const;
    double bandTop(size_t band) const { return bands_[band].top; }
    size_t bandFirstItem(size_t band) const { return bands_[band].firstItem; }
    // Memory the store holds, for the benchmarks.
    size_t bytes() const;

private:
    std::vector<Style> styles_;
    std::vector<Shape> shapes_;
    std::vector<Item> items_;
    std::vector<Band> bands_;
    TextPool texts_;
};

class PreparedPage {
public:
    PreparedPage() = default;
    PreparedPage(const QSizeF &size, std::shared_ptr<const PageStore> store, size_t firstItem,
                 size_t firstBand)
        : sizeMm(size), store_(std::move(store)), firstItem_(uint32_t(firstItem)),
          firstBand_(uint32_t(firstBand)) {}

    QSizeF sizeMm;

    int itemCount() const { return int(itemCount_); }
    PageItem item(int index) const;
    // An item's kind and text without making the whole item.
    PageItem::Kind kind(int index) const { return store_->styleOf(firstItem_ + size_t(index)).kind; }
    QString text(int index) const { return store_->text(firstItem_ + size_t(index)).toString(); }
    // Every item of the page, made for painting or looking through.
    std::vector<PageItem> items() const;
    QStringList texts() const;

    // The engine closes the page when the next one starts.
    void close(size_t itemEnd, size_t bandEnd) {
        itemCount_ = uint32_t(itemEnd - firstItem_);
        bandCount_ = uint32_t(bandEnd - firstBand_);
    }

private:
    std::shared_ptr<const PageStore> store_;
    uint32_t firstItem_ = 0;
    uint32_t itemCount_ = 0;
    uint32_t firstBand_ = 0;
    uint32_t bandCount_ = 0;
};

// Copies share the page store, which no one changes once prepared: a preview holding
// a copy of a year's report costs only its page list.
struct PreparedReport {
    std::vector<PreparedPage> pages;
    std::shared_ptr<const PageStore> store;

    int pageCount() const { return int(pages.size()); }
    // Every text of every page, in page order; for searching and checking.
    QStringList texts() const;
    // Memory held by the pages, for the benchmarks.
    size_t bytes() const;
};

} // namespace hal
