/*
 * Runs the commission agent entry screen, with eleven unbound boxes on the left and, on the right,
 * a search box, a query button and a read-only grid over the data module's QryKomisAra. A search
 * rewrites and reruns that shared query. Clicking a grid row, or pressing Enter on it, copies the
 * query's current record into the boxes. Save, change and delete read the boxes through number,
 * boxValues and boxLabels, whose order must match the parameter lists of the insert and update
 * statements, and they run those statements through the shared IBSQL1.
 */
#include "masterdata/tfrmkomisyoncu.h"

#include "core/tdmodul.h"
#include "platform/db/dberror.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/handlers.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"
#include "platform/ui/textconversion.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace hal {

// Set by the constructor and cleared by the destructor only when it still points at that same
// instance, so an older screen being destroyed cannot wipe a newer screen's pointer.
Tfrmkomisyoncu *frmkomisyoncu = nullptr;

namespace {

// Column widths of KMSY: longer text would only earn a truncation error.
constexpr int kNameLength = 120;
constexpr int kTaxOfficeLength = 60;
constexpr int kTaxNumberLength = 20;
constexpr int kPhoneLength = 30;
constexpr int kKindLength = 20;
constexpr int kRegistryLength = 30;

// Firebird's refusal of a second row under a unique index (unique_key_violation,
// no_dup): here another workstation stored the same agent number in between.
bool isDuplicateKey(const db::DbError &e) {
    return e.hasCode(335544665) || e.hasCode(335544349);
}

// The box is created as a child of parent, so Qt deletes it together with the group box.
// setMaxLength caps what can be typed at the column width passed in.
ui::TextEdit *textBox(QWidget *parent, const char *name, int maxLength) {
    auto *box = new ui::TextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    return box;
}

} // namespace

