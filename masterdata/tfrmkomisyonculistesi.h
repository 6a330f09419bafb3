#pragma once

#include "masterdata/registerlist.h"

namespace hal {

// The list of commission agents over the shared QryKomisAra: searched by name on
// every keystroke, a source of agents for the screens that pick one ("rapor2",
// "faturalistesi", "faturagir"). Per use.
class TFrmKomisyoncuListesi : public RegisterList {
    Q_OBJECT
public:
    explicit TFrmKomisyoncuListesi(QWidget *parent = nullptr);
    ~TFrmKomisyoncuListesi() override;

    // The texts of the screens this list picks for.
    static QStringList pickTargets();

    void FormShow() override;
    void cxTextEdit1PropertiesChange() override;
    void dxBarButton5Click() override; // SEÇ
    void dxBarButton1Click() override; // YENİ EKLE [F7]
    void dxBarButton4Click() override; // DEĞİŞTİR [F4]
    void dxBarButton2Click() override; // KOMİSYONCU SİL [F3]
};

// The agent list while it exists.
extern TFrmKomisyoncuListesi *FrmKomisyoncuListesi;

} // namespace hal
