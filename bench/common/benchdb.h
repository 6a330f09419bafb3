#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace hal::bench {

// A benchmark database of `lines` invoice lines (10 per invoice, spread over 2009),
// 200 agents, 300 products, 1,000 producers and 500 merchants, with forced writes on
// as the program creates databases. Made once per schema and kept (the 1,000,000-line
// one takes minutes), in HAL_BENCH_DIR or /tmp/halfatura-bench.
QString benchDatabase(int lines = 1000000);

// Login parameters the data module uses, for connections of the benchmarks' own.
QStringList connectionParams();

// Milliseconds of wall-clock time of fn.
double timeMs(const std::function<void()> &fn);
// Processor time used so far by this process (the embedded engine runs in it) and by
// its finished children, in milliseconds. On a shared machine a side's processor time
// says more than its wall-clock time, which also counts the time others ran.
double cpuMs();
double childCpuMs();
// Wall-clock and processor milliseconds of fn.
struct Cost {
    double wall = 0, cpu = 0;
};
Cost cost(const std::function<void()> &fn);

double median(std::vector<double> v);
double minimum(const std::vector<double> &v);
long residentKb();     // now
long peakResidentKb(); // highest so far (VmHWM)
void resetPeakResident();

// Runs ours and the peer in turn (ours, peer, ours, peer, ...) `runs` times after one
// warm-up pair, so a drift of the shared machine hits both sides alike.
struct Alternation {
    std::vector<double> ours, peer, ratio; // ratio pair by pair
    double oursMedian() const { return median(ours); }
    double peerMedian() const { return median(peer); }
    double ratioMedian() const { return median(ratio); }
};
Alternation alternate(int runs, const std::function<double()> &ours,
                      const std::function<double()> &peer, bool warmup = true);

// "12.3 (min 11.9)" and the like.
QString minMedian(const std::vector<double> &v, const char *unit, int decimals = 2);

// One row of the table `make bench` prints: measurement, ours, peer, ratio, target,
// growth. Rows go to stdout as markdown table lines.
void row(const QString &measurement, const QString &ours, const QString &peer,
         const QString &ratio, const QString &target, const QString &growth);

// Runs a command, waits for it and returns what it wrote to stdout; the time it took,
// in milliseconds, goes into *ms when given.
QByteArray runCommand(const QString &program, const QStringList &args, double *ms = nullptr,
                      const QByteArray &input = {});

} // namespace hal::bench
