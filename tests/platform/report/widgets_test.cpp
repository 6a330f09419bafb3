/*
 * Drives the report preview and designer windows over a 200-row list template written to a
 * temporary folder. The fixture fills a MemoryReportData and registers it as frDBDataSet1 with two
 * variable names. It then writes kList to liste.frf and loads it. Each test prepares, shows or
 * designs that report. ModalScript is handed the modal dialogs the code opens, and CancelOnShow is
 * installed as an application event filter for the progress test.
 */
#include "platform/report/memoryreportdata.h"
#include "platform/report/pageview.h"
#include "platform/report/reportcomponent.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportpreview.h"
#include "platform/ui/modalscript.h"
#include "platform/ui/progress.h"
#include "tests/platform/report/sampledata.h"
#include "tests/support/guiapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace hal;

namespace {

// Prints one framed AD cell per record of frDBDataSet1 under a grey header, with a right-aligned
// page count in the footer.
const char *const kList = R"(<report title="Liste">
  <title height="12"><text x="0" y="0" w="180" h="10" size="14" bold="1">LİSTE</text></title>
  <pageheader height="8"><text x="0" y="0" w="180" h="8" frame="all" fill="#e6e6e6">Ad</text></pageheader>
  <master dataset="frDBDataSet1" height="6">
    <text x="0" y="0" w="180" h="6" frame="all">[frDBDataSet1."AD"]</text>
  </master>
  <pagefooter height="8"><text x="0" y="2" w="180" h="6" align="right">Sayfa [PAGE#] / [TOTALPAGES]</text></pagefooter>
</report>
)";

// Pending events are processed first so the grab shows the laid-out window; the images go to the
// build tree.
void saveShot(QWidget &w, const QString &name) {
    const QString dir = QStringLiteral(HAL_BINARY_DIR "/shots");
    QDir().mkpath(dir);
    QCoreApplication::processEvents();
    w.grab().save(dir + "/" + name);
}

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        // Rows carry AD and NO, but kList prints only AD.
        rows.setFields({"AD", "NO"});
        for (int i = 1; i <= 200; ++i)
            rows.addRow({QString("satır %1").arg(i), i});
        report.setDataSet("frDBDataSet1", &rows);
        // These names make tar1 appear in the designer's field tree.
        report.setVariableNames({"kase", "tar1"});
        ASSERT_TRUE(dir.isValid());
        // path is the file that designReport and save are expected to use.
        path = dir.filePath("liste.frf");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kList);
        f.close();
        ASSERT_NO_THROW(report.loadFromFile(path));
    }

    // report is declared after rows, so it is destroyed first while it still holds &rows.
    MemoryReportData rows;
    ReportComponent report;
    QTemporaryDir dir;
    QString path;
};

