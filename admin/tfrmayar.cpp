/*
 * A dialog that asks for a start and an end date, then writes stampCode into degistirenkullanici
 * of every alttoplam row whose faturatarihi lies between them. The constructor builds the two date
 * boxes and the two buttons in a fixed-size layout. "Uygula" checks both dates, runs the update
 * through the data module's shared statement and accepts; "Kapat" rejects.
 */
#include "admin/tfrmayar.h"

#include "core/tdmodul.h"
#include "platform/db/statement.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace hal {

TFrmAyar *FrmAyar = nullptr;

TFrmAyar::TFrmAyar(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmAyar"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Başlangıç Tarihi"), this);
    cxDateEdit1 = new ui::DateEdit(this);
    Label2 = new QLabel(QStringLiteral("Bitiş Tarihi"), this);
    cxDateEdit2 = new ui::DateEdit(this);
    cxButton1 = new QPushButton(QStringLiteral("Uygula"), this);
    cxButton2 = new QPushButton(QStringLiteral("&Kapat"), this);
    // Neither button is made the dialog's default, so Enter in a date box does not press one of
    // them by itself.
    cxButton1->setAutoDefault(false);
    cxButton2->setAutoDefault(false);
    ui::onCommand(cxButton1, &QPushButton::clicked, this, &TFrmAyar::cxButton1Click);
    ui::onCommand(cxButton2, &QPushButton::clicked, this, &TFrmAyar::cxButton2Click);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cxDateEdit1, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cxDateEdit2, 1, 1);
    cxDateEdit1->setMinimumWidth(130);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 14, 16, 12);
    root->setSpacing(12);
    root->addLayout(grid);
    root->addLayout(buttons);
    root->setSizeConstraint(QLayout::SetFixedSize);
}

TFrmAyar::~TFrmAyar() = default;

void TFrmAyar::cxButton1Click() {
    // An empty box would otherwise make the period open-ended (or empty) without a
    // word; the user is asked for both ends instead.
    for (ui::DateEdit *box : {cxDateEdit1, cxDateEdit2}) {
        if (!box->date().isValid()) {
            ui::Messages::warning(QStringLiteral("Başlangıç ve bitiş tarihlerini giriniz."));
            box->setFocus();
            return;
        }
    }
    db::Statement *sql = dmodul->IBSQL1;
    // The statement is shared through the data module. Closing it first drops anything it still
    // holds before the new SQL is set.
    sql->close();
    sql->setSql(QStringLiteral("Update alttoplam set degistirenkullanici=:s where "
                               "faturatarihi>=:tar1 and  faturatarihi<=:tar2"));
    // The parameters are set by position in the order they appear in the SQL: :s, then :tar1, then
    // :tar2.
    sql->setParam(0, stampCode);
    // Each date is sent as midnight of its day. With <= on :tar2, a value on the end day matches
    // when it equals that midnight, as a plain date does.
    sql->setParam(1, QDateTime(cxDateEdit1->date(), QTime(0, 0)));
    sql->setParam(2, QDateTime(cxDateEdit2->date(), QTime(0, 0)));
    sql->execute();
    sql->close();
    // The dialog is accepted only after execute and close have returned.
    accept();
}

void TFrmAyar::cxButton2Click() {
    reject();
}

} // namespace hal
