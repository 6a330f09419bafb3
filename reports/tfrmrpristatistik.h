#pragma once

#include "reports/reportscreen.h"

class QAction;
class QLabel;
class QRadioButton;

namespace hal::ui {
class ComboEdit;
class DataGrid;
class DateEdit;
class TextEdit;
} // namespace hal::ui

namespace hal {

// The statistics report (İSTATİSTİK RAPORU): the invoice lines of a period summed
// per product, per day and product, or per day (vw_istatistik into QryIstatistik),
// optionally for one commission agent and one product type. Prints four templates
// with the period and the agent as "tar1", "tar2" and "kod".
class TFrmRprIstatistik : public ReportScreen {
    Q_OBJECT
public:
    explicit TFrmRprIstatistik(QWidget *parent = nullptr);
    ~TFrmRprIstatistik() override;

    // The three groupings of the same filtered lines.
    enum class Variant { PerProduct, PerDayAndProduct, PerDay };

    QAction *dxBarButton1; // SORGULA [F5]
    QAction *dxBarButton2; // YAZDIR [F9]
    QAction *dxBarButton3; // LİSTE YAZDIR
    QAction *dxBarButton4; // Excele Aktar
    QAction *dxBarButton5; // Günlük Çıktı
    QAction *dxBarButton6; // Günlük Çıktı-2
    QAction *dxBarButton7; // KAPAT [ESC]

    ui::DateEdit *cxDateEdit1;  // Başlangıç Tarihi
    ui::DateEdit *cxDateEdit2;  // Bitiş Tarihi
    ui::ComboEdit *cxComboBox1; // Tipi
    ui::TextEdit *cxTextEdit1;  // Komisyoncu
    QLabel *Label11;
    QRadioButton *cxRadioButton1; // Parça Kodu
    QRadioButton *cxRadioButton6; // Parça Adı
    QRadioButton *cxRadioButton2; // Miktarı
    QRadioButton *cxRadioButton3; // Tutarı
    QRadioButton *cxRadioButton4; // Artan
    QRadioButton *cxRadioButton5; // Azan
    ui::DataGrid *cxGrid1DBTableView1;

    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();
    void dxBarButton4Click();
    void dxBarButton5Click();
    void dxBarButton6Click();

    // Runs one grouping into QryIstatistik; false when the agent box holds no code.
    bool runQuery(Variant variant);
    // The select statement of a grouping, as lines: the period is :Tarih1 and :Tarih2,
    // the agent :Kod when `agent`; type is "Meyve", "Sebze" or empty for both;
    // orderLine is the order choice's line (unused per day). Without an agent and
    // with `keptTotals` (a database that keeps day totals, folded just before) the
    // statement reads the day totals instead of the lines.
    static QStringList statement(Variant variant, bool agent, const QString &type,
                                 const QString &orderLine, bool keptTotals = false);

protected:
    void FormShow() override;

private:
    QString orderLine(bool perDay) const;
};

// The one statistics screen, set while it exists.
extern TFrmRprIstatistik *FrmRprIstatistik;

} // namespace hal
