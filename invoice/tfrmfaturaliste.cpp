/*
 * Lists stored invoice headers and opens the entry screen on them. The constructor builds a tool
 * bar, a filter panel, a read-only grid over the data module's DsFatura above a read-only grid
 * over DsHareket, and a status bar. Showing the screen runs FormShow, which reads the lookup
 * datasets again and reopens the shared header dataset TblAltToplam. Sorgula turns the filter
 * boxes into a statement with parameters and reopens TblAltToplam with it. The entry screen works
 * on that same dataset, so after it returns the list reopens the dataset or reads its lookups
 * again. Agent and merchant lists send their picks through two pick receivers, each under its own
 * target, and the picks fill the code boxes.
 */
#include "invoice/tfrmfaturaliste.h"

#include "core/daytotals.h"
#include "core/tdmodul.h"
#include "invoice/tfrmfaturagiris.h"
#include "masterdata/tfrmkomisyonculistesi.h"
#include "masterdata/tfrmtuccarliste.h"
#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"
#include "platform/ui/textconversion.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace hal {

// The list screen while it exists: the constructor sets it and the destructor clears it.
TFrmFaturaListe *FrmFaturaListe = nullptr;

namespace {

const QString kStorage = QStringLiteral("_faturaliste");
// A positive and a negative section separated by ';'. Money columns use it for both their cells
// and their sum footers.
const QString kMoney = QStringLiteral(",0.00;-,0.00");

// The texts the four status panels start with. KaytBilgisi1Click later replaces them with its own
// labels followed by the current header's values.
const QString kPanelCaptions[4] = {
    QStringLiteral("Kayıt Tarihi :"),
    QStringLiteral("Düzeltme Tarihi:"),
    QStringLiteral("Kaydeden Kullanıcı:"),
    QStringLiteral("Değiştiren Kullanıcı:"),
};

// Closes ds, gives it a statement and opens it again.
void requery(db::DataSet *ds, const QString &select) {
    ds->close();
    ds->setSelectSql({select});
    ds->open();
}

// A code box's text as the whole number its column holds. The column is an integer:
// anything else would only come back as the database's conversion error.
QVariant codeParam(const ui::TextEdit *box, const QString &label) {
    // The text is trimmed before the check, so " 42 " binds as 42. "4a" throws ConversionError,
    // which names the box and quotes the untrimmed text.
    const QString text = box->text().trimmed();
    if (!ui::isInteger(text))
        throw db::ConversionError(
            QStringLiteral("%1 bir tam sayı olmalıdır: '%2'").arg(label, box->text()));
    return ui::toInteger(text);
}

// A money column is 95 wide, sums into its footer, and uses kMoney for both the cell and the
// footer.
ui::GridColumn money(const QString &caption, const QString &field) {
    return {.caption = caption,
            .field = field,
            .width = 95,
            .displayFormat = kMoney,
            .footer = ui::FooterKind::Sum,
            .footerFormat = kMoney};
}

} // namespace

