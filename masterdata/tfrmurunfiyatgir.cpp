/*
 * Builds the screen for entering one day's prices and runs its commands against the data module's
 * shared datasets and transaction. The grid shows dmodul->DsurunFiyat. "Ürünleri Getir" reopens
 * dmodul->TblUrunFiyat on the chosen day and appends one posted row per product read into
 * dmodul->TblUrunler, which also feeds the grid's name column. KAYDET commits dmodul->trans and
 * closes. FormCloseQuery, which screenClosing calls, rolls back whatever is still uncommitted and
 * requeries the prices.
 */
#include "masterdata/tfrmurunfiyatgir.h"

#include "core/tdmodul.h"
#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/style.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace hal {

// Set by the constructor and cleared by the destructor only while it still points at that dialog,
// so a newer instance's pointer survives an older one's destruction.
TFrmUrunFiyatGir *FrmUrunFiyatGir = nullptr;

const QString TFrmUrunFiyatGir::kNewRowText =
    QStringLiteral("Yeni Kayıt Giriş İçin Buraya Tıklayınız");

TFrmUrunFiyatGir::TFrmUrunFiyatGir(QWidget *parent) : ui::ScreenDialog(parent) {
    setObjectName(QStringLiteral("FrmUrunFiyatGir"));
    setWindowTitle(QStringLiteral("Ürün Fiyat Giriş Ekranı"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("QDialog#FrmUrunFiyatGir { background: white; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    dxBarManager1 = new ui::Toolbar(this);
    dxBarButton1 = dxBarManager1->addCommand(QStringLiteral("KAYDET [F2]"));
    dxBarButton2 = dxBarManager1->addCommand(QStringLiteral("SATIR SİL [F3]"));
    dxBarManager1->addSeparator();
    dxBarButton3 = dxBarManager1->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    layout->addWidget(dxBarManager1);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 6, 8, 6);
    cxGroupBox1 = new QGroupBox(QStringLiteral("Günlük Ürün Fiyat Bilgisi Girişi "), body);
    cxGroupBox1->setObjectName(QStringLiteral("cxGroupBox1"));
    auto *group = new QVBoxLayout(cxGroupBox1);
    Label1 = new QLabel(
        QStringLiteral("Aşağıdaki tarih alanına fiyat girişi oluşturacağınız günü seçiniz. Daha "
                       "sonra Ürünleri Getir \nbutonuna tıklayız. Böylece tanımlı ürünlerin "
                       "otomatik olarak kaydı oluşturulacaktır.\nDaha sonrada oluşturulan "
                       "kayıtlara fiyat bilgisini giriniz."),
        cxGroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    group->addWidget(Label1);
    auto *dayRow = new QHBoxLayout;
    cxDateEdit1 = new ui::DateEdit(cxGroupBox1);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit1->setMinimumWidth(130);
    cxButton1 = new QPushButton(QStringLiteral("Ürünleri &Getir"), cxGroupBox1);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    ui::styleQueryButton(cxButton1);
    // Enter in the date box gets the products.
    cxButton1->setDefault(true);
    dayRow->addWidget(cxDateEdit1);
    dayRow->addWidget(cxButton1);
    dayRow->addStretch(1);
    group->addLayout(dayRow);
    bodyLayout->addWidget(cxGroupBox1);

    cxGrid1DBTableView1 = new ui::DataGrid(body);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->DsurunFiyat);
    cxGrid1DBTableView1->setColumns(priceLineColumns());
    cxGrid1DBTableView1->setReadOnly(false);
    // With appends allowed, rows can also be typed below the ones cxButton1Click adds; kNewRowText
    // is the caption of that empty line.
    cxGrid1DBTableView1->setAllowAppend(true);
    cxGrid1DBTableView1->setNewRowLine(true, kNewRowText);
    cxGrid1DBTableView1->setMinimumHeight(320);
    bodyLayout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(body, 1);
    dxStatusBar1 = new QStatusBar(this);
    dxStatusBar1->setObjectName(QStringLiteral("dxStatusBar1"));
    dxStatusBar1->setSizeGripEnabled(false);
    layout->addWidget(dxStatusBar1);

    setTabOrder(cxDateEdit1, cxButton1);
    setTabOrder(cxButton1, cxGrid1DBTableView1);

    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmUrunFiyatGir::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmUrunFiyatGir::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmUrunFiyatGir::dxBarButton3Click);
    ui::onCommand(cxButton1, &QPushButton::clicked, this, &TFrmUrunFiyatGir::cxButton1Click);

    // The dialog keeps its natural size but is never smaller than 640 by 560: a hint of 600 by
    // 700, for example, gives 640 by 700.
    setFixedSize(sizeHint().expandedTo(QSize(640, 560)));
    FrmUrunFiyatGir = this;
}

TFrmUrunFiyatGir::~TFrmUrunFiyatGir() {
    if (FrmUrunFiyatGir == this)
        FrmUrunFiyatGir = nullptr;
}

void TFrmUrunFiyatGir::cxButton1Click() {
    // Rows without a day would belong to no day's list.
    const QDate day = cxDateEdit1->date();
    if (!day.isValid()) {
        ui::Messages::warning(QStringLiteral("Fiyat girişi oluşturacağınız günü seçiniz."));
        cxDateEdit1->setFocus();
        return;
    }
    // The dataset is closed before its statement and parameter change, then reopened on the day,
    // so it holds only that day's stored rows when the appends start.
    db::DataSet *prices = dmodul->TblUrunFiyat;
    prices->close();
    prices->setSelectSql(
        {QStringLiteral("select * from URUNFIYAT"), QStringLiteral("where tarih=:tar")});
    prices->setParam(QStringLiteral("tar"), day);
    prices->open();

    db::DataSet *products = dmodul->TblUrunler;
    products->close();
    // Every row of SBZMYV becomes one price row; an empty register leaves eof true at once and
    // nothing is appended.
    products->setSelectSql({QStringLiteral("select * from SBZMYV")});
    products->open();
    products->first();
    // Controls stay detached while the rows are appended, and the guard re-enables them when the
    // function leaves, even when append or post throws.
    prices->disableControls();
    struct Enable {
        db::DataSet *ds;
        ~Enable() { ds->enableControls(); }
    } enable{prices};
    while (!products->eof()) {
        prices->append();
        // The product's KODU, taken as an integer, is the key the grid's name column looks up in
        // TblUrunler.
        prices->field(QStringLiteral("URUNKODU"))
            .setValue(products->field(QStringLiteral("KODU")).asInteger());
        prices->field(QStringLiteral("TARIH")).setValue(day);
        // Each row is posted at once and FIYATI is left unset for the clerk; the next KAYDET
        // commit keeps the row, and the rollback on close drops it.
        prices->post();
        products->next();
    }
}

void TFrmUrunFiyatGir::dxBarButton1Click() {
    // A row still being edited is posted first, so its changes reach the commit.
    if (dmodul->TblUrunFiyat->inEditing())
        dmodul->TblUrunFiyat->post();
    // The commit must come before close(): FormCloseQuery rolls the shared transaction back, and
    // after commitRetaining nothing is left for it to undo.
    dmodul->trans->commitRetaining();
    close();
}

void TFrmUrunFiyatGir::dxBarButton2Click() {
    db::DataSet *prices = dmodul->TblUrunFiyat;
    if (!prices->active())
        return;
    if (prices->state() == db::DataSetState::Insert) {
        // A row being started is not in the database yet.
        prices->cancel();
        return;
    }
    if (prices->isEmpty())
        return;
    if (!ui::Messages::deleteQuestion(QStringLiteral("Seçili Satırı Silmek İstiyor musunuz?")))
        return;
    // Any unposted edit of the current row is dropped first, so remove() acts on the row as
    // stored; the deletion stays uncommitted until KAYDET.
    prices->cancel();
    prices->remove();
}

void TFrmUrunFiyatGir::dxBarButton3Click() {
    close();
}

void TFrmUrunFiyatGir::FormCloseQuery() {
    // Whatever was not saved with KAYDET goes; the grid then shows what is stored.
    db::DataSet *prices = dmodul->TblUrunFiyat;
    if (prices->inEditing())
        prices->cancel();
    // The rollback covers every row posted since the last KAYDET, including the appended product
    // rows and any deletions. requery runs only on an open dataset.
    dmodul->trans->rollbackRetaining();
    if (prices->active())
        prices->requery();
}

std::vector<ui::GridColumn> priceLineColumns() {
    // Two columns read URUNKODU. The first shows the code; the second is named URUNADI to tell it
    // apart and shows SMADI of the TblUrunler row whose KODU equals that code. Names therefore
    // appear only while TblUrunler is open and holds that product. Prices are shown and edited
    // with four decimals.
    return {
        {.caption = QStringLiteral("Ürün Kodu"), .field = QStringLiteral("URUNKODU"), .width = 80},
        {.caption = QStringLiteral("Ürün Adı"),
         .field = QStringLiteral("URUNKODU"),
         .width = 220,
         .lookupDataSet = dmodul->TblUrunler,
         .lookupKeyField = QStringLiteral("KODU"),
         .lookupShownField = QStringLiteral("SMADI"),
         .name = QStringLiteral("URUNADI")},
        {.caption = QStringLiteral("Tarih"), .field = QStringLiteral("TARIH"), .width = 100},
        {.caption = QStringLiteral("Fiyatı"),
         .field = QStringLiteral("FIYATI"),
         .width = 120,
         .displayFormat = QStringLiteral(",0.0000;-,0.0000"),
         .decimals = 4},
    };
}

} // namespace hal
