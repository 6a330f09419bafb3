// Exports a generated table (default 100,000 rows × 10 columns of text, numbers
// and dates) and prints the time taken and the peak resident memory.
// Usage: bench_export [rows] [xls|txt|html|xml] [output file]
#include "platform/xls/tableexport.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

long peakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Rows are computed from their number as the walk reaches them, like a dataset
// cursor: nothing of the table is held in memory.
class GeneratedTable : public hal::TableSource {
public:
    explicit GeneratedTable(int rows) : rows_(rows) {}

    int columnCount() const override { return 10; }
    QString caption(int c) const override {
        static const std::array<const char *, 10> captions = {
            "Fatura No", "Komisyoncu", "Ürün", "Tarih",    "Miktar",
            "Fiyat",     "Tutar",      "Adet", "Açıklama", "Oran"};
        return QString::fromUtf8(captions[c]);
    }
    Kind kind(int c) const override {
        return c < 3 || c == 8 ? Kind::Text : c == 3 ? Kind::Date : Kind::Number;
    }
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
    void first() const override { at_ = 0; }
    void next() const override { ++at_; }
    bool atEnd() const override { return at_ >= rows_; }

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
            return QStringLiteral("F-%1").arg(i, 6, 10, QLatin1Char('0'));
        case 1:
            return agents.at(i % agents.size());
        case 2:
            return products.at(i % products.size());
        case 3:
            return QDate(2025, 1, 1).addDays(i % 365);
        case 4:
            return amount;
        case 5:
            return price;
        case 6:
            return std::round(amount * price * 100) / 100;
        case 7:
            return i % 500;
        case 8:
            return i % 5 == 0 ? QVariant() : QVariant(QStringLiteral("Not %1 ğüşıöç").arg(i));
        default:
            return (i % 1000) / 10000.0;
        }
    }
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

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.size() > 1 ? args.at(1).toInt() : 100000;
    const QString word = args.size() > 2 ? args.at(2) : QStringLiteral("xls");
    QTemporaryDir dir;
    const QString path =
        args.size() > 3 ? args.at(3) : dir.filePath(QStringLiteral("bench.") + word);

    const GeneratedTable table(rows);
    const long before = peakResidentKb();
    QElapsedTimer timer;
    timer.start();
    try {
        hal::exportTable(table, path, word);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_export: %s\n", e.what());
        return 1;
    }
    const qint64 ms = timer.elapsed();
    std::printf("%d rows x %d columns -> %s: %lld ms, %.1f MB file\n", rows, table.columnCount(),
                qPrintable(word), static_cast<long long>(ms),
                static_cast<double>(QFileInfo(path).size()) / 1048576.0);
    std::printf("peak resident memory: %.1f MB (%.1f MB before the export)\n",
                static_cast<double>(peakResidentKb()) / 1024.0,
                static_cast<double>(before) / 1024.0);
    return 0;
}
