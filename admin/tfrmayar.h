#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace hal {

namespace ui {
class DateEdit;
}

// Re-stamping: every invoice header of a period gets the fixed code 111 as the user
// who last changed it. Per use, opened by the constants screen's "Bakım".
class TFrmAyar : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAyar(QWidget *parent = nullptr);
    ~TFrmAyar() override;

    static constexpr int stampCode = 111;

    QLabel *Label1;
    ui::DateEdit *cxDateEdit1; // "Başlangıç Tarihi"
    QLabel *Label2;
    ui::DateEdit *cxDateEdit2; // "Bitiş Tarihi"
    QPushButton *cxButton1;    // "Uygula"
    QPushButton *cxButton2;    // "&Kapat"

    void cxButton1Click();
    void cxButton2Click();
};

// The re-stamping dialog while it exists.
extern TFrmAyar *FrmAyar;

} // namespace hal
