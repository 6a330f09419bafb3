/*
 * Front end for running a report. It holds a template source with its parsed form, a
 * case-insensitive map of named datasets and the last prepared report. prepare runs the engine
 * with datasets resolved by name and variables fetched through the getValue signal, wrapping each
 * dataset so that reading rows reports progress. The result feeds page images, PDF export and the
 * preview, and dialogs run through runDialog.
 */
#include "platform/report/reportcomponent.h"

#include "platform/ui/progress.h"
#include "platform/ui/screens.h"

#include <map>
#include <memory>

#include "platform/report/pagerenderer.h"
#include "platform/report/reportdesigner.h"
#include "platform/report/reportengine.h"
#include "platform/report/reportpreview.h"
#include "platform/report/templateparser.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace hal {

namespace {

// A blank A4 portrait template is parsed up front, so preview and designer work before any file is
// loaded.
const char *const kEmptyTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="">
  <page size="A4" orientation="portrait" left="15" top="12" right="12" bottom="12"/>
</report>
)";

QString localPath(const QString &path) {
    QString out = path;
    // Backslashes become forward slashes, which Qt's file classes accept on every platform.
    out.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return out;
}

} // namespace

ReportComponent::ReportComponent(QObject *parent) : QObject(parent) {
    source_ = QString::fromUtf8(kEmptyTemplate);
    template_ = parseTemplate(source_);
}

ReportComponent::~ReportComponent() = default;

void ReportComponent::loadFromFile(const QString &path) {
    const QString local = localPath(path);
    QFile file(local);
    // Keeping the previous template here would show it under the name the caller
    // asked for, and the designer's "Kaydet" would write it over another template.
    if (!QFileInfo(local).isFile())
        throw TemplateError(local, 0,
                            QStringLiteral("Şablon dosyası bulunamadı: %1")
                                .arg(QFileInfo(local).absoluteFilePath()));
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(local, 0,
                            QStringLiteral("Dosya okunamadı: %1").arg(file.errorString()));
    loadFromText(QString::fromUtf8(file.readAll()), local);
}

void ReportComponent::loadFromText(const QString &xml, const QString &fileName) {
    // Parsing goes into a local first: if parseTemplate throws, the template, source and file name
    // stay the previous ones.
    ReportTemplate parsed = parseTemplate(xml, fileName);
    template_ = std::move(parsed);
    source_ = xml;
    fileName_ = fileName;
}

void ReportComponent::setDataSet(const QString &name, ReportData *data) {
    // Keys are lower-cased so lookups ignore case, while the pair keeps the name as given for
    // dataSetNames. A null pointer removes the entry.
    if (data)
        dataSets_.insert(name.toLower(), {name, data});
    else
        dataSets_.remove(name.toLower());
}

ReportData *ReportComponent::dataSet(const QString &name) const {
    // An unknown name yields a default pair, whose pointer is null.
    return dataSets_.value(name.toLower()).second;
}

QStringList ReportComponent::dataSetNames() const {
    QStringList out;
    for (const auto &entry : dataSets_)
        out.append(entry.first);
    return out;
}

QVariant ReportComponent::variableValue(const QString &name) {
    QVariant value;
    // Connected slots fill value through the reference. With no slot connected the result is an
    // invalid QVariant.
    emit getValue(name, value);
    return value;
}

PreparedReport ReportComponent::prepareTemplate(const ReportTemplate &tpl, int maxPages) {
    // This uses the same dataset and variable lookups as prepare, but without the progress
    // wrapper.
    return prepareReport(
        tpl, [this](const QString &name) { return dataSet(name); },
        [this](const QString &name) { return variableValue(name); }, maxPages);
}

