/*
 * Runs the invoice entry dialog: a header of invoice number, date, agent code and merchant code
 * bound to dmodul's DsFatura, a grid of invoice lines bound to DsHareket, and read-only totals.
 * The constructor builds the toolbar, header, grid and totals. Key presses then reach FormKeyDown
 * through an event filter, and focus changes reach onFocusChanged, which runs the exit steps of
 * the header boxes and the grid's enter step. Agent and merchant codes are looked up by reopening
 * dmodul's datasets with a new select, and list screens send their choice back through
 * receivePick. The screen keeps three pieces of state: the mode text in a hidden label (new or
 * correction), closing_, which lets only KAPAT close the dialog, and gridFocused_, which makes the
 * grid's enter step run once per visit.
 */
#include "invoice/tfrmfaturagiris.h"

#include "core/tdmodul.h"
#include "masterdata/tfrmkomisyoncu.h"
#include "masterdata/tfrmkomisyonculistesi.h"
#include "masterdata/tfrmmustahsil.h"
#include "masterdata/tfrmmustahsillistesi.h"
#include "masterdata/tfrmtuccargir.h"
#include "masterdata/tfrmtuccarliste.h"
#include "masterdata/tfrmurun.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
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
#include <QCloseEvent>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace hal {

// Set by each screen's constructor and cleared by its destructor only while it still points at
// that screen; null while no screen exists.
TFrmFaturaGiris *FrmFaturaGiris = nullptr;

namespace {

// The window sees every key before its controls: the screen's own keys first, then
// Enter and the arrows walk the controls as on every entry screen.
class InvoiceKeys : public ui::KeyPreview {
public:
    explicit InvoiceKeys(TFrmFaturaGiris *screen) : ui::KeyPreview(screen), screen_(screen) {}

protected:
    // Only key presses are handled here, and only when their target is the control that has the
    // focus in this window. A key that FormKeyDown takes stops here. Every other key goes on to
    // the base filter, which provides the usual Enter and arrow walk.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            auto *w = qobject_cast<QWidget *>(watched);
            // The focus check stops a press that Qt passes on to a parent, after the focused
            // control ignores it, from reaching FormKeyDown a second time.
            if (w && w->window() == screen_ && w == QApplication::focusWidget()) {
                // If FormKeyDown does not return normally, taken stays false and the key goes on
                // to the base filter.
                bool taken = false;
                ui::guarded([&] { taken = screen_->FormKeyDown(*static_cast<QKeyEvent *>(event)); });
                if (taken)
                    return true;
            }
        }
        return ui::KeyPreview::eventFilter(watched, event);
    }

private:
    TFrmFaturaGiris *screen_;
};

// The main Return key and the keypad Enter both count as Enter.
bool isEnter(const QKeyEvent &key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// A thick light-green frame while the box has the focus.
const char *const kFocusFrame =
    "QLineEdit:focus { border: 3px solid #90ee90; padding: 0px 2px; }";

// Each caption sits in the grid cell to the left of its box, so it is aligned left and centred
// vertically against the box.
QLabel *fieldLabel(const QString &text, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// A box that only shows: out of the tab order and the Enter walk, black text.
void showOnly(ui::DataEditor *box, QLineEdit *edit) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    // The inner line edit has a focus policy of its own, so without this line a click could still
    // put the focus in it.
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setStyleSheet(QStringLiteral("QLineEdit { color: black; }"));
}

} // namespace

TFrmFaturaGiris::TFrmFaturaGiris(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmFaturaGiris"));
    setWindowTitle(QStringLiteral("Fatura Giriş Ekranı"));
    // No caption buttons: the only way out is KAPAT [F12].
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The mode is stored only as this hidden label's text and starts as newMode(). mode() and
    // setMode() read and write it.
    Label19 = new QLabel(newMode(), this);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->hide();

    buildToolbar();
    QWidget *header = buildHeader();
    buildGrid();
    QWidget *totals = buildTotals();

    // The toolbar runs the full width with no margins. The header and the totals keep their
    // natural height, and the grid, with stretch 1, takes the remaining height.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(dxBarManager1);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(6, 0, 6, 6);
    content->setSpacing(6);
    content->addWidget(header);
    content->addWidget(cxGrid1, 1);
    content->addWidget(totals);
    layout->addLayout(content, 1);

    // Tab moves from number to date to agent code to merchant code and then into the grid. The
    // name boxes and the amounts are out of this walk because of showOnly.
    setTabOrder(cxDBTextEdit7, cxDBDateEdit1);
    setTabOrder(cxDBDateEdit1, cxDBButtonEdit1);
    setTabOrder(cxDBButtonEdit1, cxDBButtonEdit2);
    setTabOrder(cxDBButtonEdit2, cxGrid1);

    new InvoiceKeys(this); // the screen owns it
    // Every focus change in the application comes here. onFocusChanged ignores those outside this
    // window, and the destructor disconnects this before the children are destroyed.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *old, QWidget *now) { onFocusChanged(old, now); });
    // openList writes the same pickTarget() into the pick registry before it shows a list. The
    // chosen kind and code then come back to receivePick.
    pickReceiver_ = std::make_unique<PickReceiver>(
        pickTarget(), [this](PickKind kind, qint64 code) { receivePick(kind, code); });

    resize(1080, 660);
    FrmFaturaGiris = this;
}

TFrmFaturaGiris::~TFrmFaturaGiris() {
    // QWidget's destructor moves the focus out of the dying children: the handler must
    // not see that after this part of the object is gone.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // A screen made later may have replaced the global pointer, so it is cleared only while it
    // still points at this screen.
    if (FrmFaturaGiris == this)
        FrmFaturaGiris = nullptr;
}

// FormShow, cxDBButtonEdit1Exit and dxBarButton1Click compare this text with newMode() and
// correctionMode().
QString TFrmFaturaGiris::mode() const {
    return Label19->text();
}

void TFrmFaturaGiris::setMode(const QString &mode) {
    Label19->setText(mode);
}