TEST_F(WidgetsTest, PreviewNavigatesZoomsFindsAndSaves) {
    report.prepare();
    auto preview = report.createPreview();
    preview->resize(800, 900);
    preview->show();
    const int pages = preview->pageCount();
    ASSERT_GE(pages, 5);

    preview->goToPage(2);
    EXPECT_EQ(preview->currentPage(), 2);
    // goToPage clamps: 999 goes to the last page and -3 to the first.
    preview->goToPage(999);
    EXPECT_EQ(preview->currentPage(), pages - 1);
    preview->goToPage(-3);
    EXPECT_EQ(preview->currentPage(), 0);

    preview->setZoom(ReportPreview::Zoom::Percent, 100);
    const double normal = preview->scale();
    // Percent zoom scales linearly: 200 gives twice the scale of 100.
    preview->setZoom(ReportPreview::Zoom::Percent, 200);
    EXPECT_NEAR(preview->scale(), 2 * normal, 1e-9);
    // Whole page fits one page's height into the viewport; fit width keeps the page view between
    // three quarters of the viewport width and all of it.
    preview->setZoom(ReportPreview::Zoom::WholePage);
    const auto *scroll = preview->findChild<QScrollArea *>();
    EXPECT_LE(preview->pageView()->pageRect(0).height(), scroll->viewport()->height());
    preview->setZoom(ReportPreview::Zoom::FitWidth);
    EXPECT_LE(preview->pageView()->width(), scroll->viewport()->width());
    EXPECT_GT(preview->pageView()->width(), scroll->viewport()->width() * 3 / 4);

    // The search ignores case: "SATIR 150" finds "satır 150", which lies past the first page.
    ASSERT_TRUE(preview->findNext("SATIR 150"));
    const int found = preview->currentPage();
    EXPECT_GT(found, 0);
    EXPECT_TRUE(report.preparedReport().pages[size_t(found)].texts().contains("satır 150"));
    EXPECT_FALSE(preview->pageView()->highlightRect().isNull());
    // The text occurs only once, so a second search wraps round to the same page.
    ASSERT_TRUE(preview->findNext("satır 150")) << "the search wraps round to the same text";
    EXPECT_EQ(preview->currentPage(), found);
    EXPECT_FALSE(preview->findNext("bulunmayan yazı"));
    EXPECT_TRUE(preview->statusText().contains("bulunamadı"));
    saveShot(*preview, "preview.png");

    const QString pdf = dir.filePath("liste.pdf");
    EXPECT_TRUE(preview->savePdf(pdf));
    EXPECT_GT(QFile(pdf).size(), 1000);
    // Saving into a folder that does not exist fails, and the status text reports it.
    EXPECT_FALSE(preview->savePdf(dir.filePath("olmayan/klasor/liste.pdf")));
    EXPECT_TRUE(preview->statusText().contains("PDF dosyası yazılamadı"));
}

TEST_F(WidgetsTest, ShowReportPreparesAndRunsThePreview) {
    int shownPages = -1;
    // The script receives each modal dialog and returns Accepted; shownPages stays -1 unless a
    // ReportPreview came through.
    hal::ui::ModalScript script([&shownPages](QDialog &dialog) {
        if (auto *preview = qobject_cast<ReportPreview *>(&dialog))
            shownPages = preview->pageCount();
        return int(QDialog::Accepted);
    });
    report.showReport();
    EXPECT_EQ(shownPages, report.preparedReport().pageCount());
    EXPECT_GE(shownPages, 5);
}

TEST_F(WidgetsTest, PreparingALongReportShowsHowFarAndIptalKeepsThePagesBefore) {
    report.prepare();
    const int pages = report.preparedReport().pageCount();
    // Zero makes the progress dialog show at once; 500 is put back at the end so that later tests
    // keep the delay.
    hal::ui::Progress::setShowAfter(0); // as if the work had run half a second
    hal::test::CancelOnShow cancel;
    qApp->installEventFilter(&cancel);
    hal::ui::ModalScript script;
    rows.addRow({QString("satır 201"), 201});
    // The cancelled prepare throws Cancelled and leaves the previous run's pages in place.
    EXPECT_THROW(report.prepare(), hal::ui::Cancelled);
    // The progress text starts with the heading and ends with the count of rows read.
    EXPECT_TRUE(cancel.said.startsWith("Rapor hazırlanıyor...\n")) << cancel.said.toStdString();
    EXPECT_TRUE(cancel.said.endsWith(" satır okundu")) << cancel.said.toStdString();
    EXPECT_EQ(report.preparedReport().pageCount(), pages);
    // showReport prepares again, is cancelled again and opens no preview.
    EXPECT_THROW(report.showReport(), hal::ui::Cancelled);
    EXPECT_TRUE(script.dialogs().isEmpty()); // no preview of a report not prepared
    qApp->removeEventFilter(&cancel);
    hal::ui::Progress::setShowAfter(500);
}

