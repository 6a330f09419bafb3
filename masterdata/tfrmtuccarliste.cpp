/*
 * Builds the merchant list on RegisterList's frame and points its grid at DsTuccar. Search, pick,
 * add, change and delete fill RegisterList's command hooks. Search rewrites TblTuccar's statement
 * with a name filter. Pick hands the current ID to the screens named by pickTargets. Add and
 * change open the per-use merchant entry screen, which edits the same TblTuccar record this grid
 * shows.
 */
#include "masterdata/tfrmtuccarliste.h"

#include "core/tdmodul.h"
#include "masterdata/registerscreen.h"
#include "masterdata/tfrmtuccargir.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"

namespace hal {

TFrmTuccarListe *FrmTuccarListe = nullptr;

TFrmTuccarListe::TFrmTuccarListe(QWidget *parent)
    : RegisterList(QStringLiteral("FrmTuccarListe"), QStringLiteral("Tüccar Listesi"),
                   QStringLiteral("tuccarekrani"), QStringLiteral(" SİL [F3]"),
                   QStringLiteral("Excele Aktar"), parent) {
    cxGrid1DBTableView1->setDataSource(dmodul->DsTuccar);
    // The Ünvanı column's footer counts ID values, so it shows how many merchants are listed.
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Kodu"), .field = QStringLiteral("ID"), .width = 60},
        {.caption = QStringLiteral("Ünvanı"),
         .field = QStringLiteral("UNVANI"),
         .width = 260,
         .alignment = Qt::AlignLeft | Qt::AlignVCenter,
         .footer = ui::FooterKind::Count,
         .footerField = QStringLiteral("ID")},
        {.caption = QStringLiteral("Vergi Dairesi"),
         .field = QStringLiteral("VERGIDAIRESI"),
         .width = 140},
        {.caption = QStringLiteral("Vergi No"), .field = QStringLiteral("VERGINO"), .width = 110},
    });
    FrmTuccarListe = this;
}

TFrmTuccarListe::~TFrmTuccarListe() {
    if (FrmTuccarListe == this)
        FrmTuccarListe = nullptr;
}

// A fixed list of the screens that pick delivers a chosen merchant to.
QStringList TFrmTuccarListe::pickTargets() {
    return {QStringLiteral("rapor2tuccar"), QStringLiteral("raportuccar"),
            QStringLiteral("faturagir")};
}

void TFrmTuccarListe::FormShow() {
    // The statement stays as the last user left it (one merchant after a code was
    // typed on the invoice entry screen) until the search box is used.
    if (!dmodul->TblTuccar->active())
        dmodul->TblTuccar->open();
}

void TFrmTuccarListe::cxTextEdit1PropertiesChange() {
    // Hands RegisterList::search the base statement and the name filter clause to use with the
    // search text.
    search(dmodul->TblTuccar, QStringLiteral("Select * From tuccar"),
           QStringLiteral("Where unvani like"));
}

void TFrmTuccarListe::dxBarButton5Click() {
    // Delivers the current row's ID as a merchant to the pickTargets screens.
    pick(pickTargets(), PickKind::Merchant, QStringLiteral("ID"));
}

void TFrmTuccarListe::dxBarButton1Click() {
    // The setup runs on the entry screen. It opens TblTuccar if needed, which has to come before
    // append, and appends a blank record so the screen starts on a new merchant.
    ui::runPerUse<TFrmTuccarGir>(FrmTuccarGir, [](TFrmTuccarGir &) {
        if (!dmodul->TblTuccar->active())
            dmodul->TblTuccar->open();
        dmodul->TblTuccar->append();
    });
}

void TFrmTuccarListe::dxBarButton4Click() {
    // Without setup, the entry screen's bound boxes show TblTuccar's current record, which is the
    // row selected here because both grids read DsTuccar.
    ui::runPerUse<TFrmTuccarGir>(FrmTuccarGir);
}

void TFrmTuccarListe::dxBarButton2Click() {
    const auto code = currentCode(QStringLiteral("ID"));
    // With no current row, currentCode is empty. Then no question is asked and nothing runs.
    if (!code ||
        !ui::Messages::deleteQuestion(QStringLiteral("Seçili Tüccarı Silmek İstediğinize Emin misiniz?")))
        return;
    // Not committed and not searched again.
    RegisterScreen::runStatement(dmodul->IBSQL1,
                                 {QStringLiteral("Delete From tuccar Where id=:km")}, {*code});
    ui::Messages::information(RegisterScreen::deletedText());
}

} // namespace hal
