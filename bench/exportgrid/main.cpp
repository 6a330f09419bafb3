// ExportGrid over a real grid on a real database: 100,000 rows × 10 columns
// (text with Turkish letters, dates, money, whole numbers, empty cells) from a
// fresh embedded database, exported as the "Excel Aktar" buttons do. Prints the
// time of the open, of the export, and the memory before and after.
// Usage: bench_exportgrid [rows] [xls|txt|html|xml] [output file]
#include "bench/common/benchdb.h"
#include "core/schema/createdatabase.h"
#include "core/tdmodul.h"
#include "core/util_export.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/savedialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using namespace hal;

namespace {

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

ui::GridColumn column(const char *caption, const char *field, const char *format = "") {
    ui::GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.field = QString::fromLatin1(field);
    c.displayFormat = QString::fromLatin1(format);
    return c;
}

void run(Tdmodul &m, const QString &sql) {
    m.IBSQL1->close();
    m.IBSQL1->setParamCheck(false);
    m.IBSQL1->setSql(sql);
    m.IBSQL1->execute();
    m.trans->commit();
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 100000;
    const QString word = args.size() > 2 ? args.at(2) : QStringLiteral("xls");

    QTemporaryDir dir;
    const QString location = dir.filePath(QStringLiteral("HAL.FDB"));
    createDatabase(location, QStringLiteral("SYSDBA"), QStringLiteral("plumtrove"), false);
    Tdmodul m;
    m.Database->setDatabaseName(location);
    m.Database->connect();
    run(m, QStringLiteral("create table GRIDROWS (FATURANO varchar(20), TARIH date, "
                          "KOMADI varchar(60) character set WIN1254, URUN varchar(40) character "
                          "set WIN1254, MIKTAR double precision, FIYAT double precision, TUTAR "
                          "double precision, ADET integer, ACIKLAMA varchar(60) character set "
                          "WIN1254, ORAN double precision)"));
    const double fillMs = bench::timeMs([&] {
        run(m,
            QStringLiteral(
                "insert into GRIDROWS with recursive a (i) as (select 0 from rdb$database "
                "union all select i + 1 from a where i < 999), b (j) as (select 0 from "
                "rdb$database union all select j + 1 from b where j < %1) "
                "select 'F-' || lpad(j * 1000 + i, 6, '0'), dateadd(mod(j * 1000 + i, 365) day "
                "to date '2025-01-01'), decode(mod(i, 3), 0, 'ÖZTÜRK TİCARET', 1, "
                "'ÇAĞLAR GIDA', 'ŞAHİN KARDEŞLER'), "
                "decode(mod(i, 4), 0, 'DOMATES', 1, 'SALATALIK', 2, 'ÜZÜM', 'ISPANAK'), "
                "10 + mod(i, 997) * 0.37, 1.25 + mod(j, 100) * 0.05, "
                "round((10 + mod(i, 997) * 0.37) * (1.25 + mod(j, 100) * 0.05), 2), mod(i, 500), "
                "iif(mod(i, 5) = 0, null, 'Not ' || i || ' ğüşıöç'), mod(i, 1000) / 10000e0 "
                "from a cross join b where j * 1000 + i < %2")
                .arg((rows - 1) / 1000)
                .arg(rows));
    });

    db::DataSet *ds = m.QryTmp;
    ds->close();
    ds->setSelectSql({QStringLiteral("select * from GRIDROWS")});
    ui::DataGrid grid;
    grid.setDataSource(m.DsTmp);
    grid.setColumns({column("Fatura No", "FATURANO"), column("Tarih", "TARIH"),
                     column("Komisyoncu", "KOMADI"), column("Ürün", "URUN"),
                     column("Miktar", "MIKTAR", ",0.00;-,0.00"),
                     column("Fiyat", "FIYAT", ",0.00;-,0.00"),
                     column("Tutar", "TUTAR", ",0.00;-,0.00"), column("Adet", "ADET", ",0;-,0"),
                     column("Açıklama", "ACIKLAMA"), column("Oran", "ORAN", ",0.0000;-,0.0000")});
    grid.resize(900, 600);
    grid.show();
    const double openMs = bench::timeMs([&] {
        ds->open();
        QCoreApplication::processEvents();
    });
    const int readAtOpen = ds->fetchedCount();
    const long beforeKb = bench::residentKb();

    // First export: the walk also reads the rows the grid has not read yet.
    ui::ModalScript dialog;
    dialog.choose(args.size() > 3 ? args.at(3) : dir.filePath(QStringLiteral("grid.txt")));
    dialog.choose(dir.filePath(QStringLiteral("again.txt")));
    QString path;
    const double exportMs = bench::timeMs([&] { path = ExportGrid(m.SaveDialog1, &grid, word); });
    const long afterKb = bench::residentKb();
    // Second export of the same grid: every row is already held by the dataset, so
    // what memory grows now is the export's own.
    const double againMs = bench::timeMs([&] { ExportGrid(m.SaveDialog1, &grid, word); });
    const long againKb = bench::residentKb();

    std::printf("fill %d rows: %.0f ms; open with the grid showing: %.0f ms (%d rows read)\n", rows,
                fillMs, openMs, readAtOpen);
    std::printf("ExportGrid %s, %d rows x 10 columns: %.0f ms, %.1f MB file\n", qPrintable(word),
                ds->fetchedCount(), exportMs,
                static_cast<double>(QFileInfo(path).size()) / 1048576.0);
    std::printf("resident memory: %.1f MB before, %.1f MB after (+%.1f MB: the dataset now "
                "holds every row)\n",
                beforeKb / 1024.0, afterKb / 1024.0, (afterKb - beforeKb) / 1024.0);
    std::printf("again with every row held: %.0f ms, +%.1f MB; peak resident %.1f MB\n", againMs,
                (againKb - afterKb) / 1024.0, peakResidentKb() / 1024.0);
    return exportMs < 3000 ? 0 : 1;
}
