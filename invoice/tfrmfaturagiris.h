#pragma once

#include "core/pickregistry.h"

#include <QDialog>
#include <QString>
#include <memory>

class QAction;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QTabWidget;

namespace hal::ui {
class ButtonEdit;
class CurrencyEdit;
class DataGrid;
class DateEdit;
class KeyPreview;
class TextEdit;
class Toolbar;
} // namespace hal::ui

namespace hal {

// The invoice entry screen, per use and modal. It edits the data module's invoice
// header (TblAltToplam) and lines (TblHareket): the header is stored when the line
// grid is entered, every line as it is left, and "KAYDET [F2]" stamps the user,
// commits the shared transaction and starts the next invoice for the same agent,
// merchant and date. "KAPAT [F12]" rolls back whatever was not saved.
//
// The caller prepares the header dataset and the mode before showing it:
//   new invoice: TblAltToplam open with a new row inserted, Label19 "yenikayit";
//   correction:  TblAltToplam on the stored invoice, Label19 "Duzeltme", and
//                cxDBButtonEdit1Exit() run so that the agent's name and producers show.
// While it exists it receives picked agents, merchants and producers under "faturagir".
class TFrmFaturaGiris : public QDialog {
    Q_OBJECT
public:
    explicit TFrmFaturaGiris(QWidget *parent = nullptr);
    ~TFrmFaturaGiris() override;

    static QString newMode() { return QStringLiteral("yenikayit"); }
    static QString correctionMode() { return QStringLiteral("Duzeltme"); }
    static QString pickTarget() { return QStringLiteral("faturagir"); }

    // The mode, "yenikayit" or "Duzeltme", as the caption of the hidden Label19.
    QString mode() const;
    void setMode(const QString &mode);

    // Tool bar.
    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton5; // YENİ FATURA [F7]
    QAction *dxBarButton1; // KAYDET [F2]
    QAction *dxBarButton2; // SATIR SİL [F3]
    QMenu *dxBarSubItem1;  // Tanımlamalar
    QAction *dxBarButton6; // Komisyoncu Tanımları
    QAction *dxBarButton7; // Sebze/Meyve Tanımları
    QAction *dxBarButton8; // Müstahsil Tanımı
    QAction *dxBarButton9; // Tüccar Girişi
    QAction *dxBarButton3; // KAPAT [F12]

    // Header page "Fatura Üst Bilgisi".
    QTabWidget *cxPageControl1;
    QGroupBox *cxGroupBox1; // " Fatura Bilgisi "
    QGroupBox *cxGroupBox2; // " Komisyoncu Bilgisi "
    QGroupBox *cxGroupBox3; // " Tüccar Bilgisi "
    QLabel *Label1;         // Fatura No
    QLabel *Label2;         // Fatura Tarihi
    QLabel *Label3;         // Komisyoncu Kodu
    QLabel *Label4;         // Komisyoncu Adı
    QLabel *Label5;         // Tüccar Kodu
    QLabel *Label6;         // Tüccar Adı
    QLabel *Label7;         // hint over the agent box
    QLabel *Label8;         // hint over the merchant box
    QLabel *Label19;        // hidden: the mode text
    ui::TextEdit *cxDBTextEdit7;     // FATURANO
    ui::DateEdit *cxDBDateEdit1;     // FATURATARIHI
    ui::ButtonEdit *cxDBButtonEdit1; // KOMKODU
    ui::TextEdit *cxDBTextEdit1;     // KOMADI of DsKomisAra, read-only
    ui::ButtonEdit *cxDBButtonEdit2; // ALICIKODU
    ui::TextEdit *cxDBTextEdit2;     // UNVANI of DsTuccar, read-only

    // The line grid over DsHareket; its table view is the same object.
    ui::DataGrid *cxGrid1;
    ui::DataGrid *cxGridDBTableView1;

