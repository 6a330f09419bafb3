// ExportGrid over a real grid on a real database: the file as the grid shows it.
#include "core/util_export.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/progress.h"
#include "platform/ui/savedialog.h"
#include "platform/xls/exporterror.h"
#include "tests/platform/xls/readback.h"
#include "tests/support/datamoduletest.h"
#include "tests/support/guiapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using hal::ExportGrid;
using hal::ui::DataGrid;
using hal::ui::GridColumn;
using hal::ui::ModalScript;

namespace {

// Builds one grid column. The caption is read as UTF-8 because it may carry Turkish letters. Field
// and format are plain ASCII. Columns are visible unless the caller says otherwise.
GridColumn column(const char *caption, const char *field, const char *format = "",
                  bool visible = true) {
    GridColumn c;
    c.caption = QString::fromUtf8(caption);
    c.field = QString::fromLatin1(field);
    c.displayFormat = QString::fromLatin1(format);
    c.visible = visible;
    return c;
}

// Three products with text, numbers, dates, empty cells, Turkish letters and
// markup characters, shown as: Kod, Fiyatı (moved before the name), Ürün Adı,
// Tarihi; Türü hidden.
class ExportGridTest : public hal::test::DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        // Row 2 has no price and no date, and row 3 has no type. These give the empty cells the
        // exports must render.
        sql("insert into sbzmyv values (1, 'DOMATES', 1234.5, '2025-06-01', 'Sebze')");
        sql("insert into sbzmyv values (2, 'ŞEFTALİ & <ÇİLEK>', null, null, 'Meyve')");
        sql("insert into sbzmyv values (3, 'ığüşöç \"x\"', -0.125, '2024-12-31', null)");
        ds()->close();
        // Reopening with an ORDER BY reads the rows just inserted in a fixed order, so every
        // exported file lists them as 1, 2, 3.
        ds()->setSelectSql({QStringLiteral("select * from sbzmyv order by kodu")});
        ds()->open();
        grid = std::make_unique<DataGrid>();
        grid->setDataSource(dm->DsUrunGir);
        // The price format has a positive and a negative section, each with grouping and three
        // decimals. 1234.5 therefore shows as "1.234,500" and -0.125 as "-0,125".
        grid->setColumns({column("Kod", "KODU"), column("Ürün Adı", "SMADI"),
                          column("Fiyatı", "FIYATI", ",0.000;-,0.000"), column("Tarihi", "TARIHI"),
                          column("Türü", "TURU", "", false)});
        // Only the header's visual order changes: logical column 2, the price, is shown at
        // position 1. The exports are expected to follow the shown order, not the declared one.
        grid->horizontalHeader()->moveSection(2, 1);
    }

    void TearDown() override {
        // The grid is destroyed before the base teardown, so it goes before the data module whose
        // data source it is bound to.
        grid.reset();
        DataModuleTest::TearDown();
    }

    void sql(const char *text) { pending(QString::fromUtf8(text)); }
    hal::db::DataSet *ds() const { return dm->QryUrungir; }
    QString file(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Exports with the dialog answering name; returns the path written.
    QString exportAs(const QString &word, const QString &name) {
        // The queued name answers the next save dialog. ExportGrid returns the path it wrote, or
        // an empty string when the dialog is cancelled.
        ModalScript dialog;
        dialog.choose(name);
        return ExportGrid(dm->SaveDialog1, grid.get(), word);
    }

    std::unique_ptr<DataGrid> grid;
    QTemporaryDir dir;
};

TEST_F(ExportGridTest, TextIsTheShownColumnsPaddedByteForByte) {
    const QString path = exportAs(QStringLiteral("txt"), file("liste.txt"));
    EXPECT_EQ(path, file("liste.txt"));
    // Each column is padded to its longest text, caption included, plus two spaces. Price:
    // "1.234,500" has 9 characters, so the width is 11. Name: "ŞEFTALİ & <ÇİLEK>" has 17, so 19.
    // Padding counts characters, not bytes, as the row for product 3 shows. Each line opens with
    // '|', has no closing bar, ends in CR LF, and leaves empty cells blank.
    const QByteArray expected = "|Kod  |Fiyatı     |Ürün Adı           |Tarihi      \r\n"
                                "|1    |1.234,500  |DOMATES            |01.06.2025  \r\n"
                                "|2    |           |ŞEFTALİ & <ÇİLEK>  |            \r\n"
                                "|3    |-0,125     |ığüşöç \"x\"         |31.12.2024  \r\n";
    EXPECT_EQ(fileBytes(path).toStdString(), expected.toStdString());
}

