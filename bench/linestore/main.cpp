// Storing invoice lines as the entry screen does (header store, each line stored and
// re-read with its header, the stamp at saving, the commit) beside the engine storing
// the same rows with prepared INSERTs, on the 1,000,000-line database with forced
// writes. Per line, for invoices of 10, 100 and 1,000 lines.
#include "bench/common/benchdb.h"
#include "bench/common/rawfb.h"
#include "core/tdmodul.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace hal;

namespace {

// Incremented once per invoice on both sides, so invoice numbers never repeat within a process.
int serial = 0;

// The side letter, the process id and the serial: side 'B' in process 4321 on the third call gives
// "B4321-3". The letter and pid prefix are what the cleanup in main deletes by.
QString invoiceNo(char side) {
    return QStringLiteral("%1%2-%3")
        .arg(QLatin1Char(side))
        .arg(QCoreApplication::applicationPid())
        .arg(++serial);
}

// Milliseconds the first and the last hundred lines of the last long invoice took,
// on each side, in wall-clock and in processor time (the lines of one invoice wait for
// no disk until its commit, so processor time shows their growth through the noise of
// a shared machine).
double firstHundredMs = 0, lastHundredMs = 0;
// Set only by invoices of 200 lines or more; each such invoice overwrites them, so they always
// describe the last one.
double peerFirstHundredMs = 0, peerLastHundredMs = 0;
double firstHundredCpu = 0, lastHundredCpu = 0;
double peerFirstHundredCpu = 0, peerLastHundredCpu = 0;

// One invoice through the data module, as typed and saved on the entry screen.
void storeOurs(Tdmodul &m, int lines) {
    // The header is stored first, then every line through the line table, then the header is
    // stamped; both go through the data module's datasets, as on the screen.
    auto *h = m.TblAltToplam;
    auto *l = m.TblHareket;
    h->close();
    h->setSelectSql({QStringLiteral("select * from ALTTOPLAM"),
                     QStringLiteral("where faturano=:ftnno"), QStringLiteral("and sira=:siraa")});
    h->open();
    h->append();
    h->field(QStringLiteral("FATURANO")).setValue(invoiceNo('B'));
    h->field(QStringLiteral("FATURATARIHI")).setValue(QDate(2009, 6, 1));
    h->field(QStringLiteral("KOMKODU")).setValue(7);
    h->field(QStringLiteral("ALICIKODU")).setValue(3);
    h->post();
    // Timing starts after the header's post, so only the lines are measured here.
    QElapsedTimer t;
    t.start();
    double cpu = bench::cpuMs();
    for (int i = 0; i < lines; ++i) {
        if (lines >= 200 && i == 100) {
            firstHundredMs = t.nsecsElapsed() / 1e6;
            firstHundredCpu = bench::cpuMs() - cpu;
        }
        if (lines >= 200 && i == lines - 100) {
            t.restart();
            cpu = bench::cpuMs();
        }
        l->append();
        l->field(QStringLiteral("MUSTAHSILKODU")).setValue(i % 1000 + 1);
        l->field(QStringLiteral("PARCANO")).setValue(i % 300 + 1);
        l->field(QStringLiteral("FIYAT")).setValue(2.5 + i % 7);
        l->field(QStringLiteral("SAFI")).setValue(10 + i % 50);
        l->post();
    }
    if (lines >= 200) {
        lastHundredMs = t.nsecsElapsed() / 1e6;
        lastHundredCpu = bench::cpuMs() - cpu;
    }
    // The user is stamped on the header only after the lines, as at saving on the screen.
    h->edit();
    h->field(QStringLiteral("KAYDEDENKULLANICI")).setValue(1);
    h->post();
    // commitRetaining makes the invoice durable while the transaction stays usable for the next
    // one.
    m.trans->commitRetaining();
}

// The next free sira for the peer's rows; the header and every line each take one, and main moves
// the start by the process id.
int peerSira = 40000000;

// The same rows stored by prepared INSERTs, committed the same way.
void storePeer(bench::RawSession &s, Firebird::IStatement *header, Firebird::IStatement *line,
               int lines) {
    const QByteArray no = invoiceNo('P').toLatin1();
    const int sira = ++peerSira;
    // Parameters are bound by position, in the order of the question marks in the prepared INSERT.
    bench::RawParams hp(header, s.status());
    hp.setText(0, no);
    hp.setInt(1, sira);
    hp.setDate(2, 2009, 6, 1);
    hp.setInt(3, 7);
    hp.setInt(4, 3);
    header->execute(&s.status(), s.transaction(), hp.meta(), hp.buffer(), nullptr, nullptr);
    bench::RawParams lp(line, s.status());
    QElapsedTimer t;
    t.start();
    double cpu = bench::cpuMs();
    for (int i = 0; i < lines; ++i) {
        if (lines >= 200 && i == 100) {
            peerFirstHundredMs = t.nsecsElapsed() / 1e6;
            peerFirstHundredCpu = bench::cpuMs() - cpu;
        }
        if (lines >= 200 && i == lines - 100) {
            t.restart();
            cpu = bench::cpuMs();
        }
        lp.setText(0, no);
        // Every line points to its header through ustsira, and takes its own new sira on the next
        // line.
        lp.setInt(1, sira);
        lp.setInt(2, ++peerSira);
        lp.setInt(3, 7);
        lp.setDate(4, 2009, 6, 1);
        lp.setInt(5, i % 300 + 1);
        lp.setInt(6, 10 + i % 50);
        lp.setDouble(7, 2.5 + i % 7);
        lp.setInt(8, i % 1000 + 1);
        line->execute(&s.status(), s.transaction(), lp.meta(), lp.buffer(), nullptr, nullptr);
    }
    if (lines >= 200) {
        peerLastHundredMs = t.nsecsElapsed() / 1e6;
        peerLastHundredCpu = bench::cpuMs() - cpu;
    }
    s.commitRetaining();
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QString db = bench::benchDatabase(1000000);
    Tdmodul m;
    m.Database->setDatabaseName(db);
    m.Database->connect();
    bench::RawSession peer(db);
    // The pid modulo 1000 moves the start in steps of 100,000: pid 1234 adds 23,400,000, so the
    // peer's sira values start at 63,400,000.
    peerSira += static_cast<int>(QCoreApplication::applicationPid() % 1000) * 100000;
    Firebird::IStatement *header = peer.prepare(
        "insert into alttoplam (faturano, sira, faturatarihi, komkodu, alicikodu) "
        "values (?, ?, ?, ?, ?)");
    Firebird::IStatement *line = peer.prepare(
        "insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, parcano, safi, "
        "fiyat, mustahsilkodu) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");

    // Lines per invoice, invoices per run and number of runs; 1,000 is the only size long enough
    // for the first- and last-hundred windows.
    struct Size {
        int lines, invoices, runs;
    } sizes[] = {{10, 10, 5}, {100, 2, 3}, {1000, 1, 3}};
    double first = 0, firstPeer = 0;
    std::vector<double> lastToFirst, peerLastToFirst, lastToFirstCpu, peerLastToFirstCpu;
    for (const Size &z : sizes) {
        // Lines stored per run, so each run's time is given per line: 10 invoices of 10 lines
        // divide by 100.
        const double perRun = z.lines * z.invoices;
        const auto a = bench::alternate(
            z.runs,
            [&] {
                const double ms = bench::timeMs([&] {
                    for (int i = 0; i < z.invoices; ++i)
                        storeOurs(m, z.lines);
                });
                if (z.lines >= 200) {
                    lastToFirst.push_back(lastHundredMs / firstHundredMs);
                    // The 0.001 ms floor keeps a first hundred with no measurable processor time
                    // from dividing by zero.
                    lastToFirstCpu.push_back(lastHundredCpu / std::max(firstHundredCpu, 0.001));
                }
                return ms / perRun;
            },
            [&] {
                const double ms = bench::timeMs([&] {
                    for (int i = 0; i < z.invoices; ++i)
                        storePeer(peer, header, line, z.lines);
                });
                if (z.lines >= 200) {
                    peerLastToFirst.push_back(peerLastHundredMs / peerFirstHundredMs);
                    peerLastToFirstCpu.push_back(peerLastHundredCpu /
                                                 std::max(peerFirstHundredCpu, 0.001));
                }
                return ms / perRun;
            },
            first == 0);
        // The 10-line size comes first, and its medians are the baseline for every "×" comparison
        // below.
        if (first == 0) {
            first = a.oursMedian();
            firstPeer = a.peerMedian();
        }
        bench::row(QStringLiteral("line store, %1-line invoices (per line)").arg(z.lines),
                   bench::minMedian(a.ours, "ms", 3), bench::minMedian(a.peer, "ms", 3),
                   QStringLiteral("%1").arg(a.ratioMedian(), 0, 'f', 2), QStringLiteral("≤ 2"),
                   z.lines == 10 ? QStringLiteral("—")
                   : z.lines < 200
                       ? QStringLiteral("×%1 per line vs 10-line (peer ×%2)")
                             .arg(a.oursMedian() / first, 0, 'f', 2)
                             .arg(a.peerMedian() / firstPeer, 0, 'f', 2)
                       : QStringLiteral("×%1 per line vs 10-line (peer ×%2); last 100 lines "
                                        "×%3 the first 100 (peer ×%4), in processor time ×%5 "
                                        "(peer ×%6)")
                             .arg(a.oursMedian() / first, 0, 'f', 2)
                             .arg(a.peerMedian() / firstPeer, 0, 'f', 2)
                             .arg(bench::median(lastToFirst), 0, 'f', 2)
                             .arg(bench::median(peerLastToFirst), 0, 'f', 2)
                             .arg(bench::median(lastToFirstCpu), 0, 'f', 2)
                             .arg(bench::median(peerLastToFirstCpu), 0, 'f', 2));
    }
    // The prepared statements are freed before the cleanup and the disconnect.
    header->free(&peer.status());
    line->free(&peer.status());

    // The benchmark's invoices go again (their lines with them), so the database stays
    // as it was made.
    m.IBSQL1->close();
    m.IBSQL1->setSql(QStringLiteral("delete from alttoplam where faturano like :b or faturano "
                                    "like :p"));
    // The patterns take this process's pid, so only invoices stored by this run are deleted:
    // "B4321-%" and "P4321-%" for pid 4321.
    m.IBSQL1->setParam(0, QStringLiteral("B%1-%").arg(QCoreApplication::applicationPid()));
    m.IBSQL1->setParam(1, QStringLiteral("P%1-%").arg(QCoreApplication::applicationPid()));
    m.IBSQL1->execute();
    // A full commit ends the transaction before disconnecting, so the deletion is kept.
    m.trans->commit();
    m.Database->disconnect();
    return 0;
}
