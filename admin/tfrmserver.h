#pragma once

#include <QDialog>
#include <QPointer>

class QAction;
class QLabel;
class QStatusBar;

namespace hal {

namespace ui {
class KeyPreview;
class TextEdit;
class Toolbar;
} // namespace ui

// The database location screen: the first line of "datayol.cfg", which the next
// login connects to, and this computer's network address for the other
// workstations. Per use, opened by the login panel's "Data Yolu ...".
class Tfrmserver : public QDialog {
    Q_OBJECT
public:
    // dataPathBox: the main window's data path box, set by "F2 Kaydet".
    explicit Tfrmserver(ui::TextEdit *dataPathBox, QWidget *parent = nullptr);
    ~Tfrmserver() override;

    static QString configFileName() { return QStringLiteral("datayol.cfg"); }

    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton1; // "F2 Kaydet"
    QAction *dxBarButton2; // "F3 Kapat"
    QLabel *Label1;        // "Veri Yolu"
    ui::TextEdit *cxTextEdit1;
    QLabel *Label2; // the explanation
    QLabel *Label3; // the example location
    QLabel *Label4; // "IP numaranız :"
    QLabel *Label5; // this computer's address
    QStatusBar *dxStatusBar1;

    void FormShow();
    void dxBarButton1Click();
    void dxBarButton2Click();

    // The first IPv4 address of this computer's name that other computers can use
    // (loopback addresses are passed over, with the network interfaces as a last
    // resort); when the name does not resolve, the name itself with a note.
    static QString localAddress();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<ui::TextEdit> dataPathBox_;
    ui::KeyPreview *keyPreview_;
};

// The database location screen while it exists.
extern Tfrmserver *frmserver;

} // namespace hal
