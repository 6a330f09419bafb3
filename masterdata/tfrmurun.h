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
class DateEdit;
class SpinEdit;
class TextEdit;
} // namespace hal::ui

namespace hal {

// The products register (SBZMYV): a long-lived screen. The boxes are unbound;
// save, change and delete run explicit statements through the data module's
// IBSQL1 and commit nothing. The grid shows the shared QryUrungir, which the
// invoice line grid also picks products from, so a search here narrows that list.
class Tfrmurun : public RegisterScreen {
    Q_OBJECT
public:
    explicit Tfrmurun(QWidget *parent = nullptr);
    ~Tfrmurun() override;

    QAction *dxBarButton1; // KAYDET [F2]
    QAction *dxBarButton4; // DEĞİŞTİR [F4]
    QAction *dxBarButton2; // SATIR SİL [F3]
    QAction *dxBarButton5; // Excel Aktar
    QAction *dxBarButton3; // KAPAT [ESC]

    QGroupBox *cxGroupBox1;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    ui::SpinEdit *dxEdit1;      // Ürün Kodu
    ui::TextEdit *dxEdit2;      // Sebze/Meyve Adı
    ui::CurrencyEdit *dxEdit3;  // Fiyatı
    ui::DateEdit *dxEdit4;      // Tarihi
    ui::ComboEdit *dxPickEdit1; // Türü

    ui::TextEdit *cxTextEdit1; // search text
    QPushButton *cxButton1;    // &Sorgula
    RegisterGrid *cxGrid1DBTableView1;

    void FormShow() override;
    void cxButton1Click();
    void cxTextEdit1KeyDown(QKeyEvent &key);
    void cxGrid1DBTableView1MouseDown(QMouseEvent *event);
    void dxBarButton1Click();
    void dxBarButton4Click();
    void dxBarButton2Click();
    void dxBarButton5Click();
    void dxBarButton3Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The code box as a whole number; an empty box counts as 0.
    int code() const;
    QVariantList boxValues() const;
    // Their labels, in the same order: a too-long text is refused by its box's name.
    QStringList boxLabels() const;
    void resetBoxes(const QVariant &date);

    // The product as this screen last read or stored it (code, name, price, date,
    // kind): a change stores only over that row, never over another workstation's.
    // After a store, the row before it and the unit of work it is pending in: if
    // that unit is rolled back, the database holds that row again.
    QVariantList read_;
    QVariantList readBefore_;
    quint64 storedUnit_ = 0;
};

// The one products screen, set while it exists.
extern Tfrmurun *frmurun;

} // namespace hal
