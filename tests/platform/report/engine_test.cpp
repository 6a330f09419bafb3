/*
 * Tests of the report engine as it lays a template's bands out on pages, covering groups,
 * aggregate and formatted expressions, page breaks, stretching text, rendering to an image,
 * progress reports and the preview row limit. The fixture loads the all-bands template under a
 * file name and binds an in-memory rows dataset and a one-row totals dataset. It also answers
 * three variables through getValue. Most tests call fill() and prepare(), then read back the
 * prepared pages' texts or item rectangles. The last tests call prepareReport directly, with a
 * lookup function in place of the component's bindings.
 */
#include "platform/report/memoryreportdata.h"
#include "platform/report/reportcomponent.h"
#include "platform/report/reportengine.h"
#include "platform/report/templateparser.h"
#include "tests/platform/report/sampledata.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace hal;

namespace {

// Every band kind and every expression kind. Heights are chosen so that the
// five rows below fill two pages and the summary goes to a third.
const char *const kAllBands = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Deneme">
  <page size="A4" left="15" top="12" right="12" bottom="12"/>
  <title height="30">
    <text x="0" y="0" w="100" h="5" stretch="1" wrap="1" valign="top">[kase]</text>
    <text x="0" y="10" w="100" h="6">Dönem: [tar1] - [tar2]</text>
    <text x="0" y="18" w="100" h="6">Bilinmeyen:[bilinmeyen]. Büyük harf:[TAR1].</text>
    <text x="100" y="18" w="80" h="6">Önceki toplam: [frDBDataSet4."TOPLAM" #,0.00]</text>
  </title>
  <pageheader height="10">
    <text x="0" y="0" w="60" h="10" frame="all">Ürün</text>
    <rect x="60" y="0" w="20" h="10" fill="#eeeeee"/>
  </pageheader>
  <groupheader field="TURU" height="10">
    <text x="0" y="0" w="100" h="10">Tür: [frDBDataSet1."TURU"] ([COUNT(frDBDataSet1)] satır)</text>
  </groupheader>
  <groupheader field="SMADI" height="10">
    <text x="0" y="0" w="100" h="10">[frDBDataSet1.SMADI]</text>
  </groupheader>
  <master dataset="frDBDataSet1" height="50">
    <text x="0" y="0" w="40" h="6">[LINE#]. [frDBDataSet1."TARIH"]</text>
    <text x="40" y="0" w="30" h="6" align="right">[frDBDataSet1."SAFI" #,0;-,0]</text>
    <text x="70" y="0" w="30" h="6" align="right" format=",0.00;-,0.00">[frDBDataSet1."TUTAR"]</text>
    <line x1="0" y1="49" x2="100" y2="49"/>
  </master>
  <groupfooter field="SMADI" height="10">
    <text x="0" y="0" w="100" h="10">[SUM(frDBDataSet1."TUTAR") #,0.00]</text>
  </groupfooter>
  <groupfooter field="TURU" height="10">
    <text x="0" y="0" w="100" h="10">[frDBDataSet1."TURU"] toplamı: [SUM(frDBDataSet1."TUTAR") #,0.00]</text>
  </groupfooter>
  <summary height="100">
    <text x="0" y="0" w="100" h="6">Toplam: [SUM(frDBDataSet1."TUTAR") #,0.00]</text>
    <text x="0" y="6" w="100" h="6">Satır: [COUNT(frDBDataSet1)]</text>
    <text x="0" y="12" w="100" h="6">Dolu tutar: [COUNT(frDBDataSet1."TUTAR")]</text>
    <text x="0" y="18" w="100" h="6">Ortalama: [AVG(frDBDataSet1."TUTAR") #,0.00]</text>
    <text x="0" y="24" w="100" h="6">En düşük: [MIN(frDBDataSet1."TUTAR") #,0.00]</text>
    <text x="0" y="30" w="100" h="6">En yüksek: [MAX(frDBDataSet1."TUTAR") #,0.00]</text>
    <text x="0" y="36" w="100" h="6">İlk tarih: [MIN(frDBDataSet1."TARIH") #dd.MM.yyyy]</text>
    <text x="0" y="42" w="100" h="6">Son ürün: [MAX(frDBDataSet1."SMADI")]</text>
  </summary>
  <pagefooter height="13">
    <text x="0" y="3" w="60" h="6">[DATE]</text>
    <text x="60" y="3" w="60" h="6">Sayfa toplamı: [SUM(frDBDataSet1."TUTAR") #,0.00]</text>
    <text x="120" y="3" w="60" h="6" align="right">Sayfa [PAGE#] / [TOTALPAGES]</text>
  </pagefooter>
</report>
)";

class EngineTest : public ::testing::Test {
protected:
    // Fields are set here, but rows are added only in fill(), so a test that skips fill() prepares
    // against an empty dataset. The totals dataset holds a single row whose 99.5 feeds the title's
    // TOPLAM field.
    void SetUp() override {
        ensureApplication();
        rows.setFields({"TURU", "SMADI", "TARIH", "SAFI", "TUTAR"});
        totals.setFields({"TOPLAM"});
        totals.addRow({99.5});
        report.loadFromText(QString::fromUtf8(kAllBands), "deneme.frf");
        report.setDataSet("frDBDataSet1", &rows);
        report.setDataSet("frDBDataSet4", &totals);
        QObject::connect(&report, &ReportComponent::getValue,
                         [](const QString &name, QVariant &value) {
                             // Only kase, tar1 and tar2 are answered. Every other name, including
                             // TAR1, is left unanswered and prints empty.
                             if (name == "kase")
                                 value = QString("T.C.\nMERKEZ BELEDİYESİ\nHal Müdürlüğü");
                             else if (name == "tar1")
                                 value = QString("01.02.2009");
                             else if (name == "tar2")
                                 value = QString("28.02.2009");
                         });
    }

    void fill() {
        // Rows come already ordered by TURU, then SMADI: Meyve holds Elma twice and then Armut,
        // and Sebze holds Domates and Biber. Biber has null SAFI and TUTAR, to test empty values
        // in formats and aggregates.
        rows.addRow({"Meyve", "Elma", QDate(2009, 2, 1), 100, 1234.5});
        rows.addRow({"Meyve", "Elma", QDate(2009, 2, 2), 50, 600.0});
        rows.addRow({"Meyve", "Armut", QDate(2009, 2, 1), 20, 300.25});
        rows.addRow({"Sebze", "Domates", QDate(2009, 2, 1), 1000, 2500.0});
        rows.addRow({"Sebze", "Biber", QDate(2009, 2, 3), QVariant(), QVariant()});
    }

    QStringList pageTexts(int page) const {
        // pages is indexed with size_t, so the int page number is converted.
        return report.preparedReport().pages[size_t(page)].texts();
    }

    MemoryReportData rows;
    MemoryReportData totals;
    ReportComponent report;
};

TEST_F(EngineTest, BandsGroupsAndExpressionsLandOnTheirPages) {
    fill();
    report.prepare();
    // The body runs from the 12 mm top margin to the page footer at 297 - 12 - 13 = 272, which
    // gives 260 mm. Page one takes title 30, page header 10, three rows 150 and six group headers
    // and footers 60, which is 250, so Sebze cannot start there. Page two uses 170, and the 100 mm
    // summary would raise that to 270, so the summary goes to a third page.
    ASSERT_EQ(report.preparedReport().pageCount(), 3);
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");

    const QStringList first = pageTexts(0);
    // The group header's COUNT gives 3 before Meyve's rows are printed. LINE# restarts at 1 under
    // each SMADI group. The Elma footer adds 1234.5 + 600 = 1.834,50, and the Meyve footer adds
    // 300.25 more for 2.134,75, printed with a dot for thousands and a comma for decimals.
    const QStringList expectedFirst = {"T.C.\nMERKEZ BELEDİYESİ\nHal Müdürlüğü",
                                       "Dönem: 01.02.2009 - 28.02.2009",
                                       "Bilinmeyen:. Büyük harf:.",
                                       "Önceki toplam: 99,50",
                                       "Ürün",
                                       "Tür: Meyve (3 satır)",
                                       "Elma",
                                       "1. 01.02.2009",
                                       "100",
                                       "1.234,50",
                                       "2. 02.02.2009",
                                       "50",
                                       "600,00",
                                       "1.834,50",
                                       "Armut",
                                       "1. 01.02.2009",
                                       "20",
                                       "300,25",
                                       "300,25",
                                       "Meyve toplamı: 2.134,75",
                                       today,
                                       "Sayfa toplamı: 2.134,75",
                                       "Sayfa 1 / 3"};
    EXPECT_EQ(first, expectedFirst);

    const QStringList second = pageTexts(1);
    // Biber's null SAFI and TUTAR print as empty text, yet its subtotal SUM gives 0,00. The
    // #,0;-,0 format prints 1000 as 1.000.
    const QStringList expectedSecond = {"Ürün",
                                        "Tür: Sebze (2 satır)",
                                        "Domates",
                                        "1. 01.02.2009",
                                        "1.000",
                                        "2.500,00",
                                        "2.500,00",
                                        "Biber",
                                        "1. 03.02.2009",
                                        "",
                                        "",
                                        "0,00",
                                        "Sebze toplamı: 2.500,00",
                                        today,
                                        "Sayfa toplamı: 2.500,00",
                                        "Sayfa 2 / 3"};
    EXPECT_EQ(second, expectedSecond);

    const QStringList third = pageTexts(2);
    // These aggregates cover all five rows. SUM gives 2134.75 + 2500 = 4.634,75. COUNT of TUTAR
    // skips Biber's null and gives 4, so AVG is 4634.75 / 4 = 1158.6875, shown as 1.158,69. MAX
    // over SMADI compares names as text, which makes Elma the largest. The page total is 0,00
    // because no master row lands on this page.
    const QStringList expectedThird = {"Ürün",
                                       "Toplam: 4.634,75",
                                       "Satır: 5",
                                       "Dolu tutar: 4",
                                       "Ortalama: 1.158,69",
                                       "En düşük: 300,25",
                                       "En yüksek: 2.500,00",
                                       "İlk tarih: 01.02.2009",
                                       "Son ürün: Elma",
                                       today,
                                       "Sayfa toplamı: 0,00",
                                       "Sayfa 3 / 3"};
    EXPECT_EQ(third, expectedThird);
}

TEST_F(EngineTest, StretchedTextPushesWhatIsBelowAndFootersSitAtTheBottom) {
    fill();
    report.prepare();
    const std::vector<PageItem> items = report.preparedReport().pages[0].items();
    const PageItem &kase = items[0];
    const PageItem &period = items[1];
    // kase holds three lines while its h attribute says 5, so stretching grows it past 9 mm.
    EXPECT_GT(kase.rect.height(), 9.0) << "three lines need more than the 5 mm written";
    // period was written 5 mm below kase's written bottom (y 10 against 0 + 5), and that gap is
    // kept after kase grows.
    EXPECT_NEAR(period.rect.top() - kase.rect.bottom(), 5.0, 0.01);
    for (const PreparedPage &page : report.preparedReport().pages) {
        // The page number is the last item on each page. Its top is the page height 297, less the
        // bottom margin 12, less the footer height 13, plus its own y of 3, which is 275 on every
        // page.
        const PageItem pageNumber = page.items().back();
        EXPECT_NEAR(pageNumber.rect.top(), 297.0 - 12 - 13 + 3, 0.01);
    }
}

TEST_F(EngineTest, EmptyDataGivesOnePageWithEmptyTotals) {
    // Without fill() there are no rows: SUM and both COUNTs give zero, AVG, MIN and MAX give empty
    // text, and no group header is printed.
    report.prepare();
    ASSERT_EQ(report.preparedReport().pageCount(), 1);
    const QStringList texts = pageTexts(0);
    for (const char *expected : {"Toplam: 0,00", "Satır: 0", "Dolu tutar: 0",
                                 "Ortalama: ", "En düşük: ", "Son ürün: ", "Sayfa 1 / 1"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(texts.join('|').contains("Tür:"));
}

TEST_F(EngineTest, PageRendersToAnImage) {
    fill();
    report.prepare();
    const QImage image = report.pageImage(0, 60);
    // At 60 dpi the 210 x 297 mm A4 page becomes 496 x 702 pixels, since 210 / 25.4 * 60 = 496.06
    // and 297 / 25.4 * 60 = 701.57, each rounded.
    ASSERT_EQ(image.size(), QSize(qRound(210 / 25.4 * 60), qRound(297 / 25.4 * 60)));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    // Counting pixels darker than mid-grey checks that something was drawn, without the page being
    // mostly filled.
    EXPECT_GT(dark, 1500);
    EXPECT_LT(dark, image.width() * image.height() / 4);
    // Pages are counted from 0, so with three pages, index 3 gives a null image.
    EXPECT_TRUE(report.pageImage(3).isNull());
}

TEST_F(EngineTest, GroupHeaderDoesNotStayAloneAtThePageFoot) {
    fill();
    report.loadFromText(R"(<report>
  <title height="215"><text x="0" y="0" w="50" h="6">Başlık</text></title>
  <groupheader field="TURU" height="10"><text x="0" y="0" w="50" h="6">[frDBDataSet1.TURU]</text></groupheader>
  <master dataset="frDBDataSet1" height="50"><text x="0" y="0" w="50" h="6">[frDBDataSet1.SMADI]</text></master>
</report>)");
    // The 215 mm title leaves room for the 10 mm group header, but not for the header plus its
    // first 50 mm row. The header therefore moves to the next page with that row, instead of
    // ending the first page alone.
    report.prepare();
    ASSERT_GE(report.preparedReport().pageCount(), 2);
    EXPECT_EQ(pageTexts(0), QStringList{"Başlık"});
    EXPECT_EQ(pageTexts(1).mid(0, 2), (QStringList{"Meyve", "Elma"}));
}

TEST_F(EngineTest, PrepareOpensAClosedDataSetAndReadsItAgain) {
    fill();
    report.prepare();
    // Closing the dataset and adding a sixth row checks that prepare opens it again and reads from
    // the start. The fixture template's summary then counts 6.
    rows.close();
    rows.addRow({"Sebze", "Biber", QDate(2009, 2, 4), 5, 10.0});
    report.prepare();
    EXPECT_TRUE(rows.isOpen());
    EXPECT_TRUE(report.preparedReport().texts().contains("Satır: 6"));
}

// Rows ordered by something else than the group fields (invoice number, or none)
// still print each group once, with its own subtotal; the groups come in the order
// their values first appear and rows keep their order inside a group.
TEST_F(EngineTest, ScatteredRowsOfAGroupPrintUnderOneHeaderAndOneSubtotal) {
    // The rows switch between TURU values and the last one has a null TURU, so no group's rows are
    // all next to each other.
    rows.addRow({"Sebze", "Domates", QDate(2009, 2, 1), 1, 10.0});
    rows.addRow({"Meyve", "Elma", QDate(2009, 2, 1), 1, 1.0});
    rows.addRow({"Sebze", "Biber", QDate(2009, 2, 2), 1, 20.0});
    rows.addRow({"Meyve", "Elma", QDate(2009, 2, 3), 1, 2.0});
    rows.addRow({"Sebze", "Domates", QDate(2009, 2, 3), 1, 30.0});
    rows.addRow({QVariant(), "Armut", QDate(2009, 2, 4), 1, 5.0});
    report.loadFromText(R"(<report>
  <groupheader field="TURU" height="6"><text x="0" y="0" w="50" h="6">Tür [frDBDataSet1.TURU]</text></groupheader>
  <groupheader field="SMADI" height="6"><text x="0" y="0" w="50" h="6">Ürün [frDBDataSet1.SMADI]</text></groupheader>
  <master dataset="frDBDataSet1" height="6"><text x="0" y="0" w="50" h="6">[frDBDataSet1.TUTAR]</text></master>
  <groupfooter field="TURU" height="6"><text x="0" y="0" w="50" h="6">[frDBDataSet1.TURU] toplamı [SUM(frDBDataSet1.TUTAR)]</text></groupfooter>
  <summary height="6"><text x="0" y="0" w="50" h="6">Gün sayısı: [COUNT(DISTINCT frDBDataSet1."TARIH")], tür: [COUNT(DISTINCT frDBDataSet1.TURU)]</text></summary>
</report>)");
    report.prepare();
    // Sebze comes first, then Meyve, then the null group, which prints an empty type. Inside
    // Sebze, the Domates rows 10 and 30 are gathered before Biber's 20, so the subtotal is 60.
    // COUNT DISTINCT gives 4 over the four dates and 2 over TURU, so the null is not counted.
    EXPECT_EQ(
        report.preparedReport().texts(),
        (QStringList{"Tür Sebze", "Ürün Domates", "10", "30", "Ürün Biber", "20",
                     "Sebze toplamı 60", "Tür Meyve", "Ürün Elma", "1", "2", "Meyve toplamı 3",
                     "Tür ", "Ürün Armut", "5", " toplamı 5", "Gün sayısı: 4, tür: 2"}));
}

TEST_F(EngineTest, DistinctIsOnlyForCount) {
    // DISTINCT inside SUM is refused when the template is loaded, before any data is read.
    EXPECT_THROW(report.loadFromText(R"(<report>
  <master dataset="frDBDataSet1" height="6"><text x="0" y="0" w="50" h="6">[SUM(DISTINCT frDBDataSet1.TUTAR)]</text></master>
</report>)"),
                 TemplateError);
}

} // namespace

// Laying out is told about every master row, in order, out of all of them, and a
// throw from it (the dialog's "İptal") stops the work.
TEST_F(EngineTest, LayoutReportsItsRowsAndCanBeStopped) {
    fill();
    struct Stop {};
    std::vector<std::pair<qint64, qint64>> told;
    // Every name other than frDBDataSet1 resolves to the totals dataset, which covers the
    // template's frDBDataSet4.
    const auto lookup = [this](const QString &name) -> ReportData * {
        return name == "frDBDataSet1" ? static_cast<ReportData *>(&rows)
                                      : static_cast<ReportData *>(&totals);
    };
    // The callback runs once before each of the five master rows. It is passed the number of rows
    // already laid out and the total, so the calls go from 0 of 5 to 4 of 5.
    const PreparedReport whole = prepareReport(report.reportTemplate(), lookup, {}, 0,
                                               [&told](qint64 done, qint64 total) {
                                                   told.emplace_back(done, total);
                                               });
    EXPECT_GE(whole.pageCount(), 1);
    const std::vector<std::pair<qint64, qint64>> expected = {
        {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}};
    EXPECT_EQ(told, expected);
    // An exception thrown by the callback leaves prepareReport unchanged. Here it is thrown on the
    // call for the third row.
    EXPECT_THROW(prepareReport(report.reportTemplate(), lookup, {}, 0,
                               [](qint64 done, qint64) {
                                   if (done == 2)
                                       throw Stop{};
                               }),
                 Stop);
}

// The designer's live preview reads only the rows its first pages can show, however
// many the dataset holds; a full preparation reads them all.
TEST_F(EngineTest, LivePreviewReadsOnlyTheRowsItsPagesNeed) {
    struct Counting : MemoryReportData {
        using MemoryReportData::MemoryReportData;
        // Each next() call is counted before moving on, so read measures how many rows the engine
        // stepped through.
        void next() override {
            ++read;
            MemoryReportData::next();
        }
        qint64 read = 0;
    } many(QStringList{"TURU", "SMADI", "TARIH", "SAFI", "TUTAR"});
    // Three times kPreviewRows rows is more than a two-page preview may read.
    for (int i = 0; i < 3 * int(kPreviewRows); ++i)
        many.addRow({"Meyve", QString("Ürün %1").arg(i), QDate(2009, 2, 1), i, 1.0});
    const auto lookup = [&](const QString &name) -> ReportData * {
        return name == "frDBDataSet1" ? static_cast<ReportData *>(&many)
                                      : static_cast<ReportData *>(&totals);
    };
    // The last argument, 2, limits this preparation to two pages, and it must step through no more
    // than kPreviewRows rows.
    const PreparedReport preview = prepareReport(report.reportTemplate(), lookup, {}, 2);
    EXPECT_EQ(preview.pageCount(), 2);
    EXPECT_LE(many.read, kPreviewRows);
    many.read = 0;
    prepareReport(report.reportTemplate(), lookup, {});
    // Without the limit the engine calls next() once per row, so the count equals the 3 *
    // kPreviewRows rows added.
    EXPECT_EQ(many.read, 3 * kPreviewRows);
}
