/*
 * Builds the market fee screen: period dates, a first and last agent number, two order choice
 * groups, a grid over dsRusum and six read-only totals bound to DsTmp. SORGULA checks both agent
 * boxes and turns them into numbers, then reopens QryRusum for the per-agent rows and QryTmp for
 * the sums, both with the same period and number range. YAZDIR is enabled once a query has been
 * issued. The template reads the period through the report variables tar3 and tar4. Showing or
 * closing the screen closes QryRusum.
 */
#include "reports/tfrmrprrusum.h"

#include "core/reportvariables.h"
#include "core/tdmodul.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace hal {

TFrmRprRusum *FrmRprRusum = nullptr;

namespace {

// Display format shared by the Rusum Toplamı and Ciro columns; the totals boxes use their own
// two-decimal format.
const char *const kMoney = ",0.0000;-,0.00000";

// One totals box bound to a field of DsTmp; it is read-only and takes no focus, so its value
// changes only when QryTmp is queried again.
ui::CurrencyEdit *totalBox(QWidget *parent, const QString &name, const QString &field) {
    auto *box = new ui::CurrencyEdit(parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    box->setDataBinding(dmodul->DsTmp, field);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QStringLiteral("QLineEdit { color: black; font-weight: bold; }"));
    box->setMinimumWidth(150);
    return box;
}

} // namespace