TEST_F(ExportGridTest, WorkbookHoldsNumbersDatesAndTextCellByCell) {
    const QString path = exportAs(QStringLiteral("xls"), file("liste.xls"));
    const QJsonArray sheets = readWorkbook(path).array();
    ASSERT_EQ(sheets.size(), 1);
    // The read-back workbook is a list of sheets, each with its rows of cells.
    const QJsonArray rows = sheets.at(0).toObject().value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 4);
    // Each read-back cell is an array: 0 is the cell type, 1 the value, 2 the number format, 3
    // whether it is bold.
    const auto cell = [&](int r, int c) { return rows.at(r).toArray().at(c).toArray(); };
    const QStringList captions = {QStringLiteral("Kod"), QStringLiteral("Fiyatı"),
                                  QStringLiteral("Ürün Adı"), QStringLiteral("Tarihi")};
    // The header row has exactly four cells, so the hidden type column is not written.
    ASSERT_EQ(rows.at(0).toArray().size(), captions.size());
    for (int c = 0; c < captions.size(); ++c) {
        EXPECT_EQ(cell(0, c).at(0).toInt(), 1);
        EXPECT_EQ(cell(0, c).at(1).toString(), captions.at(c));
        EXPECT_TRUE(cell(0, c).at(3).toBool()) << "header cell " << c << " is not bold";
    }
    // ctype 2 number, 1 text, 3 date, 0 empty; dates as Excel serial days.
    struct Expect {
        int row, col, ctype;
        QJsonValue value;
    };
    // Dates are Excel serial days: 2025-06-01 is 45809 and 2024-12-31 is 45657. Row 3's code is
    // not listed, and row 2's empty cells are checked for type only.
    const std::vector<Expect> cells = {
        {1, 0, 2, 1.0},
        {1, 1, 2, 1234.5},
        {1, 2, 1, QStringLiteral("DOMATES")},
        {1, 3, 3, 45809.0},
        {2, 0, 2, 2.0},
        {2, 1, 0, QString()},
        {2, 2, 1, QStringLiteral("ŞEFTALİ & <ÇİLEK>")},
        {2, 3, 0, QString()},
        {3, 1, 2, -0.125},
        {3, 2, 1, QStringLiteral("ığüşöç \"x\"")},
        {3, 3, 3, 45657.0},
    };
    for (const Expect &e : cells) {
        const QJsonArray got = cell(e.row, e.col);
        EXPECT_EQ(got.at(0).toInt(), e.ctype) << "row " << e.row << " col " << e.col;
        // An empty cell has no value to compare, only its type.
        if (e.ctype != 0) {
            EXPECT_EQ(got.at(1), e.value) << "row " << e.row << " col " << e.col;
        }
    }
    // The price column carries the grid's three decimals with grouping.
    EXPECT_TRUE(cell(1, 1).at(2).toString().contains(QStringLiteral("#,##0.000")))
        << cell(1, 1).at(2).toString().toStdString();
}

