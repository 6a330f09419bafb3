// The invoice list over 1,000 / 10,000 / 100,000 invoices (10,000 / 100,000 /
// 1,000,000 lines): the time from "&Sorgula" (every invoice, by date) until the first
// rows and the footer sums are painted, how many rows were read for it, and the
// resident memory afterwards. The figures must not grow with the number of rows.
//   bench_list [lines ...]   (default: 10000 100000 1000000)
#include "bench/common/benchdb.h"
#include "core/tdmodul.h"
#include "invoice/tfrmfaturaliste.h"
#include "platform/ui/application.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"

#include <QElapsedTimer>
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <vector>

using namespace hal;

namespace {

struct Figures {
    double firstRowsMs;
    double sumsMs;
    int rowsRead;
    qlonglong counted;
    long rssKb;
    long rssGrowthKb;
};

Figures measure(const QString &path) {
    Tdmodul m;
    m.Database->setDatabaseName(path);
    m.Database->connect();
    TFrmFaturaListe screen;
    screen.show();
    QCoreApplication::processEvents();
    screen.cxComboBox1->setValue(QStringLiteral("Fatura Tarihi"));
    auto *grid = screen.cxGrid3DBTableView1;
    bool footerDone = false;
    QObject::connect(grid, &ui::DataGrid::footerUpdated, [&] { footerDone = true; });

    std::vector<double> rows, sums;
    const long before = bench::residentKb();
    for (int run = 0; run < 7; ++run) {
        footerDone = false;
        QElapsedTimer t;
        t.start();
        screen.cxButton1->click();
        // The first rows: the grid has them and has painted them.
        while (grid->dataModel()->rowCount() == 0)
            QCoreApplication::processEvents();
        grid->viewport()->repaint();
        rows.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        // The sums: the footer was computed (its statement ran) and painted.
        while (!footerDone)
            QCoreApplication::processEvents();
        grid->repaint();
        sums.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    const long after = bench::residentKb();
    return {bench::median(rows),
            bench::median(sums),
            m.TblAltToplam->fetchedCount(),
            grid->footerValue(grid->columnOfField(QStringLiteral("FATURANO"))).toLongLong(),
            after,
            after - before};
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::installTurkish(app);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};
    std::vector<QString> paths;
    for (int lines : sizes)
        paths.push_back(bench::benchDatabase(lines));

    std::printf("Invoice list, \"&Sorgula\" over every invoice ordered by date (median of 7)\n");
    std::printf("%10s %10s %14s %16s %10s %10s %14s\n", "lines", "invoices", "first rows ms",
                "rows + sums ms", "rows read", "counted", "RSS KB (+KB)");
    for (size_t i = 0; i < sizes.size(); ++i) {
        const Figures f = measure(paths[i]);
        std::printf("%10d %10d %14.1f %16.1f %10d %10lld %8ld (+%ld)\n", sizes[i], sizes[i] / 10,
                    f.firstRowsMs, f.sumsMs, f.rowsRead, f.counted, f.rssKb, f.rssGrowthKb);
    }
    return 0;
}
