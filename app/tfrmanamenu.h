#pragma once

#include "core/pickregistry.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace hal {

namespace ui {
class TextEdit;
}

// The main window: the login panel, the menu bar that a good login reveals, the
// data path for the next login, and PickTarget, through which a list screen learns
// who opened it for picking. Closing it ends the program.
class TFrmAnamenu : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmAnamenu(QWidget *parent = nullptr);
    ~TFrmAnamenu() override;

    static constexpr const char *version = "v2.3.2";

    // Names the screen that opened a list for picking ("faturagir", "rapor2", ...).
    // The text lives in the pick registry, where the lists read it.
    QString &PickTarget = pickRegistry().PickTarget;

    // Login panel.
    QFrame *Panel1;
    QGroupBox *cxGroupBox1;    // "KULLANICI"
    ui::TextEdit *cxTextEdit3; // data path (not typed into)
    ui::TextEdit *cxTextEdit1; // user name
    ui::TextEdit *cxTextEdit2; // password
    QPushButton *cxButton1;    // "&TAMAM"
    QPushButton *cxButton2;    // "&IPTAL"
    QPushButton *cxButton3;    // "Data Yolu ..."

    // Status bar panels: active user, fixed text, keyboard state.
    QLabel *StatusPanel0;
    QLabel *StatusPanel1;
    QLabel *StatusPanel2;

    // Menu bar commands.
    QAction *dxBarFaturaListesi;
    QAction *dxBarFaturaGirisi;
    QAction *dxBarGunlukFiyat;
    QMenu *dxBarTanimlar;
    QMenu *dxBarListeler;
    QAction *dxBarMustahsilListesi;
    QAction *dxBarKomisyoncuListesi;
    QAction *dxBarTuccarListesi;
    QAction *dxBarKomisyoncuTanimlari;
    QAction *dxBarUrunTanimlari;
    QAction *dxBarSabitler;
    QAction *dxBarMustahsilTanimi;
    QAction *dxBarTuccarGirisi;
    QAction *dxBarKullaniciTanimlari;
    QMenu *dxBarRaporlar;
    QAction *dxBarIstatistikRaporu;
    QAction *dxBarRusumRaporu;
    QAction *dxBarIsgaliyeListesi;
    QAction *dxBarKullaniciGiris;
    QAction *dxBarMadde2;
    QAction *dxBarIstatistikTasarim;
    QAction *dxBarRusumTasarim;
    QAction *dxBarIsgaliyeTasarim;
    QAction *dxBarGunlukCikti1Tasarim;
    QAction *dxBarGunlukCikti2Tasarim;
    QAction *dxBarMadde2Tasarim;
    QAction *dxBarYeniKullanici;
    QAction *dxBarProgramiKapat;

    bool loggedIn() const { return loggedIn_; }

    // Handlers.
    void FormShow();
    void cxButton1Click(); // login
    void cxButton2Click(); // close
    void cxButton3Click(); // database location
    void YeniKullaniciClick();
    // Loads a template of the data module's report component and opens the designer.
    void designTemplate(const QString &templateFile);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenu();
    QWidget *buildLoginPanel();
    void buildStatusBar();
    void showLoginPanel();
    void openConstantsAfterLogin();
    void updateKeyboardState();

    bool shown_ = false;
    bool loggedIn_ = false;
    bool caps_ = false, num_ = false, scroll_ = false, insert_ = true;
};

// The main window while it exists.
extern TFrmAnamenu *FrmAnamenu;

} // namespace hal