TFrmRprRusum::TFrmRprRusum(QWidget *parent) : ReportScreen(parent) {
    setObjectName(QStringLiteral("FrmRprRusum"));
    setWindowTitle(QStringLiteral("RUSUM RAPORU"));

    ui::Toolbar *bar = toolbar();
    dxBarButton1 = bar->addCommand(QStringLiteral("SORGULA [F5]"));
    dxBarButton2 = bar->addCommand(QStringLiteral("YAZDIR [F9]"));
    // An empty key sequence gives the export command no shortcut.
    dxBarButton3 = bar->addCommand(QStringLiteral("Excele Aktar"), QKeySequence());
    dxBarButton4 = bar->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    // Printing stays off until SORGULA reaches the queries; nothing in this screen switches it off
    // again.
    dxBarButton2->setEnabled(false);
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmRprRusum::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmRprRusum::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmRprRusum::dxBarButton3Click);
    ui::onCommand(dxBarButton4, &QAction::triggered, this, &QWidget::close);

    cxDateEdit1 = addDate(0, 0, QStringLiteral("Başlangıç Tarihi"), QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = addDate(1, 0, QStringLiteral("Bitiş Tarihi"), QStringLiteral("cxDateEdit2"));
    cxTextEdit1 = new ui::TextEdit;
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new ui::TextEdit;
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    addField(0, 1, QStringLiteral("Komisyoncu-Başlangıç"), cxTextEdit1);
    addField(1, 1, QStringLiteral("Komisyoncu -Bitiş"), cxTextEdit2);
    Label11 = addHint(QStringLiteral("Komisyoncu Kodlarını Boş Bırakamazsınız..."),
                      QStringLiteral("Label11"));
    addChoiceGroup(QStringLiteral("Sırala"), {{&cxRadioButton1, QStringLiteral("Komis.No")},
                                              {&cxRadioButton2, QStringLiteral("Komis.Adı")},
                                              {&cxRadioButton3, QStringLiteral("Ciro")}});
    addChoiceGroup(QStringLiteral("Sıralama Türü"), {{&cxRadioButton4, QStringLiteral("Artan")},
                                                     {&cxRadioButton5, QStringLiteral("Azan")}});
    // The default order is by turnover, largest first.
    cxRadioButton3->setChecked(true);
    cxRadioButton5->setChecked(true);

    // The statement names the agent's number KomAdi and its name komisyoncukodu
    // (the template binds those names); the captions say what the columns hold.
    cxGrid1DBTableView1 = new ui::DataGrid;
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->dsRusum);
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Komisyoncu No"),
         .field = QStringLiteral("KomAdi"),
         .width = 125},
        {.caption = QStringLiteral("Komisyoncu Adı"),
         .field = QStringLiteral("komisyoncukodu"),
         .width = 300},
        {.caption = QStringLiteral("Rusum Toplamı"),
         .field = QStringLiteral("Rusum_Toplami"),
         .width = 150,
         .displayFormat = QString::fromLatin1(kMoney)},
        {.caption = QStringLiteral("Ciro"),
         .field = QStringLiteral("Ciro"),
         .width = 160,
         .displayFormat = QString::fromLatin1(kMoney)},
        {.caption = QStringLiteral("Sicil No"), .field = QStringLiteral("sicilno"), .width = 120},
    });
    setResultGrid(cxGrid1DBTableView1);

    cxGroupBox2 = new QGroupBox;
    cxGroupBox2->setObjectName(QStringLiteral("cxGroupBox2"));
    auto *totals = new QGridLayout(cxGroupBox2);
    totals->setHorizontalSpacing(10);
    cxDBCurrencyEdit1 =
        totalBox(cxGroupBox2, QStringLiteral("cxDBCurrencyEdit1"), QStringLiteral("KOMISYON"));
    cxDBCurrencyEdit2 =
        totalBox(cxGroupBox2, QStringLiteral("cxDBCurrencyEdit2"), QStringLiteral("MSF"));
    cxDBCurrencyEdit3 =
        totalBox(cxGroupBox2, QStringLiteral("cxDBCurrencyEdit3"), QStringLiteral("KDV"));
    cxDBCurrencyEdit4 =
        totalBox(cxGroupBox2, QStringLiteral("cxDBCurrencyEdit4"), QStringLiteral("TOPLAM"));
    cxDBCurrencyEdit5 =
        totalBox(cxGroupBox2, QStringLiteral("cxDBCurrencyEdit5"), QStringLiteral("RUSUM"));
    cxDBCurrencyEdit6 =
        totalBox(cxGroupBox2, QStringLiteral("cxDBCurrencyEdit6"), QStringLiteral("STOPAJ"));
    const std::pair<const char *, ui::CurrencyEdit *> left[] = {{"Komisyon", cxDBCurrencyEdit1},
                                                                {"M.S.F.", cxDBCurrencyEdit2},
                                                                {"K.D.V.", cxDBCurrencyEdit3}};
    const std::pair<const char *, ui::CurrencyEdit *> right[] = {
        {"Toplam", cxDBCurrencyEdit4}, {"Rüsum", cxDBCurrencyEdit5}, {"Stopaj", cxDBCurrencyEdit6}};
    // Each row has a left label and box in columns 0 and 1 and a right label and box in columns 3
    // and 4. Column 2 is a spacer at least 40 wide, and column 5 takes the spare width so the
    // boxes stay left. Only the Toplam label in row 0 is bold.
    for (int row = 0; row < 3; ++row) {
        totals->addWidget(new QLabel(QString::fromUtf8(left[row].first), cxGroupBox2), row, 0);
        totals->addWidget(left[row].second, row, 1);
        auto *label = new QLabel(QString::fromUtf8(right[row].first), cxGroupBox2);
        if (row == 0)
            label->setStyleSheet(QStringLiteral("font-weight: bold;"));
        totals->addWidget(label, row, 3);
        totals->addWidget(right[row].second, row, 4);
    }
    totals->setColumnMinimumWidth(2, 40);
    totals->setColumnStretch(5, 1);
    addBelowGrid(cxGroupBox2);

    useKeyPreview();
    // The lambdas run each time the variable is read, so a print gives the dates currently in the
    // boxes rather than those of the last query.
    reportVariables().add(QStringLiteral("tar3"), this,
                          [this] { return QVariant(cxDateEdit1->text()); });
    reportVariables().add(QStringLiteral("tar4"), this,
                          [this] { return QVariant(cxDateEdit2->text()); });
    FrmRprRusum = this;
}

TFrmRprRusum::~TFrmRprRusum() {
    if (FrmRprRusum == this)
        FrmRprRusum = nullptr;
}

