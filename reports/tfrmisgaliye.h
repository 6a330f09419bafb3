#pragma once

#include "reports/reportscreen.h"

class QAction;
class QCheckBox;
class QLabel;

namespace hal::ui {
class CurrencyEdit;
class DataGrid;
class DateEdit;
class SpinEdit;
class TextEdit;
} // namespace hal::ui

namespace hal {

// The occupancy fee list (KOMİSYONCU İŞGALİYE LİSTESİ): for a range of agent
// numbers, daily rent per m² × days × area, with each agent's own rent or one
// typed price for all (KMSY into QryIsgal). The dates only count the days.
// Prints "taslak\isgaliye.frf".
class TFrmIsgaliye : public ReportScreen {
    Q_OBJECT
public:
    explicit TFrmIsgaliye(QWidget *parent = nullptr);
    ~TFrmIsgaliye() override;

    QAction *dxBarButton1; // SORGULA [F5]
    QAction *dxBarButton2; // YAZDIR [F9]
    QAction *dxBarButton3; // Excele Aktar
    QAction *dxBarButton4; // KAPAT [ESC]

    ui::DateEdit *cxDateEdit1;         // Başlangıç Tarihi
    ui::DateEdit *cxDateEdit2;         // Bitiş Tarihi
    ui::TextEdit *cxTextEdit1;         // Komisyoncu-Başlangıç
    ui::TextEdit *cxTextEdit2;         // Komisyoncu -Bitiş
    ui::SpinEdit *cxSpinEdit1;         // Gün Sayısı
    QCheckBox *CheckBox1;              // Tüm Komisyonculara Bu fiyatı Uygula
    ui::CurrencyEdit *cxCurrencyEdit1; // the price for all agents
    QLabel *Label11;
    ui::DataGrid *cxGrid1DBTableView1;

    void dxBarButton1Click2();
    void dxBarButton2Click();
    void dxBarButton3Click();
    void CheckBox1Click();
    // Writes the whole days between the two dates into the day count box.
    void dayCount();

    // Whole days between two dates, whatever their order.
    static int daysBetween(const QDate &a, const QDate &b);

protected:
    void FormShow() override;
    void FormCloseQuery() override;

private:
    bool showing_ = false;
};

// The one occupancy fee screen, set while it exists.
extern TFrmIsgaliye *FrmIsgaliye;

} // namespace hal
