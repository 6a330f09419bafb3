// vw_genel read into a dataset as the screens hold it: the memory a month's rows
// take, and the way to the last of 1,000,000 rows beside isql-fb fetching the same
// rows (its output thrown away). The embedded engine holds the file for one process,
// so each side attaches for its own run.
#include "bench/common/benchdb.h"
#include "core/tdmodul.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryFile>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

using namespace hal;

namespace {

QString dbPath;

struct Read {
    bench::Cost cost;
    int rows = 0;
    long kb = 0; // resident memory the rows added
};

Read readOurs(const QString &where) {
    Read r;
    Tdmodul m;
    r.cost = bench::cost([&] {
        m.Database->setDatabaseName(dbPath);
        m.Database->connect();
        malloc_trim(0);
        const long before = bench::residentKb();
        db::DataSet *q = m.QryTmp;
        q->close();
        q->setSelectSql({QStringLiteral("Select * from vw_genel") + where});
        q->open();
        q->last();
        r.rows = q->recordCount();
        r.kb = bench::residentKb() - before;
        m.Database->disconnect();
    });
    return r;
}

bench::Cost readIsql(const QString &where, long *peakKb = nullptr) {
    QTemporaryFile script;
    script.open();
    script.write(("set heading off;\nselect * from vw_genel" + where + ";\n").toUtf8());
    script.close();
    bench::Cost c;
    c = bench::cost([&] {
        bench::runCommand(QStringLiteral("sh"),
                          {QStringLiteral("-c"),
                           QStringLiteral("exec isql-fb -q -ch WIN1254 -user SYSDBA -password "
                                          "plumtrove -i %1 %2 > /dev/null")
                               .arg(script.fileName(), dbPath)});
    });
    if (peakKb) {
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        *peakKb = u.ru_maxrss;
    }
    return c;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    dbPath = bench::benchDatabase(1000000);

    // A month: the resident memory the dataset's rows take, per row.
    const QString march =
        QStringLiteral(" where faturatarihi >= '2009-03-01' and faturatarihi <= '2009-03-31'");
    long isqlPeak = 0;
    readIsql(march, &isqlPeak); // the first child: its peak is the peak of all children so far
    const Read month = readOurs(march);
    const double monthKbPerRow = double(month.kb) / std::max(month.rows, 1);
    bench::row(QStringLiteral("vw_genel, a month (%1 rows × 22) held in a dataset: memory")
                   .arg(month.rows),
               QStringLiteral("%1 KB/row (%2 MiB)")
                   .arg(monthKbPerRow, 0, 'f', 2)
                   .arg(month.kb / 1024.0, 0, 'f', 0),
               QStringLiteral("isql-fb peak %1 MiB").arg(isqlPeak / 1024.0, 0, 'f', 0),
               QStringLiteral("—"), QStringLiteral("≤ 0.5 KB/row"), QStringLiteral("—"));

    // The whole view: open and move to the last row, on each database.
    double firstMsPerRow = 0;
    int firstRows = 0;
    for (int lines : {10000, 100000, 1000000}) {
        dbPath = bench::benchDatabase(lines);
        std::vector<double> oursWall, peerWall;
        Read whole;
        const auto a = bench::alternate(
            lines < 1000000 ? 5 : 3,
            [&] {
                whole = readOurs(QString());
                oursWall.push_back(whole.cost.wall);
                return whole.cost.cpu;
            },
            [&] {
                const bench::Cost c = readIsql(QString());
                peerWall.push_back(c.wall);
                return c.cpu;
            },
            lines < 1000000);
        const double kbPerRow = double(whole.kb) / std::max(whole.rows, 1);
        const double msPerRow = a.oursMedian() / std::max(whole.rows, 1);
        if (firstRows == 0) {
            firstRows = whole.rows;
            firstMsPerRow = msPerRow;
        }
        bench::row(QStringLiteral("vw_genel, %1 rows: open and move to the last row (cpu, wall)")
                       .arg(whole.rows),
                   bench::minMedian(a.ours, "ms", 0) +
                       QStringLiteral("; wall %1 ms; %2 KB/row")
                           .arg(bench::median(oursWall), 0, 'f', 0)
                           .arg(kbPerRow, 0, 'f', 2),
                   QStringLiteral("isql-fb ") + bench::minMedian(a.peer, "ms", 0) +
                       QStringLiteral("; wall %1 ms").arg(bench::median(peerWall), 0, 'f', 0),
                   QStringLiteral("%1").arg(a.ratioMedian(), 0, 'f', 2), QStringLiteral("≤ 1.2"),
                   whole.rows == firstRows
                       ? QStringLiteral("—")
                       : QStringLiteral("time per row ×%1 vs %2 rows; memory per row ×%3 vs a "
                                        "month")
                             .arg(msPerRow / firstMsPerRow, 0, 'f', 2)
                             .arg(firstRows)
                             .arg(monthKbPerRow > 0 ? kbPerRow / monthKbPerRow : 0, 0, 'f', 2));
    }
    return 0;
}
