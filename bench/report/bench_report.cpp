// Preparing the movement report (taslak/madde2.frf) over vw_genel rows held in a
// dataset, as the movement screen prints it: the memory the prepared report takes
// per row (after it, and its peak during the preparation; "pages" is what the prepared
// pages hold) and the time per row, for 10,000 and 100,000 rows (1,000,000 with "1m").
#include "bench/common/benchdb.h"
#include "core/tdmodul.h"
#include "platform/report/datasetreportdata.h"
#include "platform/report/reportcomponent.h"
#include "platform/report/pageview.h"
#include "platform/report/reportpreview.h"

#include <QApplication>
#include <cstdio>
#include <malloc.h>

using namespace hal;

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString db = bench::benchDatabase(1000000);
    // The first report of a run loads the fonts and their caches, a few megabytes that
    // are the program's and not the rows': a short one is prepared first, not counted.
    std::vector<int> sizes = {100, 10000, 100000};
    if (app.arguments().contains(QStringLiteral("1m")))
        sizes.push_back(1000000);

    double firstMsPerRow = 0;
    for (int n : sizes) {
        Tdmodul m;
        m.Database->setDatabaseName(db);
        m.Database->connect();
        db::DataSet *q = m.QryTmp;
        q->close();
        q->setSelectSql({QStringLiteral("Select first %1 * from vw_genel").arg(n),
                         QStringLiteral("order by faturatarihi, faturano, sira")});
        q->open();
        q->fetchAll(); // the rows the screen already holds are not the report's cost
        DataSetReportData data(q);
        ReportComponent report;
        report.setDataSet(QStringLiteral("frDBDataSet1"), &data);
        QObject::connect(&report, &ReportComponent::getValue,
                         [](const QString &, QVariant &value) { value = QStringLiteral("x"); });
        report.loadFromFile(QStringLiteral(HAL_SOURCE_DIR "/taslak/madde2.frf"));
        malloc_trim(0);
        const long before = bench::residentKb();
        bench::resetPeakResident();
        const bench::Cost c = bench::cost([&] { report.prepare(); });
        const long kb = bench::residentKb() - before;
        const long peakKb = bench::peakResidentKb() - before;
        const double pagesKb = double(report.preparedReport().bytes()) / 1024;
        if (n == sizes.front())
            continue;
        // The preview as the clerk opens it, turned to the last page; its copy of the
        // report shares the pages.
        {
            const auto preview = report.createPreview();
            preview->show();
            preview->goToPage(preview->pageCount() - 1);
            preview->pageView()->grab();
            if (preview->findNext(QStringLiteral("Sayfa %1 /").arg(preview->pageCount())))
                preview->pageView()->grab();
        }
        const long previewPeakKb = bench::peakResidentKb();
        const double msPerRow = c.cpu / n;
        if (firstMsPerRow == 0)
            firstMsPerRow = msPerRow;
        bench::row(QStringLiteral("report prepare, movement report, %1 rows (%2 pages)")
                       .arg(n)
                       .arg(report.preparedReport().pageCount()),
                   QStringLiteral("%1 KB/row (peak %4, pages %5); cpu %2 ms, wall %3 ms; "
                                  "process peak with the preview %6 MB")
                       .arg(double(kb) / n, 0, 'f', 2)
                       .arg(c.cpu, 0, 'f', 0)
                       .arg(c.wall, 0, 'f', 0)
                       .arg(double(peakKb) / n, 0, 'f', 2)
                       .arg(pagesKb / n, 0, 'f', 2)
                       .arg(previewPeakKb / 1024),
                   QStringLiteral("—"), QStringLiteral("—"),
                   QStringLiteral("≤ 0.5 KB/row; linear"),
                   n == sizes[1] ? QStringLiteral("—")
                                      : QStringLiteral("time per row ×%1 vs %2 rows")
                                            .arg(msPerRow / firstMsPerRow, 0, 'f', 2)
                                            .arg(sizes[1]));
    }
    return 0;
}
