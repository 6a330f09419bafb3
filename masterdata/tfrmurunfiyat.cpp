/*
 * Builds the daily product price list: a toolbar, a query row with two dates and a product lookup,
 * a grid over DsurunFiyat with the prices' total in its footer, and a status bar. A query rewrites
 * TblUrunFiyat's select with the period and the product bound as parameters. The print runs the
 * same filter on Tblgunlukfiyat, ordered by date, and loads a report template into the data
 * module's frReport1. Change, export and print stay disabled until a query succeeds. New day and
 * change open the per-use price entry screen; change first narrows TblUrunFiyat to the current
 * row's date.
 */
#include "masterdata/tfrmurunfiyat.h"

#include "core/reportvariables.h"
#include "core/tdmodul.h"
#include "core/util_export.h"
#include "masterdata/tfrmurunfiyatgir.h"
#include "platform/db/dataset.h"
#include "platform/report/reportcomponent.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"
#include "platform/ui/style.h"
#include "platform/ui/settingsstore.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace hal {

TFrmUrunFiyat *FrmUrunFiyat = nullptr;

// A relative path with a backslash separator, passed unchanged to frReport1->loadFromFile.
const QString TFrmUrunFiyat::kTemplate = QStringLiteral("taslak\\gunlukfiyat.frf");

TFrmUrunFiyat::TFrmUrunFiyat(QWidget *parent) : ui::ScreenDialog(parent) {
    setObjectName(QStringLiteral("FrmUrunFiyat"));
    setWindowTitle(QStringLiteral("Hal Günlük Ürün Fiyatları"));
    // Maximize and close buttons are offered; no minimize hint is set.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog#FrmUrunFiyat { background: white; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The captions carry no keys; the commands get keys of their own.
    dxBarManager1 = new ui::Toolbar(this);
    // Each command gets its caption, its own key sequence and a tooltip that names the key.
    dxBarButton9 = dxBarManager1->addCommand(QStringLiteral("Yeni Gün Oluştur"),
                                             QKeySequence(Qt::CTRL | Qt::Key_N), {},
                                             QStringLiteral("Yeni Gün Oluştur (Ctrl+N)"));
    dxBarButton10 =
        dxBarManager1->addCommand(QStringLiteral("Değiştir"), QKeySequence(Qt::CTRL | Qt::Key_D),
                                  {}, QStringLiteral("Değiştir (Ctrl+D)"));
    dxBarManager1->addSeparator();
    dxBarButton6 = dxBarManager1->addCommand(QStringLiteral("Excele Aktar"),
                                             QKeySequence(Qt::CTRL | Qt::Key_E), {},
                                             QStringLiteral("Excele Aktar (Ctrl+E)"));
    dxBarManager1->addSeparator();
    dxBarButton2 = dxBarManager1->addCommand(QStringLiteral("Yazdır"), QKeySequence(Qt::Key_F9), {},
                                             QStringLiteral("Yazdır (F9)"));
    dxBarManager1->addSeparator();
    dxBarButton3 = dxBarManager1->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    // Change, export and print need a queried list. runQuery enables them.
    for (QAction *a : {dxBarButton10, dxBarButton6, dxBarButton2})
        a->setEnabled(false);
    layout->addWidget(dxBarManager1);

    auto *query = new QWidget(this);
    auto *row = new QHBoxLayout(query);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(8);
    cxDateEdit1 = new ui::DateEdit(query);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = new ui::DateEdit(query);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    cxDateEdit1->setMinimumWidth(125);
    cxDateEdit2->setMinimumWidth(125);
    cxLookupComboBox1 = new ui::LookupComboEdit(query);
    cxLookupComboBox1->setObjectName(QStringLiteral("cxLookupComboBox1"));
    // Lists TblUrunler with KODU as the value and SMADI as the text shown. Clearing the box leaves
    // the value null, and then no product filter is applied.
    cxLookupComboBox1->setList(dmodul->TblUrunler, QStringLiteral("KODU"),
                               {QStringLiteral("SMADI")});
    cxLookupComboBox1->setClearable(true);
    cxLookupComboBox1->setMinimumWidth(180);
    cxButton1 = new QPushButton(QStringLiteral("&Sorgula"), query);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    ui::styleQueryButton(cxButton1);
    // Enter in a query box runs the query.
    cxButton1->setDefault(true);
    // The captions contain Turkish letters, so they are read as UTF-8.
    const std::pair<const char *, QWidget *> boxes[] = {{"Başlangıç Tarihi", cxDateEdit1},
                                                        {"Bitiş Tarihi", cxDateEdit2},
                                                        {"Ürünler", cxLookupComboBox1}};
    for (const auto &[caption, box] : boxes) {
        auto *label = new QLabel(QString::fromUtf8(caption), query);
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box);
    }
    row->addWidget(cxButton1);
    row->addStretch(1);
    layout->addWidget(query);

    cxGrid1DBTableView1 = new ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->DsurunFiyat);
    // The list adds the prices' total under the same columns.
    std::vector<ui::GridColumn> columns = priceLineColumns();
    columns.back().footer = ui::FooterKind::Sum;
    columns.back().footerFormat = QStringLiteral(",0.00;-,0.00");
    cxGrid1DBTableView1->setColumns(std::move(columns));
    // The grid is editable, so prices can be typed into TblUrunFiyat. runQuery and FormCloseQuery
    // post such an edit.
    cxGrid1DBTableView1->setReadOnly(false);
    cxGrid1DBTableView1->setFooterVisible(true);
    auto *gridArea = new QWidget(this);
    auto *gridLayout = new QVBoxLayout(gridArea);
    gridLayout->setContentsMargins(8, 0, 8, 4);
    gridLayout->addWidget(cxGrid1DBTableView1);
    layout->addWidget(gridArea, 1);
    dxStatusBar1 = new QStatusBar(this);
    dxStatusBar1->setObjectName(QStringLiteral("dxStatusBar1"));
    layout->addWidget(dxStatusBar1);

    setTabOrder(cxDateEdit1, cxDateEdit2);
    setTabOrder(cxDateEdit2, cxLookupComboBox1);
    setTabOrder(cxLookupComboBox1, cxButton1);
    setTabOrder(cxButton1, cxGrid1DBTableView1);

    ui::onCommand(dxBarButton9, &QAction::triggered, this, &TFrmUrunFiyat::dxBarButton9Click);
    ui::onCommand(dxBarButton10, &QAction::triggered, this, &TFrmUrunFiyat::dxBarButton10Click);
    ui::onCommand(dxBarButton6, &QAction::triggered, this, &TFrmUrunFiyat::dxBarButton6Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmUrunFiyat::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmUrunFiyat::dxBarButton3Click);
    ui::onCommand(cxButton1, &QPushButton::clicked, this, &TFrmUrunFiyat::cxButton1Click);

    // The lambdas read the date boxes' text each time they are called, so the report gets the
    // dates shown at print time.
    reportVariables().add(QStringLiteral("tar1u"), this,
                          [this] { return QVariant(cxDateEdit1->text()); });
    reportVariables().add(QStringLiteral("tar2u"), this,
                          [this] { return QVariant(cxDateEdit2->text()); });

    resize(760, 560);
    new ui::WindowSettings(this, QStringLiteral("halurunliste"));
    FrmUrunFiyat = this;
}