TEST_F(WidgetsTest, DesignerPreviewsListsInsertsReportsErrorsAndSaves) {
    QString designed;
    {
        // The script is scoped so it stops handling dialogs before the designer below is shown.
        hal::ui::ModalScript script([&designed](QDialog &dialog) {
            if (auto *designer = qobject_cast<ReportDesigner *>(&dialog))
                designed = designer->fileName();
            return int(QDialog::Accepted);
        });
        report.designReport();
    }
    EXPECT_EQ(designed, path);

    auto designer = report.createDesigner();
    designer->show();
    EXPECT_FALSE(designer->hasError()) << designer->messageText().toStdString();
    // The designer's own preview holds exactly kPreviewPages pages.
    EXPECT_EQ(designer->previewReport().pageCount(), ReportDesigner::kPreviewPages);

    const auto fields =
        designer->fieldTree()->findItems("AD", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(
        designer->fieldTree()->findItems("tar1", Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
    QPlainTextEdit *editor = designer->editor();
    // A double-click inserts the field reference at the cursor, which is moved to the end first so
    // the text must end with it.
    editor->moveCursor(QTextCursor::End);
    emit designer->fieldTree()->itemDoubleClicked(fields.first(), 0);
    EXPECT_TRUE(editor->toPlainText().endsWith("[frDBDataSet1.\"AD\"]"));
    saveShot(*designer, "designer.png");

    editor->setPlainText("<report>\n  <title height=\"10\">\n    <text x=\"0\">[SUM(]</text>\n  "
                         "</title>\n</report>");
    designer->refreshPreview();
    EXPECT_TRUE(designer->hasError());
    EXPECT_TRUE(designer->messageText().contains("satır 3"))
        << designer->messageText().toStdString();
    EXPECT_FALSE(designer->save()) << "a template that does not parse is not saved";
    saveShot(*designer, "designer-error.png");

    // A valid edit shows the new title, saves exactly the edited text to path and becomes the
    // component's source.
    const QString edited = QString(kList).replace("LİSTE", "YENİ LİSTE");
    editor->setPlainText(edited);
    designer->refreshPreview();
    EXPECT_FALSE(designer->hasError());
    EXPECT_TRUE(designer->previewReport().texts().contains("YENİ LİSTE"));
    ASSERT_TRUE(designer->save()) << designer->messageText().toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), edited);
    EXPECT_EQ(report.source(), edited);
}

TEST_F(WidgetsTest, DesignerOnNothingLoadedShowsAnEmptyReport) {
    ReportComponent empty;
    auto designer = empty.createDesigner();
    EXPECT_FALSE(designer->hasError());
    // With nothing loaded, the designer shows one page and has no file name.
    EXPECT_EQ(designer->previewReport().pageCount(), 1);
    EXPECT_TRUE(designer->fileName().isEmpty());
}

// On a laptop screen (1366x768) and smaller the whole window, message bar included,
// stays on the screen; the preview too.
TEST_F(WidgetsTest, DesignerAndPreviewFitTheirScreenWithTheMessageBarInView) {
    auto designer = report.createDesigner();
    auto preview = report.createPreview();
    for (QDialog *window :
         {static_cast<QDialog *>(designer.get()), static_cast<QDialog *>(preview.get())}) {
        window->show();
        QCoreApplication::processEvents();
        // The whole frame, title bar included, must lie inside the screen's available area.
        const QRect area = window->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << area.width() << "x" << area.height() << " / " << window->frameGeometry().width()
            << "x" << window->frameGeometry().height();
        // The minimum size must stay within 1366 - 16 by 768 - 48.
        const QSize least = window->minimumSizeHint();
        EXPECT_LE(least.width(), 1366 - 16);
        EXPECT_LE(least.height(), 768 - 48);
    }
    QLabel *bar = nullptr;
    // The message bar is the direct child label that shows messageText; if several labels match,
    // the last one wins.
    for (QLabel *l : designer->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (l->text() == designer->messageText())
            bar = l;
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->height(), 0);
    // The bar's bottom edge must lie inside the designer, so the bar is not cut off.
    EXPECT_LE(bar->geometry().bottom(), designer->rect().bottom());
}

} // namespace