// Each receiver listens under its own target. A callback ignores picks of the other kind, so a
// merchant sent to "faturalistesi" changes nothing. A code arrives as a decimal number, e.g. 15
// becomes the text "15".
TFrmFaturaListe::TFrmFaturaListe(QWidget *parent)
    : ui::ScreenDialog(parent), agentPick_(QStringLiteral("faturalistesi"),
                                  [this](PickKind kind, qint64 code) {
                                      if (kind == PickKind::Agent)
                                          cxButtonEdit1->setText(QString::number(code));
                                  }),
      merchantPick_(QStringLiteral("raportuccar"), [this](PickKind kind, qint64 code) {
          if (kind == PickKind::Merchant)
              cxButtonEdit2->setText(QString::number(code));
      }) {
    setObjectName(QStringLiteral("FrmFaturaListe"));
    setWindowTitle(QStringLiteral("Fatura Listesi"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);

    // --- tool bar ---
    dxBarManager1 = new ui::Toolbar(this);
    dxBarButton5 = dxBarManager1->addCommand(QStringLiteral("YENİ FATURA [F7] "));
    dxBarButton1 = dxBarManager1->addCommand(QStringLiteral("DÜZELT [F2]"));
    dxBarButton2 = dxBarManager1->addCommand(QStringLiteral("FATURA SİL [F3]"));
    dxBarButton3 = dxBarManager1->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    ui::onCommand(dxBarButton5, &QAction::triggered, this, &TFrmFaturaListe::dxBarButton5Click);
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmFaturaListe::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmFaturaListe::dxBarButton2Click);
    // KAPAT goes through the dialog's close(), so it closes the screen the same way the window's
    // close button does.
    ui::onCommand(dxBarButton3, &QAction::triggered, this, [this] { close(); });

    // --- filter panel ---
    auto *filter = new QGroupBox(this);
    filter->setObjectName(QStringLiteral("cxGroupBox1"));
    auto *row = new QGridLayout(filter);
    row->setContentsMargins(10, 6, 10, 8);
    row->setHorizontalSpacing(8);
    row->setVerticalSpacing(2);
    int col = 0;
    // Puts the label in row 0 and its box in row 1 of the current column, then moves col on by
    // span. The box itself always takes a single column.
    const auto labelled = [&](const QString &label, QWidget *box, int span = 1) {
        auto *l = new QLabel(label, filter);
        l->setBuddy(box);
        row->addWidget(l, 0, col, 1, span);
        row->addWidget(box, 1, col);
        col += span;
    };
    cxTextEdit1 = new ui::TextEdit(filter);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    // No stored number is longer; a longer text could only be refused by the database.
    cxTextEdit1->setMaxLength(30);
    cxTextEdit1->setMinimumWidth(120);
    labelled(QStringLiteral("Fatura No"), cxTextEdit1);

    cxDateEdit1 = new ui::DateEdit(filter);
    cxDateEdit1->setObjectName(QStringLiteral("cxDateEdit1"));
    cxDateEdit1->setMinimumWidth(120);
    cxDateEdit2 = new ui::DateEdit(filter);
    cxDateEdit2->setObjectName(QStringLiteral("cxDateEdit2"));
    cxDateEdit2->setMinimumWidth(120);
    {
        // One label spans both date boxes, the first date in the left column and the last date in
        // the right.
        auto *l = new QLabel(QStringLiteral("Fatura Tarih Aralığı"), filter);
        l->setBuddy(cxDateEdit1);
        row->addWidget(l, 0, col, 1, 2);
        row->addWidget(cxDateEdit1, 1, col);
        row->addWidget(cxDateEdit2, 1, col + 1);
        col += 2;
    }

    cxButtonEdit1 = new ui::ButtonEdit(filter);
    cxButtonEdit1->setObjectName(QStringLiteral("cxButtonEdit1"));
    cxButtonEdit1->setMinimumWidth(110);
    labelled(QStringLiteral("Komisyoncu Kodu"), cxButtonEdit1);
    cxButtonEdit2 = new ui::ButtonEdit(filter);
    cxButtonEdit2->setObjectName(QStringLiteral("cxButtonEdit2"));
    cxButtonEdit2->setMinimumWidth(110);
    labelled(QStringLiteral("Tüccar Kodu"), cxButtonEdit2);
    ui::onCommand(cxButtonEdit1, &ui::ButtonEdit::buttonClicked, this,
                  &TFrmFaturaListe::cxButtonEdit1PropertiesButtonClick);
    ui::onCommand(cxButtonEdit2, &ui::ButtonEdit::buttonClicked, this,
                  &TFrmFaturaListe::cxButtonEdit2PropertiesButtonClick);

    cxComboBox1 = new ui::ComboEdit(filter);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    // With typing off, the text is one of the four items or empty. buildQuery's order table relies
    // on that, because it compares the text exactly.
    cxComboBox1->setTypingAllowed(false);
    cxComboBox1->setItems({QStringLiteral("Fatura No"), QStringLiteral("Fatura Tarihi"),
                           QStringLiteral("Komisyoncu"), QStringLiteral("Tüccar")});
    cxComboBox1->setMinimumWidth(130);
    labelled(QStringLiteral("Sırala"), cxComboBox1);

    cxButton1 = new QPushButton(QStringLiteral("&Sorgula"), filter);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setStyleSheet(
        QStringLiteral("QPushButton { color: white; font-weight: bold; background: #ff8000;"
                       " border: 1px solid #c06000; padding: 4px 14px; }"
                       " QPushButton:focus { border: 2px solid #000080; }"));
    row->addWidget(cxButton1, 1, col++);
    cxButton2 = new QPushButton(QStringLiteral("&Temizle"), filter);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    row->addWidget(cxButton2, 1, col++);
    // The empty column after the last button takes all spare width, so the boxes and buttons stay
    // packed to the left.
    row->setColumnStretch(col, 1);
    ui::onCommand(cxButton1, &QPushButton::clicked, this, &TFrmFaturaListe::cxButton1Click);
    ui::onCommand(cxButton2, &QPushButton::clicked, this, &TFrmFaturaListe::cxButton2Click);

    // --- invoice grid ---
    cxGrid3DBTableView1 = new ui::DataGrid(this);
    cxGrid3DBTableView1->setObjectName(QStringLiteral("cxGrid3DBTableView1"));
    // The name columns show a stored code as a name: KOMKODU is matched to KOMNO in IBDataSet1 and
    // ALICIKODU to ID in Tbltuccarlar. requeryLookups reads both of these again.
    cxGrid3DBTableView1->setDataSource(dmodul->DsFatura);
    cxGrid3DBTableView1->setColumns({
        {.caption = QStringLiteral("Fatura No"),
         .field = QStringLiteral("FATURANO"),
         .width = 100,
         .footer = ui::FooterKind::Count},
        {.caption = QStringLiteral("Fatura Tarihi"),
         .field = QStringLiteral("FATURATARIHI"),
         .width = 110},
        {.caption = QStringLiteral("Komisyoncu Adı"),
         .field = QStringLiteral("KOMKODU"),
         .width = 170,
         .alignment = Qt::AlignLeft | Qt::AlignVCenter,
         .lookupDataSet = dmodul->IBDataSet1,
         .lookupKeyField = QStringLiteral("KOMNO"),
         .lookupShownField = QStringLiteral("KOMADI")},
        {.caption = QStringLiteral("Tüccar Adı"),
         .field = QStringLiteral("ALICIKODU"),
         .width = 170,
         .alignment = Qt::AlignLeft | Qt::AlignVCenter,
         .lookupDataSet = dmodul->Tbltuccarlar,
         .lookupKeyField = QStringLiteral("ID"),
         .lookupShownField = QStringLiteral("UNVANI")},
        money(QStringLiteral("Toplam"), QStringLiteral("TOPLAM")),
        money(QStringLiteral("Komisyon"), QStringLiteral("KOMISYON")),
        money(QStringLiteral("Msf"), QStringLiteral("MSF")),
        money(QStringLiteral("Kdv"), QStringLiteral("KDV")),
        money(QStringLiteral("Rüsüm"), QStringLiteral("RUSUM")),
        money(QStringLiteral("Stopaj"), QStringLiteral("STOPAJ")),
    });
    cxGrid3DBTableView1->setReadOnly(true);
    cxGrid3DBTableView1->setRowSelect(true);
    cxGrid3DBTableView1->setFooterVisible(true);
    // Over a period (or every invoice) the sums come from the day totals the database
    // keeps; they would otherwise read every header of the period.
    cxGrid3DBTableView1->setFooterSource(&daytotals::invoiceListFooter);
    cxGrid3DBTableView1->setColumnChooser(true);
    // Whole rows, nothing to edit: Tab leaves the grid for the lines.
    cxGrid3DBTableView1->setTabKeyNavigation(false);
    cxGrid3DBTableView1->setStorageName(kStorage);
    ui::onCommand(cxGrid3DBTableView1, &QAbstractItemView::doubleClicked, this,
                  &TFrmFaturaListe::cxGrid3DBTableView1DblClick);

    // --- line grid ---
    cxGrid1DBTableView1 = new ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->DsHareket);
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Müstahsil Adı"),
         .field = QStringLiteral("MUSTAHSILKODU"),
         .width = 220,
         .alignment = Qt::AlignLeft | Qt::AlignVCenter,
         .lookupDataSet = dmodul->TblListeMustahsil,
         .lookupKeyField = QStringLiteral("ID"),
         .lookupShownField = QStringLiteral("UNVANI")},
        {.caption = QStringLiteral("Ürün Adı"),
         .field = QStringLiteral("PARCANO"),
         .width = 180,
         .alignment = Qt::AlignLeft | Qt::AlignVCenter,
         .lookupDataSet = dmodul->QryUrungir,
         .lookupKeyField = QStringLiteral("KODU"),
         .lookupShownField = QStringLiteral("SMADI")},
        {.caption = QStringLiteral("Safi"), .field = QStringLiteral("SAFI"), .width = 80},
        {.caption = QStringLiteral("Fiyat"), .field = QStringLiteral("FIYAT"), .width = 80},
        {.caption = QStringLiteral("Tutar"), .field = QStringLiteral("TUTAR"), .width = 100},
    });
    // Both grids only display rows; every change goes through the entry screen or FATURA SİL.
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setRowSelect(true);
    cxGrid1DBTableView1->setShowGrid(true);
    cxGrid1DBTableView1->setTabKeyNavigation(false);
    cxGrid1DBTableView1->setStyleSheet(QStringLiteral("QTableView { gridline-color: #d0d0d0; }"));
    cxGrid1DBTableView1->verticalHeader()->setVisible(true);
    cxGrid1DBTableView1->setWordWrap(true);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cxGrid1DBTableView1->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGrid1DBTableView1->setStorageName(kStorage);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    KaytBilgisi1 = PopupMenu1->addAction(QStringLiteral("Kayıt Bilgisi"));
    KaytBilgisi1->setObjectName(QStringLiteral("KaytBilgisi1"));
    ui::onCommand(KaytBilgisi1, &QAction::triggered, this, &TFrmFaturaListe::KaytBilgisi1Click);
    // The menu key and Shift+F10 open it as the right mouse button does.
    cxGrid1DBTableView1->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::onCommand(
        cxGrid1DBTableView1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
            // Its one item is made active once it shows, so Enter takes it.
            QTimer::singleShot(0, PopupMenu1,
                               [this] { PopupMenu1->setActiveAction(KaytBilgisi1); });
            // Passing KaytBilgisi1 places the menu so that item lies at the requested point.
            PopupMenu1->exec(cxGrid1DBTableView1->viewport()->mapToGlobal(pos), KaytBilgisi1);
        });

    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    // Neither grid can be dragged down to zero height. Extra height is shared 3:2, so the invoice
    // grid gets three fifths of it.
    cxSplitter1->setChildrenCollapsible(false);
    cxSplitter1->addWidget(cxGrid3DBTableView1);
    cxSplitter1->addWidget(cxGrid1DBTableView1);
    cxSplitter1->setStretchFactor(0, 3);
    cxSplitter1->setStretchFactor(1, 2);

    // --- status bar ---
    dxStatusBar1 = new QStatusBar(this);
    dxStatusBar1->setObjectName(QStringLiteral("dxStatusBar1"));
    // Four panels, each 250 wide, one per field that KaytBilgisi1Click shows.
    for (int i = 0; i < 4; ++i) {
        dxStatusBar1Panel[i] = new QLabel(kPanelCaptions[i], dxStatusBar1);
        dxStatusBar1Panel[i]->setFixedWidth(250);
        dxStatusBar1->addWidget(dxStatusBar1Panel[i]);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(dxBarManager1);
    auto *filterArea = new QWidget(this);
    auto *filterLayout = new QVBoxLayout(filterArea);
    filterLayout->setContentsMargins(6, 4, 6, 4);
    filterLayout->addWidget(filter);
    layout->addWidget(filterArea);
    // Stretch 1 gives the splitter all the height that the tool bar, the filter area and the
    // status bar leave over.
    layout->addWidget(cxSplitter1, 1);
    layout->addWidget(dxStatusBar1);

    // Tab follows the filter boxes left to right, then Sorgula and Temizle, then the invoice grid
    // and then the line grid.
    QWidget::setTabOrder(cxTextEdit1, cxDateEdit1);
    QWidget::setTabOrder(cxDateEdit1, cxDateEdit2);
    QWidget::setTabOrder(cxDateEdit2, cxButtonEdit1);
    QWidget::setTabOrder(cxButtonEdit1, cxButtonEdit2);
    QWidget::setTabOrder(cxButtonEdit2, cxComboBox1);
    QWidget::setTabOrder(cxComboBox1, cxButton1);
    QWidget::setTabOrder(cxButton1, cxButton2);
    QWidget::setTabOrder(cxButton2, cxGrid3DBTableView1);
    QWidget::setTabOrder(cxGrid3DBTableView1, cxGrid1DBTableView1);
    // Enter and Down go from box to box in the filter panel as on the entry screens.
    new ui::KeyPreview(this);

    // The default size is cut to the primary screen's free area less 16 by 48. For example,
    // 1024x728 free gives 1008x680. The result is then grown to the layout's minimum size hint, so
    // the layout always fits.
    QSize size(1180, 720);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    resize(size.expandedTo(minimumSizeHint()));

    centreWhenFirstShown(true);
    FrmFaturaListe = this;
}

