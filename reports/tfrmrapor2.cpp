/*
 * Builds the movement report window: a toolbar with an export command and three print commands, a
 * row of filter boxes, and a read-only grid over a dataset the window owns. Sorgula turns the
 * filled boxes into a select on vw_genel with bound parameters and opens it. Only after that does
 * it enable the export and print commands, so nothing can be exported or printed before a result
 * exists. Each code box opens its list after naming a pick target, and the receivers built in the
 * constructor write the picked code back into that box. The report reads the result through
 * reportData_ and asks frReport1GetValue for its variables; the destructor removes the grid and
 * the report before the dataset they read.
 */
#include "reports/tfrmrapor2.h"

#include "core/reportvariables.h"
#include "core/tdmodul.h"
#include "core/util_export.h"
#include "masterdata/tfrmkomisyonculistesi.h"
#include "masterdata/tfrmmustahsillistesi.h"
#include "masterdata/tfrmtuccarliste.h"
#include "platform/db/dataset.h"
#include "platform/report/datasetreportdata.h"
#include "platform/report/reportcomponent.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"
#include "platform/ui/style.h"
#include "platform/ui/textconversion.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace hal {

// Set at the end of the constructor; the destructor clears it only while it still points at this
// window.
TFrmRapor2 *FrmRapor2 = nullptr;

const QString TFrmRapor2::kMadde2 = QStringLiteral("taslak\\madde2.frf");
const QString TFrmRapor2::kMadde3 = QStringLiteral("taslak\\madde3.frf");
const QString TFrmRapor2::kMadde4 = QStringLiteral("taslak\\madde4.frf");

namespace {

// Display format shared by the grid's three money columns: Fatura Toplamı, Fiyatı and Fatura
// Tutarı.
const char *const kMoney = ",0.00;-,0.00";

// Parallel to kOrderLines: the Sırala entry at index i sorts by kOrderLines[i]. For example,
// "Müstahsil" is index 3 and gives " order by mustahsilkodu". Adding an entry to one list without
// the other pairs captions with the wrong clause.
const QStringList kOrders = {QStringLiteral("Fatura No"), QStringLiteral("Fatura Tarihi"),
                             QStringLiteral("Komisyoncu"), QStringLiteral("Müstahsil"),
                             QStringLiteral("Tüccar")};
const QStringList kOrderLines = {
    QStringLiteral(" order by faturano"), QStringLiteral(" order by faturatarihi"),
    QStringLiteral(" order by komisyoncukodu"), QStringLiteral(" order by mustahsilkodu"),
    QStringLiteral(" order by tuccarkodu")};

// The box is made without a parent; the filter loop in the constructor reparents it into the
// panel.
ui::ButtonEdit *codeBox(const QString &name) {
    auto *box = new ui::ButtonEdit;
    box->setObjectName(name);
    box->setMinimumWidth(85);
    return box;
}

QPushButton *commandButton(const QString &caption, const QString &name) {
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumWidth(95);
    return button;
}

} // namespace

