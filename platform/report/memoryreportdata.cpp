/*
 * Holds a table in memory and serves it through a cursor. setFields builds an upper-cased
 * name-to-column index, addRow appends rows padded to the field count, and first and next move the
 * cursor until eof. Name lookups ignore case, and a read past the last row or of an unknown field
 * or column gives an empty QVariant.
 */
#include "platform/report/memoryreportdata.h"

namespace hal {

MemoryReportData::MemoryReportData(const QStringList &fields) {
    setFields(fields);
}

void MemoryReportData::setFields(const QStringList &fields) {
    fields_ = fields;
    index_.clear();
    // When two field names differ only in case, the later column wins because QHash::insert
    // replaces the earlier entry.
    for (int i = 0; i < fields.size(); ++i)
        index_.insert(fields[i].toUpper(), i);
}

void MemoryReportData::addRow(const QVariantList &row) {
    QVariantList padded = row;
    while (padded.size() < fields_.size())
        padded.append(QVariant());
    rows_.push_back(std::move(padded));
}

void MemoryReportData::clear() {
    rows_.clear();
    pos_ = 0;
}

void MemoryReportData::ensureOpen() {
    if (!open_) {
        open_ = true;
        pos_ = 0;
    }
}

void MemoryReportData::next() {
    // The cursor stops at the row count, so eof stays true and value never indexes past the end.
    if (pos_ < int(rows_.size()))
        ++pos_;
}

QVariant MemoryReportData::value(int column) const {
    if (eof())
        return {};
    return rows_[size_t(pos_)].value(column);
}

QVariant MemoryReportData::valueAt(int row, int column) const {
    if (row < 0 || row >= int(rows_.size()))
        return {};
    return rows_[size_t(row)].value(column);
}

QVariant MemoryReportData::value(const QString &field) const {
    if (eof())
        return {};
    const auto it = index_.constFind(field.toUpper());
    if (it == index_.constEnd())
        return {};
    return rows_[size_t(pos_)].value(*it);
}

} // namespace hal