// ---------------------------------------------------------------- building

void TFrmFaturaGiris::buildToolbar() {
    dxBarManager1 = new ui::Toolbar(this);
    dxBarManager1->setObjectName(QStringLiteral("dxBarManager1"));
    dxBarButton5 = dxBarManager1->addCommand(QStringLiteral("YENİ FATURA [F7] "));
    dxBarButton1 = dxBarManager1->addCommand(QStringLiteral("KAYDET [F2]"));
    dxBarButton2 = dxBarManager1->addCommand(QStringLiteral("SATIR SİL [F3]"));
    dxBarManager1->addSeparator();
    dxBarSubItem1 = dxBarManager1->addSubMenu(QStringLiteral("Tanımlamalar"));
    dxBarButton6 = dxBarSubItem1->addAction(QStringLiteral("Komisyoncu Tanımları"));
    dxBarButton7 = dxBarSubItem1->addAction(QStringLiteral("Sebze/Meyve Tanımları"));
    dxBarButton8 = dxBarSubItem1->addAction(QStringLiteral("Müstahsil Tanımı"));
    dxBarButton9 = dxBarSubItem1->addAction(QStringLiteral("Tüccar Girişi"));
    // KAPAT is the only command that closes the dialog. It runs dxBarButton3Click, which sets
    // closing_.
    dxBarButton3 = dxBarManager1->addCloseCommand(QStringLiteral("KAPAT [F12]"));

    ui::onCommand(dxBarButton5, &QAction::triggered, this, &TFrmFaturaGiris::dxBarButton5Click);
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &TFrmFaturaGiris::dxBarButton1Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &TFrmFaturaGiris::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &TFrmFaturaGiris::dxBarButton3Click);
    ui::onCommand(dxBarButton6, &QAction::triggered, this, &TFrmFaturaGiris::dxBarButton6Click);
    ui::onCommand(dxBarButton7, &QAction::triggered, this, &TFrmFaturaGiris::dxBarButton7Click);
    ui::onCommand(dxBarButton8, &QAction::triggered, this, &TFrmFaturaGiris::dxBarButton8Click);
    ui::onCommand(dxBarButton9, &QAction::triggered, this, &TFrmFaturaGiris::dxBarButton9Click);
}

QWidget *TFrmFaturaGiris::buildHeader() {
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    // The tab bar is kept out of the focus so that Tab and the Enter walk skip it.
    cxPageControl1->setFocusPolicy(Qt::NoFocus);
    auto *page = new QWidget;
    cxPageControl1->addTab(page, QStringLiteral("Fatura Üst Bilgisi"));

    // Each group box gets a two-column grid. Captions go in column 0, and column 1 (the boxes)
    // takes the spare width.
    auto group = [page](const char *name, const QString &title) {
        auto *g = new QGroupBox(title, page);
        g->setObjectName(QString::fromLatin1(name));
        auto *grid = new QGridLayout(g);
        grid->setColumnStretch(1, 1);
        grid->setVerticalSpacing(6);
        return g;
    };
    cxGroupBox1 = group("cxGroupBox1", QStringLiteral(" Fatura Bilgisi "));
    cxGroupBox2 = group("cxGroupBox2", QStringLiteral(" Komisyoncu Bilgisi "));
    cxGroupBox3 = group("cxGroupBox3", QStringLiteral(" Tüccar Bilgisi "));

    cxDBTextEdit7 = new ui::TextEdit(cxGroupBox1);
    cxDBTextEdit7->setObjectName(QStringLiteral("cxDBTextEdit7"));
    cxDBTextEdit7->setDataBinding(dmodul->DsFatura, QStringLiteral("FATURANO"));
    cxDBTextEdit7->setMaxLength(30);
    // The focus frame is set on the inner line edit because the focus lands there and not on the
    // editor itself.
    cxDBTextEdit7->lineEdit()->setStyleSheet(QString::fromLatin1(kFocusFrame));
    cxDBDateEdit1 = new ui::DateEdit(cxGroupBox1);
    cxDBDateEdit1->setObjectName(QStringLiteral("cxDBDateEdit1"));
    cxDBDateEdit1->setDataBinding(dmodul->DsFatura, QStringLiteral("FATURATARIHI"));
    cxDBDateEdit1->lineEdit()->setStyleSheet(QString::fromLatin1(kFocusFrame));
    Label1 = fieldLabel(QStringLiteral("Fatura No"), cxGroupBox1);
    Label2 = fieldLabel(QStringLiteral("Fatura Tarihi"), cxGroupBox1);
    auto *g1 = static_cast<QGridLayout *>(cxGroupBox1->layout());
    g1->addWidget(Label1, 0, 0);
    g1->addWidget(cxDBTextEdit7, 0, 1);
    g1->addWidget(Label2, 1, 0);
    g1->addWidget(cxDBDateEdit1, 1, 1);
    // The stretch in the empty third row pushes the number and date rows to the top of the group.
    g1->setRowStretch(2, 1);

    cxDBButtonEdit1 = new ui::ButtonEdit(cxGroupBox2);
    cxDBButtonEdit1->setObjectName(QStringLiteral("cxDBButtonEdit1"));
    cxDBButtonEdit1->setDataBinding(dmodul->DsFatura, QStringLiteral("KOMKODU"));
    cxDBButtonEdit1->lineEdit()->setStyleSheet(QString::fromLatin1(kFocusFrame));
    cxDBTextEdit1 = new ui::TextEdit(cxGroupBox2);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    // This box shows KOMADI from the current row of DsKomisAra, not a field of the invoice. Its
    // content therefore follows whichever row lookUpAgent or showNamesOfCodes leaves that dataset
    // on.
    cxDBTextEdit1->setDataBinding(dmodul->DsKomisAra, QStringLiteral("KOMADI"));
    showOnly(cxDBTextEdit1, cxDBTextEdit1->lineEdit());
    Label7 = new QLabel(
        QStringLiteral("Komisyoncu seçmek için  butona tıklayınız veya Klavyeden F4 tuşuna basınız."),
        cxGroupBox2);
    Label3 = fieldLabel(QStringLiteral("Komisyoncu Kodu"), cxGroupBox2);
    Label4 = fieldLabel(QStringLiteral("Komisyoncu Adı"), cxGroupBox2);

    cxDBButtonEdit2 = new ui::ButtonEdit(cxGroupBox3);
    cxDBButtonEdit2->setObjectName(QStringLiteral("cxDBButtonEdit2"));
    cxDBButtonEdit2->setDataBinding(dmodul->DsFatura, QStringLiteral("ALICIKODU"));
    cxDBButtonEdit2->lineEdit()->setStyleSheet(QString::fromLatin1(kFocusFrame));
    cxDBTextEdit2 = new ui::TextEdit(cxGroupBox3);
    cxDBTextEdit2->setObjectName(QStringLiteral("cxDBTextEdit2"));
    // Like the agent's name, this box shows UNVANI from DsTuccar's current row, which
    // lookUpMerchant moves by reopening TblTuccar.
    cxDBTextEdit2->setDataBinding(dmodul->DsTuccar, QStringLiteral("UNVANI"));
    showOnly(cxDBTextEdit2, cxDBTextEdit2->lineEdit());
    Label8 = new QLabel(
        QStringLiteral("Tüccar seçmek için  butona tıklayınız veya Klavyeden F4 tuşuna basınız."),
        cxGroupBox3);
    Label5 = fieldLabel(QStringLiteral("Tüccar Kodu"), cxGroupBox3);
    Label6 = fieldLabel(QStringLiteral("Tüccar Adı"), cxGroupBox3);

    // Both code groups get the same layout: the hint spans both columns in row 0, then the code
    // row, then the name row.
    for (auto [g, hint, codeLabel, code, nameLabel, name] :
         {std::tuple{cxGroupBox2, Label7, Label3, static_cast<QWidget *>(cxDBButtonEdit1), Label4,
                     static_cast<QWidget *>(cxDBTextEdit1)},
          std::tuple{cxGroupBox3, Label8, Label5, static_cast<QWidget *>(cxDBButtonEdit2), Label6,
                     static_cast<QWidget *>(cxDBTextEdit2)}}) {
        hint->setWordWrap(true);
        hint->setStyleSheet(QStringLiteral("color: #5a6570; font-size: 8pt;"));
        auto *grid = static_cast<QGridLayout *>(g->layout());
        grid->addWidget(hint, 0, 0, 1, 2);
        grid->addWidget(codeLabel, 1, 0);
        grid->addWidget(code, 1, 1);
        grid->addWidget(nameLabel, 2, 0);
        grid->addWidget(name, 2, 1);
    }

    // The box's button opens the matching list. Enter in an empty code box reaches the same
    // handlers through the KeyDown steps.
    ui::onCommand(cxDBButtonEdit1, &ui::ButtonEdit::buttonClicked, this,
                  &TFrmFaturaGiris::cxDBButtonEdit1PropertiesButtonClick);
    ui::onCommand(cxDBButtonEdit2, &ui::ButtonEdit::buttonClicked, this,
                  &TFrmFaturaGiris::cxDBButtonEdit2PropertiesButtonClick);

    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(8);
    // The invoice group gets 2 of every 8 parts of the width, and each of the other two groups
    // gets 3.
    row->addWidget(cxGroupBox1, 2);
    row->addWidget(cxGroupBox2, 3);
    row->addWidget(cxGroupBox3, 3);
    return cxPageControl1;
}

