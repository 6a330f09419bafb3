/*
 * Runs every report template in the template folder against the columns and variables its screen
 * supplies. The fixture's load builds one MemoryReportData per dataset with fillSample and can
 * hide each one behind ForwardOnly. It registers them with a fresh ReportComponent, answers its
 * getValue signal and loads the file. The tests check the template's field and variable
 * references. They prepare each template empty and with 130 rows to check paging, margins and PDF
 * output. They also compare the laid-out items of four templates, line by line, with a stored
 * reference.
 */
#include "platform/report/memoryreportdata.h"
#include "platform/report/reportcomponent.h"
#include "tests/platform/report/sampledata.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

using namespace hal;

namespace {

// String literal concatenation joins HAL_SOURCE_DIR and the folder name at compile time.
const QString kTaslak = QStringLiteral(HAL_SOURCE_DIR "/taslak");

// Names match ignoring case, so a template that writes "tutari" still finds TUTARI.
bool containsName(const QStringList &names, const QString &name) {
    return names.contains(name, Qt::CaseInsensitive);
}

// A source read forward only, as one that keeps no rows: the report copies its rows.
class ForwardOnly : public ReportData {
public:
    // Passes every call through to inner, which must outlive the wrapper.
    explicit ForwardOnly(ReportData &inner) : inner_(inner) {}
    QStringList fieldNames() const override { return inner_.fieldNames(); }
    void ensureOpen() override { inner_.ensureOpen(); }
    void first() override { inner_.first(); }
    void next() override { inner_.next(); }
    bool eof() const override { return inner_.eof(); }
    QVariant value(const QString &field) const override { return inner_.value(field); }
    QVariant value(int column) const override { return inner_.value(column); }

private:
    // Held by reference: the fixture's data map owns the target, and the fixture destroys the
    // wrappers before that map.
    ReportData &inner_;
};

class TaslakTest : public ::testing::Test {
protected:
    // Makes sure an application object exists before any test builds a report.
    void SetUp() override { ensureApplication(); }

    // Loads one template with its datasets holding rowCount sample rows.
    // forwardOnly: the datasets keep no rows, the report copies them.
    void load(const TemplateCase &c, int rowCount, bool forwardOnly = false) {
        // Teardown follows the dependencies: the report points at the sources, and the wrappers
        // refer to the map's datasets. So the report goes first, then the wrappers, then the
        // datasets.
        report.reset();
        forward.clear();
        data.clear();
        report = std::make_unique<ReportComponent>();
        for (auto it = c.columns.begin(); it != c.columns.end(); ++it) {
            // std::map keeps references valid as later keys are inserted, so &d stays good while
            // the loop adds more datasets.
            auto &d = data[it.key()];
            fillSample(d, it.key(), it.value(), rowCount);
            ReportData *source = &d;
            if (forwardOnly)
                source = forward.emplace_back(std::make_unique<ForwardOnly>(d)).get();
            report->setDataSet(it.key(), source);
        }
        // The movement screen's period is tar2..tar3, the market fee screen's tar3..tar4.
        const QStringList startVariables =
            c.file.startsWith("madde") ? QStringList{"tar2"} : QStringList{"tar1", "tar3", "tar1u"};
        QObject::connect(report.get(), &ReportComponent::getValue,
                         [c, startVariables](const QString &name, QVariant &value) {
                             if (name == "kase" && c.variables.contains(name))
                                 value = QString("T.C.\nANTALYA BÜYÜKŞEHİR BELEDİYESİ\n"
                                                 "Toptancı Hal Müdürlüğü");
                             else if (name == "kod" && c.variables.contains(name))
                                 value = QString("12");
                             else if (c.variables.contains(name))
                                 value =
                                     startVariables.contains(name) ? "02.02.2009" : "28.02.2009";
                         });
        ASSERT_NO_THROW(report->loadFromFile(kTaslak + "/" + c.file)) << c.file.toStdString();
    }

