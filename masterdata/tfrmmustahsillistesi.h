#pragma once

#include "masterdata/registerlist.h"

namespace hal {

// The list of producers over the shared TblMustahsil, shown as the last user left
// it until the search box is used; a source of producers for the screens that pick
// one ("genelmustahsil", "faturagir"). Per use.
class TFrmMustahsilListesi : public RegisterList {
    Q_OBJECT
public:
    explicit TFrmMustahsilListesi(QWidget *parent = nullptr);
    ~TFrmMustahsilListesi() override;

    static QStringList pickTargets();

    void cxTextEdit1PropertiesChange() override;
    void dxBarButton5Click() override; // SEÇ
    void dxBarButton1Click() override; // YENİ EKLE [F7]
    void dxBarButton4Click() override; // DEĞİŞTİR [F4]
    void dxBarButton2Click() override; //  SİL [F3]
    void FormCloseQuery();

    // Every way of closing passes here.
    void done(int result) override;
};

// The producer list while it exists.
extern TFrmMustahsilListesi *FrmMustahsilListesi;

} // namespace hal
