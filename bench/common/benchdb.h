#pragma once

#include <QString>

namespace hal::bench {

// The benchmark database: 200 agents, 300 products, 100,000 invoices with
// 1,000,000 lines over one year. Made once and kept (it takes a while), in
// HAL_BENCH_DIR or /tmp/halfatura-bench.
QString benchDatabase();
// The same hall with another number of lines (ten to an invoice), for figures that
// must not grow with the size of the tables; kept beside the other.
QString benchDatabase(int lines);

// Wall-clock milliseconds of fn.
template <typename Fn> double timeMs(Fn &&fn);

double median(std::vector<double> v);
long residentKb();

} // namespace hal::bench

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

template <typename Fn> double hal::bench::timeMs(Fn &&fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}
