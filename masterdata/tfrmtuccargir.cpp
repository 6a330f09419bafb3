/*
 * Builds the merchant entry screen: three text boxes bound to fields of the data module's
 * DsTuccar, above a grid on the same source, so typing edits the current TblTuccar record in
 * place. The toolbar commands work on TblTuccar through RegisterScreen helpers. Saving first asks
 * IBSQL1 whether the typed tax number is already stored, then posts and commits and starts a new
 * record. Deleting asks for confirmation and hands the current record to deleteAndCommit. FormShow
 * opens the table when it is closed, before the boxes are used.
 */
#include "masterdata/tfrmtuccargir.h"

#include "core/tdmodul.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>

namespace hal {

// Set by the constructor. The destructor clears it only while it still points at the screen being
// destroyed, so it keeps pointing at a newer instance.
TFrmTuccarGir *FrmTuccarGir = nullptr;

TFrmTuccarGir::TFrmTuccarGir(QWidget *parent)
    : RegisterScreen(parent),
      IBSQL1(std::make_unique<db::Statement>(dmodul->Database, dmodul->trans)) {
    setObjectName(QStringLiteral("FrmTuccarGir"));
    setWindowTitle(QStringLiteral("Tüccar Girişi"));
    setStyleSheet(QStringLiteral("QDialog#FrmTuccarGir { background: white; }"));

    ui::Toolbar *bar = toolbar();
    dxBarButton5 = bar->addCommand(QStringLiteral("YENİ KAYIT [F7]"));
    dxBarButton1 = bar->addCommand(QStringLiteral("KAYDET [F2]"));
    bar->addSeparator();
    dxBarButton2 = bar->addCommand(QStringLiteral("SİL [F3]"));
    bar->addSeparator();
    dxBarButton3 = bar->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    // Each command goes to its handler through ui::onCommand. The close command's handler does
    // nothing but call close().
    ui::onCommand(dxBarButton5, &QAction::triggered, this, &TFrmTuccarGir::dxBarButton5Click);
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmTuccarGir::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmTuccarGir::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmTuccarGir::dxBarButton3Click);

    cxDBTextEdit1 = new ui::TextEdit(body());
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    // setDataBinding ties the box to a field of DsTuccar, so the box shows and edits the current
    // record's value and nothing is copied over on save. The max lengths cap what can be typed
    // into each field.
    cxDBTextEdit1->setDataBinding(dmodul->DsTuccar, QStringLiteral("UNVANI"));
    cxDBTextEdit1->setMaxLength(120);
    cxDBTextEdit2 = new ui::TextEdit(body());
    cxDBTextEdit2->setObjectName(QStringLiteral("cxDBTextEdit2"));
    cxDBTextEdit2->setDataBinding(dmodul->DsTuccar, QStringLiteral("VERGIDAIRESI"));
    cxDBTextEdit2->setMaxLength(60);
    cxDBTextEdit3 = new ui::TextEdit(body());
    cxDBTextEdit3->setObjectName(QStringLiteral("cxDBTextEdit3"));
    cxDBTextEdit3->setDataBinding(dmodul->DsTuccar, QStringLiteral("VERGINO"));
    cxDBTextEdit3->setMaxLength(20);
    cxDBTextEdit3->setFixedWidth(170);
    Label1 = new QLabel(QStringLiteral("Tüccar"), body());
    Label1->setBuddy(cxDBTextEdit1);
    Label2 = new QLabel(QStringLiteral("Vergi Dairesi"), body());
    Label2->setBuddy(cxDBTextEdit2);
    Label3 = new QLabel(QStringLiteral("Vergi No"), body());
    Label3->setBuddy(cxDBTextEdit3);
    // Tab order runs name, tax office, tax number. The grid is kept out of it below, so Tab cycles
    // only through the three boxes.
    QWidget::setTabOrder(cxDBTextEdit1, cxDBTextEdit2);
    QWidget::setTabOrder(cxDBTextEdit2, cxDBTextEdit3);

    cxGrid1DBTableView1 = new ui::DataGrid(body());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->DsTuccar);
    // The grid also shows ID, which no box edits.
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Kodu"), .field = QStringLiteral("ID"), .width = 60},
        {.caption = QStringLiteral("Ünvanı"), .field = QStringLiteral("UNVANI"), .width = 240},
        {.caption = QStringLiteral("Vergi Dairesi"),
         .field = QStringLiteral("VERGIDAIRESI"),
         .width = 130},
        {.caption = QStringLiteral("Vergi No"), .field = QStringLiteral("VERGINO"), .width = 110},
    });
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    keepOutOfTabOrder(cxGrid1DBTableView1);

    // The name spans both columns in rows 0–1. Tax office and tax number share rows 2–3, then
    // comes a spacer row, then the grid spans both columns. Column 0 stretches, so the tax office
    // box widens while the tax number box stays at its fixed 170.
    auto *grid = new QGridLayout(body());
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(cxDBTextEdit1, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Label3, 2, 1);
    grid->addWidget(cxDBTextEdit2, 3, 0);
    grid->addWidget(cxDBTextEdit3, 3, 1);
    grid->addItem(new QSpacerItem(0, 8), 4, 0);
    grid->addWidget(cxGrid1DBTableView1, 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    cxGrid1DBTableView1->setMinimumSize(580, 280);
    fixSize();

    FrmTuccarGir = this;
}

TFrmTuccarGir::~TFrmTuccarGir() {
    if (FrmTuccarGir == this)
        FrmTuccarGir = nullptr;
}

void TFrmTuccarGir::FormShow() {
    // TblTuccar is opened here only when it is closed, because both the boxes and the grid read
    // from it.
    ui::centreOn(this, QApplication::activeWindow());
    if (!dmodul->TblTuccar->active())
        dmodul->TblTuccar->open();
    cxDBTextEdit1->setFocus();
}

void TFrmTuccarGir::dxBarButton5Click() {
    // Starting a new record stores a changed one first; the commit makes it permanent.
    cxDBTextEdit1->setFocus();
    // append gives the bound boxes a blank record to show. commitRetaining commits while keeping
    // the transaction context, so the open datasets stay open.
    dmodul->TblTuccar->append();
    dmodul->trans->commitRetaining();
}

// Example: the box holds 1234 and any tuccar row has vergino 1234. Then the warning is shown and
// nothing is posted.
void TFrmTuccarGir::dxBarButton1Click() {
    // The merchant's own row counts too: a change to a stored merchant whose tax
    // number stays is stored by "YENİ KAYIT [F7]" instead.
    if (rowExists(IBSQL1.get(), {QStringLiteral("Select * from tuccar where vergino=:kimlik")},
                  {cxDBTextEdit3->text()})) {
        ui::Messages::warning(duplicateText(), QStringLiteral("Uyarı"));
        return;
    }
    // Focus moves to the name box before posting, just as it does before append and before delete.
    cxDBTextEdit1->setFocus();
    postAndCommit(dmodul->TblTuccar);
    // After the save, a fresh record is appended and committed, so the screen is ready for the
    // next merchant.
    dxBarButton5Click();
}

void TFrmTuccarGir::dxBarButton2Click() {
    // Declining the question leaves the record and the transaction untouched.
    if (!ui::Messages::deleteQuestion(QStringLiteral("Seçili Tüccarı Silmek İstiyor musunuz?")))
        return;
    cxDBTextEdit1->setFocus();
    deleteAndCommit(dmodul->TblTuccar);
}

void TFrmTuccarGir::dxBarButton3Click() {
    close();
}

} // namespace hal
