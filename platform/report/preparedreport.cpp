/*
 * Stores all prepared pages of a report compactly. TextPool interns strings into one UTF-16 buffer
 * found through an open-addressed hash table. PageStore keeps styles, shapes, 8-byte items and
 * bands, and rebuilds a full PageItem on demand from an item's shape, style and text and its
 * band's top. A PreparedPage is a window of consecutive items and bands in a shared store.
 */
#include "platform/report/preparedreport.h"

#include <QHashFunctions>
#include <algorithm>
#include <stdexcept>

namespace hal {

TextPool::TextPool() {
    // The slot count starts at a power of two and only ever doubles, so hash & (size - 1) is a
    // valid index.
    slots_.assign(1024, 0);
}

void TextPool::rehash(size_t slotCount) {
    std::vector<uint32_t> fresh(slotCount, 0);
    const size_t mask = slotCount - 1;
    for (uint32_t id = 0; id < ends_.size(); ++id) {
        // Reinsertion probes linearly. A slot holds id + 1, so 0 can mean free and id 0 is still
        // storable.
        size_t at = qHash(text(id)) & mask;
        while (fresh[at] != 0)
            at = (at + 1) & mask;
        fresh[at] = id + 1;
    }
    slots_ = std::move(fresh);
}

uint32_t TextPool::intern(QStringView s) {
    const size_t mask = slots_.size() - 1;
    size_t at = qHash(s) & mask;
    // Probing ends at the first free slot. The table is kept at most half full, so one always
    // exists.
    while (const uint32_t slot = slots_[at]) {
        if (text(slot - 1) == s)
            return slot - 1;
        at = (at + 1) & mask;
    }
    // ends_ stores positions as uint32_t, so the total character count must fit in that range.
    if (chars_.size() + size_t(s.size()) > UINT32_MAX)
        throw std::length_error("report texts exceed 4 G characters");
    const uint32_t id = uint32_t(ends_.size());
    chars_.insert(chars_.end(), s.utf16(), s.utf16() + s.size());
    ends_.push_back(uint32_t(chars_.size()));
    slots_[at] = id + 1;
    // The table grows past half load, e.g. the 513th text in 1024 slots doubles the table to 2048.
    if (ends_.size() * 2 > slots_.size())
        rehash(slots_.size() * 2);
    return id;
}

size_t TextPool::bytes() const {
    return chars_.capacity() * sizeof(char16_t) + ends_.capacity() * sizeof(uint32_t) +
           slots_.capacity() * sizeof(uint32_t);
}

uint32_t PageStore::addStyle(const Style &style) {
    styles_.push_back(style);
    return uint32_t(styles_.size() - 1);
}

uint32_t PageStore::addShape(const Shape &shape) {
    shapes_.push_back(shape);
    return uint32_t(shapes_.size() - 1);
}

PageItem PageStore::item(size_t index, double top) const {
    const Item &placed = items_[index];
    const Shape &shape = shapes_[placed.shape];
    const Style &style = styles_[shape.style];
    PageItem item;
    item.kind = style.kind;
    item.lineWidth = style.lineWidth;
    item.fill = style.fill;
    // The same arithmetic the layout measured with, so positions come out to the bit.
    if (style.kind == PageItem::Kind::Line) {
        // Shape geometry is relative to its band: left moves it across, and the band top plus
        // shift moves it down.
        item.line = shape.line.translated(shape.left, top + shape.shift);
        return item;
    }
    QRectF r = shape.rect.translated(shape.left, top + shape.shift);
    // grow lengthens the box, and stretchTo overrides its bottom, e.g. with band top 100 and
    // stretchTo 12 the bottom lands at 112.
    r.setHeight(r.height() + shape.grow);
    if (shape.stretchTo >= 0)
        r.setBottom(top + shape.stretchTo);
    item.rect = r;
    if (style.kind == PageItem::Kind::Text) {
        item.text = texts_.text(placed.text).toString();
        item.font = style.font;
        item.alignment = style.alignment;
        item.frame = style.frame;
        item.wordWrap = style.wordWrap;
    }
    return item;
}

size_t PageStore::bandOf(size_t item, size_t from, size_t to) const {
    // upper_bound finds the first band in [from, to) starting after the item, and the band before
    // it holds the item. Bands must be sorted by firstItem, and the band at from must start at or
    // before the item.
    const auto it = std::upper_bound(bands_.begin() + std::ptrdiff_t(from),
                                     bands_.begin() + std::ptrdiff_t(to), item,
                                     [](size_t i, const Band &b) { return i < b.firstItem; });
    return size_t(it - bands_.begin()) - 1;
}

size_t PageStore::bytes() const {
    size_t n = sizeof(*this) + styles_.capacity() * sizeof(Style) +
               shapes_.capacity() * sizeof(Shape) + items_.capacity() * sizeof(Item) +
               bands_.capacity() * sizeof(Band) + texts_.bytes();
    return n;
}

PageItem PreparedPage::item(int index) const {
    const size_t i = firstItem_ + size_t(index);
    const size_t band = store_->bandOf(i, firstBand_, firstBand_ + bandCount_);
    return store_->item(i, store_->bandTop(band));
}

std::vector<PageItem> PreparedPage::items() const {
    std::vector<PageItem> out;
    out.reserve(itemCount_);
    size_t band = firstBand_;
    const size_t bandEnd = firstBand_ + bandCount_;
    for (size_t i = firstItem_; i < firstItem_ + itemCount_; ++i) {
        // Items are walked in order, so the band index only advances instead of being searched for
        // each item.
        while (band + 1 < bandEnd && store_->bandFirstItem(band + 1) <= i)
            ++band;
        out.push_back(store_->item(i, store_->bandTop(band)));
    }
    return out;
}

QStringList PreparedPage::texts() const {
    QStringList out;
    for (size_t i = firstItem_; i < firstItem_ + itemCount_; ++i)
        if (store_->styleOf(i).kind == PageItem::Kind::Text)
            out.append(store_->text(i).toString());
    return out;
}

QStringList PreparedReport::texts() const {
    QStringList out;
    for (const PreparedPage &page : pages)
        out += page.texts();
    return out;
}

size_t PreparedReport::bytes() const {
    // The shared store is counted once, however many pages refer to it.
    return pages.capacity() * sizeof(PreparedPage) + (store ? store->bytes() : 0);
}

} // namespace hal