    // Members are destroyed in reverse order: report, then wrappers, then datasets, the same order
    // load clears them in.
    std::map<QString, MemoryReportData> data;
    std::vector<std::unique_ptr<ForwardOnly>> forward;
    std::unique_ptr<ReportComponent> report;
};

TEST_F(TaslakTest, EveryTemplateReadsOnlyTheColumnsAndVariablesItsScreenSupplies) {
    const auto cases = templateCases();
    // The folder and the case list must name the same files, so a new template without a case, or
    // a case without its file, fails here.
    QStringList files = QDir(kTaslak).entryList({"*.frf"}, QDir::Files);
    QStringList known;
    for (const TemplateCase &c : cases)
        known.append(c.file);
    files.sort();
    known.sort();
    EXPECT_EQ(files, known);

    for (const TemplateCase &c : cases) {
        // Zero rows are enough here, because only the parsed template is inspected.
        load(c, 0);
        const ReportTemplate &tpl = report->reportTemplate();
        ASSERT_NE(tpl.master(), nullptr) << c.file.toStdString();
        EXPECT_TRUE(c.columns.contains(tpl.master()->dataSet)) << c.file.toStdString();
        // Each field reference must name a dataset the screen delivers and one of that dataset's
        // columns.
        for (const FieldRef &f : tpl.fields()) {
            ASSERT_TRUE(c.columns.contains(f.dataSet))
                << c.file.toStdString() << ": " << f.dataSet.toStdString();
            EXPECT_TRUE(containsName(c.columns.value(f.dataSet), f.field))
                << c.file.toStdString() << ": " << f.field.toStdString();
        }
        const QStringList variables = tpl.variables();
        EXPECT_TRUE(variables.contains("kase")) << c.file.toStdString();
        // The check runs both ways: the template reads no variable the screen does not serve, and
        // it prints every one the screen does.
        for (const QString &v : variables) {
            EXPECT_TRUE(c.variables.contains(v)) << c.file.toStdString() << ": " << v.toStdString();
        }
        for (const QString &v : c.variables)
            EXPECT_TRUE(variables.contains(v))
                << c.file.toStdString() << " does not print " << v.toStdString();
    }
}

TEST_F(TaslakTest, EveryTemplatePreparesEmptyAndFilledAndWritesAPdf) {
    const QString out = QStringLiteral(HAL_BINARY_DIR "/taslak-pdf");
    QDir().mkpath(out);
    for (const TemplateCase &c : templateCases()) {
        // With no rows the report is still one page, carrying the footer's page count.
        load(c, 0);
        report->prepare();
        ASSERT_EQ(report->preparedReport().pageCount(), 1) << c.file.toStdString();
        EXPECT_TRUE(report->preparedReport().texts().contains("Sayfa 1 / 1"))
            << c.file.toStdString();

        load(c, 130);
        report->prepare();
        const PreparedReport &prepared = report->preparedReport();
        const int pages = prepared.pageCount();
        // 130 sample rows must run to at least three pages, and the last page must read "Sayfa n /
        // n", with n the page count.
        EXPECT_GE(pages, 3) << c.file.toStdString();
        const QString all = prepared.texts().join('\n');
        EXPECT_TRUE(all.contains(QString("Sayfa %1 / %1").arg(pages))) << c.file.toStdString();
        EXPECT_TRUE(all.contains("Toptancı Hal Müdürlüğü")) << c.file.toStdString();
        // A '[' left in the text would be an expression that was never replaced.
        EXPECT_FALSE(all.contains('[')) << c.file.toStdString();
        // Nothing of the body runs into the page footer or off the paper.
        for (int p = 0; p < pages; ++p) {
            const PreparedPage &page = prepared.pages[size_t(p)];
            // Anything starting above this line, 20 mm above the bottom edge, is body and must end
            // by it; items starting below it belong to the footer.
            const double footer = page.sizeMm.height() - 12 - 8;
            for (const PageItem &item : page.items()) {
                // A line becomes the rectangle between its ends, normalized so that one drawn
                // upward or leftward still has a positive size.
                const QRectF r = item.kind == PageItem::Kind::Line
                                     ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                     : item.rect;
                if (r.top() < footer) {
                    EXPECT_LE(r.bottom(), footer + 0.01)
                        << c.file.toStdString() << " page " << p + 1 << ": "
                        << item.text.toStdString();
                }
                // The 0.01 allows for rounding in positions computed in millimetres.
                EXPECT_LE(r.right(), page.sizeMm.width() - 12 + 0.01) << c.file.toStdString();
            }
        }

        const QString pdf = out + "/" + QString(c.file).replace(".frf", ".pdf");
        QString error;
        ASSERT_TRUE(report->exportPdf(pdf, &error)) << error.toStdString();
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF"));
        // "/Type /Page" also matches inside "/Type /Pages": three pages under one page tree give 4
        // - 1 = 3.
        EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), pages)
            << c.file.toStdString();
    }
}

