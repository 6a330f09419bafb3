// Prepares the statistics template (grouped by type, with a summary) over
// 10,000 rows and prints how long it took; the target is under 2 s.
#include "platform/report/memoryreportdata.h"
#include "platform/report/reportcomponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace hal;

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rowCount = argc > 1 ? atoi(argv[1]) : 10000;

    const QStringList products = {"Domates",  "Biber", "Patlıcan", "Salatalık",
                                  "Kabak",    "Elma",  "Armut",    "Portakal Washington Navel",
                                  "Mandalina"};
    MemoryReportData rows(
        {"TURU", "PARCANO", "PARCAADI", "MIKTARI", "TUTARI", "ORTALAMA", "MINUMUM", "MAXIMUM"});
    for (int i = 0; i < rowCount; ++i)
        rows.addRow({i < rowCount / 2 ? "Meyve" : "Sebze", 100 + i % 9, products[i % 9],
                     100.0 + i % 977, 1000.0 + (i * 7919) % 50000 + 0.25, 7.5 + i % 11, 3.25,
                     19.75});

    ReportComponent report;
    report.setDataSet("frDBDataSet1", &rows);
    QObject::connect(&report, &ReportComponent::getValue, [](const QString &name, QVariant &value) {
        if (name == "kase")
            value = QStringLiteral("T.C.\nBELEDİYE BAŞKANLIĞI\nHal Müdürlüğü");
        else if (name == "tar1" || name == "tar2")
            value = QStringLiteral("01.02.2009");
    });
    report.loadFromFile(QStringLiteral(HAL_SOURCE_DIR "/taslak/istatistik.frf"));

    QElapsedTimer timer;
    timer.start();
    report.prepare();
    const qint64 prepareMs = timer.elapsed();

    QTemporaryDir dir;
    timer.restart();
    report.exportPdf(dir.filePath("bench.pdf"));
    const qint64 pdfMs = timer.elapsed();

    std::printf("prepare %d rows: %lld ms, %d pages (target < 2000 ms)\n", rowCount,
                static_cast<long long>(prepareMs), report.preparedReport().pageCount());
    std::printf("write PDF: %lld ms\n", static_cast<long long>(pdfMs));
    return prepareMs < 2000 ? 0 : 1;
}