    // Totals page "Fatura Alt Bilgisi".
    QTabWidget *cxPageControl2;
    QLabel *Label9;                    // Komisyon
    QLabel *Label10;                   // M.S.F.
    QLabel *Label11;                   // K.D.V.
    QLabel *Label12;                   // Toplam
    QLabel *Label13;                   // Rüsum
    QLabel *Label14;                   // Stopaj
    ui::CurrencyEdit *cxDBCurrencyEdit1; // KOMISYON
    ui::CurrencyEdit *cxDBCurrencyEdit2; // MSF
    ui::CurrencyEdit *cxDBCurrencyEdit3; // KDV
    ui::CurrencyEdit *cxDBCurrencyEdit4; // TOPLAM
    ui::CurrencyEdit *cxDBCurrencyEdit5; // RUSUM
    ui::CurrencyEdit *cxDBCurrencyEdit6; // STOPAJ

    // The grid's column numbers.
    enum GridColumnIndex {
        ColSira,      // line number
        ColMustahsil, // Müstahsil Adı
        ColUrunKodu,  // Ürün Kodu
        ColUrunAdi,   // Ürün Adı
        ColSafi,      // Safi
        ColFiyat,     // Fiyatı
        ColTutar,     // Tutarı
    };

    // Handlers.
    void FormShow();
    // Keys of the header boxes; true when the key was taken.
    bool cxDBTextEdit7KeyUp(QKeyEvent &key);
    bool cxDBDateEdit1KeyUp(QKeyEvent &key);
    bool cxDBButtonEdit1KeyDown(QKeyEvent &key);
    bool cxDBButtonEdit1KeyUp(QKeyEvent &key);
    bool cxDBButtonEdit2KeyDown(QKeyEvent &key);
    bool cxDBButtonEdit2KeyUp(QKeyEvent &key);
    void cxDBTextEdit7Exit();
    // The agent step: agent name, producers of the agent, duplicate check. The
    // invoice list runs it before a correction is shown.
    void cxDBButtonEdit1Exit();
    void cxDBButtonEdit1PropertiesEditValueChanged();
    void cxDBButtonEdit1PropertiesButtonClick();
    void cxDBButtonEdit2Exit();
    void cxDBButtonEdit2PropertiesEditValueChanged();
    void cxDBButtonEdit2PropertiesButtonClick();
    void CxGrid1Enter();
    void cxGridDBTableView1EditKeyDown(int column, QKeyEvent &key, bool &handled);
    QString cxGridDBTableView1DBColumn1GetDisplayText(int row) const;
    void cxGridDBTableView1MUSTAHSILKODUPropertiesPopup();
    void dxBarButton5Click(); // YENİ FATURA
    void dxBarButton1Click(); // KAYDET
    void dxBarButton2Click(); // SATIR SİL
    void dxBarButton3Click(); // KAPAT
    void dxBarButton6Click(); // Komisyoncu Tanımları
    void dxBarButton7Click(); // Sebze/Meyve Tanımları
    void dxBarButton8Click(); // Müstahsil Tanımı
    void dxBarButton9Click(); // Tüccar Girişi

    // Key handling of the whole window, before the controls; true swallows the key.
    bool FormKeyDown(QKeyEvent &key);

protected:
    void showEvent(QShowEvent *event) override;
    // Only KAPAT [F12] closes: Esc and the window's own close are refused.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar();
    QWidget *buildHeader();
    void buildGrid();
    QWidget *buildTotals();
    void receivePick(PickKind kind, qint64 code);
    // Opens a register list for picking into this screen.
    template <class List> void openList(List *&global);
    // The agent query and the producer restriction (steps 2 to 4 of the agent step);
    // false when the agent is not found.
    bool lookUpAgent();
    void lookUpMerchant();
    // The name boxes show the rows the shared agent and merchant datasets stand on, which
    // are where the last screen left them: both are brought to the codes in the boxes, to
    // no row for an empty box, so a new invoice shows no one else's name.
    void showNamesOfCodes();
    // A new header in the shared header dataset, dated today, the focus on its number.
    void startInvoice();
    void onFocusChanged(QWidget *old, QWidget *now);
    bool inGrid(const QWidget *w) const;

    std::unique_ptr<PickReceiver> pickReceiver_;
    bool closing_ = false;
    bool gridFocused_ = false;
};

// The invoice entry screen while it exists.
extern TFrmFaturaGiris *FrmFaturaGiris;

} // namespace hal