TFrmFaturaListe::~TFrmFaturaListe() {
    // The global is cleared only while it still points here, so a newer list screen that replaced
    // it keeps its entry.
    if (FrmFaturaListe == this)
        FrmFaturaListe = nullptr;
}

QString TFrmFaturaListe::deleteQuestionText() {
    return QStringLiteral("Seçili Fatura Silinecek Onaylıyor musunuz?");
}

void TFrmFaturaListe::screenShown() {
    ui::guarded([this] { FormShow(); });
    // The focus moves to the invoice number box after FormShow has run.
    cxTextEdit1->setFocus();
}

// Gives the agent, merchant and producer datasets fixed statements again, then re-reads the two
// datasets the name columns look up in.
void TFrmFaturaListe::requeryLookups() {
    requery(dmodul->QryKomisAra, QStringLiteral("Select * From kmsy"));
    requery(dmodul->TblTuccar, QStringLiteral("Select * From tuccar"));
    requery(dmodul->TblListeMustahsil, QStringLiteral("Select * From MUSTAHSIL"));
    // The name columns look up agents and merchants here: read them again, so an agent
    // or merchant registered since the last opening shows its name too.
    dmodul->IBDataSet1->requery();
    dmodul->Tbltuccarlar->requery();
}

void TFrmFaturaListe::FormShow() {
    // Closing first means the open() below runs whatever statement the header dataset holds at
    // that moment.
    dmodul->TblAltToplam->close();
    requeryLookups();
    requery(dmodul->QryUrungir, QStringLiteral("Select * From SBZMYV"));
    // On the first opening in a run the header dataset still holds its designed
    // statement, which lists nothing; later it runs this screen's last query again.
    dmodul->TblAltToplam->open();
}

