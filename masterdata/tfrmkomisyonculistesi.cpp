/*
 * Fills the shared list screen with agent columns over DsKomisAra and wires its commands to
 * agents. Both the first show and each search-text change rerun QryKomisAra through the base's
 * search helper with a name filter. The new and change commands both open the per-use entry
 * screen, and delete removes the grid's current agent by komno through the data module's IBSQL1.
 */
#include "masterdata/tfrmkomisyonculistesi.h"

#include "core/tdmodul.h"
#include "masterdata/registerscreen.h"
#include "masterdata/tfrmkomisyoncu.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"

namespace hal {

// Set by the constructor and cleared only by that same instance's destructor.
TFrmKomisyoncuListesi *FrmKomisyoncuListesi = nullptr;

TFrmKomisyoncuListesi::TFrmKomisyoncuListesi(QWidget *parent)
    : RegisterList(QStringLiteral("FrmKomisyoncuListesi"), QStringLiteral("Komisyoncu Listesi"),
                   QStringLiteral("komisyoncuayar"), QStringLiteral("KOMİSYONCU SİL [F3]"),
                   QStringLiteral("Excel Aktar"), parent) {
    cxGrid1DBTableView1->setDataSource(dmodul->DsKomisAra);
    // The name column's footer shows a row count taken over KOMNO.
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Kom. No"), .field = QStringLiteral("komno"), .width = 70},
        {.caption = QStringLiteral("Komisyoncunun Adı"),
         .field = QStringLiteral("komadi"),
         .width = 180,
         .footer = ui::FooterKind::Count,
         .footerField = QStringLiteral("KOMNO")},
        {.caption = QStringLiteral("Ünvanı"), .field = QStringLiteral("unvani"), .width = 160},
        {.caption = QStringLiteral("V.Daire"), .field = QStringLiteral("VDAIRE"), .width = 90},
        {.caption = QStringLiteral("V.Daire No"), .field = QStringLiteral("VNO"), .width = 90},
        {.caption = QStringLiteral("M2"), .field = QStringLiteral("M2"), .width = 50},
        {.caption = QStringLiteral("Tel"), .field = QStringLiteral("TEL"), .width = 80},
        {.caption = QStringLiteral("Cep Tel"), .field = QStringLiteral("CEPTEL"), .width = 80},
    });
    FrmKomisyoncuListesi = this;
}

TFrmKomisyoncuListesi::~TFrmKomisyoncuListesi() {
    if (FrmKomisyoncuListesi == this)
        FrmKomisyoncuListesi = nullptr;
}

QStringList TFrmKomisyoncuListesi::pickTargets() {
    return {QStringLiteral("rapor2"), QStringLiteral("faturalistesi"), QStringLiteral("faturagir")};
}

void TFrmKomisyoncuListesi::FormShow() {
    // Same select and filter as a keystroke, so the list is built from the current search text
    // each time it is shown.
    search(dmodul->QryKomisAra, QStringLiteral("Select * From kmsy"),
           QStringLiteral("Where komadi LIKE"));
}

void TFrmKomisyoncuListesi::cxTextEdit1PropertiesChange() {
    search(dmodul->QryKomisAra, QStringLiteral("Select * From kmsy"),
           QStringLiteral("Where komadi like"));
}

void TFrmKomisyoncuListesi::dxBarButton5Click() {
    // Hands the current row's komno to whichever of the three target screens asked for an agent.
    pick(pickTargets(), PickKind::Agent, QStringLiteral("komno"));
}

void TFrmKomisyoncuListesi::dxBarButton1Click() {
    // The entry screen starts empty; the list is not searched again afterwards.
    ui::runPerUse<Tfrmkomisyoncu>(frmkomisyoncu);
}

void TFrmKomisyoncuListesi::dxBarButton4Click() {
    // Opens the same entry screen as the new command; the agent to change must then be chosen in
    // that screen's own grid.
    ui::runPerUse<Tfrmkomisyoncu>(frmkomisyoncu);
}

void TFrmKomisyoncuListesi::dxBarButton2Click() {
    const auto code = currentCode(QStringLiteral("komno"));
    // An empty grid (no current code) or a declined question returns without deleting anything.
    if (!code || !ui::Messages::deleteQuestion(Tfrmkomisyoncu::deleteQuestion()))
        return;
    // Not committed, and the row stays on screen until the search text changes.
    RegisterScreen::runStatement(dmodul->IBSQL1,
                                 {QStringLiteral("Delete From Kmsy Where Komno=:km")}, {*code});
    ui::Messages::information(RegisterScreen::deletedText());
}

} // namespace hal