void TFrmFaturaGiris::buildGrid() {
    cxGrid1 = new ui::DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGridDBTableView1"));
    // Both member names point at the same grid widget.
    cxGridDBTableView1 = cxGrid1;
    cxGrid1->setDataSource(dmodul->DsHareket);
    // The seven columns are indexed by the Col constants, so each constant must stay below seven
    // and match its column's position.
    std::vector<ui::GridColumn> cols(7);
    // This column has no field. Its hook shows the row's position plus one, so the numbers follow
    // the grid's row order and not any stored value. Because of the hook, ExportGrid reads this
    // grid through the dataset walk and writes this column as text.
    cols[ColSira] = {.caption = QString(),
                     .width = 40,
                     .readOnly = true,
                     .focusable = false,
                     .alignment = Qt::AlignRight | Qt::AlignVCenter,
                     .displayText = [this](int row, const QVariant &, const QString &) {
                         return cxGridDBTableView1DBColumn1GetDisplayText(row);
                     },
                     .name = QStringLiteral("SIRANO")};
    // Stores MUSTAHSILKODU and shows the UNVANI of the TblMustahsil row whose ID matches it. Its
    // list shows name and identity number with no header row, and the producers are reloaded
    // before each popup.
    cols[ColMustahsil] = {.caption = QStringLiteral("Müstahsil Adı"),
                          .field = QStringLiteral("MUSTAHSILKODU"),
                          .width = 240,
                          .lookupDataSet = dmodul->TblMustahsil,
                          .lookupKeyField = QStringLiteral("ID"),
                          .lookupShownField = QStringLiteral("UNVANI"),
                          .lookupListFields = {QStringLiteral("UNVANI"), QStringLiteral("TCKIMLIKNO")},
                          .lookupListHeader = false,
                          .lookupBeforePopup =
                              [this] { cxGridDBTableView1MUSTAHSILKODUPropertiesPopup(); }};
    // Shows the raw PARCANO and cannot be edited or focused. The product-name column below is
    // bound to the same field and is the one the clerk types into.
    cols[ColUrunKodu] = {.caption = QStringLiteral("Ürün Kodu"),
                         .field = QStringLiteral("PARCANO"),
                         .width = 85,
                         .readOnly = true,
                         .focusable = false,
                         .name = QStringLiteral("PARCANO_KOD")};
    // Edits PARCANO by product name: the value written is the KODU of the QryUrungir row whose
    // SMADI the clerk picks.
    cols[ColUrunAdi] = {.caption = QStringLiteral("Ürün Adı"),
                        .field = QStringLiteral("PARCANO"),
                        .width = 200,
                        .lookupDataSet = dmodul->QryUrungir,
                        .lookupKeyField = QStringLiteral("KODU"),
                        .lookupShownField = QStringLiteral("SMADI"),
                        .lookupListHeader = false,
                        .name = QStringLiteral("PARCANO")};
    cols[ColSafi] = {.caption = QStringLiteral("Safi"),
                     .field = QStringLiteral("SAFI"),
                     .width = 90,
                     .displayFormat = QStringLiteral(",0;-,0"),
                     .decimals = 0};
    cols[ColFiyat] = {.caption = QStringLiteral("Fiyatı"),
                      .field = QStringLiteral("FIYAT"),
                      .width = 100,
                      .displayFormat = QStringLiteral(",0.000;-,0.000"),
                      .decimals = 3};
    // The amount cannot be typed or focused here. The Enter walk moves from Fiyatı past this
    // column.
    cols[ColTutar] = {.caption = QStringLiteral("Tutarı"),
                      .field = QStringLiteral("TUTAR"),
                      .width = 110,
                      .displayFormat = QStringLiteral(",0.00;-,0.00"),
                      .readOnly = true,
                      .focusable = false};
    cxGrid1->setColumns(std::move(cols));
    // With sorting off, the rows stay in dataset order, which the row-number column counts. With
    // appending on, the clerk can add lines past the last one.
    cxGrid1->setAlwaysShowEditor(true);
    cxGrid1->setAllowAppend(true);
    cxGrid1->setSortingEnabled(false);
    cxGrid1->setColumnChooser(false);
    // The columns cannot be moved or hidden by the user, so the Col indexes and the export's
    // column order stay as built.
    cxGrid1->horizontalHeader()->setSectionsMovable(false);
    cxGrid1->setStorageName(QStringLiteral("grid"));
    QObject::connect(cxGrid1, &ui::DataGrid::editorKeyPressed, this,
                     [this](int column, QKeyEvent *key, bool *handled) {
                         ui::guarded(
                             [&] { cxGridDBTableView1EditKeyDown(column, *key, *handled); });
                     });
}

