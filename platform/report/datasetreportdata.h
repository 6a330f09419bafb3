#pragma once

#include "platform/report/reportdata.h"

namespace hal {

namespace db {
class DataSet;
} // namespace db

// A report dataset over one of the program's datasets (frDBDataSet1 over
// QryIstatistik, ...). The report reads it from its first row to its end with
// the views' updates held back, then puts it back on the row it was on.
class DataSetReportData : public ReportData {
public:
    explicit DataSetReportData(hal::db::DataSet *dataSet) : ds_(dataSet) {}
    hal::db::DataSet *dataSet() const { return ds_; }

    QStringList fieldNames() const override;
    void ensureOpen() override;
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &field) const override;
    QVariant value(int column) const override;
    void endReading() override;
    // The dataset holds what it fetched: a report reads its rows in place.
    bool keepsRows() const override { return true; }
    QVariant valueAt(int row, int column) const override;

private:
    void finishReading() const;

    hal::db::DataSet *ds_;
    mutable bool reading_ = false;
    mutable int returnTo_ = 0;
};

} // namespace hal
