#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QStatusBar;

namespace hal {

namespace ui {
class DataGrid;
class Toolbar;
} // namespace ui

// The users screen: table KULLANICI in one grid over TblUser/Dskullanicilar.
// Long-lived: created at start-up, hidden when closed. Nothing here commits.
class Tfrmkullanicilar : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmkullanicilar(QWidget *parent = nullptr);
    ~Tfrmkullanicilar() override;

    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton1; // "KAYDET [F2]"
    QAction *dxBarButton2; // "SATIR SİL [F3]"
    QAction *dxBarButton3; // "KAPAT [ESC]"
    ui::DataGrid *cxGrid1;
    QStatusBar *dxStatusBar1;
    QLabel *StatusPanel0; // "V=Yetkisiz , Y=Yetkili"

    void FormShow();
    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();

protected:
    void showEvent(QShowEvent *event) override;
};

// The users screen while it exists.
extern Tfrmkullanicilar *frmkullanicilar;

} // namespace hal