namespace {

// A dataset as the engine reads it, counting the rows for the progress dialog: each
// row read is a step, where the windows repaint and "İptal" stops the preparation
// (nothing is written, so stopping is safe; the previous pages stay).
class ProgressData : public ReportData {
public:
    ProgressData(ReportData &inner, ui::Progress &progress, qint64 &rows)
        : inner_(inner), progress_(progress), rows_(rows) {}
    QStringList fieldNames() const override { return inner_.fieldNames(); }
    void ensureOpen() override { inner_.ensureOpen(); }
    void first() override { inner_.first(); }
    void next() override {
        inner_.next();
        // One counter is shared by every wrapped dataset, so the shown total covers rows read from
        // all of them.
        ++rows_;
        if (progress_.due())
            progress_.step(rows_, 0, QStringLiteral("%1 satır okundu").arg(rows_));
    }
    bool eof() const override { return inner_.eof(); }
    void endReading() override { inner_.endReading(); }
    QVariant value(const QString &field) const override { return inner_.value(field); }
    QVariant value(int column) const override { return inner_.value(column); }
    bool keepsRows() const override { return inner_.keepsRows(); }
    QVariant valueAt(int row, int column) const override { return inner_.valueAt(row, column); }

private:
    ReportData &inner_;
    ui::Progress &progress_;
    qint64 &rows_;
};

} // namespace

void ReportComponent::prepare() {
    ui::Progress progress(QStringLiteral("Rapor hazırlanıyor..."), ui::Progress::CanCancel);
    qint64 rows = 0;
    // Wrappers are keyed by dataset pointer, so repeated requests for the same dataset reuse one
    // wrapper. They live until prepare returns, outlasting the engine's use of them.
    std::map<ReportData *, std::unique_ptr<ProgressData>> counted;
    // prepared_ is replaced only when prepareReport returns normally, so if it leaves by an
    // exception the previous pages stay.
    prepared_ = prepareReport(
        template_,
        [&](const QString &name) -> ReportData * {
            ReportData *data = dataSet(name);
            if (!data)
                return nullptr;
            auto &wrapped = counted[data];
            if (!wrapped)
                wrapped = std::make_unique<ProgressData>(*data, progress, rows);
            return wrapped.get();
        },
        [this](const QString &name) { return variableValue(name); }, 0,
        // Laying out a year's rows takes as long as reading them: the dialog moves on
        // and "İptal" still stops.
        [&progress](qint64 done, qint64 total) {
            // due() limits how often the dialog is updated, so most rows pass without repainting.
            if (progress.due())
                progress.step(done, total,
                              QStringLiteral("%1 / %2 satır yerleştirildi").arg(done).arg(total));
        });
}

QImage ReportComponent::pageImage(int index, double dpi) const {
    // An index outside the prepared pages gives a null QImage.
    if (index < 0 || index >= prepared_.pageCount())
        return {};
    return renderPage(prepared_.pages[size_t(index)], dpi);
}

bool ReportComponent::exportPdf(const QString &path, QString *error) const {
    return writePdf(prepared_, path, template_.title, error);
}

std::unique_ptr<ReportPreview> ReportComponent::createPreview(QWidget *parent) const {
    return std::make_unique<ReportPreview>(prepared_, template_.title, parent);
}

std::unique_ptr<ReportDesigner> ReportComponent::createDesigner(QWidget *parent) {
    return std::make_unique<ReportDesigner>(this, parent);
}

void ReportComponent::runDialog(QDialog &dialog) {
    // A runner set by the caller replaces how dialogs are shown. Otherwise they run modally.
    if (runner_)
        runner_(dialog);
    else
        ui::execModal(dialog);
}

void ReportComponent::showReport(QWidget *parent) {
    prepare();
    // Without a parent, the currently active window becomes the dialog's parent.
    const auto preview = createPreview(parent ? parent : QApplication::activeWindow());
    runDialog(*preview);
}

void ReportComponent::designReport(QWidget *parent) {
    const auto designer = createDesigner(parent ? parent : QApplication::activeWindow());
    runDialog(*designer);
}

} // namespace hal
