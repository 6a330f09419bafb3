#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace hal {

// What the report engine reads from a dataset: a forward cursor over named
// fields. Field names are compared without regard to case.
class ReportData {
public:
    virtual ~ReportData() = default;

    virtual QStringList fieldNames() const = 0;
    // Opens the dataset with the statement it last held when it is closed.
    virtual void ensureOpen() = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Ends a read begun by first() on every path, also when it stopped before eof()
    // because something failed: the dataset is as the read found it again.
    virtual void endReading() {}
    // An unknown field or a position past the end gives an invalid QVariant.
    virtual QVariant value(const QString &field) const = 0;
    // The value of the column-th of fieldNames(): what the engine reads each cell by,
    // without looking the name up again for every row.
    virtual QVariant value(int column) const { return value(fieldNames().value(column)); }

    // A source that keeps every row it has read answers true: after a read from first()
    // to eof(), valueAt(i, column) gives the i-th row read, until the source changes.
    // The report then reads the rows where they are instead of copying them.
    virtual bool keepsRows() const { return false; }
    virtual QVariant valueAt(int row, int column) const {
        Q_UNUSED(row);
        Q_UNUSED(column);
        return {};
    }
};

} // namespace hal