TEST_F(ExportGridTest, WebPageAndXmlCarryTheShownCellsOnly) {
    const QString html =
        QString::fromUtf8(fileBytes(exportAs(QStringLiteral("html"), file("l.html"))));
    EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    // The header order follows the moved price column. Markup characters in the data are escaped,
    // and no value from the hidden type column appears.
    EXPECT_TRUE(html.contains(
        QStringLiteral("<th>Kod</th><th>Fiyatı</th><th>Ürün Adı</th><th>Tarihi</th></tr>")));
    EXPECT_TRUE(html.contains(QStringLiteral("ŞEFTALİ &amp; &lt;ÇİLEK&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("Sebze"))) << "hidden column exported";

    QFile xmlFile(exportAs(QStringLiteral("xml"), file("l.xml")));
    ASSERT_TRUE(xmlFile.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&xmlFile);
    std::vector<QStringList> rows;
    // Only start elements matter here. readElementText consumes a cell up to its end tag and
    // returns its text unescaped, so the raw product name compares equal.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"satir")
            rows.emplace_back();
        else if (xml.name() == u"hucre") {
            const QString caption = xml.attributes().value(QStringLiteral("sutun")).toString();
            rows.back() << caption + QLatin1Char('=') + xml.readElementText();
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Three satir elements, one per record: the captions travel as each cell's sutun attribute,
    // not as a row of their own.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (QStringList{QStringLiteral("Kod=2"), QStringLiteral("Fiyatı="),
                                    QStringLiteral("Ürün Adı=ŞEFTALİ & <ÇİLEK>"),
                                    QStringLiteral("Tarihi=")}));
    // The XML holds the shown text, formatted like the grid's, not the raw number -0.125.
    EXPECT_EQ(rows[2].at(1), QStringLiteral("Fiyatı=-0,125"));
}

TEST_F(ExportGridTest, DialogGetsEachWordsExtensionAndFilterAndCancelWritesNothing) {
    const std::vector<std::pair<QString, QString>> words = {
        {QStringLiteral("xls"), QStringLiteral("Microsoft Excel Belgesi(*.xls)|*.xls")},
        {QStringLiteral("txt"), QStringLiteral("Metin Belgesi(*.txt)|*.txt")},
        {QStringLiteral("html"), QStringLiteral("Web Sayfası(*.html)|*.html")},
        {QStringLiteral("xml"), QStringLiteral("Xml Belgesi(*.xml)|*.xml")},
    };
    // With no answer queued, every save dialog is cancelled. Each word must still have shown its
    // own dialog with its extension and filter.
    ModalScript dialog; // nothing queued: every dialog is cancelled
    for (const auto &[word, filter] : words) {
        EXPECT_TRUE(ExportGrid(dm->SaveDialog1, grid.get(), word).isEmpty());
        ASSERT_FALSE(dialog.saveDialogs().empty());
        EXPECT_EQ(dialog.saveDialogs().back().defaultExt_, word);
        EXPECT_EQ(dialog.saveDialogs().back().filter_, filter);
    }
    // An unknown word (or another spelling) shows no dialog at all.
    for (const char *other : {"pdf", "XLS", ""}) {
        EXPECT_TRUE(ExportGrid(dm->SaveDialog1, grid.get(), QString::fromLatin1(other)).isEmpty());
    }
    EXPECT_EQ(int(dialog.saveDialogs().size()), 4);
    // No cancelled or refused export left any file in the folder.
    EXPECT_TRUE(QDir(dir.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
}

TEST_F(ExportGridTest, ChosenExtensionBecomesTheWordAndAnExistingFileIsReplaced) {
    writeFile(file("liste.xls"), "eski içerik");
    // The name chosen in the dialog ends in .txt, but the word decides. The file becomes liste.xls
    // and replaces the old content, and no liste.txt is created.
    const QString path = exportAs(QStringLiteral("xls"), file("liste.txt"));
    EXPECT_EQ(path, file("liste.xls"));
    EXPECT_FALSE(QFileInfo::exists(file("liste.txt")));
    EXPECT_EQ(
        readWorkbook(path).array().at(0).toObject().value(QStringLiteral("rows")).toArray().size(),
        4);

    // With no extension, ".xls" is appended. Only the text after the last dot of the file name is
    // replaced, whatever its case. A dot in a folder name does not count as an extension.
    const std::vector<std::pair<QString, QString>> names = {
        {QStringLiteral("/a/liste"), QStringLiteral("/a/liste.xls")},
        {QStringLiteral("/a/liste.TXT"), QStringLiteral("/a/liste.xls")},
        {QStringLiteral("/a/rapor.2024.txt"), QStringLiteral("/a/rapor.2024.xls")},
        {QStringLiteral("/a.b/liste"), QStringLiteral("/a.b/liste.xls")},
    };
    for (const auto &[in, out] : names) {
        EXPECT_EQ(hal::changeFileExt(in, QStringLiteral(".xls")), out);
    }
}

TEST_F(ExportGridTest, FailureThrowsAndLeavesNothingUnderTheName) {
    // The folder "yok" does not exist, so writing into it must fail with ExportError.
    EXPECT_THROW(exportAs(QStringLiteral("xls"), file("yok/liste.xls")), hal::ExportError);
    // A folder standing where the file should go cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("liste.txt")));
    EXPECT_THROW(exportAs(QStringLiteral("txt"), file("liste.txt")), hal::ExportError);
    EXPECT_TRUE(QFileInfo(file("liste.txt")).isDir());
    // Only the folder remains in the directory: the failed export left neither a file nor a
    // leftover beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("liste.txt")});
}

// Every record goes out, also those the grid has not read yet, and the dataset
// and the grid stay on the row they were on.
TEST_F(ExportGridTest, EveryRecordIsWrittenAndTheGridKeepsItsRow) {
    // The recursive query adds codes 10 to 1009, 1000 rows. With the three from SetUp that makes
    // 1003 records.
    sql("insert into sbzmyv (kodu, smadi) with recursive n (i) as (select 10 from rdb$database "
        "union all select i + 1 from n where i < 1009) select i, 'ÜRÜN ' || i from n");
    ds()->close();
    ds()->open();
    ds()->setRecNo(5);
    grid->show();
    // Showing the grid and running events lets it fetch its first batch. The assertion makes sure
    // rows remain unread, so the export has more to read than the grid holds.
    QCoreApplication::processEvents();
    const int fetched = ds()->fetchedCount();
    ASSERT_LT(fetched, 1003) << "the grid has read every row: nothing to show";
    const int gridRow = grid->currentIndex().row();

    const QString path = exportAs(QStringLiteral("txt"), file("hepsi.txt"));
    const QList<QByteArray> lines = fileBytes(path).split('\n');
    // Splitting on LF gives the header, the 1003 records, and one empty piece after the final CR
    // LF: 1005 in all.
    EXPECT_EQ(lines.size(), 1 + 1003 + 1); // header, rows, nothing after the last CR LF
    // Index 1003 is the last record, code 1009, because index 0 is the header.
    EXPECT_TRUE(lines.at(1003).startsWith("|1009 ")) << lines.at(1003).toStdString();
    EXPECT_EQ(ds()->recNo(), 5);
    EXPECT_EQ(grid->currentIndex().row(), gridRow);
    // The rows went out without being kept: the dataset has read no more than before.
    EXPECT_EQ(ds()->fetchedCount(), fetched);
    EXPECT_EQ(grid->dataModel()->recordCount(), fetched);
}

// Rows the dataset has not read go out through a statement of the export's own: the
// file is the one the held rows give (parameters, formats, lookups), and the dataset
// reads nothing more. A display-text hook, which needs the dataset's row, reads them
// there.
TEST_F(ExportGridTest, StreamedRowsGiveTheFileTheHeldRowsGive) {
    sql("insert into sbzmyv (kodu, smadi, fiyati, turu) with recursive n (i) as (select 10 "
        "from rdb$database union all select i + 1 from n where i < 1009) select i, 'ÜRÜN ' || "
        "i, i * 1.5, iif(mod(i, 2) = 0, 'Sebze', 'Meyve') from n");
    hal::db::DataSet *types = dm->QryTmp;
    types->close();
    // A two-row lookup from type key K to a shown name A. It makes the type column show "SEBZE
    // TÜRÜ" or "MEYVE TÜRÜ" instead of the stored word.
    types->setSelectSql({QStringLiteral("select 'Sebze' as k, 'SEBZE TÜRÜ' as a from "
                                        "rdb$database union all select 'Meyve', 'MEYVE TÜRÜ' "
                                        "from rdb$database")});
    types->open();
    grid->column(4).lookupDataSet = types;
    grid->column(4).lookupKeyField = QStringLiteral("K");
    grid->column(4).lookupShownField = QStringLiteral("A");
    grid->setColumnVisible(4, true);
    ds()->close();
    ds()->setSelectSql({QStringLiteral("select * from sbzmyv"),
                        QStringLiteral("where kodu >= :ilk"), QStringLiteral("order by kodu")});
    // With ilk = 2 the records are codes 2, 3 and 10 to 1009: 1002 rows.
    ds()->setParam(QStringLiteral("ilk"), 2);
    ds()->open();
    ds()->setRecNo(1);
    const int fetched = ds()->fetchedCount();
    // Rows must remain unread, so the export has to fetch the rest through a statement of its own.
    ASSERT_FALSE(ds()->allFetched());

    const QByteArray streamedText = fileBytes(exportAs(QStringLiteral("txt"), file("a.txt")));
    const QJsonDocument streamedBook = readWorkbook(exportAs(QStringLiteral("xls"), file("a.xls")));
    EXPECT_EQ(ds()->fetchedCount(), fetched);
    EXPECT_EQ(ds()->recNo(), 1);
    const QList<QByteArray> lines = streamedText.split('\n');
    ASSERT_EQ(lines.size(), 1 + 1002 + 1);
    EXPECT_TRUE(lines.at(1).startsWith("|2 ")) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(3).contains("15,000")) << lines.at(3).toStdString();
    EXPECT_TRUE(lines.at(3).contains("SEBZE TÜRÜ")) << lines.at(3).toStdString();

    // Once every row is held, the export reads them from the dataset. Its text and workbook must
    // equal the streamed ones byte for byte.
    ds()->fetchAll();
    EXPECT_EQ(fileBytes(exportAs(QStringLiteral("txt"), file("b.txt"))).toStdString(),
              streamedText.toStdString());
    EXPECT_EQ(readWorkbook(exportAs(QStringLiteral("xls"), file("b.xls"))), streamedBook);

    ds()->close();
    ds()->open();
    grid->column(1).displayText = [](int row, const QVariant &, const QString &text) {
        return QStringLiteral("%1:%2").arg(row).arg(text);
    };
    const QList<QByteArray> hooked =
        fileBytes(exportAs(QStringLiteral("txt"), file("c.txt"))).split('\n');
    ASSERT_EQ(hooked.size(), 1 + 1002 + 1);
    EXPECT_TRUE(hooked.at(1002).contains("|1001:ÜRÜN 1009")) << hooked.at(1002).toStdString();
}

// A long export tells how far it is, and "İptal" stops it with nothing left behind.
TEST_F(ExportGridTest, ALongExportShowsHowFarAndIptalStopsItLeavingNoFile) {
    sql("insert into sbzmyv (kodu, smadi) with recursive n (i) as (select 10 from rdb$database "
        "union all select i + 1 from n where i < 1009) select i, 'ÜRÜN ' || i from n");
    ds()->close();
    ds()->open();
    // A zero delay shows the progress dialog at once. The guard restores 500 even when an
    // assertion fails.
    hal::ui::Progress::setShowAfter(0); // as if the work had run half a second
    const auto restore = qScopeGuard([] { hal::ui::Progress::setShowAfter(500); });
    // The filter cancels the progress dialog as soon as it shows and keeps its label text in said.
    hal::test::CancelOnShow cancel;
    qApp->installEventFilter(&cancel);
    for (const char *word : {"xls", "txt"}) {
        cancel.said.clear();
        // Cancelling surfaces as ui::Cancelled, and the folder check after it shows no partial
        // file is left.
        EXPECT_THROW(exportAs(QString::fromLatin1(word), file("uzun")), hal::ui::Cancelled);
        // The name "uzun" has no extension, so the word's is appended. The label names the full
        // path being written.
        EXPECT_TRUE(cancel.said.startsWith(QStringLiteral("Dosyaya aktarılıyor: ") + file("uzun.") +
                                           QString::fromLatin1(word)))
            << cancel.said.toStdString();
        EXPECT_TRUE(cancel.said.contains(QStringLiteral(" kayıt"))) << cancel.said.toStdString();
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
    }
    qApp->removeEventFilter(&cancel);
    // Without the press the same export runs to its end.
    EXPECT_EQ(exportAs(QStringLiteral("txt"), file("uzun.txt")), file("uzun.txt"));
    // A full export writes one LF per line: the header plus 1003 records.
    EXPECT_EQ(fileBytes(file("uzun.txt")).count('\n'), 1 + 1003);
}

} // namespace
