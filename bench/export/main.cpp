// Exports a generated table (default 100,000 rows × 10 columns of text, numbers
// and dates) beside dd writing the same bytes with fdatasync, in turn; prints the
// times and how much the resident memory grew while writing. The cells are made
// once and held in memory, as a grid's dataset holds them, so the time is the
// writer's own and not that of formatting the made-up values.
// Usage: bench_export [rows] [xls|txt|html|xml] [output file]
#include "bench/common/benchdb.h"
#include "platform/xls/tableexport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Rows are computed from their number as the walk reaches them.
class GeneratedTable : public hal::TableSource {
public:
    // The row count is fixed here; rows 0 to rows-1 are produced, so a count of zero or below
    // gives a walk that is at its end at once.
    explicit GeneratedTable(int rows) : rows_(rows) {}

    // Ten columns, one per entry of the captions array; caption indexes that array unchecked, so c
    // must lie between 0 and 9.
    int columnCount() const override { return 10; }
    QString caption(int c) const override {
        static const std::array<const char *, 10> captions = {
            "Fatura No", "Komisyoncu", "Ürün", "Tarih",    "Miktar",
            "Fiyat",     "Tutar",      "Adet", "Açıklama", "Oran"};
        return QString::fromUtf8(captions[c]);
    }
    // Columns 0, 1, 2 and 8 are text, column 3 is a date, and the rest (4 to 7 and 9) are numbers,
    // matching what value returns for them.
    Kind kind(int c) const override {
        return c < 3 || c == 8 ? Kind::Text : c == 3 ? Kind::Date : Kind::Number;
    }
    // Number formats have a positive and a negative part split by ';'; text and date columns fall
    // to the default and get an empty format.
    QString displayFormat(int c) const override {
        switch (c) {
        case 4:
        case 5:
        case 6:
            return QStringLiteral(",0.00;-,0.00");
        case 7:
            return QStringLiteral(",0;-,0");
        case 9:
            return QStringLiteral(",0.0000;-,0.0000");
        default:
            return {};
        }
    }
    // first, next and atEnd share the mutable row index at_, which lets the const cursor methods
    // move it; only one walk can be in progress at a time.
    void first() const override { at_ = 0; }
    void next() const override { ++at_; }
    bool atEnd() const override { return at_ >= rows_; }

    // Every cell is computed from the row index alone, so a row gives the same cells on every
    // walk. Row 2, for example: amount 10 + 2 × 0.37 = 10.74, price 1.25 + 2 × 0.05 = 1.35.
    QVariant value(int c) const override {
        static const QStringList agents = {
            QStringLiteral("Öztürk Ticaret"),   QStringLiteral("Çağlar Gıda"),
            QStringLiteral("Şahin Kardeşler"),  QStringLiteral("Işık Sebze"),
            QStringLiteral("Güneş Meyvecilik"), QStringLiteral("İğdır Komisyon")};
        static const QStringList products = {QStringLiteral("Domates"), QStringLiteral("Salatalık"),
                                             QStringLiteral("Biber"),   QStringLiteral("Üzüm"),
                                             QStringLiteral("Kayısı"),  QStringLiteral("Ispanak"),
                                             QStringLiteral("Şeftali"), QStringLiteral("Çilek")};
        const int i = at_;
        const double amount = 10 + (i % 997) * 0.37;
        const double price = 1.25 + (i % 100) * 0.05;
        switch (c) {
        case 0:
            // The number is zero-padded to six digits: row 42 gives "F-000042"; rows from
            // 1,000,000 up get seven digits.
            return QStringLiteral("F-%1").arg(i, 6, 10, QLatin1Char('0'));
        case 1:
            return agents.at(i % agents.size());
        case 2:
            return products.at(i % products.size());
        case 3:
            // The dates repeat every 365 rows: row 365 has the same date as row 0.
            return QDate(2025, 1, 1).addDays(i % 365);
        case 4:
            return amount;
        case 5:
            return price;
        case 6:
            // The amount is rounded to cents: row 2 gives 10.74 × 1.35 = 14.499, so round(1449.9)
            // / 100 = 14.50.
            return std::round(amount * price * 100) / 100;
        case 7:
            return i % 500;
        case 8:
            // Rows 0, 5, 10 and so on get a null note, so the writers also meet empty cells.
            return i % 5 == 0 ? QVariant() : QVariant(QStringLiteral("Not %1 ğüşıöç").arg(i));
        default:
            // The ratio stays below 0.1: row 1234 gives 234 / 10000 = 0.0234.
            return (i % 1000) / 10000.0;
        }
    }
    // Dates are shown as dd.MM.yyyy; every other value goes through QVariant::toString, which
    // turns the null notes into empty text.
    QString displayText(int c) const override {
        const QVariant v = value(c);
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return v.toString();
    }

private:
    int rows_;
    mutable int at_ = 0;
};

