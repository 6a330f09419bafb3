/*
 * The constants screen: six rate boxes and two name boxes bound to the data module's DsSabit
 * source, plus a stamp text box kept in a text file rather than in the database. The constructor
 * builds and aligns the layout, sets the tab order and Enter handling, registers the stamp text as
 * the report variable "kase" and loads the file. The destructor unregisters that variable. Storing
 * commits each bound editor and posts the SABIT row, giving it a SIRA key when it is new. The
 * stamp file is written when the screen closes, through screenClosing calling FormCloseQuery.
 */
#include "admin/tfrmsabit.h"
#include "core/reportvariables.h"

#include "admin/tfrmayar.h"
#include "core/identitykey.h"
#include "core/tdmodul.h"
#include "core/textfile.h"
#include "platform/ui/application.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/handlers.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"
#include "platform/ui/style.h"
#include "platform/ui/toolbar.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace hal {

Tfrmsabit *frmsabit = nullptr;

namespace {

// Builds one rate box bound to the given SABIT field. It shows five decimals with thousands
// grouped, and the same pattern with a minus sign for negatives. dmodul must already exist when
// this is called.
ui::CurrencyEdit *rateBox(QWidget *parent, const QString &field) {
    auto *box = new ui::CurrencyEdit(parent);
    box->setDecimals(5);
    box->setDisplayFormat(QStringLiteral(",0.00000;-,0.00000"));
    box->setDataBinding(dmodul->DsSabit, field);
    box->setMinimumWidth(140);
    return box;
}

} // namespace