Tfrmkomisyoncu::Tfrmkomisyoncu(QWidget *parent) : RegisterScreen(parent) {
    setObjectName(QStringLiteral("frmkomisyoncu"));
    setWindowTitle(QStringLiteral("KOMİSYONCU TANIMLARI"));

    ui::Toolbar *bar = toolbar();
    dxBarButton1 = bar->addCommand(QStringLiteral("KAYDET [F2]"));
    dxBarButton4 = bar->addCommand(QStringLiteral("DEĞİŞTİR [F4]"));
    dxBarButton2 = bar->addCommand(QStringLiteral("KOMİSYONCU SİL [F3]"));
    bar->addSeparator();
    dxBarButton3 = bar->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &Tfrmkomisyoncu::dxBarButton1Click);
    ui::onCommand(dxBarButton4, &QAction::triggered, this, &Tfrmkomisyoncu::dxBarButton4Click);
    ui::onCommand(dxBarButton2, &QAction::triggered, this, &Tfrmkomisyoncu::dxBarButton2Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &Tfrmkomisyoncu::dxBarButton3Click);

    // Left: the eleven boxes in tab order.
    cxGroupBox1 = addEntryGroup(QStringLiteral("Komisyoncu Bilgileri"));
    cxSpinEdit1 = new ui::SpinEdit(cxGroupBox1);
    cxSpinEdit1->setObjectName(QStringLiteral("cxSpinEdit1"));
    cxTextEdit2 = textBox(cxGroupBox1, "cxTextEdit2", kNameLength);
    cxTextEdit3 = textBox(cxGroupBox1, "cxTextEdit3", kNameLength);
    cxTextEdit4 = textBox(cxGroupBox1, "cxTextEdit4", kTaxOfficeLength);
    cxTextEdit5 = textBox(cxGroupBox1, "cxTextEdit5", kTaxNumberLength);
    cxTextEdit6 = textBox(cxGroupBox1, "cxTextEdit6", kPhoneLength);
    cxTextEdit7 = textBox(cxGroupBox1, "cxTextEdit7", kPhoneLength);
    cxCalcEdit1 = new ui::NumberEdit(cxGroupBox1);
    cxCalcEdit1->setObjectName(QStringLiteral("cxCalcEdit1"));
    cxCurrencyEdit1 = new ui::CurrencyEdit(cxGroupBox1);
    cxCurrencyEdit1->setObjectName(QStringLiteral("cxCurrencyEdit1"));
    // Three decimals, matching the three fixed places of the display mask.
    cxCurrencyEdit1->setDecimals(3);
    cxCurrencyEdit1->setDisplayFormat(QStringLiteral(",0.000;-,0.000"));
    cxComboBox1 = new ui::ComboEdit(cxGroupBox1);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->setItems(
        {QStringLiteral("Tüccar"), QStringLiteral("Müstahsil"), QStringLiteral("Diğer")});
    // Typed text, not only the three listed items, reaches the turu column, so the combo's line
    // edit is capped at kKindLength like the text boxes.
    cxComboBox1->comboBox()->lineEdit()->setMaxLength(kKindLength);
    cxTextEdit8 = textBox(cxGroupBox1, "cxTextEdit8", kRegistryLength);
    // Labels are paired with their boxes in display order. Label1 to Label11 must stay in step
    // with the order in boxValues, because boxLabels reads them in that order.
    Label1 = addEntry(cxGroupBox1, QStringLiteral("Komisyoncu No"), cxSpinEdit1);
    Label2 = addEntry(cxGroupBox1, QStringLiteral("Komisyoncu Adı"), cxTextEdit2);
    Label3 = addEntry(cxGroupBox1, QStringLiteral("Ünvanı"), cxTextEdit3);
    Label4 = addEntry(cxGroupBox1, QStringLiteral("Vergi Dairesi"), cxTextEdit4);
    Label5 = addEntry(cxGroupBox1, QStringLiteral("Vergi Numarası"), cxTextEdit5);
    Label6 = addEntry(cxGroupBox1, QStringLiteral("Telefonu"), cxTextEdit6);
    Label7 = addEntry(cxGroupBox1, QStringLiteral("Cep Tel"), cxTextEdit7);
    Label8 = addEntry(cxGroupBox1, QStringLiteral("M2' si"), cxCalcEdit1);
    Label9 = addEntry(cxGroupBox1, QStringLiteral("Günlük Kirası"), cxCurrencyEdit1);
    Label10 = addEntry(cxGroupBox1, QStringLiteral("Türü"), cxComboBox1);
    Label11 = addEntry(cxGroupBox1, QStringLiteral("Sicil no"), cxTextEdit8);
    // The number box is the record key: the duplicate check, the update's WHERE and the delete all
    // match on komno from this box.
    markKeyBox(cxSpinEdit1, Label1);
    cxGroupBox1->setFixedWidth(360);

    // Right: the search area over the grid, all out of the tab order.
    auto *right = new QWidget(body());
    cxTextEdit1 = new ui::TextEdit(right);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxButton1 = new QPushButton(QStringLiteral("&Sorgula"), right);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; }"));
    cxButton1->setCursor(Qt::PointingHandCursor);
    // Neither auto-default nor default, so Enter pressed in the dialog's boxes never fires a
    // search; Enter in the search box reaches cxButton1Click through FormKeyDown instead.
    cxButton1->setAutoDefault(false);
    cxButton1->setDefault(false);
    cxGrid1DBTableView1 = new RegisterGrid(right);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(dmodul->DsKomisAra);
    // The number column has no caption and is kept narrow (45) beside the name and title columns.
    cxGrid1DBTableView1->setColumns({
        {.caption = QString(), .field = QStringLiteral("komno"), .width = 45},
        {.caption = QStringLiteral("Komisyoncu Adı"),
         .field = QStringLiteral("komadi"),
         .width = 180},
        {.caption = QStringLiteral("Ünvanı"), .field = QStringLiteral("unvani"), .width = 150},
    });
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setShowGrid(false);
    cxGrid1DBTableView1->horizontalHeader()->setStretchLastSection(true);
    // Keeping these three out of the tab order means Tab only walks the eleven boxes.
    keepOutOfTabOrder(cxTextEdit1);
    keepOutOfTabOrder(cxButton1);
    keepOutOfTabOrder(cxGrid1DBTableView1);
    ui::onCommand(cxButton1, &QPushButton::clicked, this, &Tfrmkomisyoncu::cxButton1Click);
    // The handler ignores the event and reads QryKomisAra's current record, so the row must
    // already be current when the press arrives.
    ui::onCommand(cxGrid1DBTableView1, &RegisterGrid::mousePressed, this,
                  &Tfrmkomisyoncu::cxGrid1DBTableView1MouseDown);
    cxTextEdit1->setToolTip(QStringLiteral("Ara [Ctrl+F]"));
    // The shortcut is parented to the screen, so Ctrl+F moves focus to the search box from any
    // widget on it.
    auto *find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    ui::onCommand(find, &QShortcut::activated, this, [this] { cxTextEdit1->setFocus(); });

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
    // The fixed-width entry column sits at the top with no stretch; the search side takes stretch
    // 1 and so absorbs all extra width.
    columns->addWidget(cxGroupBox1, 0, Qt::AlignTop);
    columns->addWidget(right, 1);
    right->setMinimumSize(420, 360);
    fixSize();

    // Published last, after every widget exists.
    frmkomisyoncu = this;
}

Tfrmkomisyoncu::~Tfrmkomisyoncu() {
    if (frmkomisyoncu == this)
        frmkomisyoncu = nullptr;
}

