#pragma once

#include "platform/ui/screendialog.h"

#include <QDialog>

#include <vector>

class QAction;
class QCloseEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;

namespace hal::ui {
struct GridColumn;
class DataGrid;
class DateEdit;
class Toolbar;
} // namespace hal::ui

namespace hal {

// The price entry of one day: "Ürünleri Getir" adds a row with an empty price for
// every product of the register, the clerk types the prices into the grid (or adds
// rows on the new-row line), and "KAYDET [F2]" commits them; leaving in any other
// way rolls the shared transaction back. Per use, opened by the price list.
class TFrmUrunFiyatGir : public ui::ScreenDialog {
    Q_OBJECT
public:
    explicit TFrmUrunFiyatGir(QWidget *parent = nullptr);
    ~TFrmUrunFiyatGir() override;

    static const QString kNewRowText; // "Yeni Kayıt Giriş İçin Buraya Tıklayınız"

    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton1; // KAYDET [F2]
    QAction *dxBarButton2; // SATIR SİL [F3]
    QAction *dxBarButton3; // KAPAT [ESC]

    QGroupBox *cxGroupBox1;
    QLabel *Label1;
    ui::DateEdit *cxDateEdit1;
    QPushButton *cxButton1; // Ürünleri Getir
    ui::DataGrid *cxGrid1DBTableView1;
    QStatusBar *dxStatusBar1;

    // Shows the day's stored rows and adds one new row per product, price empty.
    void cxButton1Click();
    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();
    void FormCloseQuery();

protected:
    void screenClosing() override { FormCloseQuery(); }
};

// The price entry while it exists.
extern TFrmUrunFiyatGir *FrmUrunFiyatGir;

// The daily price lines as both price screens show them: code, product name (looked
// up in the products), day and price.
std::vector<ui::GridColumn> priceLineColumns();

} // namespace hal
