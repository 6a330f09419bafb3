/*
 * Runs the producer entry screen: three text boxes bound to fields of TblMustahsil through
 * DsMustahsil, and a grid over the same data source, so moving in the grid changes the record the
 * boxes edit. New appends a blank record. Save looks the identity number up with the screen's own
 * statement, then posts, commits and appends the next record. Delete removes the current record
 * and commits. Whichever way the screen closes, done reopens the shared dataset if it was left
 * closed.
 */
#include "masterdata/tfrmmustahsil.h"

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

TFrmMustahsil *FrmMustahsil = nullptr;

TFrmMustahsil::TFrmMustahsil(QWidget *parent)
    : RegisterScreen(parent),
      IBSQL1(std::make_unique<db::Statement>(dmodul->Database, dmodul->trans)) {
    setObjectName(QStringLiteral("FrmMustahsil"));
    setWindowTitle(QStringLiteral("Müstahsil Girişi"));
    // The selector matches by the object name set just above, so renaming the object drops the
    // white background.
    setStyleSheet(QStringLiteral("QDialog#FrmMustahsil { background: white; }"));

    ui::Toolbar *bar = toolbar();
    dxBarButton5 = bar->addCommand(QStringLiteral("YENİ KAYIT [F7]"));
    dxBarButton1 = bar->addCommand(QStringLiteral("KAYDET [F2]"));
    bar->addSeparator();
    dxBarButton2 = bar->addCommand(QStringLiteral("SİL [F3]"));
    bar->addSeparator();
    dxBarButton3 = bar->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    ui::onCommand(dxBarButton5, &QAction::triggered, this, &TFrmMustahsil::dxBarButton5Click);
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmMustahsil::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmMustahsil::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmMustahsil::dxBarButton3Click);

    cxDBTextEdit2 = new ui::TextEdit(body());
    cxDBTextEdit2->setObjectName(QStringLiteral("cxDBTextEdit2"));
    // Typing here edits TCKIMLIKNO of the dataset's current record directly; nothing is stored
    // until the record is posted.
    cxDBTextEdit2->setDataBinding(dmodul->DsMustahsil, QStringLiteral("TCKIMLIKNO"));
    cxDBTextEdit2->setMaxLength(20);
    cxDBTextEdit2->setFixedWidth(150);
    cxDBTextEdit3 = new ui::TextEdit(body());
    cxDBTextEdit3->setObjectName(QStringLiteral("cxDBTextEdit3"));
    cxDBTextEdit3->setDataBinding(dmodul->DsMustahsil, QStringLiteral("CALISTIGIKOMISYONLAR"));
    cxDBTextEdit3->setMaxLength(500);
    cxDBTextEdit1 = new ui::TextEdit(body());
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    cxDBTextEdit1->setDataBinding(dmodul->DsMustahsil, QStringLiteral("UNVANI"));
    cxDBTextEdit1->setMaxLength(120);
    Label1 = new QLabel(QStringLiteral("TC.Kimlik No"), body());
    Label1->setBuddy(cxDBTextEdit2);
    Label2 = new QLabel(QStringLiteral("Çalıştığı Komisyoncular"), body());
    Label2->setBuddy(cxDBTextEdit3);
    Label4 = new QLabel(
        QStringLiteral("(Komisyoncu no larını \",\" koyarak giriniz. Örn: 4,23,53)"), body());
    Label4->setStyleSheet(QStringLiteral("color: #800000;"));
    Label3 = new QLabel(QStringLiteral("Ünvanı"), body());
    Label3->setBuddy(cxDBTextEdit1);
    // Tab walks from the identity number to the agents to the title; the grid is kept out of that
    // order.
    QWidget::setTabOrder(cxDBTextEdit2, cxDBTextEdit3);
    QWidget::setTabOrder(cxDBTextEdit3, cxDBTextEdit1);

    cxGrid1DBTableView1 = new ui::DataGrid(body());
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->DsMustahsil);
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Ünvanı"), .field = QStringLiteral("UNVANI"), .width = 300},
        {.caption = QStringLiteral("Tc KimlikNo"),
         .field = QStringLiteral("TCKIMLIKNO"),
         .width = 130},
    });
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    keepOutOfTabOrder(cxGrid1DBTableView1);

    // Two columns: identity and agents side by side, the title label and box spanning both, and
    // the grid spanning both at the bottom. Only column 1 stretches.
    auto *grid = new QGridLayout(body());
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(cxDBTextEdit2, 1, 0);
    grid->addWidget(cxDBTextEdit3, 1, 1);
    grid->addWidget(Label4, 2, 1);
    grid->addWidget(Label3, 3, 0, 1, 2);
    grid->addWidget(cxDBTextEdit1, 4, 0, 1, 2);
    grid->addItem(new QSpacerItem(0, 8), 5, 0);
    grid->addWidget(cxGrid1DBTableView1, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    cxGrid1DBTableView1->setMinimumSize(520, 280);
    fixSize();

    FrmMustahsil = this;
}

TFrmMustahsil::~TFrmMustahsil() {
    if (FrmMustahsil == this)
        FrmMustahsil = nullptr;
}

void TFrmMustahsil::FormShow() {
    ui::centreOn(this, QApplication::activeWindow());
    // An open dataset keeps its statement and current record.
    if (!dmodul->TblMustahsil->active())
        dmodul->TblMustahsil->open();
    cxDBTextEdit2->setFocus();
}

void TFrmMustahsil::FormCloseQuery() {
    // The invoice line grid's producer column reads the dataset.
    if (!dmodul->TblMustahsil->active())
        dmodul->TblMustahsil->open();
}

void TFrmMustahsil::done(int result) {
    // Also reached from Qt (Esc, the close box): a failure is shown and the screen closes.
    ui::guarded([this] { FormCloseQuery(); });
    // The base done runs after the guarded step, so the screen closes even when reopening the
    // dataset fails.
    RegisterScreen::done(result);
}

void TFrmMustahsil::dxBarButton5Click() {
    cxDBTextEdit2->setFocus();
    // append starts a blank record that the bound boxes then edit, with focus already in the
    // identity box.
    dmodul->TblMustahsil->append();
}

void TFrmMustahsil::dxBarButton1Click() {
    // The record itself is found too when a stored producer is saved again.
    if (rowExists(IBSQL1.get(),
                  {QStringLiteral("Select * from mustahsil where tckimlikno=:kimlik")},
                  {cxDBTextEdit2->text()}) &&
        !ui::Messages::question(duplicateQuestion(), QStringLiteral("Onay")))
        return;
    // Reached only when no stored record has this identity number, or when the user confirmed
    // anyway.
    cxDBTextEdit2->setFocus();
    postAndCommit(dmodul->TblMustahsil);
    // After a save the screen moves straight to a fresh record.
    dxBarButton5Click();
}

void TFrmMustahsil::dxBarButton2Click() {
    if (!ui::Messages::deleteQuestion(QStringLiteral("Seçili Müstahsili Silmek İstiyor musunuz?")))
        return;
    cxDBTextEdit2->setFocus();
    // Removes the dataset's current record, i.e. the row selected in the grid.
    deleteAndCommit(dmodul->TblMustahsil);
}

void TFrmMustahsil::dxBarButton3Click() {
    // close passes through done, so the dataset is reopened here too when it is closed.
    close();
}

} // namespace hal