QWidget *TFrmFaturaGiris::buildTotals() {
    cxPageControl2 = new QTabWidget(this);
    cxPageControl2->setObjectName(QStringLiteral("cxPageControl2"));
    cxPageControl2->setFocusPolicy(Qt::NoFocus);
    auto *page = new QWidget;
    cxPageControl2->addTab(page, QStringLiteral("Fatura Alt Bilgisi"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(10);
    grid->setColumnStretch(1, 1);
    // The box columns 1 and 4 share the spare width. Column 2 stays empty as a gap at least 30
    // wide between the two pairs.
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(2, 30);

    // Each amount shows a header field with two decimals, in bold and aligned right. It can
    // neither be edited nor focused.
    auto amount = [this, page](const char *name, const char *field) {
        auto *box = new ui::CurrencyEdit(page);
        box->setObjectName(QString::fromLatin1(name));
        box->setDataBinding(dmodul->DsFatura, QString::fromLatin1(field));
        box->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
        showOnly(box, box->lineEdit());
        QFont f = box->lineEdit()->font();
        f.setBold(true);
        box->lineEdit()->setFont(f);
        box->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return box;
    };
    cxDBCurrencyEdit1 = amount("cxDBCurrencyEdit1", "KOMISYON");
    cxDBCurrencyEdit2 = amount("cxDBCurrencyEdit2", "MSF");
    cxDBCurrencyEdit3 = amount("cxDBCurrencyEdit3", "KDV");
    cxDBCurrencyEdit4 = amount("cxDBCurrencyEdit4", "TOPLAM");
    cxDBCurrencyEdit5 = amount("cxDBCurrencyEdit5", "RUSUM");
    cxDBCurrencyEdit6 = amount("cxDBCurrencyEdit6", "STOPAJ");
    // setStyleSheet replaces the black-text sheet that showOnly gave this box, so the total shows
    // in blue.
    cxDBCurrencyEdit4->lineEdit()->setStyleSheet(QStringLiteral("QLineEdit { color: blue; }"));
    Label9 = fieldLabel(QStringLiteral("Komisyon"), page);
    Label10 = fieldLabel(QStringLiteral("M.S.F."), page);
    Label11 = fieldLabel(QStringLiteral("K.D.V."), page);
    Label12 = fieldLabel(QStringLiteral("Toplam"), page);
    Label13 = fieldLabel(QStringLiteral("Rüsum"), page);
    Label14 = fieldLabel(QStringLiteral("Stopaj"), page);
    // Row i pairs commission with total, M.S.F. with rüsum, and K.D.V. with stopaj.
    const std::pair<QLabel *, ui::CurrencyEdit *> left[] = {
        {Label9, cxDBCurrencyEdit1}, {Label10, cxDBCurrencyEdit2}, {Label11, cxDBCurrencyEdit3}};
    const std::pair<QLabel *, ui::CurrencyEdit *> right[] = {
        {Label12, cxDBCurrencyEdit4}, {Label13, cxDBCurrencyEdit5}, {Label14, cxDBCurrencyEdit6}};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(left[i].first, i, 0);
        grid->addWidget(left[i].second, i, 1);
        grid->addWidget(right[i].first, i, 3);
        grid->addWidget(right[i].second, i, 4);
    }
    return cxPageControl2;
}

// ---------------------------------------------------------------- showing and closing

void TFrmFaturaGiris::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A show that the window system makes on its own, such as a restore from minimised, skips the
    // placing and the data setup. Only a show the program requests runs them.
    if (event->spontaneous())
        return;
    // Centred on the window that opened it, at the size it was made with.
    ui::centreOver(this, parentWidget() ? parentWidget() : QApplication::activeWindow());
    ui::guarded([this] { FormShow(); });
    // The focus goes to the number box last, after FormShow has filled the header.
    cxDBTextEdit7->setFocus(Qt::TabFocusReason);
}

