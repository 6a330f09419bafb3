#pragma once

#include "core/pickregistry.h"
#include "platform/ui/screendialog.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <memory>

class QAction;
class QCloseEvent;
class QPushButton;
class QShowEvent;

namespace hal::db {
class DataSet;
class DataSource;
} // namespace hal::db

namespace hal::ui {
class ButtonEdit;
class ComboEdit;
class DataGrid;
class DateEdit;
class LookupComboEdit;
class Toolbar;
} // namespace hal::ui

namespace hal {

class DataSetReportData;
class ReportComponent;

// The movement report: invoice lines with their header and parties (vw_genel),
// filtered by period, agent, merchant, producer and product, in one of five orders,
// printed as the general list, per producer or per merchant. Per use: it owns its
// result dataset and its report component, and receives picks under "rapor2",
// "rapor2tuccar" and "genelmustahsil" while it exists.
//
// The query and the prints are plain member functions, so that they can also run
// without the window being shown: FormShow() (it opens the product list the
// product box chooses from), set the boxes, runQuery(), then prepareTemplate()
// (or printTemplate() for the preview).
class TFrmRapor2 : public ui::ScreenDialog {
    Q_OBJECT
public:
    explicit TFrmRapor2(QWidget *parent = nullptr);
    ~TFrmRapor2() override;

    static const QString kMadde2; // "taslak\madde2.frf": Yazdır
    static const QString kMadde3; // "taslak\madde3.frf": Müstahsil Yazdır
    static const QString kMadde4; // "taslak\madde4.frf": Tüccar Yazdır

    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton1; // Excele Aktar
    QAction *dxBarButton2; // Yazdır
    QAction *dxBarButton3; // Müstahsil Yazdır
    QAction *dxBarButton4; // Tüccar Yazdır
    QAction *dxBarButton5; // KAPAT [ESC]

    ui::DateEdit *cxDateEdit1;              // Başlangıç Tarihi ("tar2")
    ui::DateEdit *cxDateEdit2;              // Bitiş Tarihi ("tar3")
    ui::ButtonEdit *cxButtonEdit1;          // Komisyoncu Kodu
    ui::ButtonEdit *cxButtonEdit2;          // Tüccar Kodu
    ui::ButtonEdit *cxButtonEdit3;          // Müstahsil Kodu
    ui::LookupComboEdit *cxLookupComboBox1; // Ürünler
    ui::ComboEdit *cxComboBox1;             // Sırala
    QPushButton *cxButton1;                 // &Sorgula
    QPushButton *cxButton2;                 // &Temizle
    ui::DataGrid *cxGrid1DBTableView1;

    // The window's own result, report dataset and report component.
    db::DataSet *IBDataSet1;
    db::DataSource *DataSource1;
    DataSetReportData *frDBDataSet1;
    ReportComponent *frReport1;

    // Runs the query from the boxes as they are. False, with a warning and the focus
    // on the box at fault, when a box holds what cannot be a filter (a start date
    // without an end date, a code that is not a whole number); the result then stays
    // as it was.
    bool runQuery();
    // Loads a template into this window's report component and prepares its pages
    // from the current result, without a preview.
    void prepareTemplate(const QString &fileName);
    // Loads a template and shows the report's preview.
    void printTemplate(const QString &fileName);
    // Empties the agent, merchant and producer boxes and both dates; the product and
    // the order stay.
    void clearFilters();

    // The variables this window serves: "kase", "tar2", "tar3".
    void frReport1GetValue(const QString &name, QVariant &value);

    void FormShow();
    void FormClose();
    void cxButton1Click();
    void cxButton2Click();
    void cxButtonEdit1PropertiesButtonClick();
    void cxButtonEdit2PropertiesButtonClick();
    void cxButtonEdit3PropertiesButtonClick();
    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();
    void dxBarButton4Click();

protected:
    void screenShown() override { FormShow(); }
    void screenClosing() override { FormClose(); }

private:
    PickReceiver agentPick_;
    PickReceiver merchantPick_;
    PickReceiver producerPick_;
    std::unique_ptr<DataSetReportData> reportData_;
};

// The movement screen while it exists.
extern TFrmRapor2 *FrmRapor2;

} // namespace hal