Tfrmsabit::Tfrmsabit(QWidget *parent) : ui::ScreenDialog(parent) {
    setObjectName(QStringLiteral("frmsabit"));
    setWindowTitle(QStringLiteral("SABİT TANIMLARI"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    dxBarManager1 = new ui::Toolbar(this);
    dxBarButton1 = dxBarManager1->addCommand(QStringLiteral("KAYDET [F2]"));
    // The empty key sequence leaves "Bakım" without a shortcut; only its settings icon marks it.
    dxBarButton5 = dxBarManager1->addCommand(QStringLiteral("Bakım"), QKeySequence(),
                                             ui::drawnIcon(ui::IconKind::Settings));
    dxBarButton3 = dxBarManager1->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    ui::onCommand(dxBarButton1, &QAction::triggered, this, &Tfrmsabit::dxBarButton1Click);
    ui::onCommand(dxBarButton5, &QAction::triggered, this, &Tfrmsabit::dxBarButton5Click);
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &Tfrmsabit::dxBarButton3Click);

    auto *rates = new QGroupBox(QStringLiteral("Oranlar"), this);
    auto *rateForm = new QFormLayout(rates);
    cxCurrencyEdit1 = rateBox(rates, QStringLiteral("RUSUM"));
    cxCurrencyEdit2 = rateBox(rates, QStringLiteral("STOPAJ"));
    cxCurrencyEdit3 = rateBox(rates, QStringLiteral("KOMISYON"));
    cxCurrencyEdit4 = rateBox(rates, QStringLiteral("MFS"));
    cxCurrencyEdit5 = rateBox(rates, QStringLiteral("KDV"));
    cxCurrencyEdit6 = rateBox(rates, QStringLiteral("ISGALIYE"));
    rateForm->addRow(QStringLiteral("Hal Rüsumu"), cxCurrencyEdit1);
    rateForm->addRow(QStringLiteral("Stopaj"), cxCurrencyEdit2);
    rateForm->addRow(QStringLiteral("Komisyon"), cxCurrencyEdit3);
    rateForm->addRow(QStringLiteral("M.F.S."), cxCurrencyEdit4);
    rateForm->addRow(QStringLiteral("K.D.V."), cxCurrencyEdit5);
    rateForm->addRow(QStringLiteral("İşgaliye Tutarı"), cxCurrencyEdit6);

    auto *officials = new QGroupBox(QStringLiteral("Yetkililer"), this);
    auto *officialForm = new QFormLayout(officials);
    cxTextEdit1 = new ui::TextEdit(officials);
    cxTextEdit1->setDataBinding(dmodul->DsSabit, QStringLiteral("HALMUDURU"));
    cxTextEdit2 = new ui::TextEdit(officials);
    cxTextEdit2->setDataBinding(dmodul->DsSabit, QStringLiteral("TAHAKKUKMEMURU"));
    cxTextEdit1->setMinimumWidth(220);
    officialForm->addRow(QStringLiteral("Hal Müdürü"), cxTextEdit1);
    officialForm->addRow(QStringLiteral("Tahakkuk Memuru"), cxTextEdit2);

    auto *stamp = new QWidget(this);
    auto *stampLayout = new QVBoxLayout(stamp);
    stampLayout->setContentsMargins(0, 0, 0, 0);
    Label9 = new QLabel(QStringLiteral("Kaşe"), stamp);
    QFont bold = Label9->font();
    bold.setBold(true);
    Label9->setFont(bold);
    Memo1 = new ui::MemoEdit(stamp);
    Memo1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Memo1->setMinimumSize(260, 160);
    Memo1->textEdit()->setToolTip(
        QStringLiteral("Raporlarda basılan kaşe metni. Yeni satır: Shift+Enter"));
    stampLayout->addWidget(Label9);
    stampLayout->addWidget(Memo1, 1);

    // Both groups' boxes start at the same place.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("Tahakkuk Memuru")) + 8;
    // Every label in both forms is widened to the width of the longest caption plus 8 pixels. The
    // boxes then start in one column, whichever group they belong to.
    for (QFormLayout *form : {rateForm, officialForm})
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem *item = form->itemAt(row, QFormLayout::LabelRole))
                item->widget()->setMinimumWidth(labelWidth);
    auto *left = new QVBoxLayout;
    left->addWidget(rates);
    left->addWidget(officials);
    left->addStretch(1);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(10, 8, 10, 10);
    body->setSpacing(12);
    body->addLayout(left);
    body->addWidget(stamp, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(dxBarManager1);
    root->addLayout(body);
    root->setSizeConstraint(QLayout::SetFixedSize);

    // editors_ holds the bound boxes that dxBarButton1Click commits. The stamp memo is left out
    // because it is stored to its file, not to the row.
    editors_ = {cxCurrencyEdit1, cxCurrencyEdit2, cxCurrencyEdit3, cxCurrencyEdit4,
                cxCurrencyEdit5, cxCurrencyEdit6, cxTextEdit1,     cxTextEdit2};
    // The tab chain runs down the rates, then the two names, and ends in the stamp box.
    setTabOrder(cxCurrencyEdit1, cxCurrencyEdit2);
    setTabOrder(cxCurrencyEdit2, cxCurrencyEdit3);
    setTabOrder(cxCurrencyEdit3, cxCurrencyEdit4);
    setTabOrder(cxCurrencyEdit4, cxCurrencyEdit5);
    setTabOrder(cxCurrencyEdit5, cxCurrencyEdit6);
    setTabOrder(cxCurrencyEdit6, cxTextEdit1);
    setTabOrder(cxTextEdit1, cxTextEdit2);
    setTabOrder(cxTextEdit2, Memo1);

    // The screen sees the keys first, inside the stamp box too: there Enter moves on
    // like everywhere else, and Shift+Enter or Ctrl+Enter starts a new line.
    keyPreview_ = new ui::KeyPreview(this);
    // With this off, the key preview acts on Enter inside the memo as well. The filter installed
    // next stops that same Enter from also adding a line.
    keyPreview_->setMemoKeepsKeys(false);
    Memo1->textEdit()->installEventFilter(this);

    // The variable reads the memo when a report asks for it, so text typed but not yet written to
    // the file prints too.
    reportVariables().add(QStringLiteral("kase"), this, [this] { return QVariant(Memo1->text()); });
    frmsabit = this;

    // A missing stamp file is reported and start-up goes on with an empty stamp.
    ui::guarded([this] { FormCreate(); });
}

Tfrmsabit::~Tfrmsabit() {
    // The variable is removed by name and owner, so no report calls into a destroyed screen.
    reportVariables().remove(QStringLiteral("kase"), this);
    // The pointer is cleared only while it still points here, so a newer screen's pointer is kept.
    if (frmsabit == this)
        frmsabit = nullptr;
}

void Tfrmsabit::FormCreate() {
    // Clearing first leaves the box empty if reading the file fails. The lines are joined with
    // '\n', so the lines "A" and "B" become "A\nB".
    Memo1->clear();
    Memo1->setValue(TextFile::readLines(kaseFileName()).join(QLatin1Char('\n')));
}

void Tfrmsabit::FormCloseQuery() {
    // An empty memo writes no lines at all, not one empty line. Otherwise the text is split at
    // each '\n', so "A\nB" is written as two lines, the reverse of FormCreate.
    const QString text = Memo1->text();
    TextFile::writeLines(kaseFileName(),
                         text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
}

void Tfrmsabit::dxBarButton1Click() {
    // What is typed in the focused box counts, also when F2 comes before leaving it;
    // text that is not a number stops the store with the conversion error.
    for (ui::DataEditor *box : editors_)
        box->commit();
    db::DataSet *ds = dmodul->tblsabit;
    // edit() is called even when nothing changed, so the post always stores the row.
    ds->edit();
    // This acts only while the data set is inserting with SIRA still empty, so an existing row
    // keeps its key.
    takeIdentityKey(*ds, QStringLiteral("SABIT"), QStringLiteral("SIRA"));
    ds->post();
    ui::Messages::information(QStringLiteral("Bilgiler Kaydedildi"));
}

void Tfrmsabit::dxBarButton5Click() {
    ui::runPerUse<TFrmAyar>(FrmAyar);
}

void Tfrmsabit::dxBarButton3Click() {
    close();
}

bool Tfrmsabit::eventFilter(QObject *watched, QEvent *event) {
    // Only key presses in the memo's text edit are handled here; every other event goes to the
    // base filter.
    if (watched == Memo1->textEdit() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Any Enter is swallowed below, so a new line has to be inserted by hand when Shift or
            // Control is held.
            if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
                Memo1->textEdit()->insertPlainText(QStringLiteral("\n"));
            // A plain Enter has already moved the focus on; it adds no line.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace hal