// Opens each shared dataset the screen needs that is not open yet. Datasets that are already open
// keep their current select and rows.
void TFrmFaturaGiris::FormShow() {
    Tdmodul *dm = dmodul;
    if (!dm->TblAltToplam->active())
        dm->TblAltToplam->open();
    if (!dm->QryUrungir->active())
        dm->QryUrungir->open();
    if (!dm->QryKomisAra->active())
        dm->QryKomisAra->open();
    // The producer column and the merchant name need these; the login opens them.
    if (!dm->TblMustahsil->active())
        dm->TblMustahsil->open();
    if (!dm->TblTuccar->active())
        dm->TblTuccar->open();
    // In new mode the current header row is put into edit mode with today's date. The name boxes
    // are then filled for whatever codes the row holds, or emptied.
    if (mode() == newMode()) {
        dm->TblAltToplam->edit();
        dm->TblAltToplam->field(QStringLiteral("FATURATARIHI")).setValue(QDate::currentDate());
        showNamesOfCodes();
    } else {
        // A stored invoice shows its own merchant's name, not that of whatever row the
        // shared merchant dataset stands on (the caller runs only the agent step).
        lookUpMerchant();
    }
}

// done() is called directly by dxBarButton3Click and does not pass through here.
void TFrmFaturaGiris::reject() {
    // Esc does not close: unsaved lines would be thrown away by accident.
}

