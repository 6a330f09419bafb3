#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace hal::cli {

struct Options;

// The filters a report takes from the command line, as bits.
namespace Filter {
enum : unsigned {
    Agents = 1u << 0,
    Agent = 1u << 1,
    Merchant = 1u << 2,
    Producer = 1u << 3,
    Product = 1u << 4,
    Type = 1u << 5,
    Order = 1u << 6,
    Desc = 1u << 7,
    Days = 1u << 8,
    Price = 1u << 9,
};
} // namespace Filter

// A report of the command line: its template's base name, the filters its screen
// has, and the words of the screen's order choices.
struct ReportKind {
    QString name;
    unsigned filters;
    QStringList orders;
};

const std::vector<ReportKind> &reportKinds();
const ReportKind *findReportKind(const QString &name);

} // namespace hal::cli
