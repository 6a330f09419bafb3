/*
 * Builds the products screen: unbound entry boxes on the left, and on the right a search box, a
 * query button and a grid over the data module's QryUrungir. Clicking a grid row copies that
 * product into the boxes and remembers it in read_. Save, change and delete run parameterised
 * statements on SBZMYV through dmodul->IBSQL1, built from the box values. Change adds a check
 * against read_, and after a store it tracks the unit of work the store is pending in, so a
 * rollback brings back the earlier row. Enter in the search box and the Sorgula button both rerun
 * the query.
 */
#include "masterdata/tfrmurun.h"

#include "core/tdmodul.h"
#include "core/util_export.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/textconversion.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hal {

// Set by the constructor and cleared by the destructor only while it still points at this screen.
Tfrmurun *frmurun = nullptr;

namespace {
// Column widths of SBZMYV: longer text would only earn a truncation error.
constexpr int kNameLength = 120;
constexpr int kKindLength = 10;
} // namespace

Tfrmurun::Tfrmurun(QWidget *parent) : RegisterScreen(parent) {
    setObjectName(QStringLiteral("frmurun"));
    setWindowTitle(QStringLiteral("MEYVE/SEBZE TANIMLARI"));

    ui::Toolbar *bar = toolbar();
    dxBarButton1 = bar->addCommand(QStringLiteral("KAYDET [F2]"));
    dxBarButton4 = bar->addCommand(QStringLiteral("DEĞİŞTİR [F4]"));
    dxBarButton2 = bar->addCommand(QStringLiteral("SATIR SİL [F3]"));
    bar->addSeparator();
    dxBarButton5 = bar->addCommand(QStringLiteral("Excel Aktar"), QKeySequence());
    bar->addSeparator();
    dxBarButton3 = bar->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &Tfrmurun::dxBarButton1Click);
    ui::onCommand(dxBarButton4, &QAction::triggered, this, &Tfrmurun::dxBarButton4Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &Tfrmurun::dxBarButton2Click);
    ui::onCommand(dxBarButton5, &QAction::triggered, this, &Tfrmurun::dxBarButton5Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &Tfrmurun::dxBarButton3Click);

    // Left: the entry boxes in tab order code, name, price, date, kind.
    cxGroupBox1 = addEntryGroup(QStringLiteral("Ürün Bilgileri"));
    // The code box. code() turns an empty value into 0.
    dxEdit1 = new ui::SpinEdit(cxGroupBox1);
    dxEdit1->setObjectName(QStringLiteral("dxEdit1"));
    dxEdit2 = new ui::TextEdit(cxGroupBox1);
    dxEdit2->setObjectName(QStringLiteral("dxEdit2"));
    dxEdit2->setUpperCase(true);
    dxEdit2->setMaxLength(kNameLength);
    dxEdit3 = new ui::CurrencyEdit(cxGroupBox1);
    dxEdit3->setObjectName(QStringLiteral("dxEdit3"));
    // Shows three decimals with thousands grouping, for example 1234.5 as 1,234.500. Negative
    // values get a leading minus.
    dxEdit3->setDecimals(3);
    dxEdit3->setDisplayFormat(QStringLiteral(",0.000;-,0.000"));
    dxEdit4 = new ui::DateEdit(cxGroupBox1);
    dxEdit4->setObjectName(QStringLiteral("dxEdit4"));
    dxPickEdit1 = new ui::ComboEdit(cxGroupBox1);
    dxPickEdit1->setObjectName(QStringLiteral("dxPickEdit1"));
    // The two offered kinds. The line edit's cap lets any other text of up to kKindLength
    // characters through as well.
    dxPickEdit1->setItems({QStringLiteral("Sebze"), QStringLiteral("Meyve")});
    dxPickEdit1->comboBox()->lineEdit()->setMaxLength(kKindLength);
    Label1 = addEntry(cxGroupBox1, QStringLiteral("Ürün Kodu"), dxEdit1);
    Label2 = addEntry(cxGroupBox1, QStringLiteral("Sebze/Meyve Adı"), dxEdit2);
    Label3 = addEntry(cxGroupBox1, QStringLiteral("Fiyatı"), dxEdit3);
    Label4 = addEntry(cxGroupBox1, QStringLiteral("Tarihi"), dxEdit4);
    Label5 = addEntry(cxGroupBox1, QStringLiteral("Türü"), dxPickEdit1);
    markKeyBox(dxEdit1, Label1);
    cxGroupBox1->setFixedWidth(330);

    // Right: the search area over the grid.
    auto *right = new QWidget(body());
    cxTextEdit1 = new ui::TextEdit(right);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxButton1 = new QPushButton(QStringLiteral("&Sorgula"), right);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    // A style sheet (the program's look) overrides a plain bold font.
    cxButton1->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));
    cxButton1->setCursor(Qt::PointingHandCursor);
    // Enter belongs to the search box, not to a default button of the dialog.
    cxButton1->setAutoDefault(false);
    cxButton1->setDefault(false);
    // The grid shows only code and name. Price, date and kind reach the boxes only through a row
    // click.
    cxGrid1DBTableView1 = new RegisterGrid(right);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->DsUrunGir);
    cxGrid1DBTableView1->setColumns({
        {.caption = QStringLiteral("Kod"), .field = QStringLiteral("kodu"), .width = 70},
        {.caption = QStringLiteral("Sebze Meyve Adı"),
         .field = QStringLiteral("smadi"),
         .width = 250},
    });
    cxGrid1DBTableView1->setShowGrid(false);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    keepOutOfTabOrder(cxTextEdit1);
    keepOutOfTabOrder(cxButton1);
    // The search area stays out of the tab order, so Tab cycles through the entry boxes only.
    keepOutOfTabOrder(cxGrid1DBTableView1);
    ui::onCommand(cxButton1, &QPushButton::clicked, this, &Tfrmurun::cxButton1Click);
    ui::onCommand(cxGrid1DBTableView1, &RegisterGrid::mousePressed, this,
                  &Tfrmurun::cxGrid1DBTableView1MouseDown);
    // The filter sits on the line edit inside the search box, because that widget receives the key
    // presses.
    cxTextEdit1->lineEdit()->installEventFilter(this);

    auto *search = new QHBoxLayout;
    search->addWidget(cxTextEdit1, 1);
    search->addWidget(cxButton1);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addLayout(search);
    rightLayout->addWidget(cxGrid1DBTableView1, 1);

    auto *columns = new QHBoxLayout(body());
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(10);
    columns->addWidget(cxGroupBox1, 0, Qt::AlignTop);
    columns->addWidget(right, 1);
    right->setMinimumSize(360, 320);
    fixSize();

    frmurun = this;
}