// Each filter that is filled adds one condition and its parameter. For example, number "A12",
// agent "7", both dates and sort "Fatura Tarihi" give these lines: "Select * from AltToplam",
// "Where faturano=:faturano", "And komkodu=:komkodu", "And FaturaTarihi>=:ilktarih and
// FaturaTarihi<=:sontarih", "order by FaturaTarihi".
TFrmFaturaListe::Query TFrmFaturaListe::buildQuery() const {
    Query q;
    q.lines << QStringLiteral("Select * from AltToplam");
    const auto add = [&q](const QString &condition) {
        // "Where" comes only while the select line is the only line, so the first condition gets
        // "Where" and every later one gets "And".
        q.lines << (q.lines.size() == 1 ? QStringLiteral("Where ") : QStringLiteral("And ")) +
                       condition;
    };
    // The number is bound untrimmed, as a text, and matched exactly.
    const QString number = cxTextEdit1->text();
    if (!number.isEmpty()) {
        add(QStringLiteral("faturano=:faturano"));
        q.params.emplace_back(QStringLiteral("faturano"), number);
    }
    if (!cxButtonEdit1->text().isEmpty()) {
        add(QStringLiteral("komkodu=:komkodu"));
        q.params.emplace_back(QStringLiteral("komkodu"),
                              codeParam(cxButtonEdit1, QStringLiteral("Komisyoncu Kodu")));
    }
    if (!cxButtonEdit2->text().isEmpty()) {
        add(QStringLiteral("alicikodu=:alicikodu"));
        q.params.emplace_back(QStringLiteral("alicikodu"),
                              codeParam(cxButtonEdit2, QStringLiteral("Tüccar Kodu")));
    }
    const QDate first = cxDateEdit1->date();
    const QDate last = cxDateEdit2->date();
    // One date alone is no period.
    if (first.isValid() && last.isValid()) {
        add(QStringLiteral("FaturaTarihi>=:ilktarih and FaturaTarihi<=:sontarih"));
        q.params.emplace_back(QStringLiteral("ilktarih"), first);
        q.params.emplace_back(QStringLiteral("sontarih"), last);
    }
    // The items are UTF-8 text, since "Tüccar" is not ASCII. An empty sort matches no entry and
    // adds no order line.
    static const std::pair<const char *, const char *> orders[] = {
        {"Fatura No", "order by Faturano"},
        {"Fatura Tarihi", "order by FaturaTarihi"},
        {"Komisyoncu", "order by KomKodu"},
        {"Tüccar", "order by Alicikodu"},
    };
    const QString sort = cxComboBox1->text();
    for (const auto &[item, line] : orders)
        if (sort == QString::fromUtf8(item))
            q.lines << QString::fromUtf8(line);
    return q;
}

