#pragma once

#include "core/pickregistry.h"
#include "platform/ui/screendialog.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;

namespace hal::ui {
class ButtonEdit;
class ComboEdit;
class DataGrid;
class DateEdit;
class TextEdit;
class Toolbar;
} // namespace hal::ui

namespace hal {

// The invoice list: finds stored invoices by number, period, agent and merchant over
// the shared TblAltToplam, shows their totals and fees with sums, the lines of the
// invoice under the cursor (TblHareket follows the header), and who recorded and
// corrected it. The statement it builds stays in TblAltToplam after it closes, so
// the next opening lists the same invoices again. Per use.
class TFrmFaturaListe : public ui::ScreenDialog {
    Q_OBJECT
public:
    explicit TFrmFaturaListe(QWidget *parent = nullptr);
    ~TFrmFaturaListe() override;

    // The statement "&Sorgula" gives TblAltToplam: its lines, and the typed values
    // bound to its parameters by name (never spliced into the text).
    struct Query {
        QStringList lines;
        std::vector<std::pair<QString, QVariant>> params;
    };
    // Raises ConversionError when a code box holds something other than a whole number.
    Query buildQuery() const;

    static QString deleteQuestionText();

    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton5; // YENİ FATURA [F7]
    QAction *dxBarButton1; // DÜZELT [F2]
    QAction *dxBarButton2; // FATURA SİL [F3]
    QAction *dxBarButton3; // KAPAT [ESC]

    ui::TextEdit *cxTextEdit1;     // Fatura No
    ui::DateEdit *cxDateEdit1;     // first invoice date
    ui::DateEdit *cxDateEdit2;     // last invoice date
    ui::ButtonEdit *cxButtonEdit1; // Komisyoncu Kodu
    ui::ButtonEdit *cxButtonEdit2; // Tüccar Kodu
    ui::ComboEdit *cxComboBox1;    // Sırala
    QPushButton *cxButton1;        // &Sorgula
    QPushButton *cxButton2;        // &Temizle

    ui::DataGrid *cxGrid3DBTableView1; // invoices (DsFatura)
    QSplitter *cxSplitter1;
    ui::DataGrid *cxGrid1DBTableView1; // lines of the invoice under the cursor (DsHareket)
    QMenu *PopupMenu1;
    QAction *KaytBilgisi1; // Kayıt Bilgisi
    QStatusBar *dxStatusBar1;
    QLabel *dxStatusBar1Panel[4];

    void FormShow();
    void cxButton1Click(); // &Sorgula
    void cxButton2Click(); // &Temizle
    void cxButtonEdit1PropertiesButtonClick();
    void cxButtonEdit2PropertiesButtonClick();
    void KaytBilgisi1Click();
    void dxBarButton1Click(); // DÜZELT [F2]
    void cxGrid3DBTableView1DblClick();
    void dxBarButton5Click(); // YENİ FATURA [F7]
    void dxBarButton2Click(); // FATURA SİL [F3]

protected:
    void screenShown() override;

private:
    void requeryLookups();
    bool hasInvoice() const;

    PickReceiver agentPick_;
    PickReceiver merchantPick_;
};

// The invoice list while it exists.
extern TFrmFaturaListe *FrmFaturaListe;

} // namespace hal
