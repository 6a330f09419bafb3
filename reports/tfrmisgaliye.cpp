/*
 * Lists agents' occupancy fees: for an inclusive range of agent codes, the amount is each agent's
 * m2 times a daily price times a day count. The day count follows the two dates whenever the end
 * date or the first agent box changes, but not when FormShow resets both dates to today. The query
 * command checks the boxes, binds every typed value into the statement on dmodul->QryIsgal, and
 * only then enables printing. The check box switches between each agent's own daily rent and one
 * typed price for everyone. Closing the window closes the query, and FrmIsgaliye points at the
 * most recently built window until that window is destroyed.
 */
#include "reports/tfrmisgaliye.h"

#include "core/tdmodul.h"
#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>

namespace hal {

// Set by each constructor; the destructor clears it only while it still points at that window.
TFrmIsgaliye *FrmIsgaliye = nullptr;

namespace {

// Light yellow (the classic colour value 8454143), white under the mouse.
const char *const kAgentBoxStyle = "QLineEdit { background-color: #ffff80; } "
                                   "QLineEdit:hover { background-color: white; }";

} // namespace

TFrmIsgaliye::TFrmIsgaliye(QWidget *parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("FrmIsgaliye"));
    setWindowTitle(QStringLiteral("KOMİSYONCU İŞGALİYE LİSTESİ"));

    ui::Toolbar *bar = toolbar();
    dxBarButton1 = bar->addCommand(QStringLiteral("SORGULA [F5]"));
    dxBarButton2 = bar->addCommand(QStringLiteral("YAZDIR [F9]"));
    // Passes an explicit empty key sequence, while the other commands use addCommand's default
    // argument.
    dxBarButton3 = bar->addCommand(QStringLiteral("Excele Aktar"), QKeySequence());
    dxBarButton4 = bar->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    // Print stays off until the first successful query enables it. It then stays on, also after
    // FormCloseQuery has closed the query.
    dxBarButton2->setEnabled(false);
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmIsgaliye::dxBarButton1Click2);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmIsgaliye::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmIsgaliye::dxBarButton3Click);
    ui::onCommand(dxBarButton4, &QAction::triggered, this, &QWidget::close);

    cxDateEdit1 = addDate(0, 0, QStringLiteral("Başlangıç Tarihi"), QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = addDate(1, 0, QStringLiteral("Bitiş Tarihi"), QStringLiteral("cxDateEdit2"));
    // These boxes have no parent until addField moves them into the filter box.
    cxTextEdit1 = new ui::TextEdit;
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new ui::TextEdit;
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    for (ui::TextEdit *box : {cxTextEdit1, cxTextEdit2})
        box->setStyleSheet(QString::fromLatin1(kAgentBoxStyle));
    // Pair 0 holds the dates, pair 1 the agent codes, pair 2 the day count and check box, and pair
    // 3 only the price on row 1.
    addField(0, 1, QStringLiteral("Komisyoncu-Başlangıç"), cxTextEdit1);
    addField(1, 1, QStringLiteral("Komisyoncu -Bitiş"), cxTextEdit2);
    cxSpinEdit1 = new ui::SpinEdit;
    cxSpinEdit1->setObjectName(QStringLiteral("cxSpinEdit1"));
    cxSpinEdit1->setMaximumWidth(110);
    addField(0, 2, QStringLiteral("Gün Sayısı"), cxSpinEdit1);
    CheckBox1 = new QCheckBox(QStringLiteral("Tüm Komisyonculara Bu fiyatı Uygula"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    addField(1, 2, QString(), CheckBox1);
    cxCurrencyEdit1 = new ui::CurrencyEdit;
    cxCurrencyEdit1->setObjectName(QStringLiteral("cxCurrencyEdit1"));
    // Three decimals; the box is disabled until CheckBox1 is ticked.
    cxCurrencyEdit1->setDecimals(3);
    cxCurrencyEdit1->setDisplayFormat(QStringLiteral(",0.000;-,0.000"));
    cxCurrencyEdit1->setMinimumWidth(110);
    cxCurrencyEdit1->setEnabled(false);
    addField(1, 3, QString(), cxCurrencyEdit1);
    // Added after every field, so the hint sits under all four pairs and spans their eight
    // columns.
    Label11 = addHint(QStringLiteral("Komisyoncu Kodlarını Boş Bırakamazsınız..."),
                      QStringLiteral("Label11"));

    cxGrid1DBTableView1 = new ui::DataGrid;
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->DsIsgal);
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Km.No"), .field = QStringLiteral("komno"), .width = 80},
        {.caption = QStringLiteral("Adı"), .field = QStringLiteral("KomAdi"), .width = 300},
        {.caption = QStringLiteral("m2"), .field = QStringLiteral("m2"), .width = 90},
        {.caption = QStringLiteral("Fiyatı"), .field = QStringLiteral("Fiyati"), .width = 100},
        {.caption = QStringLiteral("Toplam Tutarı"),
         .field = QStringLiteral("Tutar"),
         .width = 150,
         .displayFormat = QStringLiteral(",0.00;-,0.00")},
    });
    setResultGrid(cxGrid1DBTableView1);

    // Each change of the end date recomputes the day count unless FormShow is setting the dates. A
    // change of the start date alone does not recompute until the end date is edited again or the
    // first agent box changes.
    ui::onCommand(cxDateEdit2, &ui::DataEditor::valueChanged, this, [this] {
        if (!showing_)
            dayCount();
    });
    ui::onCommand(cxDateEdit2, &ui::DataEditor::editingFinished, this, &TFrmIsgaliye::dayCount);
    ui::onCommand(cxTextEdit1, &ui::DataEditor::valueChanged, this, &TFrmIsgaliye::dayCount);
    ui::onCommand(CheckBox1, &QCheckBox::clicked, this, &TFrmIsgaliye::CheckBox1Click);
    FrmIsgaliye = this;
}