TFrmUrunFiyat::~TFrmUrunFiyat() {
    if (FrmUrunFiyat == this)
        FrmUrunFiyat = nullptr;
}

void TFrmUrunFiyat::FormShow() {
    dmodul->readAllProducts();
    cxDateEdit1->setFocus();
}

// TblUrunler, the lookup's list, is closed together with both price tables.
void TFrmUrunFiyat::FormCloseQuery() {
    // A price typed into the grid and not yet stored is stored (not committed).
    if (dmodul->TblUrunFiyat->inEditing())
        dmodul->TblUrunFiyat->post();
    dmodul->TblUrunler->close();
    dmodul->TblUrunFiyat->close();
    dmodul->Tblgunlukfiyat->close();
}

// Example: 01.03 to 05.03 with product 7 gives "Where (Tarih>=:tar1 and Tarih<=:tar2) and
// urunkodu=:urun". A product alone gives " where urunkodu=:urun", and neither gives the whole
// table. A start date without an end date warns, focuses the end box and returns false with ds
// untouched. An end date without a start date is ignored.
bool TFrmUrunFiyat::queryWithPeriod(db::DataSet *ds, const QString &select) {
    QStringList lines = {select};
    std::vector<std::pair<QString, QVariant>> params;
    // The dates and the product are bound as parameters, never spliced in.
    const QVariant start = cxDateEdit1->value();
    if (!start.isNull()) {
        const QVariant end = cxDateEdit2->value();
        if (end.isNull()) {
            ui::Messages::warning(
                QStringLiteral("Başlangıç tarihi girildiğinde bitiş tarihi de girilmelidir."));
            cxDateEdit2->setFocus();
            return false;
        }
        lines << QStringLiteral("Where (Tarih>=:tar1 and Tarih<=:tar2)");
        params.emplace_back(QStringLiteral("tar1"), start);
        params.emplace_back(QStringLiteral("tar2"), end);
    }
    const QVariant product = cxLookupComboBox1->value();
    if (!product.isNull()) {
        // params is empty exactly when no date clause was added, and that decides whether the
        // product filter opens with where or and.
        lines << (params.empty() ? QStringLiteral(" where urunkodu=:urun")
                                 : QStringLiteral(" and urunkodu=:urun"));
        params.emplace_back(QStringLiteral("urun"), product);
    }
    if (ds == dmodul->Tblgunlukfiyat)
        // The print groups by day: its rows come day by day.
        lines << QStringLiteral(" order by tarih");
    // The dataset is closed before its statement changes, and the parameters are set after the new
    // SQL so their names exist in it.
    ds->close();
    ds->setSelectSql(lines);
    for (const auto &[name, value] : params)
        ds->setParam(name, value);
    ds->open();
    return true;
}

