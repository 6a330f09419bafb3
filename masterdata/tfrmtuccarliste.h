#pragma once

#include "masterdata/registerlist.h"

namespace hal {

// The list of merchants over the shared TblTuccar, shown as the last user left it
// until the search box is used; a source of merchants for the screens that pick one
// ("rapor2tuccar", "raportuccar", "faturagir"). Per use.
class TFrmTuccarListe : public RegisterList {
    Q_OBJECT
public:
    explicit TFrmTuccarListe(QWidget *parent = nullptr);
    ~TFrmTuccarListe() override;

    static QStringList pickTargets();

    void FormShow() override;
    void cxTextEdit1PropertiesChange() override;
    void dxBarButton5Click() override; // SEÇ
    void dxBarButton1Click() override; // YENİ EKLE [F7]
    void dxBarButton4Click() override; // DEĞİŞTİR [F4]
    void dxBarButton2Click() override; //  SİL [F3]
};

// The merchant list while it exists.
extern TFrmTuccarListe *FrmTuccarListe;

} // namespace hal