// The generated cells held in memory: each cell's value and the text shown for it.
class HeldTable : public hal::TableSource {
public:
    // Walks the source once, row by row, appending each row's columnCount values and texts; row r,
    // column c ends up at index r × 10 + c.
    explicit HeldTable(const GeneratedTable &source) : source_(source) {
        for (source.first(); !source.atEnd(); source.next()) {
            for (int c = 0; c < source.columnCount(); ++c) {
                values_.push_back(source.value(c));
                texts_.push_back(source.displayText(c));
            }
        }
    }

    int columnCount() const override { return source_.columnCount(); }
    QString caption(int c) const override { return source_.caption(c); }
    Kind kind(int c) const override { return source_.kind(c); }
    QString displayFormat(int c) const override { return source_.displayFormat(c); }
    void first() const override { at_ = 0; }
    // at_ is the index of the current row's first cell, so one step skips a whole row: the third
    // row starts at 20.
    void next() const override { at_ += static_cast<std::size_t>(columnCount()); }
    // The walk ends once at_ reaches the number of held cells; an empty source is at its end
    // straight away.
    bool atEnd() const override { return at_ >= values_.size(); }
    QVariant value(int c) const override { return values_[at_ + static_cast<std::size_t>(c)]; }
    QString displayText(int c) const override { return texts_[at_ + static_cast<std::size_t>(c)]; }

private:
    // Only a reference is kept, for captions, kinds and formats, so the generated table must
    // outlive this one, as it does in main.
    const GeneratedTable &source_;
    std::vector<QVariant> values_;
    std::vector<QString> texts_;
    mutable std::size_t at_ = 0;
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A first argument that is not a number gives 0 rows through toInt, and so an empty table.
    const int rows = args.size() > 1 ? args.at(1).toInt() : 100000;
    // The word names the format for exportTable and is also the extension of both files.
    const QString word = args.size() > 2 ? args.at(2) : QStringLiteral("xls");
    // Next to the build, on the disk the program writes its exports to.
    QTemporaryDir dir(qEnvironmentVariable("HAL_BENCH_DIR", QDir::tempPath()) +
                      QStringLiteral("/export-XXXXXX"));
    // The writer writes this file, and dd reads it back and writes copy.
    const QString path = dir.filePath(QStringLiteral("bench.") + word);
    const QString copy = dir.filePath(QStringLiteral("copy.") + word);

    const GeneratedTable generated(rows);
    // Every cell is generated and held before any timing, so the runs time only the writer.
    const HeldTable table(generated);
    long peakKb = 0;
    std::vector<double> oursWall;
    const auto a = hal::bench::alternate(
        5,
        [&] {
            // Resetting the peak first lets the growth be read as the peak during this export
            // minus the resident size just before it; the largest growth over all runs is kept.
            hal::bench::resetPeakResident();
            const long before = hal::bench::residentKb();
            const hal::bench::Cost c =
                hal::bench::cost([&] { hal::exportTable(table, path, word); });
            peakKb = std::max(peakKb, hal::bench::peakResidentKb() - before);
            return c.wall;
        },
        [&] {
            // The same bytes written and flushed to the disk by dd.
            double ms = 0;
            // bs=1M copies in 1 MiB blocks, and conv=fdatasync flushes the data to the disk before
            // dd exits, so its time includes the disk, as a finished export's does; ms receives
            // the command's time.
            hal::bench::runCommand(QStringLiteral("dd"),
                                   {QStringLiteral("if=") + path, QStringLiteral("of=") + copy,
                                    QStringLiteral("bs=1M"), QStringLiteral("conv=fdatasync"),
                                    QStringLiteral("status=none")},
                                   &ms);
            return ms;
        });
    // The size is taken from the last file written, and the memory growth is converted from KiB to
    // MiB.
    hal::bench::row(QStringLiteral(".%1 writer, %2 rows × %3 columns (%4 MiB; wall)")
                        .arg(word)
                        .arg(rows)
                        .arg(table.columnCount())
                        .arg(double(QFileInfo(path).size()) / 1048576.0, 0, 'f', 1),
                    hal::bench::minMedian(a.ours, "ms", 0) +
                        QStringLiteral("; +%1 MiB").arg(peakKb / 1024.0, 0, 'f', 0),
                    QStringLiteral("dd conv=fdatasync ") + hal::bench::minMedian(a.peer, "ms", 0),
                    QStringLiteral("%1").arg(a.ratioMedian(), 0, 'f', 2), QStringLiteral("≤ 3"),
                    QStringLiteral("—"));
    return 0;
}
