#pragma once

#include "masterdata/registerscreen.h"

#include <memory>

class QAction;
class QLabel;

namespace hal::db {
class Statement;
}

namespace hal::ui {
class DataGrid;
class TextEdit;
} // namespace hal::ui

namespace hal {

// The merchant entry screen, per use: its boxes edit the current record of the
// shared TblTuccar directly. "KAYDET [F2]" refuses a tax number that is already
// stored (also the merchant's own); "YENİ KAYIT [F7]" commits, and so stores a
// changed merchant on screen as well.
class TFrmTuccarGir : public RegisterScreen {
    Q_OBJECT
public:
    explicit TFrmTuccarGir(QWidget *parent = nullptr);
    ~TFrmTuccarGir() override;

    static QString duplicateText() { return QStringLiteral("Bu kişiyi daha önce girdiniz!"); }

    QAction *dxBarButton5; // YENİ KAYIT [F7]
    QAction *dxBarButton1; // KAYDET [F2]
    QAction *dxBarButton2; // SİL [F3]
    QAction *dxBarButton3; // KAPAT [ESC]

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    ui::TextEdit *cxDBTextEdit1; // Tüccar
    ui::TextEdit *cxDBTextEdit2; // Vergi Dairesi
    ui::TextEdit *cxDBTextEdit3; // Vergi No
    ui::DataGrid *cxGrid1DBTableView1;

    // The screen's own statement object, on the data module's connection and
    // transaction.
    std::unique_ptr<db::Statement> IBSQL1;

    void FormShow() override;
    void dxBarButton5Click();
    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();
};

// The merchant entry screen while it exists.
extern TFrmTuccarGir *FrmTuccarGir;

} // namespace hal
