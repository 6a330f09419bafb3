// "Excele Aktar" of the report screens: the grid as shown, to a workbook.
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/savedialog.h"
#include "reports/tfrmisgaliye.h"
#include "reports/tfrmrpristatistik.h"
#include "reports/tfrmrprrusum.h"
#include "tests/platform/xls/readback.h"
#include "tests/reports/reportsfixture.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>

namespace hal::test {
namespace {

using ExportTest = ReportsTest;

// Each report screen is run first so its grid holds rows. Then its export command is triggered,
// and the written workbook is compared with the grid.
TEST_F(ExportTest, EachReportScreenWritesItsGridAsAWorkbook) {
    TFrmRprRusum rusum;
    TFrmRprIstatistik istatistik;
    TFrmIsgaliye isgaliye;
    for (QDialog *w : std::initializer_list<QDialog *>{&rusum, &istatistik, &isgaliye})
        w->show();
    // rusum and istatistik run over 1 to 28 February; rusum and isgaliye get 1 and 40 in their two
    // text fields, and isgaliye also gets 30 in its spin field.
    rusum.cxDateEdit1->setDate(feb(1));
    rusum.cxDateEdit2->setDate(feb(28));
    rusum.cxTextEdit1->setText(QStringLiteral("1"));
    rusum.cxTextEdit2->setText(QStringLiteral("40"));
    rusum.dxBarButton1Click();
    istatistik.cxDateEdit1->setDate(feb(1));
    istatistik.cxDateEdit2->setDate(feb(28));
    istatistik.dxBarButton1Click();
    isgaliye.cxTextEdit1->setText(QStringLiteral("1"));
    isgaliye.cxTextEdit2->setText(QStringLiteral("40"));
    isgaliye.cxSpinEdit1->setValue(30);
    isgaliye.dxBarButton1Click2();

    // Each case pairs a screen's export action with the grid it writes and the data rows that grid
    // should hold for the fixture's data.
    const struct {
        QAction *command;
        ui::DataGrid *grid;
        const char *name;
        int rows;
    } cases[] = {{rusum.dxBarButton3, rusum.cxGrid1DBTableView1, "rusum", 3},
                 {istatistik.dxBarButton4, istatistik.cxGrid1DBTableView1, "istatistik", 4},
                 {isgaliye.dxBarButton3, isgaliye.cxGrid1DBTableView1, "isgaliye", 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = messages->saveDialogs().size();
        // A name typed with another extension gets the workbook's.
        messages->choose(work.filePath(QString::fromLatin1(c.name) + QStringLiteral(".txt")));
        c.command->trigger();
        // Exactly one save dialog opens per export, offering xls as its default extension.
        ASSERT_EQ(messages->saveDialogs().size(), before + 1);
        EXPECT_EQ(messages->saveDialogs().back().defaultExt_, QStringLiteral("xls"));
        const QJsonArray rows =
            readWorkbook(work.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xls")))
                .array()
                .at(0)
                .toObject()
                .value(QStringLiteral("rows"))
                .toArray();
        // One extra row holds the header.
        ASSERT_EQ(rows.size(), c.rows + 1);
        const QJsonArray header = rows.at(0).toArray();
        ASSERT_EQ(header.size(), int(c.grid->columns().size()));
        // Header cells carry the grid's column captions in grid order.
        for (int i = 0; i < header.size(); ++i)
            EXPECT_EQ(header.at(i).toArray().at(1).toString(),
                      c.grid->columns().at(size_t(i)).caption);
    }
    // No message was shown during any of the exports.
    EXPECT_EQ(messages->count(), 0);
}

} // namespace
} // namespace hal::test