// One line per laid-out item with everything the paint reads; today's date and the
// clock are masked so the dump holds from one day to the next.
QString dumpItems(const QString &file, const PreparedReport &prepared) {
    QString out;
    QTextStream s(&out);
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    // Matches hh:mm or hh:mm:ss as whole words, so a printed time of day becomes <time>.
    const QRegularExpression clock("\\b\\d\\d:\\d\\d(:\\d\\d)?\\b");
    // Four fixed decimals keep differences below 0.0001 mm out of the dump.
    const auto num = [](double v) { return QString::number(v, 'f', 4); };
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const PreparedPage &page = prepared.pages[size_t(p)];
        s << file << " page " << p + 1 << " " << num(page.sizeMm.width()) << "x"
          << num(page.sizeMm.height()) << "\n";
        for (const PageItem &item : page.items()) {
            QString text = item.text;
            // The date is masked before the clock, and newlines become \n so each item stays on
            // one line for the line-by-line comparison.
            text.replace(today, "<date>").replace(clock, "<time>").replace('\n', "\\n");
            s << int(item.kind) << " ";
            if (item.kind == PageItem::Kind::Line)
                s << num(item.line.x1()) << " " << num(item.line.y1()) << " "
                  << num(item.line.x2()) << " " << num(item.line.y2());
            else
                s << num(item.rect.x()) << " " << num(item.rect.y()) << " "
                  << num(item.rect.width()) << " " << num(item.rect.height());
            // Bold and italic print as two adjacent digits, so "10" means bold and upright; a
            // missing fill prints "-".
            s << " |" << text << "| " << item.font.family() << " " << item.font.pointSizeF()
              << " " << item.font.bold() << item.font.italic() << " " << item.alignment << " "
              << item.frame << " " << item.wordWrap << " " << item.lineWidth << " "
              << (item.fill.isValid() ? item.fill.name() : "-")
              << "\n";
        }
    }
    return out;
}

// Every template over sample rows lays out, item by item, as the reference taken when
// the pages were still kept as whole items: positions, texts, fonts, frames, fills;
// alike whether the report reads the rows where the source keeps them or copies them.
TEST_F(TaslakTest, PreparedPagesMatchTheReferenceLayout) {
    QFile golden(QStringLiteral(HAL_SOURCE_DIR "/tests/platform/report/layout.golden"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    // The reference is split on newlines the same way as the dump, so both sides compare line for
    // line.
    const QStringList expected = QString::fromUtf8(golden.readAll()).split('\n');
    // Movement (stretching names), grouped movement, prices by day (groups) and the
    // market fee statement (two datasets).
    const QStringList files = {"madde2.frf", "madde3.frf", "gunlukfiyat.frf", "rusum.frf"};
    // Both passes compare against the same reference, so the layout must not depend on whether the
    // rows are copied.
    for (const bool forwardOnly : {false, true}) {
        SCOPED_TRACE(forwardOnly ? "rows copied" : "rows read in place");
        QString actual;
        // The dumps follow the order of templateCases, not the order of files.
        for (const TemplateCase &c : templateCases()) {
            if (!files.contains(c.file))
                continue;
            load(c, 70, forwardOnly);
            report->prepare();
            actual += dumpItems(c.file, report->preparedReport());
            // One item on its own (the preview's find) is the same as in the whole page.
            for (const PreparedPage &page : report->preparedReport().pages) {
                const std::vector<PageItem> all = page.items();
                // item(i), text(i) and kind(i) must agree with items() at every index.
                ASSERT_EQ(int(all.size()), page.itemCount());
                for (int i = 0; i < page.itemCount(); ++i) {
                    const PageItem one = page.item(i);
                    EXPECT_EQ(one.rect, all[size_t(i)].rect) << c.file.toStdString() << " " << i;
                    EXPECT_EQ(one.line, all[size_t(i)].line) << c.file.toStdString() << " " << i;
                    EXPECT_EQ(page.text(i), all[size_t(i)].text);
                    EXPECT_EQ(page.kind(i), all[size_t(i)].kind);
                }
            }
        }
        const QStringList got = actual.split('\n');
        // On a mismatch the dump is written to the build tree before the assertions stop the test,
        // so it can be compared with the reference.
        if (got != expected) {
            QFile written(QStringLiteral(HAL_BINARY_DIR "/layout.actual"));
            if (written.open(QIODevice::WriteOnly | QIODevice::Truncate))
                written.write(actual.toUtf8());
        }
        // Sizes are checked first; after that, the first differing line stops the test and names
        // its number.
        ASSERT_EQ(got.size(), expected.size()) << "see " HAL_BINARY_DIR "/layout.actual";
        for (qsizetype i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], expected[i]) << "line " << i + 1;
    }
}

} // namespace
