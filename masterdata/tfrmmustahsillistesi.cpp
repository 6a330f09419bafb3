#include "masterdata/tfrmmustahsillistesi.h"

#include "core/tdmodul.h"
#include "masterdata/registerscreen.h"
#include "masterdata/tfrmmustahsil.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"

namespace hal {

TFrmMustahsilListesi *FrmMustahsilListesi = nullptr;

TFrmMustahsilListesi::TFrmMustahsilListesi(QWidget *parent)
    : RegisterList(QStringLiteral("FrmMustahsilListesi"), QStringLiteral("Müstahsil Listesi"),
                   QStringLiteral("mustahsilayar"), QStringLiteral(" SİL [F3]"),
                   QStringLiteral("Excele Aktar"), parent) {
    cxGrid1DBTableView1->setDataSource(dmodul->DsMustahsil);
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Kodu"), .field = QStringLiteral("ID"), .width = 60},
        {.caption = QStringLiteral("Müstahsil Adı"),
         .field = QStringLiteral("UNVANI"),
         .width = 260,
         .footer = ui::FooterKind::Count,
         .footerField = QStringLiteral("ID")},
        {.caption = QStringLiteral("T.C.Kimlik No"),
         .field = QStringLiteral("TCKIMLIKNO"),
         .width = 130},
    });
    FrmMustahsilListesi = this;
}

TFrmMustahsilListesi::~TFrmMustahsilListesi() {
    if (FrmMustahsilListesi == this)
        FrmMustahsilListesi = nullptr;
}

QStringList TFrmMustahsilListesi::pickTargets() {
    return {QStringLiteral("genelmustahsil"), QStringLiteral("faturagir")};
}

void TFrmMustahsilListesi::cxTextEdit1PropertiesChange() {
    // An emptied box lists every producer, also after the invoice entry screen
    // narrowed the dataset to one agent's producers.
    search(dmodul->TblMustahsil, QStringLiteral("Select * From Mustahsil"),
           QStringLiteral("Where unvani like"));
}

void TFrmMustahsilListesi::dxBarButton5Click() {
    pick(pickTargets(), PickKind::Producer, QStringLiteral("ID"));
}

void TFrmMustahsilListesi::dxBarButton1Click() {
    ui::runPerUse<TFrmMustahsil>(FrmMustahsil, [](TFrmMustahsil &) {
        if (!dmodul->TblMustahsil->active())
            dmodul->TblMustahsil->open();
        dmodul->TblMustahsil->append();
    });
}

void TFrmMustahsilListesi::dxBarButton4Click() {
    ui::runPerUse<TFrmMustahsil>(FrmMustahsil);
}

void TFrmMustahsilListesi::dxBarButton2Click() {
    const auto code = currentCode(QStringLiteral("ID"));
    if (!code || !ui::Messages::deleteQuestion(
                     QStringLiteral("Seçili Müstahsili Silmek İstediğinize Emin misiniz?")))
        return;
    // Not committed, and the row stays on screen until the next search.
    RegisterScreen::runStatement(dmodul->IBSQL1,
                                 {QStringLiteral("Delete From mustahsil Where id=:km")}, {*code});
    ui::Messages::information(RegisterScreen::deletedText());
}

void TFrmMustahsilListesi::FormCloseQuery() {
    // The invoice line grid's producer column reads the dataset.
    if (!dmodul->TblMustahsil->active())
        dmodul->TblMustahsil->open();
}

void TFrmMustahsilListesi::done(int result) {
    // Also reached from Qt (Esc, the close box): a failure is shown and the screen closes.
    ui::guarded([this] { FormCloseQuery(); });
    RegisterList::done(result);
}

} // namespace hal