Tfrmurun::~Tfrmurun() {
    if (frmurun == this)
        frmurun = nullptr;
}

// If the Enter handling fails inside ui::guarded, the key press is consumed. Otherwise it goes on
// to the base filter and the line edit.
bool Tfrmurun::eventFilter(QObject *watched, QEvent *event) {
    if (watched == cxTextEdit1->lineEdit() && event->type() == QEvent::KeyPress &&
        !ui::guarded([&] { cxTextEdit1KeyDown(*static_cast<QKeyEvent *>(event)); }))
        return true;
    return RegisterScreen::eventFilter(watched, event);
}

// Example: an empty box gives 0, and a box holding 42 gives 42.
int Tfrmurun::code() const {
    const QVariant v = dxEdit1->value();
    return v.isNull() ? 0 : v.toInt();
}

// The order matches the INSERT parameters :kd, :adi, :fiyat, :tarih, :tur and the first five
// parameters of the UPDATE. boxLabels follows the same order.
QVariantList Tfrmurun::boxValues() const {
    return {code(), dxEdit2->text(), dxEdit3->value(), dxEdit4->value(), dxPickEdit1->text()};
}

QStringList Tfrmurun::boxLabels() const {
    return {Label1->text(), Label2->text(), Label3->text(), Label4->text(), Label5->text()};
}

// An empty QVariant as date leaves the date box empty.
void Tfrmurun::resetBoxes(const QVariant &date) {
    dxEdit1->setValue(0);
    dxEdit2->clear();
    dxEdit3->setValue(0.0);
    dxEdit4->setValue(date);
    dxPickEdit1->clear();
}

void Tfrmurun::FormShow() {
    // The grid keeps whatever QryUrungir holds now.
    resetBoxes(QDate::currentDate());
    dxEdit1->setFocus();
}

// Catches both the main Return key and the keypad Enter key.
void Tfrmurun::cxTextEdit1KeyDown(QKeyEvent &key) {
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        cxButton1Click();
}

// Example: the text ELMA gives "Select * From sbzmyv Where smadi CONTAINING :komadi" with
// komadi=ELMA, which is a case-insensitive substring match in Firebird. An empty box lists the
// whole table.
void Tfrmurun::cxButton1Click() {
    QStringList lines = {QStringLiteral("Select * From sbzmyv")};
    QVariantList params;
    // Spaces alone count as a search text.
    const QString text = cxTextEdit1->text();
    if (!text.isEmpty()) {
        lines << QStringLiteral("Where smadi CONTAINING :komadi");
        params << text;
    }
    requery(dmodul->QryUrungir, lines, params);
}

// Before the first search the query is closed and a click does nothing.
void Tfrmurun::cxGrid1DBTableView1MouseDown(QMouseEvent *) {
    db::DataSet *q = dmodul->QryUrungir;
    if (!q->active())
        return;
    // read_ keeps the raw field values, nulls included, while the boxes get converted values. This
    // lets the change check compare against the row exactly as stored.
    read_ = {q->field(QStringLiteral("Kodu")).value(), q->field(QStringLiteral("smAdi")).value(),
             q->field(QStringLiteral("Fiyati")).value(), q->field(QStringLiteral("Tarihi")).value(),
             q->field(QStringLiteral("turu")).value()};
    // A fresh read ends tracking of any earlier store.
    storedUnit_ = 0;
    dxEdit1->setValue(q->field(QStringLiteral("Kodu")).asInteger());
    dxEdit2->setValue(q->field(QStringLiteral("smAdi")).asString());
    dxEdit3->setValue(q->field(QStringLiteral("Fiyati")).asDouble());
    dxEdit4->setDate(q->field(QStringLiteral("Tarihi")).asDate());
    dxPickEdit1->setValue(q->field(QStringLiteral("turu")).asString());
    dxEdit1->setFocus();
}