void TFrmFaturaListe::cxButton1Click() {
    // A code box that holds no number stops here, before the list is closed.
    const Query q = buildQuery();
    // The lookups are read again before the list reopens, so agents and merchants added since show
    // their names.
    requeryLookups();
    db::DataSet *ds = dmodul->TblAltToplam;
    ds->close();
    // The statement is set first and the parameters are bound to it afterwards, all before the
    // dataset opens.
    ds->setSelectSql(q.lines);
    for (const auto &[name, value] : q.params)
        ds->setParam(name, value);
    ds->open();
}

// Clears the filter boxes but leaves the sort choice as it is. The listed invoices stay until
// Sorgula runs again.
void TFrmFaturaListe::cxButton2Click() {
    cxTextEdit1->clear();
    cxDateEdit1->clear();
    cxDateEdit2->clear();
    cxButtonEdit1->clear();
    cxButtonEdit2->clear();
    cxTextEdit1->setFocus();
}

void TFrmFaturaListe::cxButtonEdit1PropertiesButtonClick() {
    // The target is set before the agent list opens, so the picked code reaches agentPick_ and
    // fills cxButtonEdit1.
    pickRegistry().PickTarget = QStringLiteral("faturalistesi");
    ui::runPerUse<TFrmKomisyoncuListesi>(FrmKomisyoncuListesi);
}

