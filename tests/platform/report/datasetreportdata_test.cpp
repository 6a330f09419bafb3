// A report reading one of the program's datasets gives it back to its views on every
// path, also when the read fails half-way (the printed report and the designer's preview).
#include "platform/db/dataset.h"
#include "platform/report/datasetreportdata.h"
#include "platform/report/reportcomponent.h"
#include "platform/report/reportdesigner.h"
#include "tests/platform/report/sampledata.h"
#include "tests/support/tempdatabase.h"

#include <gtest/gtest.h>

using namespace hal;

namespace {

const char *kTemplate = R"(<report title="Sayılar">
  <master dataset="frDBDataSet1" height="6">
    <text x="0" y="0" w="100" h="6">[frDBDataSet1."N"]</text>
  </master>
</report>
)";

class DataSetReportDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        component.loadFromText(QString::fromUtf8(kTemplate));
        component.setDataSet(QStringLiteral("frDBDataSet1"), &data);
    }
    // Rows 1..5; the fifth fails while it is fetched (division by zero) when failAt is 5.
    void open(int failAt) {
        ds.close();
        ds.setSelectSql({QStringLiteral("with recursive r (n) as (select 1 from rdb$database "
                                        "union all select n + 1 from r where n < 5) "
                                        "select n, 10 / (n - %1) as k from r")
                             .arg(failAt)});
        ds.open();
        ds.next(); // the views show the second row
    }

    test::TempDatabase tdb;
    test::Session s{tdb.location()};
    db::DataSet ds{s.db.get(), s.tr.get(), QStringLiteral("QrySayilar")};
    DataSetReportData data{&ds};
    ReportComponent component;
};

TEST_F(DataSetReportDataTest, ControlsComeBackAfterAGoodAndAFailedRead) {
    open(9);
    component.prepare();
    EXPECT_EQ(component.preparedReport().pageCount(), 1);
    // The rows are printed from where the dataset keeps them, after it went back.
    EXPECT_EQ(component.preparedReport().texts(), QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_EQ(ds.recNo(), 2);

    open(5);
    EXPECT_ANY_THROW(component.prepare());
    EXPECT_FALSE(ds.controlsDisabled());
    // A later read starts again from a clean state.
    open(9);
    component.prepare();
    EXPECT_FALSE(ds.controlsDisabled());
}

TEST_F(DataSetReportDataTest, TheDesignersLivePreviewGivesTheDataSetBackWhenItFails) {
    open(5);
    auto designer = component.createDesigner(); // previews at once
    EXPECT_FALSE(ds.controlsDisabled());
    designer->refreshPreview();
    EXPECT_FALSE(ds.controlsDisabled());
}

} // namespace