void Tfrmurun::dxBarButton1Click() {
    const QVariantList values = boxValues();
    // The code is taken from the box values, so an empty code box is checked as code 0.
    const QVariant count = statementValue(
        dmodul->IBSQL1,
        {QStringLiteral("Select count(*) kaysay From sbzmyv"), QStringLiteral("Where kodu=:kod")},
        {values.at(0)}, QStringLiteral("Kaysay"));
    // An existing row with this code stops the save before anything is inserted.
    if (count.toLongLong() > 0) {
        ui::Messages::information(QStringLiteral("Bu Ürünü Daha Önce Girdiniz!"));
        return;
    }
    runStatement(dmodul->IBSQL1,
                 {QStringLiteral("INSERT INTO sbzmyv (kodu, smadi, fiyati, tarihi,turu) VALUES ("),
                  QStringLiteral(":kd,:adi,:fiyat,:tarih,:tur)")},
                 values, boxLabels());
    // The date box stays empty after a save: the next product gets a date only if
    // one is chosen.
    resetBoxes(QVariant());
    dxEdit1->setFocus();
    ui::Messages::information(savedText());
}

void Tfrmurun::dxBarButton4Click() {
    dxEdit1->setFocus();
    QVariantList values = boxValues();
    // The five new values, kept so they become read_ once the change succeeds.
    const QVariantList written = values;
    // The Where clause matches the code now in the box, not the code that was read.
    values << values.at(0);
    QStringList update = {
        QStringLiteral("UPDATE sbzmyv SET kodu=:ukodu,smadi=:sadi,fiyati=:fiyat,tarihi=:"
                       "tarih,turu=:tur"),
        QStringLiteral("Where kodu=:urunkodu")};
    // The product read from the grid is stored only if it is still as it was read.
    db::Transaction *tr = dmodul->trans;
    // Example: row A is read, then B is stored in unit 7, so read_=B, readBefore_=A and
    // storedUnit_=7. Once the transaction has moved to unit 8, a rolled-back unit 7 puts A back in
    // read_. A committed unit 7 keeps B. Either way tracking ends.
    if (storedUnit_ != 0 && storedUnit_ != tr->unit()) {
        if (tr->rolledBack(storedUnit_))
            read_ = readBefore_;
        storedUnit_ = 0;
    }
    // The check applies only when a row was read and its code is still the one in the box.
    const bool checked = !read_.isEmpty() && read_.at(0).toInt() == code();
    if (checked) {
        update << QStringLiteral("and smadi is not distinct from :esadi and fiyati is not "
                                 "distinct from :efiyat")
               << QStringLiteral("and tarihi is not distinct from :etarih and turu is not "
                                 "distinct from :etur");
        // The old name, price, date and kind fill :esadi, :efiyat, :etarih and :etur. "is not
        // distinct from" makes null match null.
        values << read_.mid(1);
    }
    runStatement(dmodul->IBSQL1, update, values, boxLabels());
    // A checked update that hits no row means the stored row no longer matches read_. Throwing
    // skips the refresh and the message, and keeps read_. An unchecked update that hits no row
    // raises nothing.
    if (checked && dmodul->IBSQL1->rowsAffected() == 0)
        throw db::StaleRecordError();
    if (checked) {
        // readBefore_ is captured only on the first store within a unit. A second change in the
        // same unit keeps the row as it was before that unit, which is what a rollback restores.
        if (storedUnit_ == 0)
            readBefore_ = read_;
        storedUnit_ = tr->unit();
        read_ = written;
    }
    // Reruns the current search so the grid shows the new values.
    cxButton1Click();
    ui::Messages::information(changedText());
}

void Tfrmurun::dxBarButton2Click() {
    if (!ui::Messages::deleteQuestion(QStringLiteral("Seçili Ürünü Silmek İstediğinize Emin misiniz?")))
        return;
    // The key comes from the code box's text, converted by ui::toInteger.
    runStatement(dmodul->IBSQL1, {QStringLiteral("Delete From sbzmyv Where Kodu=:km")},
                 {ui::toInteger(dxEdit1->text())});
    // Before any search the grid's dataset is closed; there is no row to re-read.
    if (dmodul->QryUrungir->active())
        dmodul->QryUrungir->refresh();
    ui::Messages::information(deletedText());
    // The grid is searched again after the message, with whatever text the search box holds.
    cxButton1Click();
}

void Tfrmurun::dxBarButton5Click() {
    // Exports the grid as xls through the data module's SaveDialog1.
    ExportGrid(dmodul->SaveDialog1, cxGrid1DBTableView1, QStringLiteral("xls"));
}

void Tfrmurun::dxBarButton3Click() {
    close();
}

} // namespace hal