// Each receiver's key is the string its button handler writes into PickTarget. A pick made under
// that key puts the code into the matching box as decimal text, whatever its kind, so a key must
// match on both sides.
TFrmRapor2::TFrmRapor2(QWidget *parent)
    : ui::ScreenDialog(parent),
      agentPick_(QStringLiteral("rapor2"),
                 [this](PickKind, qint64 code) { cxButtonEdit1->setText(QString::number(code)); }),
      merchantPick_(
          QStringLiteral("rapor2tuccar"),
          [this](PickKind, qint64 code) { cxButtonEdit2->setText(QString::number(code)); }),
      producerPick_(QStringLiteral("genelmustahsil"), [this](PickKind, qint64 code) {
          cxButtonEdit3->setText(QString::number(code));
      }) {
    setObjectName(QStringLiteral("FrmRapor2"));
    setWindowTitle(QStringLiteral(" "));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog#FrmRapor2 { background: white; }"));

    // The dataset runs on dmodul's database and transaction. reportData_ owns the wrapper that the
    // report reads, and frDBDataSet1 is only a second, non-owning pointer to it.
    IBDataSet1 = new db::DataSet(dmodul->Database, dmodul->trans, QStringLiteral("IBDataSet1"));
    DataSource1 = new db::DataSource(IBDataSet1, QStringLiteral("DataSource1"));
    reportData_ = std::make_unique<DataSetReportData>(IBDataSet1);
    frDBDataSet1 = reportData_.get();
    frReport1 = new ReportComponent;
    frReport1->setObjectName(QStringLiteral("frReport1"));
    frReport1->setDataSet(QStringLiteral("frDBDataSet1"), frDBDataSet1);
    // These names must match the ones frReport1GetValue answers; a name the report asks for that
    // is not handled there leaves its value untouched.
    frReport1->setVariableNames(
        {QStringLiteral("kase"), QStringLiteral("tar2"), QStringLiteral("tar3")});
    // The slot writes into the QVariant reference carried by the signal, so it has to run inside
    // the emission, before the report reads the value back.
    connect(frReport1, &ReportComponent::getValue, this, &TFrmRapor2::frReport1GetValue,
            Qt::DirectConnection);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The print and export commands have keys of their own (the captions carry none).
    dxBarManager1 = new ui::Toolbar(this);
    dxBarButton1 = dxBarManager1->addCommand(QStringLiteral("Excele Aktar"),
                                             QKeySequence(Qt::CTRL | Qt::Key_E), {},
                                             QStringLiteral("Excele Aktar (Ctrl+E)"));
    dxBarManager1->addSeparator();
    // "Müstahsil" holds "sil": the print commands name their icon themselves.
    const QIcon print = ui::drawnIcon(ui::IconKind::Print);
    dxBarButton2 = dxBarManager1->addCommand(QStringLiteral("Yazdır"), QKeySequence(Qt::Key_F9),
                                             print, QStringLiteral("Yazdır (F9)"));
    dxBarButton3 = dxBarManager1->addCommand(QStringLiteral("Müstahsil Yazdır"),
                                             QKeySequence(Qt::CTRL | Qt::Key_F9), print,
                                             QStringLiteral("Müstahsil Yazdır (Ctrl+F9)"));
    dxBarButton4 = dxBarManager1->addCommand(QStringLiteral("Tüccar Yazdır"),
                                             QKeySequence(Qt::SHIFT | Qt::Key_F9), print,
                                             QStringLiteral("Tüccar Yazdır (Shift+F9)"));
    dxBarButton5 = dxBarManager1->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    // Disabled until runQuery opens a result; a failed query never enables them.
    for (QAction *a : {dxBarButton1, dxBarButton2, dxBarButton3, dxBarButton4})
        a->setEnabled(false);
    layout->addWidget(dxBarManager1);

    // The filter panel: captions over their boxes, left to right.
    auto *panel = new QWidget(this);
    auto *filters = new QGridLayout(panel);
    filters->setContentsMargins(10, 6, 10, 8);
    filters->setHorizontalSpacing(8);
    filters->setVerticalSpacing(2);
    cxDateEdit1 = new ui::DateEdit;
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = new ui::DateEdit;
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    cxDateEdit1->setMinimumWidth(120);
    cxDateEdit2->setMinimumWidth(120);
    cxButtonEdit1 = codeBox(QStringLiteral("cxButtonEdit1"));
    cxButtonEdit2 = codeBox(QStringLiteral("cxButtonEdit2"));
    cxButtonEdit3 = codeBox(QStringLiteral("cxButtonEdit3"));
    cxLookupComboBox1 = new ui::LookupComboEdit;
    cxLookupComboBox1->setObjectName(QStringLiteral("cxLookupComboBox1"));
    cxLookupComboBox1->setList(dmodul->TblUrunler, QStringLiteral("KODU"),
                               {QStringLiteral("SMADI")});
    cxLookupComboBox1->setClearable(true);
    cxLookupComboBox1->setMinimumWidth(150);
    cxComboBox1 = new ui::ComboEdit;
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->setItems(kOrders);
    cxComboBox1->setTypingAllowed(false);
    cxComboBox1->clear();
    cxComboBox1->setMinimumWidth(115);
    cxButton1 = commandButton(QStringLiteral("&Sorgula"), QStringLiteral("cxButton1"));
    ui::styleQueryButton(cxButton1);
    cxButton2 = commandButton(QStringLiteral("&Temizle"), QStringLiteral("cxButton2"));
    // Enter in a filter box runs the query.
    cxButton1->setDefault(true);
    // Keeps Enter on Sorgula even while Temizle has the focus, so Enter never empties the filters.
    cxButton2->setAutoDefault(false);

    // Each caption goes in row 0 and its box in row 1 of the same column. Tab moves through the
    // boxes in this order. The seven boxes fill columns 0 to 6, and the two buttons fill 7 and 8.
    const std::pair<const char *, QWidget *> boxes[] = {{"Başlangıç Tarihi", cxDateEdit1},
                                                        {"Bitiş Tarihi", cxDateEdit2},
                                                        {"Komisyoncu Kodu", cxButtonEdit1},
                                                        {"Tüccar Kodu", cxButtonEdit2},
                                                        {"Müstahsil Kodu", cxButtonEdit3},
                                                        {"Ürünler", cxLookupComboBox1},
                                                        {"Sırala", cxComboBox1}};
    int col = 0;
    QWidget *previous = nullptr;
    for (const auto &[caption, box] : boxes) {
        auto *label = new QLabel(QString::fromUtf8(caption), panel);
        label->setBuddy(box);
        box->setParent(panel);
        filters->addWidget(label, 0, col);
        filters->addWidget(box, 1, col++);
        if (previous)
            setTabOrder(previous, box);
        previous = box;
    }
    cxButton1->setParent(panel);
    cxButton2->setParent(panel);
    filters->addWidget(cxButton1, 1, col++);
    filters->addWidget(cxButton2, 1, col++);
    // Here col is 9: this empty column takes the spare width, so the boxes and buttons stay packed
    // to the left.
    filters->setColumnStretch(col, 1);
    setTabOrder(previous, cxButton1);
    setTabOrder(cxButton1, cxButton2);
    layout->addWidget(panel);

    cxGrid1DBTableView1 = new ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(DataSource1);
    const QString money = QString::fromLatin1(kMoney);
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Fatura No"), .field = QStringLiteral("FATURANO"), .width = 85},
        {.caption = QStringLiteral("Fatura Tarihi"),
         .field = QStringLiteral("FATURATARIHI"),
         .width = 95},
        {.caption = QStringLiteral("Fatura Toplamı"),
         .field = QStringLiteral("TOPLAM"),
         .width = 110,
         .displayFormat = money},
        {.caption = QStringLiteral("Tüccar"), .field = QStringLiteral("UNVANI"), .width = 140},
        {.caption = QStringLiteral("Ürün Adı"), .field = QStringLiteral("SMADI"), .width = 100},
        {.caption = QStringLiteral("Komisyoncu Adı"),
         .field = QStringLiteral("KOMADI"),
         .width = 140},
        {.caption = QStringLiteral("Müstahsil"), .field = QStringLiteral("UNVANI1"), .width = 140},
        {.caption = QStringLiteral("Fiyatı"),
         .field = QStringLiteral("FIYAT"),
         .width = 70,
         .displayFormat = money},
        {.caption = QStringLiteral("Safi"), .field = QStringLiteral("SAFI"), .width = 70},
        {.caption = QStringLiteral("Fatura Tutarı"),
         .field = QStringLiteral("TUTAR"),
         .width = 100,
         .displayFormat = money},
        {.caption = QStringLiteral("Vergi Dairesi"),
         .field = QStringLiteral("VDAIRE"),
         .width = 100},
        {.caption = QStringLiteral("Vergi No"), .field = QStringLiteral("VNO"), .width = 90},
    });
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setRowSelect(true);
    cxGrid1DBTableView1->setColumnChooser(true);
    // Tab continues from Temizle into the grid.
    setTabOrder(cxButton2, cxGrid1DBTableView1);
    auto *gridArea = new QWidget(this);
    auto *gridLayout = new QVBoxLayout(gridArea);
    gridLayout->setContentsMargins(8, 0, 8, 8);
    gridLayout->addWidget(cxGrid1DBTableView1);
    // Stretch factor 1: the grid area takes all the height the toolbar and the filter panel leave.
    layout->addWidget(gridArea, 1);

    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmRapor2::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmRapor2::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmRapor2::dxBarButton3Click);
    ui::onCommand(dxBarButton4, &QAction::triggered, this, &TFrmRapor2::dxBarButton4Click);
    ui::onCommand(dxBarButton5, &QAction::triggered, this, &QWidget::close);
    ui::onCommand(cxButton1, &QPushButton::clicked, this, &TFrmRapor2::cxButton1Click);
    ui::onCommand(cxButton2, &QPushButton::clicked, this, &TFrmRapor2::cxButton2Click);
    ui::onCommand(cxButtonEdit1, &ui::ButtonEdit::buttonClicked, this,
                  &TFrmRapor2::cxButtonEdit1PropertiesButtonClick);
    ui::onCommand(cxButtonEdit2, &ui::ButtonEdit::buttonClicked, this,
                  &TFrmRapor2::cxButtonEdit2PropertiesButtonClick);
    ui::onCommand(cxButtonEdit3, &ui::ButtonEdit::buttonClicked, this,
                  &TFrmRapor2::cxButtonEdit3PropertiesButtonClick);

    // Large, near the top left corner, as far as the screen has room.
    QSize size(1021, 740);
    QPoint topLeft(8, 8);
    // Example: an available area of 1366×768 at (0,0) bounds the size to 1350×728, which gives
    // 1021×728, placed at (8,8). The offset from the area's top left keeps the window clear of
    // anything the available geometry leaves out.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(room.size() - QSize(16, 40));
        topLeft += room.topLeft();
    }
    resize(size);
    move(topLeft);

    FrmRapor2 = this;
}

