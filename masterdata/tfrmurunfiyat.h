#pragma once

#include "platform/ui/screendialog.h"

#include <QDialog>
#include <QString>

class QAction;
class QCloseEvent;
class QPushButton;
class QShowEvent;
class QStatusBar;

namespace hal::db {
class DataSet;
} // namespace hal::db

namespace hal::ui {
class DataGrid;
class DateEdit;
class LookupComboEdit;
class Toolbar;
} // namespace hal::ui

namespace hal {

// The daily product price list (URUNFIYAT through the shared TblUrunFiyat): the
// stored prices of a period and of one or all products, editable in place, printed
// as "taslak\gunlukfiyat.frf" with the period as "tar1u" and "tar2u". Opens the
// price entry for a new day or for the day of the current row. Per use.
//
// The query and the print are plain member functions, so that they can also run
// without the window being shown: FormShow() (it opens the product list the
// product box chooses from), set the boxes, then runQuery() or preparePrint()
// (which builds the print's own statement from the boxes).
class TFrmUrunFiyat : public ui::ScreenDialog {
    Q_OBJECT
public:
    explicit TFrmUrunFiyat(QWidget *parent = nullptr);
    ~TFrmUrunFiyat() override;

    static const QString kTemplate; // "taslak\gunlukfiyat.frf"

    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton9;  // Yeni Gün Oluştur
    QAction *dxBarButton10; // Değiştir
    QAction *dxBarButton6;  // Excele Aktar
    QAction *dxBarButton2;  // Yazdır
    QAction *dxBarButton3;  // KAPAT [ESC]

    ui::DateEdit *cxDateEdit1;              // Başlangıç Tarihi ("tar1u")
    ui::DateEdit *cxDateEdit2;              // Bitiş Tarihi ("tar2u")
    ui::LookupComboEdit *cxLookupComboBox1; // Ürünler
    QPushButton *cxButton1;                 // &Sorgula
    ui::DataGrid *cxGrid1DBTableView1;
    QStatusBar *dxStatusBar1;

    // Runs the list's query from the boxes. False, with a warning and the focus on
    // the box at fault, when the boxes cannot make a period (a start date without
    // an end date); the grid then stays as it was.
    bool runQuery();
    // Re-reads the print's rows (Tblgunlukfiyat) from the boxes as they are now and
    // loads the template into the data module's report component, its pages
    // prepared, without a preview. False as runQuery.
    bool preparePrint();
    // preparePrint, then the preview.
    void printList();

    void FormShow();
    void FormCloseQuery();
    void cxButton1Click();
    void dxBarButton9Click();
    void dxBarButton10Click();
    void dxBarButton6Click();
    void dxBarButton2Click();
    void dxBarButton3Click();

protected:
    void screenShown() override { FormShow(); }
    void screenClosing() override { FormCloseQuery(); }

private:
    // Replaces ds's statement by select plus the period condition of the boxes and
    // opens it; false (ds untouched) when the boxes make no period.
    bool queryWithPeriod(db::DataSet *ds, const QString &select);
    // The print's rows and template, not yet prepared.
    bool loadPrint();

};

// The price list while it exists.
extern TFrmUrunFiyat *FrmUrunFiyat;

} // namespace hal