bool TFrmUrunFiyat::runQuery() {
    // A price being typed is stored before the list is read again.
    if (dmodul->TblUrunFiyat->inEditing())
        dmodul->TblUrunFiyat->post();
    // On a failed query the buttons keep their state.
    if (!queryWithPeriod(dmodul->TblUrunFiyat, QStringLiteral("select * from URUNFIYAT")))
        return false;
    // Once enabled, the buttons stay enabled for the rest of the screen's life.
    for (QAction *a : {dxBarButton10, dxBarButton6, dxBarButton2})
        a->setEnabled(true);
    return true;
}

bool TFrmUrunFiyat::loadPrint() {
    if (!queryWithPeriod(dmodul->Tblgunlukfiyat, QStringLiteral("select * from vw_gunlukfiyat")))
        return false;
    // Both preparePrint and printList load through here. preparePrint only prepares the report,
    // and printList shows it.
    dmodul->frReport1->loadFromFile(kTemplate);
    return true;
}

bool TFrmUrunFiyat::preparePrint() {
    if (!loadPrint())
        return false;
    dmodul->frReport1->prepare();
    return true;
}

void TFrmUrunFiyat::printList() {
    if (loadPrint())
        dmodul->frReport1->showReport(this);
}

void TFrmUrunFiyat::cxButton1Click() {
    runQuery();
}

void TFrmUrunFiyat::dxBarButton9Click() {
    ui::runPerUse<TFrmUrunFiyatGir>(FrmUrunFiyatGir, [](TFrmUrunFiyatGir &entry) {
        // A new day starts on today's date in the entry screen.
        entry.cxDateEdit1->setDate(QDate::currentDate());
    });
}

void TFrmUrunFiyat::dxBarButton10Click() {
    // A pending grid edit is posted before the current row's date is read.
    db::DataSet *prices = dmodul->TblUrunFiyat;
    if (prices->inEditing())
        prices->post();
    // The date is null when the list is closed or empty.
    const QVariant day = prices->active() && !prices->isEmpty()
                             ? prices->field(QStringLiteral("TARIH")).value()
                             : QVariant();
    // The entry screen opens on that day, with TblUrunFiyat narrowed to it. With a null day,
    // tarih=:tar matches no row and the list comes back empty.
    ui::runPerUse<TFrmUrunFiyatGir>(FrmUrunFiyatGir, [&](TFrmUrunFiyatGir &entry) {
        entry.cxDateEdit1->setValue(day);
        prices->close();
        prices->setSelectSql(
            {QStringLiteral("select * from URUNFIYAT"), QStringLiteral("where tarih=:tar")});
        prices->setParam(QStringLiteral("tar"), day);
        prices->open();
    });
}

void TFrmUrunFiyat::dxBarButton6Click() {
    ExportGrid(dmodul->SaveDialog1, cxGrid1DBTableView1, QStringLiteral("xls"));
}

void TFrmUrunFiyat::dxBarButton2Click() {
    // Loads the template and shows the report, unless the period check fails.
    printList();
}

void TFrmUrunFiyat::dxBarButton3Click() {
    close();
}

} // namespace hal