void TFrmRprRusum::FormShow() {
    // Closing on show empties the grid, so no result from an earlier period is seen beside the
    // reset dates.
    dmodul->QryRusum->close();
    cxDateEdit1->setDate(QDate::currentDate());
    cxDateEdit2->setDate(QDate::currentDate());
    cxTextEdit1->clear();
    cxTextEdit2->clear();
    cxDateEdit1->setFocus();
}

void TFrmRprRusum::FormCloseQuery() {
    // The totals stay until the next query.
    dmodul->QryRusum->close();
}

// Komis.No orders by agent number and Komis.Adı by agent name; only the Ciro choice uses Artan or
// Azan, e.g. Ciro with Azan gives "Order By Sum(Toplam) desc".
QString TFrmRprRusum::orderLine() const {
    if (cxRadioButton1->isChecked())
        return QStringLiteral("Order By komno");
    // "Komis.Adı": the statement names the agent's number KomAdi, so "komadi" would
    // order by number; the name is the column komisyoncukodu.
    if (cxRadioButton2->isChecked())
        return QStringLiteral("Order By komisyoncukodu");
    return cxRadioButton4->isChecked() ? QStringLiteral("Order By Sum(Toplam) asc")
                                       : QStringLiteral("Order By Sum(Toplam) desc");
}

void TFrmRprRusum::dxBarButton1Click() {
    // Both boxes must hold text; an empty one warns and puts the cursor in the first box.
    if (cxTextEdit1->text().isEmpty() || cxTextEdit2->text().isEmpty()) {
        ui::Messages::warning(QStringLiteral("Komisyoncu Kodunu Girmediniz!"));
        cxTextEdit1->setFocus();
        return;
    }
    // The agent numbers go to the statement as numbers, never as its text.
    const auto first = codeOf(cxTextEdit1);
    // The click stops at the first box whose text codeOf does not turn into a code, before either
    // dataset is touched.
    if (!first)
        return;
    const auto last = codeOf(cxTextEdit2);
    if (!last)
        return;
    // The dates are read once, so both queries use the same period.
    const QVariant d1 = cxDateEdit1->value();
    const QVariant d2 = cxDateEdit2->value();

    // Both ends of the range are included, as are both ends of the period: Kom1 3 and Kom2 5 take
    // agents 3, 4 and 5, while Kom1 above Kom2 matches no rows.
    const QString range = QStringLiteral(" And (komno>=:Kom1 And komno<=:Kom2)");
    // One row per agent, with the sums of Toplam and rusum over the period and range, in the order
    // chosen by orderLine().
    requery(dmodul->QryRusum,
            {QStringLiteral("Select sicilno,komadi komisyoncukodu,komno KomAdi,Sum(Toplam) as "
                            "ciro,Sum(rusum) Rusum_Toplami From vw_rusum"),
             QStringLiteral("Where (Faturatarihi>=:Tarih1 And Faturatarihi<=:Tarih2)"), range,
             QStringLiteral("Group By sicilno,komno,komadi,komisyoncukodu"), orderLine()},
            {{"Tarih1", d1}, {"Tarih2", d2}, {"Kom1", *first}, {"Kom2", *last}});
    dxBarButton2->setEnabled(true);
    // The same filter without grouping yields a single row of sums, which the six boxes below the
    // grid show through DsTmp.
    requery(dmodul->QryTmp,
            {QStringLiteral("Select Sum(toplam) Toplam ,sum(rusum) rusum,sum(kdv) kdv,sum(msf) "
                            "msf,sum(stopaj) stopaj,sum(komisyon) komisyon From vw_rusum"),
             QStringLiteral("Where Faturatarihi>=:Tarih1 And Faturatarihi<=:Tarih2"), range},
            {{"Tarih1", d1}, {"Tarih2", d2}, {"Kom1", *first}, {"Kom2", *last}});
}

void TFrmRprRusum::dxBarButton2Click() {
    printTemplate(QStringLiteral("taslak\\rusum.frf"));
}

void TFrmRprRusum::dxBarButton3Click() {
    // Exports what the result grid set by setResultGrid holds.
    exportResult();
}

} // namespace hal