TFrmIsgaliye::~TFrmIsgaliye() {
    if (FrmIsgaliye == this)
        FrmIsgaliye = nullptr;
}

void TFrmIsgaliye::FormShow() {
    // Setting the dates is not a change of the end date: the day count of the last
    // use stays, as the agent boxes, the check box and the price do.
    showing_ = true;
    cxDateEdit1->setDate(QDate::currentDate());
    cxDateEdit2->setDate(QDate::currentDate());
    showing_ = false;
}

// Runs on each close; the dates, agent codes, day count and price stay for the next show.
void TFrmIsgaliye::FormCloseQuery() {
    dmodul->QryIsgal->close();
}

int TFrmIsgaliye::daysBetween(const QDate &a, const QDate &b) {
    // Order does not matter: 10 March to 5 March gives 5, and equal dates give 0, which the query
    // rejects.
    return static_cast<int>(qAbs(a.daysTo(b)));
}

void TFrmIsgaliye::dayCount() {
    const QDate start = cxDateEdit1->date();
    const QDate end = cxDateEdit2->date();
    // An empty or invalid date leaves the current day count as it is.
    if (start.isValid() && end.isValid())
        cxSpinEdit1->setValue(daysBetween(start, end));
}

void TFrmIsgaliye::CheckBox1Click() {
    // Unticking only disables the price box; the typed price stays and is used again when the box
    // is ticked.
    cxCurrencyEdit1->setEnabled(CheckBox1->isChecked());
}

void TFrmIsgaliye::dxBarButton1Click2() {
    // The checks run in order: both codes present, a positive day count, then both codes whole
    // numbers. Each failure warns, focuses the box and leaves the query and the Print state
    // untouched.
    if (cxTextEdit1->text().isEmpty() || cxTextEdit2->text().isEmpty()) {
        ui::Messages::warning(QStringLiteral("Komisyoncu Kodunu Girmediniz!"));
        cxTextEdit1->setFocus();
        return;
    }
    const QVariant days = cxSpinEdit1->value();
    // Rejects an empty box and 0, which two equal dates produce.
    if (days.isNull() || days.toInt() <= 0) {
        ui::Messages::warning(QStringLiteral("Gün Sayısını Girmediniz!"));
        cxSpinEdit1->setFocus();
        return;
    }
    const auto first = codeOf(cxTextEdit1);
    if (!first)
        return;
    const auto last = codeOf(cxTextEdit2);
    if (!last)
        return;
    cxTextEdit1->setFocus();

    // The price and the day count go in as values; an empty price counts as 0.
    const QStringList range = {QStringLiteral(" Where (komno>=:Kom1 And komno<=:Kom2)"),
                               QStringLiteral("Order By komno")};
    // Ticked: every agent gets the typed price, so Tutar = price × days × m2; for example, 2.5 ×
    // 30 × 40 = 3000. Unticked: each agent's own gunlukkirasi is used as the price.
    if (CheckBox1->isChecked()) {
        const QVariant typed = cxCurrencyEdit1->value();
        requery(
            dmodul->QryIsgal,
            QStringList{QStringLiteral("Select komno,KomAdi,m2,cast(:Fiyat as double precision) "
                                       "fiyati,(cast(:Fiyat as double precision)*cast(:Gun as "
                                       "integer)*m2) Tutar From Kmsy")} +
                range,
            {{"Fiyat", typed.isNull() ? 0.0 : typed.toDouble()},
             {"Gun", days.toInt()},
             {"Kom1", *first},
             {"Kom2", *last}});
    } else {
        requery(
            dmodul->QryIsgal,
            QStringList{QStringLiteral("Select komno,KomAdi,m2,gunlukkirasi Fiyati,(gunlukkirasi*"
                                       "(cast(:Gun as integer))*m2) Tutar From Kmsy")} +
                range,
            {{"Gun", days.toInt()}, {"Kom1", *first}, {"Kom2", *last}});
    }
    // Enabled only after requery has reopened the query with the new statement.
    dxBarButton2->setEnabled(true);
}

void TFrmIsgaliye::dxBarButton2Click() {
    // A relative template path using a backslash separator.
    printTemplate(QStringLiteral("taslak\\isgaliye.frf"));
}

void TFrmIsgaliye::dxBarButton3Click() {
    // Exports the grid as shown, including any query result currently open.
    exportResult();
}

} // namespace hal
