// "Excel Aktar" on a grid over vw_genel rows from the 1,000,000-line database, as
// the screens export (ExportGrid, .xls), beside the .xls writer alone writing the
// same cells from memory. Prints the time and how much the resident memory grew
// during the export, for 10,000 and 100,000 rows (1,000,000 with "1m"), and what the
// engine alone takes to hand over the same rows, beside the writer.
#include "bench/common/benchdb.h"
#include "bench/common/rawfb.h"
#include "core/tdmodul.h"
#include "core/util_export.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/savedialog.h"
#include "platform/xls/tableexport.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>

using namespace hal;

namespace {

// The caption is read as UTF-8 because it carries Turkish letters; field names and formats are
// plain Latin-1, and the format is empty unless one is given.
ui::GridColumn column(const char *caption, const char *field, const char *format = "") {
    ui::GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.field = QString::fromLatin1(field);
    c.displayFormat = QString::fromLatin1(format);
    return c;
}

// The same cells, held in memory: what the writer alone costs.
class HeldTable : public TableSource {
public:
    // The row count comes from values and the column count from captions, so main fills formats
    // and kinds to that same length.
    int columnCount() const override { return int(captions.size()); }
    QString caption(int c) const override { return captions[size_t(c)]; }
    Kind kind(int c) const override { return kinds[size_t(c)]; }
    QString displayFormat(int c) const override { return formats[size_t(c)]; }
    void first() const override { at_ = 0; }
    void next() const override { ++at_; }
    bool atEnd() const override { return at_ >= values.size(); }
    // Cells are addressed as values[row][column], each row being its own vector.
    QVariant value(int c) const override { return values[at_][size_t(c)]; }
    QString displayText(int c) const override { return texts[at_][size_t(c)]; }

    std::vector<QString> captions, formats;
    std::vector<Kind> kinds;
    std::vector<std::vector<QVariant>> values;
    std::vector<std::vector<QString>> texts;

private:
    mutable size_t at_ = 0;
};

// The engine handing over the rows through its own API, nothing converted: the floor
// of any export that reads them from the database.
void readRaw(bench::RawSession &s, const QByteArray &sql) {
    // Prepare, open the cursor, fetch, then close, release and free in the reverse order; the
    // buffer is sized to one output message and is reused for every row.
    Firebird::IStatement *st = s.prepare(sql.constData());
    Firebird::IMessageMetadata *out = st->getOutputMetadata(&s.status());
    std::vector<unsigned char> buffer(out->getMessageLength(&s.status()));
    Firebird::IResultSet *rs =
        st->openCursor(&s.status(), s.transaction(), nullptr, nullptr, out, 0);
    // The loop body is empty on purpose: handing over the rows is exactly the work being measured,
    // and nothing is converted.
    while (rs->fetchNext(&s.status(), buffer.data()) == Firebird::IStatus::RESULT_OK) {
    }
    rs->close(&s.status());
    out->release();
    st->free(&s.status());
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString db = bench::benchDatabase(1000000);
    std::vector<int> sizes = {10000, 100000};
    // The 1,000,000-row size is run only when "1m" is given, on top of the two default sizes.
    if (app.arguments().contains(QStringLiteral("1m")))
        sizes.push_back(1000000);

    Tdmodul m;
    m.Database->setDatabaseName(db);
    m.Database->connect();
    // A second connection of its own, used only to time the engine reading through its raw API.
    bench::RawSession raw(db);
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("grid.xls"));
    const QString theirs = dir.filePath(QStringLiteral("held.xls"));

