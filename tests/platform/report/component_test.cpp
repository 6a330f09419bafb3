/*
 * Tests of ReportComponent loading templates from files or text, answering variables through its
 * getValue signal, binding datasets by name and reporting template errors. The fixture makes a
 * fresh temporary directory current for each test, so relative template paths such as taslak/x.frf
 * resolve inside it. A failed load is checked for the TemplateError it throws and for leaving the
 * earlier template and file name in place.
 */
#include "platform/report/memoryreportdata.h"
#include "platform/report/reportcomponent.h"
#include "platform/report/templateparser.h"
#include "tests/platform/report/sampledata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace hal;

namespace {

// %1 occurs twice and QString::arg fills both, so the heading becomes the report's title attribute
// and also the printed title text. The master band prints field AD of the dataset bound as
// frDBDataSet1, which is written here in lower case.
QString simpleTemplate(const QString &heading) {
    return QString(R"(<report title="%1">
  <title height="10"><text x="0" y="0" w="100" h="8">%1</text></title>
  <master dataset="frDBDataSet1" height="6">
    <text x="0" y="0" w="100" h="6">[frdbdataset1."AD"]</text>
  </master>
</report>
)")
        .arg(heading);
}

// ASSERT_TRUE can only stop a void function. If the open fails, this returns without writing and
// the test is already marked failed. The text is written as UTF-8.
void writeFile(const QString &path, const QString &text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

class ComponentTest : public ::testing::Test {
protected:
    // The taslak directory is made before the current directory moves into the temporary one. The
    // old current directory is saved so TearDown can restore it for later tests.
    void SetUp() override {
        ensureApplication();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir("taslak"));
        oldCurrent = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(oldCurrent); }

    QTemporaryDir dir;
    QString oldCurrent;
};

// A missing file is named; the template held before stays under its own name, so
// nothing is ever shown (or saved) under the missing file's name.
TEST_F(ComponentTest, AMissingFileIsNamedAndTheTemplateBeforeKeepsItsOwnName) {
    writeFile("taslak/ilk.frf", simpleTemplate("İLK RAPOR"));
    ReportComponent report;
    report.loadFromFile("taslak\\ilk.frf"); // backslash paths are opened with /
    // fileName keeps the path relative, as it was given, but with its backslash turned into a
    // forward slash.
    EXPECT_EQ(report.fileName(), "taslak/ilk.frf");

    try {
        report.loadFromFile("taslak\\yok.frf");
        FAIL() << "no error";
    } catch (const TemplateError &e) {
        EXPECT_EQ(e.file(), "taslak/yok.frf");
        // The error gives the relative name in file(), while its text holds the absolute path
        // under the temporary directory.
        EXPECT_TRUE(e.text().contains(QDir(dir.path()).filePath("taslak/yok.frf"))) << e.what();
        EXPECT_TRUE(e.text().contains("Şablon dosyası bulunamadı")) << e.what();
    }
    // The failed load kept the earlier template, and the prepare below proves it by printing that
    // template's title.
    EXPECT_EQ(report.fileName(), "taslak/ilk.frf");
    report.prepare();
    EXPECT_TRUE(report.preparedReport().texts().contains("İLK RAPOR"));
}

TEST_F(ComponentTest, NothingLoadedIsAnEmptyReport) {
    ReportComponent report;
    EXPECT_TRUE(report.fileName().isEmpty());
    report.prepare();
    // Even with no template, prepare gives exactly one page, and that page holds no items.
    ASSERT_EQ(report.preparedReport().pageCount(), 1);
    EXPECT_TRUE(report.preparedReport().pages[0].itemCount() == 0);
}

TEST_F(ComponentTest, VariableWithoutAnswerStaysUntouchedAndPrintsEmpty) {
    ReportComponent report;
    QStringList asked;
    QObject::connect(&report, &ReportComponent::getValue,
                     [&asked](const QString &name, QVariant &value) {
                         asked.append(name);
                         if (name == "tar1")
                             value = QString("01.02.2009");
                     });
    EXPECT_EQ(report.variableValue("tar1").toString(), "01.02.2009");
    // Names are matched exactly: a different case, or a prefix of tar1, gets no answer.
    EXPECT_FALSE(report.variableValue("Tar1").isValid());
    EXPECT_FALSE(report.variableValue("tar").isValid());

    report.loadFromText(R"(<report><title height="10">
      <text x="0" y="0" w="100" h="8">[tar1]|[Tar1]|[yok]|</text></title></report>)");
    report.prepare();
    // Each bracket is replaced in place, so only the separators remain around the unanswered ones:
    // [tar1] gives the date, while [Tar1] and [yok] give empty text.
    EXPECT_EQ(report.preparedReport().texts(), QStringList{"01.02.2009|||"});
    EXPECT_TRUE(asked.contains("yok"));
}

TEST_F(ComponentTest, TwoComponentsKeepTheirOwnDataSets) {
    MemoryReportData statistics({"AD"});
    statistics.addRow({"İstatistik satırı"});
    MemoryReportData movement({"AD"});
    movement.addRow({"Hareket satırı 1"});
    movement.addRow({"Hareket satırı 2"});

    ReportComponent shared;
    ReportComponent screen;
    shared.setDataSet("frDBDataSet1", &statistics);
    // Dataset names match regardless of case, so FRDBDATASET1 serves the template's frDBDataSet1.
    // Each component keeps its own bindings, so the two reports print different rows.
    screen.setDataSet("FRDBDATASET1", &movement);
    for (ReportComponent *r : {&shared, &screen}) {
        r->loadFromText(simpleTemplate("Rapor"));
        r->prepare();
    }
    EXPECT_EQ(shared.preparedReport().texts(), (QStringList{"Rapor", "İstatistik satırı"}));
    EXPECT_EQ(screen.preparedReport().texts(),
              (QStringList{"Rapor", "Hareket satırı 1", "Hareket satırı 2"}));
    EXPECT_EQ(screen.dataSetNames(), QStringList{"FRDBDATASET1"});

    // Setting null under another spelling of the same name drops the binding. The master band then
    // prints nothing, while the title still prints.
    screen.setDataSet("frDBDataSet1", nullptr);
    screen.prepare();
    EXPECT_EQ(screen.preparedReport().texts(), QStringList{"Rapor"});
}

// One malformed template: a label for failure messages, its source, the 1-based line the error
// must name, and a piece of text its message must contain.
struct BadTemplate {
    const char *name;
    const char *source;
    int line;
    const char *message;
};

TEST_F(ComponentTest, UnreadableTemplateNamesFileAndLineAndKeepsThePreviousOne) {
    const BadTemplate cases[] = {
        {"broken xml", "<report>\n  <title height=\"5\">\n  </titel>\n</report>\n", 3, "XML"},
        {"unknown band", "<report>\n\n  <baslik height=\"5\"/>\n</report>\n", 3, "<baslik>"},
        {"bad number",
         "<report>\n  <title height=\"5\">\n    <text x=\"a\" y=\"0\" w=\"1\" h=\"1\">x</text>\n"
         "  </title>\n</report>\n",
         3, "x=\"a\""},
        {"bad expression",
         "<report>\n  <title height=\"5\">\n    <text x=\"0\" y=\"0\" w=\"9\" h=\"5\">\n"
         "      Toplam:\n      [SUM(frDBDataSet1)]\n    </text>\n  </title>\n</report>\n",
         5, "SUM"},
        {"not a number",
         "<report>\n  <title height=\"5\">\n    <text x=\"nan\" y=\"0\" w=\"1\" h=\"1\">x</text>\n"
         "  </title>\n</report>\n",
         3, "x=\"nan\""},
        {"infinite height", "<report>\n  <summary height=\"inf\">\n  </summary>\n</report>\n", 2,
         "height=\"inf\""},
        {"bad expression after others",
         "<report>\n  <title height=\"5\">\n    <text x=\"0\" y=\"0\" w=\"9\" h=\"5\">[A] [B]\n"
         "      [C]\n\n      [D] [SUM(frDBDataSet1)]\n    </text>\n  </title>\n</report>\n",
         6, "SUM"},
        {"group without master", "<report>\n  <groupheader field=\"A\" height=\"5\"/>\n</report>\n",
         2, "<master>"},
        {"missing height", "<report>\n  <summary>\n  </summary>\n</report>\n", 2, "height"},
        {"wrong root", "<rapor/>\n", 1, "<report>"},
    };
    writeFile("taslak/iyi.frf", simpleTemplate("İYİ"));
    ReportComponent report;
    report.loadFromFile("taslak/iyi.frf");
    // The good template is loaded first, so each case can check that a failed load keeps it.
    for (const BadTemplate &c : cases) {
        writeFile("taslak/bozuk.frf", QString::fromUtf8(c.source));
        try {
            report.loadFromFile("taslak/bozuk.frf");
            // ADD_FAILURE, unlike FAIL, does not return, so the loop goes on to the remaining
            // cases.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const TemplateError &e) {
            EXPECT_EQ(e.file(), "taslak/bozuk.frf") << c.name;
            EXPECT_EQ(e.line(), c.line) << c.name << ": " << e.what();
            const QString text = e.text();
            EXPECT_TRUE(text.startsWith(QString("taslak/bozuk.frf, satır %1: ").arg(c.line)))
                << e.what();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.message))) << c.name << ": " << e.what();
        }
        EXPECT_EQ(report.fileName(), "taslak/iyi.frf") << c.name;
    }
}

} // namespace
