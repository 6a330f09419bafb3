#pragma once

#include "platform/report/memoryreportdata.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace hal {

// Widgets need an application object; gtest_main does not make one.
void ensureApplication();

// A template file of taslak/ with the columns its printing screen's
// statements deliver and the variables that screen's component serves.
struct TemplateCase {
    QString file;
    QMap<QString, QStringList> columns; // report dataset -> columns
    QStringList variables;
};
std::vector<TemplateCase> templateCases();

// Fills a dataset with plausible rows for the given report dataset's columns.
void fillSample(MemoryReportData &data, const QString &dataSet, const QStringList &columns,
                int rows);

} // namespace hal
