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
};

} // namespace hal
