#include "platform/report/datasetreportdata.h"

#include "platform/db/dataset.h"

namespace hal {

QStringList DataSetReportData::fieldNames() const {
    return ds_->fieldNames();
}

void DataSetReportData::ensureOpen() {
    // A dataset nobody has given a statement yet has no rows: the report shows its
    // layout empty instead of failing on the empty statement.
    if (!ds_->active() && !ds_->selectSql().isEmpty())
        ds_->open();
}

void DataSetReportData::first() {
    if (!ds_->active())
        return;
    if (!reading_) {
        reading_ = true;
        returnTo_ = ds_->recNo();
        ds_->disableControls();
    }
    ds_->first();
}

void DataSetReportData::next() {
    if (ds_->active())
        ds_->next();
}

bool DataSetReportData::eof() const {
    if (!ds_->active())
        return true;
    const bool atEnd = ds_->eof() || ds_->recNo() == 0;
    if (atEnd && reading_)
        finishReading();
    return atEnd;
}

void DataSetReportData::finishReading() const {
    reading_ = false;
    try {
        if (returnTo_ > 0)
            ds_->setRecNo(returnTo_);
    } catch (...) {
        ds_->enableControls();
        throw;
    }
    ds_->enableControls();
}

QVariant DataSetReportData::value(int column) const {
    if (!ds_->active() || ds_->recNo() == 0)
        return {};
    return ds_->valueAt(ds_->currentRow(), column);
}

QVariant DataSetReportData::valueAt(int row, int column) const {
    return ds_->active() ? ds_->valueAt(row, column) : QVariant();
}

void DataSetReportData::endReading() {
    if (!reading_)
        return;
    reading_ = false;
    // Only after a failed read: that failure is the one to report, so going back to the
    // row fails quietly here; the controls come back whatever happens.
    try {
        if (returnTo_ > 0 && ds_->active())
            ds_->setRecNo(returnTo_);
    } catch (...) {
    }
    ds_->enableControls();
}

QVariant DataSetReportData::value(const QString &field) const {
    const int i = ds_->fieldIndex(field);
    if (i < 0 || !ds_->active() || ds_->recNo() == 0)
        return {};
    return ds_->valueAt(ds_->currentRow(), i);
}

} // namespace hal