    // The memory growth of the first size, used as the baseline for the growth ratio of the larger
    // sizes.
    long firstKb = 0;
    for (int n : sizes) {
        db::DataSet *ds = m.QryTmp;
        // The query is closed before its SQL changes; "first n" limits it to n rows.
        ds->close();
        ds->setSelectSql({QStringLiteral("Select first %1 * from vw_genel").arg(n)});
        ui::DataGrid grid;
        grid.setDataSource(m.DsTmp);
        grid.setColumns({column("Fatura No", "FATURANO"), column("Tarih", "FATURATARIHI"),
                         column("Komisyoncu", "KOMADI"), column("Tüccar", "UNVANI"),
                         column("Müstahsil", "UNVANI1"), column("Ürün", "SMADI"),
                         column("Miktar", "SAFI", ",0;-,0"),
                         column("Fiyat", "FIYAT", ",0.000;-,0.000"),
                         column("Tutar", "TUTAR", ",0.00;-,0.00"),
                         column("Fatura Toplamı", "TOPLAM", ",0.00;-,0.00")});
        grid.resize(900, 600);
        grid.show();

        // The writer's cells, taken from the grid once (not timed).
        HeldTable held;
        {
            ds->open();
            // Every row is fetched first, so that fetchedCount covers all n rows before they are
            // copied.
            ds->fetchAll();
            const ui::DataSetModel &model = *grid.dataModel();
            // Ten columns, the ones given to setColumns above.
            for (int c = 0; c < 10; ++c) {
                held.captions.push_back(model.headerData(c, Qt::Horizontal).toString());
                held.formats.push_back(model.columns().at(size_t(c)).displayFormat);
                // A column counts as a number if the model says numeric, otherwise as a date if it
                // says date, otherwise as text.
                held.kinds.push_back(model.isNumeric(c) ? TableSource::Kind::Number
                                     : model.isDate(c)  ? TableSource::Kind::Date
                                                        : TableSource::Kind::Text);
            }
            for (int r = 0; r < ds->fetchedCount(); ++r) {
                std::vector<QVariant> v;
                std::vector<QString> t;
                for (int c = 0; c < 10; ++c) {
                    v.push_back(model.cellValue(r, c));
                    t.push_back(model.cellText(r, c));
                }
                held.values.push_back(std::move(v));
                held.texts.push_back(std::move(t));
            }
            // Closed again so that each timed run opens the query itself.
            ds->close();
        }

        long oursKb = 0, peerKb = 0;
        std::vector<double> oursWall, peerWall;
        const auto a = bench::alternate(
            3,
            [&] {
                // Every run reopens the query, so the export reads from a newly opened dataset;
                // processEvents lets the grid handle the reopen's queued events before timing
                // starts.
                ds->close();
                ds->open();
                QCoreApplication::processEvents();
                // Handing freed heap back to the system lowers the resident size before measuring,
                // so the growth reflects this run and not memory left over from earlier ones.
                malloc_trim(0);
                bench::resetPeakResident();
                const long before = bench::residentKb();
                // The scripted save dialog answers with the file path, so ExportGrid does not wait
                // on a dialog.
                ui::SaveDialogScript dialog;
                dialog.choose(ours);
                const bench::Cost c = bench::cost([&] { ExportGrid(m.SaveDialog1, &grid, "xls"); });
                oursKb = std::max(oursKb, bench::peakResidentKb() - before);
                oursWall.push_back(c.wall);
                // Processor time feeds the ratio; wall time is kept on the side for the printed
                // row.
                return c.cpu;
            },
            [&] {
                malloc_trim(0);
                bench::resetPeakResident();
                const long before = bench::residentKb();
                const bench::Cost c = bench::cost([&] { exportTable(held, theirs, "xls"); });
                peerKb = std::max(peerKb, bench::peakResidentKb() - before);
                peerWall.push_back(c.wall);
                return c.cpu;
            });
        // Set only once, from the first size; the floor of 1 KiB keeps the later division from
        // dividing by zero.
        if (firstKb == 0)
            firstKb = std::max(oursKb, 1L);
        bench::row(QStringLiteral("grid export to .xls, %1 rows × 10 from vw_genel (cpu; memory "
                                  "growth)")
                       .arg(n),
                   bench::minMedian(a.ours, "ms", 0) +
                       QStringLiteral("; wall %1 ms; +%2 MiB")
                           .arg(bench::median(oursWall), 0, 'f', 0)
                           .arg(oursKb / 1024.0, 0, 'f', 1),
                   QStringLiteral("writer alone ") + bench::minMedian(a.peer, "ms", 0) +
                       QStringLiteral("; wall %1 ms; +%2 MiB")
                           .arg(bench::median(peerWall), 0, 'f', 0)
                           .arg(peerKb / 1024.0, 0, 'f', 1),
                   QStringLiteral("%1").arg(a.ratioMedian(), 0, 'f', 2),
                   QStringLiteral("≤ 1.5; memory flat"),
                   n == sizes.front() ? QStringLiteral("—")
                                      : QStringLiteral("memory ×%1 vs %2 rows")
                                            .arg(double(oursKb) / firstKb, 0, 'f', 2)
                                            .arg(sizes.front()));
        // A second alternation: the raw cursor reading the same n rows against the writer on the
        // held cells, both in processor time.
        const auto e = bench::alternate(
            3,
            [&] {
                return bench::cost([&] {
                           readRaw(
                               raw,
                               QStringLiteral("Select first %1 * from vw_genel").arg(n).toLatin1());
                       })
                    .cpu;
            },
            [&] { return bench::cost([&] { exportTable(held, theirs, "xls"); }).cpu; });
        // Shows how the engine's share compares with the writer's for the same rows.
        bench::row(QStringLiteral("  the engine alone handing over the same %1 rows (raw cursor, "
                                  "cpu)")
                       .arg(n),
                   bench::minMedian(e.ours, "ms", 0),
                   QStringLiteral("writer alone ") + bench::minMedian(e.peer, "ms", 0),
                   QStringLiteral("%1").arg(e.ratioMedian(), 0, 'f', 2), QStringLiteral("—"),
                   QStringLiteral("—"));
        // The least any export from the database can cost is the engine handing the rows
        // over plus the writer writing them: ours against that floor.
        bench::row(QStringLiteral("  grid export against the engine's hand-over plus the writer, "
                                  "%1 rows (cpu)")
                       .arg(n),
                   bench::minMedian(a.ours, "ms", 0),
                   QStringLiteral("%1 ms + %2 ms")
                       .arg(e.oursMedian(), 0, 'f', 0)
                       .arg(e.peerMedian(), 0, 'f', 0),
                   QStringLiteral("%1").arg(a.oursMedian() / (e.oursMedian() + e.peerMedian()), 0,
                                            'f', 2),
                   QStringLiteral("—"), QStringLiteral("—"));
        // Closed before the next size changes the SQL; the grid itself goes out of scope at the
        // end of each pass.
        ds->close();
    }
    return 0;
}
