#pragma once

#include "masterdata/registerscreen.h"

class QAction;
class QGroupBox;
class QLabel;
class QMouseEvent;
class QPushButton;

namespace hal::ui {
class ComboEdit;
class CurrencyEdit;
class NumberEdit;
class SpinEdit;
class TextEdit;
} // namespace hal::ui

namespace hal {

// The commission agents register (KMSY), per use. The boxes are unbound: save,
// change and delete run explicit statements through the data module's IBSQL1, and
// save and change commit the shared transaction. The grid shows the shared
// QryKomisAra as the last user left it until a search here.
class Tfrmkomisyoncu : public RegisterScreen {
    Q_OBJECT
public:
    explicit Tfrmkomisyoncu(QWidget *parent = nullptr);
    ~Tfrmkomisyoncu() override;

    static QString duplicateText() { return QStringLiteral("Bu Komisyoncuyu Daha Önce Girdiniz!"); }
    static QString deleteQuestion() {
        return QStringLiteral("Seçili Komisyoncuyu Silmek İstediğinize Emin misiniz?");
    }

    QAction *dxBarButton1; // KAYDET [F2]
    QAction *dxBarButton4; // DEĞİŞTİR [F4]
    QAction *dxBarButton2; // KOMİSYONCU SİL [F3]
    QAction *dxBarButton3; // KAPAT [ESC]

    QGroupBox *cxGroupBox1; // Komisyoncu Bilgileri
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label7;
    QLabel *Label8;
    QLabel *Label9;
    QLabel *Label10;
    QLabel *Label11;
    ui::SpinEdit *cxSpinEdit1;         // Komisyoncu No
    ui::TextEdit *cxTextEdit2;         // Komisyoncu Adı
    ui::TextEdit *cxTextEdit3;         // Ünvanı
    ui::TextEdit *cxTextEdit4;         // Vergi Dairesi
    ui::TextEdit *cxTextEdit5;         // Vergi Numarası
    ui::TextEdit *cxTextEdit6;         // Telefonu
    ui::TextEdit *cxTextEdit7;         // Cep Tel
    ui::NumberEdit *cxCalcEdit1;       // M2' si
    ui::CurrencyEdit *cxCurrencyEdit1; // Günlük Kirası
    ui::ComboEdit *cxComboBox1;        // Türü
    ui::TextEdit *cxTextEdit8;         // Sicil no

    ui::TextEdit *cxTextEdit1; // search text
    QPushButton *cxButton1;    // &Sorgula
    RegisterGrid *cxGrid1DBTableView1;

    void FormShow() override;
    bool FormKeyDown(QKeyEvent &key) override;
    void cxButton1Click();
    void cxTextEdit1KeyDown(QKeyEvent &key);
    void cxGrid1DBTableView1MouseDown(QMouseEvent *event);
    void dxBarButton1Click();
    void dxBarButton4Click();
    void dxBarButton2Click();
    void dxBarButton3Click();

private:
    // The number box as a whole number (an empty box counts as 0); a text that is
    // not one raises the conversion error.
    int number() const;
    // The eleven boxes in the order of the insert's and the update's parameters.
    QVariantList boxValues() const;
    // Their labels, in the same order: a too-long text is refused by its box's name.
    QStringList boxLabels() const;
    void resetBoxes();
};

// The agent entry screen while it exists.
extern Tfrmkomisyoncu *frmkomisyoncu;

} // namespace hal
