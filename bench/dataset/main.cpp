// Opening the invoice header dataset over 100,000 headers (1,000,000 lines):
// how soon the first rows are there, how long the way to the last row takes,
// and the memory it costs.
#include "bench/common/benchdb.h"
#include "core/tdmodul.h"

#include <QCoreApplication>
#include <cstdio>

using namespace hal;

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QString db = bench::benchDatabase();
    Tdmodul m;
    m.Database->setDatabaseName(db);
    m.Database->connect();
    const long before = bench::residentKb();
    auto *h = m.TblAltToplam;
    h->close();
    h->setSelectSql({QStringLiteral("Select * from AltToplam")});
    const double firstRows = bench::timeMs([&] {
        h->open();
        h->fetchMore(50);
        for (int i = 0; i < 50; ++i)
            (void)h->valueAt(i, 0);
    });
    const long afterOpen = bench::residentKb();
    std::printf("TblAltToplam \"Select * from AltToplam\": first 50 rows readable after %.1f ms "
                "(%d rows read so far)\n",
                firstRows, h->fetchedCount());
    const double toLast = bench::timeMs([&] { h->last(); });
    const long afterLast = bench::residentKb();
    std::printf("move to the last row: %.1f ms (%d rows)\n", toLast, h->fetchedCount());
    std::printf("resident memory: %ld KB before, %ld KB after the open (+%ld KB), %ld KB at the "
                "last row (+%ld KB)\n",
                before, afterOpen, afterOpen - before, afterLast, afterLast - before);
    return 0;
}
