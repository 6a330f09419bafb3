#pragma once

#include "platform/ui/screendialog.h"

#include <QDialog>
#include <vector>

class QAction;
class QLabel;

namespace hal {

namespace ui {
class CurrencyEdit;
class DataEditor;
class KeyPreview;
class MemoEdit;
class TextEdit;
class Toolbar;
} // namespace ui

// The constants screen: the one SABIT row through tblsabit/DsSabit, and the stamp
// text ("Kaşe") that lives in "kase.ini" and that reports print as "kase".
// Long-lived: created at start-up, hidden when closed.
class Tfrmsabit : public ui::ScreenDialog {
    Q_OBJECT
public:
    explicit Tfrmsabit(QWidget *parent = nullptr);
    ~Tfrmsabit() override;

    static QString kaseFileName() { return QStringLiteral("kase.ini"); }

    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton1; // "KAYDET [F2]"
    QAction *dxBarButton5; // "Bakım"
    QAction *dxBarButton3; // "KAPAT [ESC]"

    ui::CurrencyEdit *cxCurrencyEdit1; // RUSUM
    ui::CurrencyEdit *cxCurrencyEdit2; // STOPAJ
    ui::CurrencyEdit *cxCurrencyEdit3; // KOMISYON
    ui::CurrencyEdit *cxCurrencyEdit4; // MFS
    ui::CurrencyEdit *cxCurrencyEdit5; // KDV
    ui::CurrencyEdit *cxCurrencyEdit6; // ISGALIYE
    ui::TextEdit *cxTextEdit1;         // HALMUDURU
    ui::TextEdit *cxTextEdit2;         // TAHAKKUKMEMURU
    QLabel *Label9;                    // "Kaşe"
    ui::MemoEdit *Memo1;

    void FormCreate();
    void FormCloseQuery();
    void dxBarButton1Click();
    void dxBarButton5Click();
    void dxBarButton3Click();

protected:
    void screenClosing() override { FormCloseQuery(); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<ui::DataEditor *> editors_;
    ui::KeyPreview *keyPreview_;
};

// The constants screen while it exists.
extern Tfrmsabit *frmsabit;

} // namespace hal
