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

// The producer entry screen, per use: its boxes edit the current record of the
// shared TblMustahsil directly; "KAYDET [F2]" asks before storing an identity
// number that is already stored, posts and commits, then starts the next new record.
class TFrmMustahsil : public RegisterScreen {
    Q_OBJECT
public:
    explicit TFrmMustahsil(QWidget *parent = nullptr);
    ~TFrmMustahsil() override;

    static QString duplicateQuestion() {
        return QStringLiteral("Bu kişiyi daha önce girdiniz!\nDevam Etmek İstiyor musunuz?");
    }

    QAction *dxBarButton5; // YENİ KAYIT [F7]
    QAction *dxBarButton1; // KAYDET [F2]
    QAction *dxBarButton2; // SİL [F3]
    QAction *dxBarButton3; // KAPAT [ESC]

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;              // the hint under the agents box
    ui::TextEdit *cxDBTextEdit2; // TC.Kimlik No
    ui::TextEdit *cxDBTextEdit3; // Çalıştığı Komisyoncular
    ui::TextEdit *cxDBTextEdit1; // Ünvanı
    ui::DataGrid *cxGrid1DBTableView1;

    // The screen's own statement object, on the data module's connection and
    // transaction.
    std::unique_ptr<db::Statement> IBSQL1;

    void FormShow() override;
    void FormCloseQuery();
    void dxBarButton5Click();
    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();

    // Every way of closing (the command, Esc, the close box) passes here.
    void done(int result) override;
};

// The producer entry screen while it exists.
extern TFrmMustahsil *FrmMustahsil;

} // namespace hal
