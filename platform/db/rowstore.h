#pragma once

#include "platform/db/statement.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace hal::db {

// The rows a dataset holds, each packed into one block: numbers and dates in their
// own few bytes, text as Latin-1 bytes where it fits and UTF-16 otherwise. A
// QVariant per cell costs 32 bytes before its text, so a month of vw_genel (85,000
// rows of 22 columns) took two hundred megabytes held as variants. A value comes
// back exactly as it went in: its type, a null string apart from an empty one, an
// invalid date; kinds the packing does not know are kept as variants of their own.
class RowStore {
public:
    RowStore() = default;
    RowStore(const RowStore &) = delete;
    RowStore &operator=(const RowStore &) = delete;

    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear() { rows_.clear(); }

    Row row(size_t i) const;
    QVariant value(size_t i, int column) const;

    void push_back(const Row &row) { rows_.push_back(pack(row)); }
    void insert(size_t i, const Row &row);
    void set(size_t i, const Row &row) { rows_[i] = pack(row); }
    void erase(size_t i) { rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i)); }

private:
    struct Free {
        void operator()(unsigned char *block) const;
    };
    using Block = std::unique_ptr<unsigned char[], Free>;
    static Block pack(const Row &row);

    std::vector<Block> rows_;
};

} // namespace hal::db