// Returning true consumes the key; false leaves it to the base screen's handling.
bool Tfrmkomisyoncu::FormKeyDown(QKeyEvent &key) {
    // The search area stays out of the Enter walk through the boxes; the keyboard
    // reaches it with Ctrl+F, goes down into the grid and takes a row with Enter.
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Any modifier other than the keypad one gives up, so Enter from the numeric keypad still
    // counts, while Ctrl+Enter or Shift+Down do not.
    if (key.modifiers() & ~Qt::KeypadModifier)
        return false;
    QWidget *focus = QApplication::focusWidget();
    // cxTextEdit1 is a wrapper, and focus sits in its inner line edit, hence the comparison with
    // lineEdit(). Down moves into the grid without searching; Enter searches first.
    if (focus == cxTextEdit1->lineEdit() && (enter || key.key() == Qt::Key_Down)) {
        if (enter)
            cxTextEdit1KeyDown(key);
        cxGrid1DBTableView1->setFocus();
        return true;
    }
    if (focus == cxGrid1DBTableView1) {
        if (enter) {
            // A null event is passed because the handler reads only the current record.
            cxGrid1DBTableView1MouseDown(nullptr);
            return true;
        }
        // Up on the first row (0) or with no current row (-1) goes back to the search box; on any
        // other row Up moves within the grid.
        if (key.key() == Qt::Key_Up && cxGrid1DBTableView1->currentIndex().row() <= 0) {
            cxTextEdit1->setFocus();
            return true;
        }
    }
    return false;
}

int Tfrmkomisyoncu::number() const {
    const QVariant v = cxSpinEdit1->value();
    // A null value becomes 0; e.g. an empty box makes save check and insert agent number 0.
    return v.isNull() ? 0 : v.toInt();
}

QVariantList Tfrmkomisyoncu::boxValues() const {
    // Index 0 is the agent number: save binds it to the duplicate count, and change appends a copy
    // of it as the WHERE parameter.
    return {number(),
            cxTextEdit2->text(),
            cxTextEdit3->text(),
            cxTextEdit4->text(),
            cxTextEdit5->text(),
            cxTextEdit6->text(),
            cxTextEdit7->text(),
            cxCalcEdit1->value(),
            cxCurrencyEdit1->value(),
            cxComboBox1->text(),
            cxTextEdit8->text()};
}

QStringList Tfrmkomisyoncu::boxLabels() const {
    QStringList labels;
    // Same order as boxValues, one label per value, eleven in all.
    for (const QLabel *l :
         {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11})
        labels << l->text();
    return labels;
}

void Tfrmkomisyoncu::resetBoxes() {
    // The reset number box holds 0, which number() reports as agent 0.
    cxSpinEdit1->setValue(0);
    for (ui::TextEdit *box : {cxTextEdit2, cxTextEdit3, cxTextEdit4, cxTextEdit5, cxTextEdit6,
                              cxTextEdit7, cxTextEdit8})
        box->clear();
    cxCalcEdit1->setValue(0.0);
    cxCurrencyEdit1->setValue(0.0);
    cxComboBox1->clear();
}

void Tfrmkomisyoncu::FormShow() {
    // Centred over whichever window is active when the screen is shown.
    ui::centreOn(this, QApplication::activeWindow());
    // QryKomisAra keeps what its last user left in it.
    resetBoxes();
    cxSpinEdit1->setFocus();
}

void Tfrmkomisyoncu::cxTextEdit1KeyDown(QKeyEvent &key) {
    // Only Enter searches; FormKeyDown then moves focus into the grid.
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        cxButton1Click();
}

void Tfrmkomisyoncu::cxButton1Click() {
    // The statement is built line by line, and the filter line is added only for non-empty text,
    // so an empty search box lists every agent.
    QStringList lines = {QStringLiteral("Select * From kmsy")};
    QVariantList params;
    const QString text = cxTextEdit1->text();
    if (!text.isEmpty()) {
        lines << QStringLiteral("Where komadi like :komadi");
        // e.g. the text ali binds %ali% and matches any name containing it; a % or _ typed by the
        // user also acts as a wildcard.
        params << QStringLiteral("%") + text + QStringLiteral("%");
    }
    requery(dmodul->QryKomisAra, lines, params);
}

