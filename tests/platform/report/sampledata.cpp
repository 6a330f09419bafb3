/*
 * Builds the test data for the report tests: one application object, the template files with the
 * columns and variables each screen supplies, and deterministic sample rows. fillSample decides
 * per dataset how many rows there are and how many share a date. It then asks sampleValue for each
 * cell by dataset, column and row index. The same call therefore always yields the same rows,
 * which lets the layout test compare against a stored reference.
 */
#include "tests/platform/report/sampledata.h"

#include <QApplication>
#include <QDate>

namespace hal {

// Creates a QApplication only when none exists, so every fixture may call this in SetUp.
void ensureApplication() {
    // argc and argv are static because QApplication keeps referring to them after its constructor
    // returns.
    static int argc = 1;
    static char name[] = "platform_report_test";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

// Each entry's columns must cover every field its template reads, and its variables must match the
// template's own exactly; taslak_test checks both.
std::vector<TemplateCase> templateCases() {
    const QStringList perProduct = {"TURU",   "PARCANO",  "PARCAADI", "MIKTARI",
                                    "TUTARI", "ORTALAMA", "MINUMUM",  "MAXIMUM"};
    const QStringList movement = {"FATURANO", "FATURATARIHI", "TOPLAM",    "UNVANI", "SMADI",
                                  "KOMADI",   "UNVANI1",      "FIYAT",     "SAFI",   "TUTAR",
                                  "VDAIRE",   "VNO",          "TCKIMLIKNO"};
    const QStringList statistics = {"kase", "tar1", "tar2", "kod"};
    const QStringList movementVars = {"kase", "tar2", "tar3"};
    return {
        {"istatistik.frf", {{"frDBDataSet1", perProduct}}, statistics},
        {"toplam.frf", {{"frDBDataSet1", perProduct}}, statistics},
        {"gunlukistatistik.frf", {{"frDBDataSet1", QStringList{"TARIH"} + perProduct}}, statistics},
        {"gunlukistatistik2.frf", {{"frDBDataSet1", {"TARIH", "TUTARI"}}}, statistics},
        {"rusum.frf",
         {{"frDBDataSet2", {"SICILNO", "KOMISYONCUKODU", "KOMADI", "CIRO", "RUSUM_TOPLAMI"}},
          {"frDBDataSet4", {"TOPLAM", "RUSUM", "KDV", "MSF", "STOPAJ", "KOMISYON"}}},
         {"kase", "tar3", "tar4"}},
        {"isgaliye.frf",
         {{"frDBDataSet3", {"KOMNO", "KOMADI", "M2", "FIYATI", "TUTAR"}}},
         {"kase"}},
        {"madde2.frf", {{"frDBDataSet1", movement}}, movementVars},
        {"madde3.frf", {{"frDBDataSet1", movement}}, movementVars},
        {"madde4.frf", {{"frDBDataSet1", movement}}, movementVars},
        {"gunlukfiyat.frf",
         {{"frDBDataSet5", {"URUNKODU", "ID", "TARIH", "FIYATI", "SMADI", "TURU"}}},
         {"kase", "tar1u", "tar2u"}},
    };
}

namespace {

const QStringList kProducts = {"Domates", "Biber", "Patlıcan", "Salatalık", "Kabak", "Fasulye",
                               "Elma",    "Armut", "Portakal", "Mandalina", "Üzüm",  "Karpuz"};
const QStringList kAgents = {"Yılmaz Ticaret", "Öztürk Kardeşler Komisyon", "Çelik Hal Ürünleri",
                             "Güneş Sebze Meyve", "Aydın Komisyonculuk"};
const QStringList kProducers = {"Mehmet Şahin", "Ayşe Kılıç", "İbrahim Doğan", "Fatma Arslan",
                                "Hüseyin Koç"};
const QStringList kMerchants = {"Ege Gıda Ltd. Şti.", "Akdeniz Manav", "Karadeniz Pazarlama A.Ş.",
                                "Yeşil Market", "Bereket Toptan"};

QVariant sampleValue(const QString &dataSet, const QString &column, int row, int rows, bool perDay,
                     int rowsPerDay) {
    // With rowsPerDay 6, rows 0 to 5 fall on the first day and row 13 on the third.
    const QDate day = QDate(2009, 2, 2).addDays(row / rowsPerDay);
    const int product = row % 12;
    // Row 1 gives 750 + 7919 + 0.25 = 8669.25; the modulo keeps every amount between 750 and
    // 49749.75.
    const double amount = 750.0 + (row * 7919) % 48000 + (row % 4) * 0.25;
    const QString c = column.toUpper();
    // A column of this dataset not matched below falls through to the general columns after it.
    if (dataSet.compare("frDBDataSet2", Qt::CaseInsensitive) == 0) {
        // The market fee statement swaps the two names: KOMADI holds the number.
        if (c == "KOMADI")
            return 10 + row;
        if (c == "KOMISYONCUKODU")
            return kAgents[row % kAgents.size()];
        if (c == "SICILNO")
            return QString("H-%1").arg(1200 + row);
        if (c == "CIRO")
            return amount * 12;
        if (c == "RUSUM_TOPLAMI")
            return amount * 12 * 0.02;
    }
    // The totals dataset holds fixed amounts; a column missing from the map comes back as 0.0 from
    // QMap::value.
    if (dataSet.compare("frDBDataSet4", Qt::CaseInsensitive) == 0) {
        const double total = 1284567.5;
        const QMap<QString, double> fees = {
            {"TOPLAM", total},     {"RUSUM", total * 0.02},  {"KDV", total * 0.08 * 0.18},
            {"MSF", total * 0.01}, {"STOPAJ", total * 0.04}, {"KOMISYON", total * 0.08}};
        return fees.value(c);
    }
    // Per day, the first three of each six rows are "Meyve"; otherwise the first half of all rows
    // is, so 130 rows give 65 of each.
    if (c == "TURU")
        return (perDay ? (row % 6) < 3 : row < rows / 2) ? "Meyve" : "Sebze";
    if (c == "PARCANO" || c == "URUNKODU")
        return 101 + product;
    if (c == "PARCAADI" || c == "SMADI")
        return kProducts[product];
    if (c == "MIKTARI" || c == "SAFI")
        return 120.0 + (row * 37) % 2400;
    if (c == "TUTARI" || c == "TUTAR")
        return amount;
    if (c == "ORTALAMA" || c == "FIYAT")
        return 4.5 + (row % 9) * 1.25;
    if (c == "MINUMUM")
        return 3.75 + (row % 5);
    if (c == "MAXIMUM")
        return 9.5 + (row % 7);
    if (c == "TARIH" || c == "FATURATARIHI")
        return day;
    if (c == "KOMNO")
        return 1 + row;
    if (c == "KOMADI")
        return kAgents[row % kAgents.size()];
    if (c == "M2")
        return 40.0 + (row % 6) * 12.5;
    if (c == "FIYATI")
        return 2.5 + (row % 4) * 0.125;
    // Three consecutive rows share an invoice number: rows 0 to 2 give 5000, row 3 gives 5001.
    if (c == "FATURANO")
        return 5000 + row / 3;
    if (c == "TOPLAM")
        return amount * 3;
    // The merchant changes every five rows, and VNO uses the same (row / 5) % 5, so each merchant
    // keeps one number; UNVANI1 and TCKIMLIKNO pair up the same way every seven rows.
    if (c == "UNVANI")
        return kMerchants[(row / 5) % kMerchants.size()];
    if (c == "UNVANI1")
        return kProducers[(row / 7) % kProducers.size()];
    if (c == "VDAIRE")
        return QString("Muratpaşa V.D.");
    if (c == "VNO")
        return QString("%1").arg(6280000000LL + (row / 5) % 5);
    if (c == "TCKIMLIKNO")
        return QString("%1").arg(10000000000LL + 146 * ((row / 7) % 5));
    if (c == "ID")
        return row + 1;
    // Any other column reads as its upper-cased name and row, for example "KOD-4", so an
    // unexpected column still shows up.
    return QString("%1-%2").arg(c).arg(row);
}

} // namespace

// rows may be zero, which leaves an empty dataset that still has its field names.
void fillSample(MemoryReportData &data, const QString &dataSet, const QStringList &columns,
                int rows) {
    data.setFields(columns);
    data.clear();
    // Per-day data has TARIH but no FATURANO: the daily statistics and the daily price list, not
    // the movement statements.
    const bool perDay = columns.contains("TARIH") && !columns.contains("FATURANO");
    // The totals dataset always gets a single row, whatever count was asked for.
    if (dataSet.compare("frDBDataSet4", Qt::CaseInsensitive) == 0)
        rows = 1;
    // The per-day statement has one row per day; the others several.
    const int rowsPerDay = columns.size() == 2 ? 1 : perDay ? 6 : 8;
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        for (const QString &c : columns)
            row.append(sampleValue(dataSet, c, r, rows, perDay, rowsPerDay));
        data.addRow(row);
    }
}

} // namespace hal
