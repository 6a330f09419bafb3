#pragma once

#include "reports/reportscreen.h"

class QAction;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace hal::ui {
class CurrencyEdit;
class DataGrid;
class DateEdit;
class TextEdit;
} // namespace hal::ui

namespace hal {

// The market fee report (RUSUM RAPORU): per commission agent of a number range,
// the turnover and the market fee stored on the invoice headers of a period
// (QryRusum), with the period's fee totals below the grid (QryTmp). Prints
// "taslak\rusum.frf" with the period as "tar3" and "tar4".
class TFrmRprRusum : public ReportScreen {
    Q_OBJECT
public:
    explicit TFrmRprRusum(QWidget *parent = nullptr);
    ~TFrmRprRusum() override;

    QAction *dxBarButton1; // SORGULA [F5]
    QAction *dxBarButton2; // YAZDIR [F9]
    QAction *dxBarButton3; // Excele Aktar
    QAction *dxBarButton4; // KAPAT [ESC]

    ui::DateEdit *cxDateEdit1; // Başlangıç Tarihi
    ui::DateEdit *cxDateEdit2; // Bitiş Tarihi
    ui::TextEdit *cxTextEdit1; // Komisyoncu-Başlangıç
    ui::TextEdit *cxTextEdit2; // Komisyoncu -Bitiş
    QLabel *Label11;
    QRadioButton *cxRadioButton1; // Komis.No
    QRadioButton *cxRadioButton2; // Komis.Adı
    QRadioButton *cxRadioButton3; // Ciro
    QRadioButton *cxRadioButton4; // Artan
    QRadioButton *cxRadioButton5; // Azan
    ui::DataGrid *cxGrid1DBTableView1;

    // The totals of QryTmp through DsTmp.
    QGroupBox *cxGroupBox2;
    ui::CurrencyEdit *cxDBCurrencyEdit1; // Komisyon
    ui::CurrencyEdit *cxDBCurrencyEdit2; // M.S.F.
    ui::CurrencyEdit *cxDBCurrencyEdit3; // K.D.V.
    ui::CurrencyEdit *cxDBCurrencyEdit4; // Toplam
    ui::CurrencyEdit *cxDBCurrencyEdit5; // Rüsum
    ui::CurrencyEdit *cxDBCurrencyEdit6; // Stopaj

    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();

protected:
    void FormShow() override;
    void FormCloseQuery() override;

private:
    QString orderLine() const;
};

// The one market fee screen, set while it exists.
extern TFrmRprRusum *FrmRprRusum;

} // namespace hal