void Tfrmkomisyoncu::cxGrid1DBTableView1MouseDown(QMouseEvent *) {
    // The boxes are cleared first, so when the query is inactive the screen is left empty rather
    // than still showing the previous agent.
    resetBoxes();
    cxSpinEdit1->setFocus();
    db::DataSet *q = dmodul->QryKomisAra;
    if (!q->active())
        return;
    // The record is copied once; later edits in the boxes do not touch the query, and the change
    // command is what stores them.
    cxSpinEdit1->setValue(q->field(QStringLiteral("KomNo")).asInteger());
    cxTextEdit2->setValue(q->field(QStringLiteral("KomAdi")).asString());
    cxTextEdit3->setValue(q->field(QStringLiteral("Unvani")).asString());
    cxTextEdit4->setValue(q->field(QStringLiteral("VDaire")).asString());
    cxTextEdit5->setValue(q->field(QStringLiteral("VNo")).asString());
    cxTextEdit6->setValue(q->field(QStringLiteral("Tel")).asString());
    cxTextEdit7->setValue(q->field(QStringLiteral("Ceptel")).asString());
    cxCalcEdit1->setValue(q->field(QStringLiteral("m2")).asDouble());
    cxCurrencyEdit1->setValue(q->field(QStringLiteral("gunlukkirasi")).asDouble());
    cxComboBox1->setValue(q->field(QStringLiteral("turu")).asString());
    cxTextEdit8->setValue(q->field(QStringLiteral("sicilno")).asString());
}

void Tfrmkomisyoncu::dxBarButton1Click() {
    // Every box is read first: a number box holding no number stops here.
    const QVariantList values = boxValues();
    // statementValue returns the Kaysay column of the count; any value above 0 means the number is
    // already stored.
    const QVariant count = statementValue(
        dmodul->IBSQL1,
        {QStringLiteral("Select count(*) kaysay From kmsy"), QStringLiteral("Where komno=:kod")},
        {values.at(0)}, QStringLiteral("Kaysay"));
    if (count.toLongLong() > 0) {
        ui::Messages::information(duplicateText());
        return;
    }
    try {
        // The eleven values bind in order to :kno through :sicil. A new column must be added at
        // the same position here, in boxValues and in boxLabels.
        runStatement(
            dmodul->IBSQL1,
            {QStringLiteral(
                 "INSERT INTO kmsy (komno, komadi, unvani, vdaire, vno, tel, ceptel, m2, "
                 "gunlukkirasi, turu,sicilno) VALUES ("),
             QStringLiteral(
                 ":kno,:kadi,:unvan,:vergidaire,:vergino,:tel,:ceptel,:mk,:kira,:turu,:sicil)")},
            values, boxLabels());
    } catch (const db::DbError &e) {
        // Another workstation stored the number after the check above.
        if (!isDuplicateKey(e))
            throw;
        // Closes the shared IBSQL1 after the refused insert, then reports the number as taken;
        // nothing is committed on this path.
        dmodul->IBSQL1->close();
        ui::Messages::information(duplicateText());
        return;
    }
    // commitRetaining commits but keeps the transaction open, so the other datasets running on it
    // stay usable.
    dmodul->trans->commitRetaining();
    ui::Messages::information(savedText());
    // The boxes are cleared for the next entry; the search grid is not rerun after a save.
    resetBoxes();
    cxSpinEdit1->setFocus();
}

void Tfrmkomisyoncu::dxBarButton4Click() {
    QVariantList values = boxValues();
    // The twelfth value feeds :kono from the same number box, so the row is found by the number
    // currently shown; e.g. with the box at 7 the statement updates the row with komno 7.
    values << values.at(0);
    runStatement(dmodul->IBSQL1,
                 {QStringLiteral("UPDATE kmsy SET komno=:kno,komadi=:kadi,unvani=:unvan,vdaire=:"
                                 "vergidaire,vno=:vergino,tel=:tel,ceptel=:ceptel,m2=:mk,"
                                 "gunlukkirasi=:kira,turu=:turu,sicilno=:sicil"),
                  QStringLiteral("Where komno=:kono")},
                 values, boxLabels());
    dmodul->trans->commitRetaining();
    // Reruns the search with the current search text before showing the notice.
    cxButton1Click();
    ui::Messages::information(changedText());
    db::DataSet *q = dmodul->QryKomisAra;
    // Refetches the current record only when the rerun query is open and has rows.
    if (q->active() && !q->isEmpty())
        q->refresh();
}

void Tfrmkomisyoncu::dxBarButton2Click() {
    if (ui::Messages::deleteQuestion(deleteQuestion())) {
        // The key is taken from the spin box's text through ui::toInteger, not through number().
        runStatement(dmodul->IBSQL1, {QStringLiteral("Delete From Kmsy Where Komno=:km")},
                     {ui::toInteger(cxSpinEdit1->text())});
        cxButton1Click();
        ui::Messages::information(deletedText());
    }
    // The boxes are cleared whether or not the deletion was confirmed.
    resetBoxes();
}

void Tfrmkomisyoncu::dxBarButton3Click() {
    close();
}

} // namespace hal
