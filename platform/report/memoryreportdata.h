#pragma once

#include "platform/report/reportdata.h"

#include <QHash>
#include <vector>

namespace hal {

// A table held in memory: rows of values under named columns.
class MemoryReportData : public ReportData {
public:
    MemoryReportData() = default;
    explicit MemoryReportData(const QStringList &fields);

    void setFields(const QStringList &fields);
    // A row shorter than the field list is padded with empty values.
    void addRow(const QVariantList &row);
    void clear();
    int rowCount() const { return int(rows_.size()); }
    bool isOpen() const { return open_; }
    void close() { open_ = false; }

    QStringList fieldNames() const override { return fields_; }
    void ensureOpen() override;
    void first() override { pos_ = 0; }
    void next() override;
    bool eof() const override { return pos_ >= int(rows_.size()); }
    QVariant value(const QString &field) const override;
    QVariant value(int column) const override;
    bool keepsRows() const override { return true; }
    QVariant valueAt(int row, int column) const override;

private:
    QStringList fields_;
    QHash<QString, int> index_;
    std::vector<QVariantList> rows_;
    int pos_ = 0;
    bool open_ = false;
};

} // namespace hal