TFrmRapor2::~TFrmRapor2() {
    if (FrmRapor2 == this)
        FrmRapor2 = nullptr;
    // The grid and the report read the dataset: they go first.
    delete cxGrid1DBTableView1;
    delete frReport1;
    // The report data wraps IBDataSet1, and DataSource1 feeds the grid from it, so both are
    // deleted before the dataset itself.
    reportData_.reset();
    delete DataSource1;
    delete IBDataSet1;
}

void TFrmRapor2::FormShow() {
    dmodul->readAllProducts();
    cxDateEdit1->setFocus();
}

void TFrmRapor2::FormClose() {
    // Only the result is closed; the next Sorgula reopens it with fresh parameters.
    IBDataSet1->close();
}

// "kase" comes from the shared report variables, or an empty string when they hold none. "tar2"
// and "tar3" are the date boxes' shown text, not their date values.
void TFrmRapor2::frReport1GetValue(const QString &name, QVariant &value) {
    if (name == QLatin1String("kase")) {
        if (!reportVariables().value(name, value))
            value = QString();
    } else if (name == QLatin1String("tar2")) {
        value = cxDateEdit1->text();
    } else if (name == QLatin1String("tar3")) {
        value = cxDateEdit2->text();
    }
}

// Example: a start and end date, merchant 12 and order "Tüccar" produce the select, then "Where
// (FaturaTarihi>=:tar1 and FaturaTarihi<=:tar2)", " and tuccarkodu=:tuc" and " order by
// tuccarkodu". The parameters are tar1, tar2 and tuc=12.
bool TFrmRapor2::runQuery() {
    QStringList lines = {
        QStringLiteral("Select FATURANO,FATURATARIHI,TOPLAM,UNVANI,SMADI,KOMADI,"),
        QStringLiteral("UNVANI1,FIYAT,SAFI,TUTAR,VDAIRE,VNO,tckimlikno from vw_genel")};
    std::vector<std::pair<QString, QVariant>> params;
    // Records whether a WHERE clause has been written, so each later condition starts with " and "
    // instead of a second " where ".
    bool where = false;

    // Typed values are bound as parameters, never spliced into the statement.
    const QVariant start = cxDateEdit1->value();
    // The end date is read only when a start date is set: an end date without a start date filters
    // nothing.
    if (!start.isNull()) {
        const QVariant end = cxDateEdit2->value();
        if (end.isNull()) {
            ui::Messages::warning(
                QStringLiteral("Başlangıç tarihi girildiğinde bitiş tarihi de girilmelidir."));
            cxDateEdit2->setFocus();
            return false;
        }
        lines << QStringLiteral("Where (FaturaTarihi>=:tar1 and FaturaTarihi<=:tar2)");
        params.emplace_back(QStringLiteral("tar1"), start);
        params.emplace_back(QStringLiteral("tar2"), end);
        where = true;
    }
    // Each entry gives the box, its column, its parameter name and the noun used in the warning.
    const std::tuple<ui::ButtonEdit *, const char *, const char *, const char *> codes[] = {
        {cxButtonEdit1, "komisyoncukodu", "kom", "komisyoncu"},
        {cxButtonEdit2, "tuccarkodu", "tuc", "tüccar"},
        {cxButtonEdit3, "mustahsilkodu", "mus", "müstahsil"}};
    for (const auto &[box, column, param, noun] : codes) {
        const QString text = box->text().trimmed();
        if (text.isEmpty())
            continue;
        // The text was trimmed, so "12 " passes and "1a" is refused. A refusal returns before the
        // dataset is touched, so the previous result and the enabled commands stay as they were.
        if (!ui::isInteger(text)) {
            ui::Messages::warning(
                QStringLiteral("'%1' geçerli bir %2 kodu değil: kod bir tam sayı olmalı.")
                    .arg(text, QString::fromUtf8(noun)));
            box->setFocus();
            return false;
        }
        lines << (where ? QStringLiteral(" and ") : QStringLiteral(" where ")) +
                     QString::fromLatin1(column) + QStringLiteral("=:") +
                     QString::fromLatin1(param);
        params.emplace_back(QString::fromLatin1(param), ui::toInteger(text));
        where = true;
    }
    // The product filter compares the box's text with smadi, the name column, and not with the
    // KODU the list is keyed on.
    const QString product = cxLookupComboBox1->text();
    if (!product.isEmpty()) {
        lines << (where ? QStringLiteral(" and smadi=:urun")
                        : QStringLiteral(" where smadi=:urun"));
        params.emplace_back(QStringLiteral("urun"), product);
    }
    // Text that is not one of kOrders gives -1, and the result is then left unordered.
    const int order = kOrders.indexOf(cxComboBox1->text());
    if (order >= 0)
        lines << kOrderLines.at(order);

    // Closed before the statement and parameters change, because they are set on a closed dataset
    // and take effect when it opens.
    IBDataSet1->close();
    IBDataSet1->setSelectSql(lines);
    for (const auto &[name, value] : params)
        IBDataSet1->setParam(name, value);
    IBDataSet1->open();
    for (QAction *a : {dxBarButton1, dxBarButton2, dxBarButton3, dxBarButton4})
        a->setEnabled(true);
    return true;
}