void TFrmFaturaListe::cxButtonEdit2PropertiesButtonClick() {
    // A target of its own, so a picked merchant fills only cxButtonEdit2.
    pickRegistry().PickTarget = QStringLiteral("raportuccar");
    ui::runPerUse<TFrmTuccarListe>(FrmTuccarListe);
}

bool TFrmFaturaListe::hasInvoice() const {
    db::DataSet *ds = dmodul->TblAltToplam;
    // True only for an open, non-empty header dataset whose cursor stands on a row.
    return ds->active() && !ds->isEmpty() && ds->currentRow() >= 0;
}

void TFrmFaturaListe::KaytBilgisi1Click() {
    static const char *const fields[4] = {"TARIH", "GUNCELLEMETARIHI", "KAYDEDENKULLANICI",
                                          "DEGISTIRENKULLANICI"};
    static const char *const labels[4] = {
        "Kayıt Tarihi:", "Düzeltme Tarihi:", "Kaydeden Kullanıcı:", "Değiştiren Kullanıcı:"};
    // With no invoice, every panel shows its label with an empty value.
    const bool any = hasInvoice();
    for (int i = 0; i < 4; ++i) {
        const QString value =
            any ? dmodul->TblAltToplam->field(QString::fromLatin1(fields[i])).asString()
                : QString();
        dxStatusBar1Panel[i]->setText(QString::fromUtf8(labels[i]) + value);
    }
}

void TFrmFaturaListe::dxBarButton1Click() {
    // With nothing listed there is no invoice to correct.
    if (!hasInvoice())
        return;
    // The setup runs before the entry screen shows. It sets correction mode and then runs the
    // agent step, as the entry screen's header requires for a correction.
    ui::runPerUse<TFrmFaturaGiris>(FrmFaturaGiris, [](TFrmFaturaGiris &entry) {
        entry.setMode(TFrmFaturaGiris::correctionMode());
        // The agent's name and producers of the invoice under the cursor.
        entry.cxDBButtonEdit1Exit();
    });
    // The list itself is not run again: it shows the header as the entry screen left it.
    requeryLookups();
}

void TFrmFaturaListe::cxGrid3DBTableView1DblClick() {
    dxBarButton1Click();
}

void TFrmFaturaListe::dxBarButton5Click() {
    // The entry screen needs the header dataset open with a new row inserted. On the first use in
    // a run the dataset may still be closed, so it is opened first.
    db::DataSet *ds = dmodul->TblAltToplam;
    if (!ds->active())
        ds->open();
    ds->insert();
    ui::runPerUse<TFrmFaturaGiris>(
        FrmFaturaGiris, [](TFrmFaturaGiris &entry) { entry.setMode(TFrmFaturaGiris::newMode()); });
    // Opening again runs the list's query, so the invoices saved there show.
    ds->close();
    requeryLookups();
    requery(dmodul->QryUrungir, QStringLiteral("Select * From SBZMYV"));
    ds->open();
}

void TFrmFaturaListe::dxBarButton2Click() {
    // With nothing listed there is nothing to ask about.
    if (!hasInvoice())
        return;
    // The question comes first; answering no leaves the invoice in place.
    if (!ui::Messages::deleteQuestion(deleteQuestionText()))
        return;
    // The database deletes the invoice's own lines with its header.
    dmodul->TblAltToplam->remove();
    // The deletion is committed at once. Commit retaining keeps the shared transaction running for
    // the other datasets that use it.
    dmodul->trans->commitRetaining();
}

} // namespace hal
