// The statistics per product as the statistics screen runs it (the day totals checked
// and folded, its statement read whole into QryIstatistik) beside the engine scanning and summing the same lines,
// for a month and for the year of the 1,000,000-line database.
#include "bench/common/benchdb.h"
#include "bench/common/rawfb.h"
#include "core/daytotals.h"
#include "core/tdmodul.h"
#include "reports/tfrmrpristatistik.h"

#include <QApplication>
#include <QDate>
#include <cstdio>

using namespace hal;

// Times the per-product statistics statement beside a raw sum over the same period, for a month
// and a year. It prints each pair with their ratio and with the growth from the month.
int main(int argc, char *argv[]) {
    // The offscreen platform lets QApplication start without a display; a platform the caller set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString db = bench::benchDatabase(1000000);
    Tdmodul m;
    m.Database->setDatabaseName(db);
    m.Database->connect();
    // The raw side gets a session of its own on the same file, so its statement and transaction
    // are apart from the data module's.
    bench::RawSession peer(db);
    // Prepared once: each run only binds the dates and opens a cursor, so preparing is not in the
    // scan's time.
    Firebird::IStatement *scan = peer.prepare(
        "select sum(safi), sum(tutar) from fatura where tarih >= ? and tarih <= ?");
    Firebird::IMessageMetadata *outMeta = scan->getOutputMetadata(&peer.status());
    // Room for one output row, sized from the output message length and reused by every fetch.
    std::vector<unsigned char> out(outMeta->getMessageLength(&peer.status()));

    struct Period {
        const char *name;
        QDate from, to;
        // Runs per side: 7 for the month, 5 for the year.
        int runs;
    } periods[] = {{"a month", {2009, 3, 1}, {2009, 3, 31}, 7},
                   {"the year", {2009, 1, 1}, {2009, 12, 31}, 5}};
    // The order the screen opens with: type, then amount descending.
    const QStringList sql =
        TFrmRprIstatistik::statement(TFrmRprIstatistik::Variant::PerProduct, false, QString(),
                                     QStringLiteral(" Order By Turu DESC"), true);
    // The month's medians. Zero means the month is not measured yet, so its row shows — and the
    // year's row divides by them.
    double monthOurs = 0, monthPeer = 0;
    for (const Period &p : periods) {
        // Set by every run of our side, so the label shows the last run's count.
        int groups = 0;
        std::vector<double> oursWall, peerWall;
        const auto a = bench::alternate(
            p.runs,
            [&] {
                // The check and fold are inside the timed part, so their cost counts against our
                // side.
                const bench::Cost c = bench::cost([&] {
                    db::DataSet *q = m.QryIstatistik;
                    // As the screen does: the kept totals are checked and folded first.
                    if (daytotals::kept(m.Database, m.trans))
                        daytotals::fold(m.Database, m.trans);
                    // Closed and opened again on each run, so the rows are read anew rather than
                    // reused.
                    q->close();
                    q->setSelectSql(sql);
                    q->setParam(QStringLiteral("Tarih1"), p.from);
                    q->setParam(QStringLiteral("Tarih2"), p.to);
                    q->open();
                    groups = q->recordCount();
                });
                oursWall.push_back(c.wall);
                return c.cpu;
            },
            [&] {
                const bench::Cost c = bench::cost([&] {
                    // Parameters 0 and 1 are the scan's two tarih bounds.
                    bench::RawParams in(scan, peer.status());
                    in.setDate(0, p.from.year(), p.from.month(), p.from.day());
                    in.setDate(1, p.to.year(), p.to.month(), p.to.day());
                    Firebird::IResultSet *rs =
                        scan->openCursor(&peer.status(), peer.transaction(), in.meta(),
                                         in.buffer(), outMeta, 0);
                    // The single sum row is fetched and thrown away; the loop ends at the first
                    // result other than RESULT_OK.
                    while (rs->fetchNext(&peer.status(), out.data()) ==
                           Firebird::IStatus::RESULT_OK) {
                    }
                    rs->close(&peer.status());
                });
                peerWall.push_back(c.wall);
                return c.cpu;
            });
        bench::row(QStringLiteral("statistics per product, %1 (%2 groups; cpu, wall)")
                       .arg(QLatin1String(p.name))
                       .arg(groups),
                   bench::minMedian(a.ours, "ms", 0) + QStringLiteral("; wall %1 ms")
                                                           .arg(bench::median(oursWall), 0, 'f', 0),
                   bench::minMedian(a.peer, "ms", 0) + QStringLiteral("; wall %1 ms")
                                                           .arg(bench::median(peerWall), 0, 'f', 0),
                   QStringLiteral("%1").arg(a.ratioMedian(), 0, 'f', 2), QStringLiteral("≤ 1.5"),
                   monthOurs == 0
                       ? QStringLiteral("—")
                       // Against the scan's own growth over the twelve times as many lines.
                       : QStringLiteral("×%1 of the scan's growth from a month")
                             .arg((a.oursMedian() / monthOurs) / (a.peerMedian() / monthPeer), 0,
                                  'f', 2));
        // The medians are kept only after the first period, the month.
        if (monthOurs == 0) {
            monthOurs = a.oursMedian();
            monthPeer = a.peerMedian();
        }
    }
    // Released while peer still holds its session; peer itself is destroyed at return.
    outMeta->release();
    scan->free(&peer.status());
    return 0;
}
