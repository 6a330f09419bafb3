#pragma once

#include "reports/reportscreen.h"

class QAction;

namespace hal::ui {
class DataGrid;
class TextEdit;
} // namespace hal::ui

namespace hal {

// The user entry query (KULLANICI KAYIT GİRİŞ SORGULAMA EKRANI): every stored
// invoice line of one commission agent with the name of the user who entered it
// (FATURA joined with KULLANICI into QryKullanicirapor). No period, order, print
// or export.
class TFrmRprKullanici : public ReportScreen {
    Q_OBJECT
public:
    explicit TFrmRprKullanici(QWidget *parent = nullptr);
    ~TFrmRprKullanici() override;

    QAction *dxBarButton1;     // SORGULA [F5]
    QAction *dxBarButton2;     // KAPAT [ESC]
    ui::TextEdit *cxTextEdit1; // Komisyoncu Kodu
    ui::DataGrid *cxGrid1DBTableView1;

    void dxBarButton1Click();
    void cxTextEdit1KeyDown(QKeyEvent &key);

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The one user entry query screen, set while it exists.
extern TFrmRprKullanici *FrmRprKullanici;

} // namespace hal