// While closing_ is false, the caption close and any other close request are refused. Only KAPAT
// sets closing_ first.
void TFrmFaturaGiris::closeEvent(QCloseEvent *event) {
    if (!closing_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Cancels the line and header edits, then rolls back the work of the transaction that was not
// committed. dxBarButton1Click's commitRetaining is what makes saved invoices survive this.
void TFrmFaturaGiris::dxBarButton3Click() {
    Tdmodul *dm = dmodul;
    // What is being typed goes with the rest of the unsaved invoice.
    if (dm->TblHareket->active())
        dm->TblHareket->cancel();
    dm->TblAltToplam->cancel();
    if (dm->trans->active())
        dm->trans->rollbackRetaining();
    // closing_ is set before the dialog goes away, so the focus moves that follow run no exit
    // steps in onFocusChanged.
    closing_ = true;
    QDialog::done(QDialog::Rejected);
}

// ---------------------------------------------------------------- keys and focus

bool TFrmFaturaGiris::FormKeyDown(QKeyEvent &key) {
    // Any modifier other than the keypad bit leaves the key to the controls and the base filter.
    // Shift+Enter and Ctrl+arrows are not handled here, but keypad Enter is.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    QWidget *focus = QApplication::focusWidget();
    // The focus is on each editor's inner line edit, so the comparisons use lineEdit().
    if (focus == cxDBTextEdit7->lineEdit())
        return cxDBTextEdit7KeyUp(key);
    if (focus == cxDBDateEdit1->lineEdit())
        return cxDBDateEdit1KeyUp(key);
    // The KeyDown step may open the list first. The result returned is always KeyUp's, so Enter
    // and the arrows are taken whether or not a list opened.
    if (focus == cxDBButtonEdit1->lineEdit()) {
        cxDBButtonEdit1KeyDown(key);
        return cxDBButtonEdit1KeyUp(key);
    }
    if (focus == cxDBButtonEdit2->lineEdit()) {
        cxDBButtonEdit2KeyDown(key);
        return cxDBButtonEdit2KeyUp(key);
    }
    return false;
}

// The header boxes move the focus by a fixed table rather than by the tab order.
// The moves happen as the key goes down, so a list opened by Enter in an empty code
// box is followed by the move that the same Enter makes.
bool TFrmFaturaGiris::cxDBTextEdit7KeyUp(QKeyEvent &key) {
    if (isEnter(key) || key.key() == Qt::Key_Down) {
        cxDBDateEdit1->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Up is taken and does nothing: the number box is the first of the walk, and taking the key
    // keeps the base filter from moving the focus.
    return key.key() == Qt::Key_Up;
}

bool TFrmFaturaGiris::cxDBDateEdit1KeyUp(QKeyEvent &key) {
    if (isEnter(key) || key.key() == Qt::Key_Down) {
        cxDBButtonEdit1->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key.key() == Qt::Key_Up) {
        cxDBTextEdit7->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// Only Enter in an empty code box opens the list. A typed code is looked up when the box is left.
bool TFrmFaturaGiris::cxDBButtonEdit1KeyDown(QKeyEvent &key) {
    if (isEnter(key) && cxDBButtonEdit1->text().isEmpty()) {
        cxDBButtonEdit1PropertiesButtonClick();
        return true;
    }
    return false;
}

bool TFrmFaturaGiris::cxDBButtonEdit1KeyUp(QKeyEvent &key) {
    if (isEnter(key) || key.key() == Qt::Key_Down) {
        cxDBButtonEdit2->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key.key() == Qt::Key_Up) {
        cxDBDateEdit1->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool TFrmFaturaGiris::cxDBButtonEdit2KeyDown(QKeyEvent &key) {
    if (isEnter(key) && cxDBButtonEdit2->text().isEmpty()) {
        cxDBButtonEdit2PropertiesButtonClick();
        return true;
    }
    return false;
}

// Moving into the grid triggers CxGrid1Enter through onFocusChanged, which sends the clerk back
// when no agent is set.
bool TFrmFaturaGiris::cxDBButtonEdit2KeyUp(QKeyEvent &key) {
    if (isEnter(key) || key.key() == Qt::Key_Down) {
        cxGrid1->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key.key() == Qt::Key_Up) {
        cxDBButtonEdit1->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// Walks the parent chain, so cell editors, which are children of the grid, count as being in the
// grid.
bool TFrmFaturaGiris::inGrid(const QWidget *w) const {
    for (; w; w = w->parentWidget())
        if (w == cxGrid1)
            return true;
    return false;
}

void TFrmFaturaGiris::onFocusChanged(QWidget *old, QWidget *now) {
    // Only moves between this window's controls count: a message box or a list that
    // takes the focus and gives it back is not the clerk leaving a box.
    if (closing_ || !now || now->window() != this)
        return;
    // At most one header box can be the one left, so at most one exit step runs. That step runs
    // before the grid check, so leaving the merchant box into the grid first looks up the merchant
    // and then enters the grid.
    if (old && old->window() == this) {
        const auto leaving = [old](ui::DataEditor *box, QLineEdit *edit) {
            // A text the box could not write has already shown its conversion error.
            return old == edit && !box->pending();
        };
        if (leaving(cxDBTextEdit7, cxDBTextEdit7->lineEdit()))
            ui::guarded([this] { cxDBTextEdit7Exit(); });
        else if (leaving(cxDBButtonEdit1, cxDBButtonEdit1->lineEdit()))
            ui::guarded([this] { cxDBButtonEdit1Exit(); });
        else if (leaving(cxDBButtonEdit2, cxDBButtonEdit2->lineEdit()))
            ui::guarded([this] { cxDBButtonEdit2Exit(); });
    }
    // The grid is entered once until the focus goes to another control of the window;
    // its cell editors come and go without that counting as entering it again.
    if (!inGrid(now)) {
        gridFocused_ = false;
        return;
    }
    // An exit step above may have shown a message or moved the focus. When now no longer has the
    // focus, this change does not count as entering the grid.
    if (gridFocused_ || QApplication::focusWidget() != now)
        return;
    // The flag is set before the enter step runs. When a warning box from that step gives the
    // focus back to the grid, the step does not run again.
    gridFocused_ = true;
    ui::guarded([this] { CxGrid1Enter(); });
}

// ---------------------------------------------------------------- header

void TFrmFaturaGiris::cxDBTextEdit7Exit() {
    // An invoice cannot be left without a number.
    if (cxDBTextEdit7->text().isEmpty())
        QTimer::singleShot(0, this, [this] { cxDBTextEdit7->setFocus(Qt::TabFocusReason); });
}

// Returns false, after a warning, when no agent has the typed number. In that case the producer
// list keeps its previous filter.
bool TFrmFaturaGiris::lookUpAgent() {
    Tdmodul *dm = dmodul;
    const QString code = cxDBButtonEdit1->text();
    // The agent is found by the code's integer value, while the producer filter below matches the
    // code's text.
    const int number = ui::toInteger(code);
    // The query is closed before its select and parameter change and is then reopened, so its rows
    // are those of the new agent.
    dm->QryKomisAra->close();
    dm->QryKomisAra->setSelectSql({QStringLiteral("Select * from kmsy"),
                                   QStringLiteral("where komno=:km")});
    dm->QryKomisAra->setParam(QStringLiteral("km"), number);
    dm->QryKomisAra->open();
    if (dm->QryKomisAra->isEmpty()) {
        ui::Messages::warning(QStringLiteral("Komisyoncu Bulunamadı!"));
        return false;
    }
    // The producer column offers the producers who work with this agent. The agent
    // numbers are kept as text, so 5 also finds producers of 15 and 51.
    dm->TblMustahsil->close();
    dm->TblMustahsil->setSelectSql({QStringLiteral("Select * From mustahsil"),
                                    QStringLiteral("Where CALISTIGIKOMISYONLAR like :sd")});
    dm->TblMustahsil->setParam(QStringLiteral("sd"),
                               QStringLiteral("%") + code + QStringLiteral("%"));
    dm->TblMustahsil->open();
    return true;
}

void TFrmFaturaGiris::cxDBButtonEdit1Exit() {
    // An empty agent box runs no lookup and no duplicate check.
    if (cxDBButtonEdit1->text().isEmpty())
        return;
    if (!lookUpAgent())
        return;
    if (mode() == correctionMode())
        return;
    // The invoice being entered is one of the rows once it is stored; a second one
    // with the same number, date and agent is a duplicate.
    db::Statement *st = dmodul->IBSQL1;
    st->close();
    st->setSql(QStringLiteral("Select faturano from alttoplam where faturano=:s and "
                              "faturatarihi=:tar and komkodu=:kom"));
    st->setParam(QStringLiteral("s"), cxDBTextEdit7->text());
    const QDate date = cxDBDateEdit1->date();
    // A missing date is passed as NULL. A comparison with NULL matches no row in SQL, so an
    // undated invoice never counts as a duplicate.
    st->setParam(QStringLiteral("tar"), date.isValid() ? QVariant(date) : QVariant());
    st->setParam(QStringLiteral("kom"), ui::toInteger(cxDBButtonEdit1->text()));
    st->execute();
    // Counts every matching stored invoice and keeps the first one's number to show.
    int rows = 0;
    QString first;
    while (st->fetch()) {
        if (rows == 0)
            first = st->value(0).toString();
        ++rows;
    }
    st->close();
    // With 0 or 1 match there is nothing to report, because the invoice itself may be the single
    // stored match.
    if (rows < 2)
        return;
    ui::Messages::plain(first);
    ui::Messages::warning(QStringLiteral("Bu Faturayı daha önce girdiniz!"));
    // The refocus is deferred until the focus change under way has finished, so that the change
    // does not overrule it.
    QTimer::singleShot(0, this, [this] { cxDBTextEdit7->setFocus(Qt::TabFocusReason); });
}

// The code boxes' value-change steps run when the code changes other than by typing
// (a pick from a list); typed codes run them as the box is left, so that a half-typed
// number raises no warning.
void TFrmFaturaGiris::cxDBButtonEdit1PropertiesEditValueChanged() {
    // An empty code runs no lookup, so clearing the box raises no warning.
    if (!cxDBButtonEdit1->text().isEmpty())
        lookUpAgent();
}

// An empty merchant box leaves TblTuccar and its name box as they are. A code with no merchant
// warns but returns nothing, so the callers carry on.
void TFrmFaturaGiris::lookUpMerchant() {
    if (cxDBButtonEdit2->text().isEmpty())
        return;
    Tdmodul *dm = dmodul;
    const int number = ui::toInteger(cxDBButtonEdit2->text());
    dm->TblTuccar->close();
    dm->TblTuccar->setSelectSql(
        {QStringLiteral("Select * from tuccar"), QStringLiteral("where id=:km")});
    dm->TblTuccar->setParam(QStringLiteral("km"), number);
    dm->TblTuccar->open();
    if (dm->TblTuccar->isEmpty())
        ui::Messages::warning(QStringLiteral("Tüccar Bulunamadı!"));
}

void TFrmFaturaGiris::showNamesOfCodes() {
    Tdmodul *dm = dmodul;
    // Reopens the dataset with a NULL key, which matches no row. The dataset stays open but empty,
    // so its name box shows nothing.
    auto none = [](db::DataSet *ds, const QString &table, const QString &key) {
        ds->close();
        ds->setSelectSql({QStringLiteral("Select * from ") + table,
                          QStringLiteral("where ") + key + QStringLiteral("=:km")});
        ds->setParam(QStringLiteral("km"), QVariant());
        ds->open();
    };
    if (cxDBButtonEdit1->text().isEmpty())
        none(dm->QryKomisAra, QStringLiteral("kmsy"), QStringLiteral("komno"));
    else
        lookUpAgent();
    if (cxDBButtonEdit2->text().isEmpty())
        none(dm->TblTuccar, QStringLiteral("tuccar"), QStringLiteral("id"));
    else
        lookUpMerchant();
}

// Unlike the agent, the merchant is looked up on leaving the box whether it holds a code or not.
// lookUpMerchant itself skips an empty box.
void TFrmFaturaGiris::cxDBButtonEdit2Exit() {
    lookUpMerchant();
}

void TFrmFaturaGiris::cxDBButtonEdit2PropertiesEditValueChanged() {
    lookUpMerchant();
}

// The target is set before the list runs, so the list's pick goes to this screen's receiver.
// runPerUse receives the list's global pointer by reference.
template <class List> void TFrmFaturaGiris::openList(List *&global) {
    pickRegistry().PickTarget = pickTarget();
    ui::runPerUse<List>(global);
}

void TFrmFaturaGiris::cxDBButtonEdit1PropertiesButtonClick() {
    openList<TFrmKomisyoncuListesi>(FrmKomisyoncuListesi);
}

void TFrmFaturaGiris::cxDBButtonEdit2PropertiesButtonClick() {
    openList<TFrmTuccarListe>(FrmTuccarListe);
}

void TFrmFaturaGiris::receivePick(PickKind kind, qint64 code) {
    Tdmodul *dm = dmodul;
    switch (kind) {
    case PickKind::Agent:
    case PickKind::Merchant: {
        // The picked code is written into the header and posted before the lookup runs. If the
        // post is refused, the exception leaves before the lookup.
        db::DataSet *h = dm->TblAltToplam;
        h->edit();
        h->field(kind == PickKind::Agent ? QStringLiteral("KOMKODU") : QStringLiteral("ALICIKODU"))
            .setValue(code);
        h->post();
        if (kind == PickKind::Agent)
            cxDBButtonEdit1PropertiesEditValueChanged();
        else
            cxDBButtonEdit2PropertiesEditValueChanged();
        break;
    }
    case PickKind::Producer: {
        // A picked producer goes into the current line, which is put into edit mode and posted at
        // once.
        db::DataSet *l = dm->TblHareket;
        l->edit();
        l->field(QStringLiteral("MUSTAHSILKODU")).setValue(code);
        l->post();
        break;
    }
    }
}

// ---------------------------------------------------------------- lines

void TFrmFaturaGiris::CxGrid1Enter() {
    // Lines cannot be typed without an agent. The focus goes back to the agent box once this focus
    // change is over.
    if (cxDBButtonEdit1->text().isEmpty()) {
        ui::Messages::warning(QStringLiteral("Komisyoncu Seçmediniz!"));
        QTimer::singleShot(0, this, [this] { cxDBButtonEdit1->setFocus(Qt::TabFocusReason); });
        return;
    }
    // Writes the number box's text into the header again and posts it, so the header is stored
    // before any line is typed under it.
    db::DataSet *h = dmodul->TblAltToplam;
    try {
        h->edit();
        h->field(QStringLiteral("FATURANO")).setValue(cxDBTextEdit7->text());
        h->post();
    } catch (...) {
        // Lines must not be typed under a header that is not stored.
        QTimer::singleShot(0, this, [this] { cxDBTextEdit7->setFocus(Qt::TabFocusReason); });
        // Rethrown after the deferred refocus, so ui::guarded in onFocusChanged still gets the
        // database's error.
        throw;
    }
    db::DataSet *lines = dmodul->TblHareket;
    if (!lines->active())
        return;
    // An empty invoice starts on a new appended line. Otherwise a grid with no current cell gets
    // the first focusable cell of row 0, which skips the row-number and product-code columns.
    if (lines->isEmpty())
        cxGrid1->appendRecord();
    else if (!cxGrid1->currentIndex().isValid())
        cxGrid1->setCurrentIndex(cxGrid1->firstFocusableIndex(0));
}

void TFrmFaturaGiris::cxGridDBTableView1EditKeyDown(int column, QKeyEvent &key, bool &handled) {
    // Only plain F4 in the producer column opens the producer list. Setting handled stops the grid
    // from acting on that F4 as well.
    if (key.key() == Qt::Key_F4 && key.modifiers() == Qt::NoModifier && column == ColMustahsil) {
        handled = true;
        openList<TFrmMustahsilListesi>(FrmMustahsilListesi);
    }
}

// Row 0 shows "1", row 1 shows "2", and so on.
QString TFrmFaturaGiris::cxGridDBTableView1DBColumn1GetDisplayText(int row) const {
    return QString::number(row + 1);
}

void TFrmFaturaGiris::cxGridDBTableView1MUSTAHSILKODUPropertiesPopup() {
    // Producers added meanwhile (from the producer screen, another workstation) show.
    db::DataSet *m = dmodul->TblMustahsil;
    // Reopening keeps the select last set by lookUpAgent, so the list still shows only the
    // producers of the current agent.
    m->close();
    m->open();
}

// ---------------------------------------------------------------- commands

void TFrmFaturaGiris::dxBarButton1Click() {
    Tdmodul *dm = dmodul;
    // Both codes must hold text. Whether they are found is checked only by the lookups on leaving
    // the boxes.
    if (cxDBButtonEdit1->text().isEmpty() || cxDBButtonEdit2->text().isEmpty()) {
        ui::Messages::warning(QStringLiteral("Tüccar ve Komisyoncu kodu boş bırakamazsınız!"));
        return;
    }
    // The codes and the date are read before startInvoice replaces the header row, so they can be
    // carried over to the next invoice.
    const int agent = ui::toInteger(cxDBButtonEdit1->text());
    const int merchant = ui::toInteger(cxDBButtonEdit2->text());
    const QDate date = cxDBDateEdit1->date();

    // A line without an amount was never stored complete: the pre-filled line a new
    // line leaves behind, or one typed and not left. It is not saved.
    db::DataSet *lines = dm->TblHareket;
    // Only the current line is checked. A line with no product or no amount is dropped: cancelled
    // if it was never posted, deleted if it was stored.
    if (lines->active() && (lines->inEditing() || !lines->isEmpty())) {
        if (lines->field(QStringLiteral("PARCANO")).isNull() ||
            lines->field(QStringLiteral("TUTAR")).isNull()) {
            if (lines->state() == db::DataSetState::Insert)
                lines->cancel();
            else
                lines->remove();
        }
    }

    db::DataSet *h = dm->TblAltToplam;
    // The user stamp goes in KAYDEDENKULLANICI for a new invoice and in DEGISTIRENKULLANICI for a
    // correction.
    h->edit();
    const int user = dm->QryUser->field(QStringLiteral("KULKODU")).asInteger();
    h->field(mode() == correctionMode() ? QStringLiteral("DEGISTIRENKULLANICI")
                                        : QStringLiteral("KAYDEDENKULLANICI"))
        .setValue(user);
    h->post();
    // commitRetaining commits the header and lines and keeps the transaction open for the next
    // invoice. dxBarButton3Click's rollback then cannot undo them.
    if (!dm->trans->active())
        dm->trans->start();
    dm->trans->commitRetaining();

    // The next invoice of the stack: same agent, merchant and date (the name boxes stay
    // on them).
    startInvoice();
    // The carried-over values go onto the newly inserted header row, which stays unposted until it
    // is edited further or saved. An invalid date is carried over as NULL.
    h->field(QStringLiteral("KOMKODU")).setValue(agent);
    h->field(QStringLiteral("ALICIKODU")).setValue(merchant);
    h->field(QStringLiteral("FATURATARIHI")).setValue(date.isValid() ? QVariant(date) : QVariant());
}

void TFrmFaturaGiris::dxBarButton5Click() {
    // The new header has no codes yet, so showNamesOfCodes empties both name boxes.
    startInvoice();
    showNamesOfCodes();
}

void TFrmFaturaGiris::startInvoice() {
    db::DataSet *h = dmodul->TblAltToplam;
    // The header dataset is opened on first use, so insert() has something to add to.
    if (!h->active())
        h->open();
    // The line being typed is stored first: when the database refuses it, the clerk
    // stays on it and the header does not move on.
    if (dmodul->TblHareket->active())
        dmodul->TblHareket->checkBrowseMode();
    // A header being edited is stored as it stands first, without stamp or commit.
    h->insert();
    // Every new invoice starts dated today and in new mode, with the focus on its number.
    h->field(QStringLiteral("FATURATARIHI")).setValue(QDate::currentDate());
    setMode(newMode());
    cxDBTextEdit7->setFocus(Qt::TabFocusReason);
}

void TFrmFaturaGiris::dxBarButton2Click() {
    db::DataSet *lines = dmodul->TblHareket;
    // Returns when there is no line to delete: the lines dataset is closed, or it is neither being
    // edited nor holding rows.
    if (!lines->active() || (!lines->inEditing() && lines->isEmpty()))
        return;
    if (!ui::Messages::deleteQuestion(QStringLiteral("Seçili Satır Silinecek Onaylıyor musunuz?")))
        return;
    // The current line is deleted, whether it is stored or still being typed.
    lines->remove();
    db::DataSet *h = dmodul->TblAltToplam;
    // The stored header is read again so that its totals boxes show the values after the line is
    // gone. This is skipped while the header is being edited or has no row.
    if (h->active() && !h->inEditing() && !h->isEmpty())
        h->refresh();
}

void TFrmFaturaGiris::dxBarButton6Click() {
    // The agent definitions screen runs through the same runPerUse helper that opens the lists,
    // with its own global pointer.
    ui::runPerUse<Tfrmkomisyoncu>(frmkomisyoncu);
}

void TFrmFaturaGiris::dxBarButton7Click() {
    // The one long-lived products screen, blocking while it is open here.
    if (!frmurun)
        return;
    ui::centreOn(frmurun, this);
    ui::execModal(*frmurun);
}

void TFrmFaturaGiris::dxBarButton8Click() {
    // The producer and merchant definition screens run the same way as the agent screen, each with
    // its own global pointer.
    ui::runPerUse<TFrmMustahsil>(FrmMustahsil);
}

void TFrmFaturaGiris::dxBarButton9Click() {
    ui::runPerUse<TFrmTuccarGir>(FrmTuccarGir);
}

} // namespace hal