void TFrmRapor2::clearFilters() {
    cxButtonEdit1->clear();
    cxButtonEdit2->clear();
    cxButtonEdit3->clear();
    cxDateEdit1->clear();
    cxDateEdit2->clear();
}

// Each call reloads the file, so the component always holds the template loaded last; the pages
// come from the result as it stands, and the query is not rerun.
void TFrmRapor2::prepareTemplate(const QString &fileName) {
    frReport1->loadFromFile(fileName);
    frReport1->prepare();
}

void TFrmRapor2::printTemplate(const QString &fileName) {
    frReport1->loadFromFile(fileName);
    frReport1->showReport(this);
}

void TFrmRapor2::cxButton1Click() {
    runQuery();
}

// Only the boxes are emptied; the grid and the enabled commands keep the last result until Sorgula
// runs again.
void TFrmRapor2::cxButton2Click() {
    clearFilters();
    cxDateEdit1->setFocus();
}

// "rapor2" is agentPick_'s key, so a pick made in the agent list lands in cxButtonEdit1. The other
// two handlers pair their keys with the merchant and producer boxes in the same way.
void TFrmRapor2::cxButtonEdit1PropertiesButtonClick() {
    pickRegistry().PickTarget = QStringLiteral("rapor2");
    ui::runPerUse<TFrmKomisyoncuListesi>(FrmKomisyoncuListesi);
}

void TFrmRapor2::cxButtonEdit2PropertiesButtonClick() {
    pickRegistry().PickTarget = QStringLiteral("rapor2tuccar");
    ui::runPerUse<TFrmTuccarListe>(FrmTuccarListe);
}

void TFrmRapor2::cxButtonEdit3PropertiesButtonClick() {
    pickRegistry().PickTarget = QStringLiteral("genelmustahsil");
    ui::runPerUse<TFrmMustahsilListesi>(FrmMustahsilListesi);
}

void TFrmRapor2::dxBarButton1Click() {
    // Exports the grid as it is shown, through dmodul's shared save dialog, as an xls file.
    ExportGrid(dmodul->SaveDialog1, cxGrid1DBTableView1, QStringLiteral("xls"));
}

// Like the two prints below, this previews the current result without querying again.
void TFrmRapor2::dxBarButton2Click() {
    printTemplate(kMadde2);
}

void TFrmRapor2::dxBarButton3Click() {
    printTemplate(kMadde3);
}

void TFrmRapor2::dxBarButton4Click() {
    printTemplate(kMadde4);
}

} // namespace hal
