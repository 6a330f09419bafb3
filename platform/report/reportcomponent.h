#pragma once

#include "platform/report/preparedreport.h"
#include "platform/report/reportdata.h"
#include "platform/report/reporttemplate.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace hal {

class ReportDesigner;
class ReportPreview;

// A report: the template it last loaded, the datasets it names, the variables
// it asks for, the pages it prepared, and its preview and designer windows.
class ReportComponent : public QObject {
    Q_OBJECT

public:
    explicit ReportComponent(QObject *parent = nullptr);
    ~ReportComponent() override;

    // Reads a template file ("taslak\\x.frf" works too). A file that is missing,
    // cannot be read or cannot be parsed throws TemplateError naming it and leaves
    // the previous template in place under its own name.
    void loadFromFile(const QString &path);
    // Takes a template from its XML text; throws TemplateError.
    void loadFromText(const QString &xml, const QString &fileName = {});
    const QString &fileName() const { return fileName_; }
    const QString &source() const { return source_; }
    const ReportTemplate &reportTemplate() const { return template_; }

    // The component does not own the datasets; nullptr removes a name.
    // Names are compared without regard to case.
    void setDataSet(const QString &name, ReportData *data);
    ReportData *dataSet(const QString &name) const;
    QStringList dataSetNames() const;

    // The names the variable handler serves, listed by the designer.
    void setVariableNames(const QStringList &names) { variableNames_ = names; }
    const QStringList &variableNames() const { return variableNames_; }
    // Asks getValue; an unanswered name stays invalid and prints as empty text.
    QVariant variableValue(const QString &name);

    // Lays the pages out; past about half a second a progress dialog shows how far,
    // and its "İptal" stops with ui::Cancelled, keeping the pages prepared before.
    void prepare();
    PreparedReport prepareTemplate(const ReportTemplate &tpl, int maxPages = 0);
    const PreparedReport &preparedReport() const { return prepared_; }
    QImage pageImage(int index, double dpi = 96) const;
    bool exportPdf(const QString &path, QString *error = nullptr) const;

    // Prepares, then runs the preview window modally (ui::execModal, so a ModalScript
    // drives it in tests).
    void showReport(QWidget *parent = nullptr);
    // Runs the designer on the current template modally.
    void designReport(QWidget *parent = nullptr);
    // The windows without running them (showReport prepares first, this does not).
    std::unique_ptr<ReportPreview> createPreview(QWidget *parent = nullptr) const;
    std::unique_ptr<ReportDesigner> createDesigner(QWidget *parent = nullptr);
    // Older hook for tests written against it: runs this component's preview and
    // designer instead of their loop. New tests use ui::ModalScript.
    void setDialogRunner(std::function<void(QDialog &)> runner) { runner_ = std::move(runner); }

signals:
    // Direct connection: the handler sets value when it serves name.
    void getValue(const QString &name, QVariant &value);

private:
    void runDialog(QDialog &dialog);

    std::function<void(QDialog &)> runner_;
    QString fileName_;
    QString source_;
    ReportTemplate template_;
    QMap<QString, std::pair<QString, ReportData *>> dataSets_; // lower-case key
    QStringList variableNames_;
    PreparedReport prepared_;
};

} // namespace hal
