/*
 * Data-aware edit boxes that show one field of a dataset's current record and write the user's
 * changes back. DataEditor holds the binding and its signal connections, watches its inner
 * widget's events, and drives the cycle: refresh loads the field through showValue, while
 * userEdited and commit take editValue and write it with writeField, starting an append or edit
 * when needed. A text that does not convert stays pending (dirty_) until focus leaves the box,
 * where finishEditing reports it and brings the focus back. Subclasses supply the inner widget,
 * showValue, editValue, checkText and applyReadOnly, and pass unconsumed events to the base
 * filter. The updating_ and writing_ flags keep a box's own changes from echoing back through the
 * dataset's signals.
 */
#include "platform/ui/dataeditors.h"

#include "platform/db/dataset.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/fieldtypes.h"
#include "platform/ui/handlers.h"
#include "platform/ui/style.h"
#include "platform/ui/textconversion.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidgetAction>

namespace hal::ui {

using db::DataSet;

// ---------------------------------------------------------------- DataEditor

namespace {
// Focus that goes to another window (a message box) or a popup and comes back is
// not the user leaving or entering the box.
bool passingFocus(QEvent *event) {
    // Only focus events carry a reason, so any other event is never passing focus.
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}
} // namespace

namespace {

// Looks for the label beside box: the form layout's label for it, the grid cell to its left, or
// the item just before it in a box layout. It then searches nested layouts and returns the first
// label found.
QString labelIn(QLayout *layout, QWidget *box) {
    if (!layout)
        return {};
    if (auto *form = qobject_cast<QFormLayout *>(layout))
        if (auto *label = qobject_cast<QLabel *>(form->labelForField(box)))
            return label->text();
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        const int at = grid->indexOf(box);
        if (at >= 0) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            QLayoutItem *left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            if (auto *label = left ? qobject_cast<QLabel *>(left->widget()) : nullptr)
                return label->text();
        }
    }
    // Only the item just before the box counts, so a box at index 0 has no label here.
    if (auto *box_ = qobject_cast<QBoxLayout *>(layout)) {
        const int at = box_->indexOf(box);
        if (at > 0)
            if (auto *label = qobject_cast<QLabel *>(box_->itemAt(at - 1)->widget()))
                return label->text();
    }
    for (int i = 0; i < layout->count(); ++i)
        if (const QString found = labelIn(layout->itemAt(i)->layout(), box); !found.isEmpty())
            return found;
    return {};
}

// The text of the label that names a box: its buddy, or the label beside it.
QString labelOf(QWidget *box) {
    // A label whose buddy is the box or its focus proxy wins over the layout search. The result
    // drops mnemonic ampersands and trailing colons and spaces, so "&Tutar: " gives "Tutar".
    QWidget *parent = box->parentWidget();
    if (!parent)
        return {};
    QString text;
    for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == box || (box->focusProxy() && label->buddy() == box->focusProxy()))
            text = label->text();
    if (text.isEmpty())
        text = labelIn(parent->layout(), box);
    text.remove(QLatin1Char('&'));
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text.trimmed();
}

} // namespace

void DataEditor::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The dataset names a refused field by the label the user reads beside the box
    // (the first box or grid column that shows the field names it).
    if (DataSet *ds = dataSet(); ds && !field_.isEmpty() && !ds->hasFieldLabel(field_))
        if (const QString label = labelOf(this); !label.isEmpty())
            ds->setFieldLabel(field_, label);
}

// No margins, so the inner widget lines up with plain widgets. The fixed vertical policy keeps
// one-line boxes from growing in height.
DataEditor::DataEditor(QWidget *parent) : QWidget(parent) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Drops the dataset connections made in setDataBinding.
DataEditor::~DataEditor() {
    for (const auto &c : connections_)
        disconnect(c);
}

// Called once by each subclass constructor. The inner widget takes focus for the editor and its
// events pass through eventFilter.
void DataEditor::setInner(QWidget *inner) {
    inner_ = inner;
    layout()->addWidget(inner);
    setFocusProxy(inner);
    inner->installEventFilter(this);
}

DataSet *DataEditor::dataSet() const {
    return source_ ? source_->dataSet() : nullptr;
}

int DataEditor::fieldIndex() const {
    DataSet *ds = dataSet();
    return ds && ds->active() && !field_.isEmpty() ? ds->fieldIndex(field_) : -1;
}

// The old connections are dropped first, so rebinding does not refresh twice. The final refresh
// shows the field at once.
void DataEditor::setDataBinding(db::DataSource *source, const QString &field) {
    for (const auto &c : connections_)
        disconnect(c);
    connections_.clear();
    source_ = source;
    field_ = field;
    if (DataSet *ds = dataSet()) {
        connections_.push_back(connect(ds, &DataSet::reset, this, &DataEditor::refresh));
        connections_.push_back(connect(ds, &DataSet::currentChanged, this, &DataEditor::refresh));
        connections_.push_back(connect(ds, &DataSet::rowChanged, this, &DataEditor::onRowChanged));
        connections_.push_back(
            connect(ds, &DataSet::fieldChanged, this, &DataEditor::onFieldChanged));
        // A state change refreshes only when this box is not writing and holds no pending text, so
        // the edit started by writeField does not overwrite what was typed.
        connections_.push_back(connect(ds, &DataSet::stateChanged, this, [this] {
            if (!writing_ && !dirty_)
                refresh();
        }));
    }
    refresh();
}

// Only a change to the current record repaints, and only when nothing is pending.
void DataEditor::onRowChanged(int row) {
    DataSet *ds = dataSet();
    if (!writing_ && !dirty_ && ds && row == ds->currentRow())
        refresh();
}

// Unlike a row change, a change to this very field replaces pending text, since refresh clears
// dirty_.
void DataEditor::onFieldChanged(int row, int column) {
    DataSet *ds = dataSet();
    if (!writing_ && ds && row == ds->currentRow() && column == fieldIndex())
        refresh();
}

// updating_ is held for the whole call, so widget signals raised by showValue are not taken as
// user edits. A null value is shown when the field is not found, or the dataset has no fetched
// record and is not being edited.
void DataEditor::refresh() {
    if (!isBound())
        return;
    updating_ = true;
    const auto done = qScopeGuard([this] { updating_ = false; });
    DataSet *ds = dataSet();
    const int f = fieldIndex();
    const bool hasRecord = f >= 0 && (ds->fetchedCount() > 0 || ds->inEditing());
    showValue(hasRecord ? ds->field(f).value() : QVariant());
    dirty_ = false;
}

// Does nothing when unbound or inactive. writing_ keeps the signals raised by the write from
// refreshing this box. An empty dataset gets a new record, and otherwise the current record is put
// into edit.
void DataEditor::writeField(const QVariant &value) {
    DataSet *ds = dataSet();
    if (!ds || !ds->active())
        return;
    writing_ = true;
    const auto done = qScopeGuard([this] { writing_ = false; });
    if (!ds->inEditing()) {
        // As with the classic data controls, typing into an empty dataset starts a record.
        if (ds->isEmpty())
            ds->append();
        else
            ds->edit();
    }
    ds->field(field_).setValue(value);
}

// Without a known field the text is returned unchanged. Otherwise textToFieldValue converts it by
// the column's kind.
QVariant DataEditor::convertForField(const QString &text) const {
    const int f = fieldIndex();
    if (f < 0)
        return text;
    return textToFieldValue(db::columnKind(dataSet()->column(f)), text);
}

// A value set by the program is shown under updating_, so it does not count as a user edit. It is
// then written when bound, and valueChanged is emitted either way.
void DataEditor::setValue(const QVariant &value) {
    {
        updating_ = true;
        const auto done = qScopeGuard([this] { updating_ = false; });
        showValue(value);
    }
    dirty_ = false;
    if (isBound())
        writeField(editValue());
    emit valueChanged();
}

// valueChanged is emitted even for an unbound box. When bound to an active dataset, each change
// that converts is written at once, and one that does not stays dirty_ until the box is left.
void DataEditor::userEdited() {
    if (updating_)
        return;
    emit valueChanged();
    if (!isBound() || !dataSet()->active())
        return;
    dirty_ = true;
    QVariant v;
    try {
        v = editValue();
    } catch (const ConversionError &) {
        return; // stays pending; leaving the box reports it
    }
    writeField(v);
    dirty_ = false;
}

// checkText runs first, so an invalid text fails even when nothing is pending.
void DataEditor::commit() {
    checkText();
    if (!dirty_ || !isBound())
        return;
    writeField(editValue());
    dirty_ = false;
}

// leaveFailed_ records whether guarded reported commit as failed. editingFinished is emitted only
// on success.
bool DataEditor::finishEditing() {
    leaveFailed_ = !guarded([this] { commit(); });
    if (!leaveFailed_) {
        emit editingFinished();
        return true;
    }
    // The box keeps the focus and the typed text, as with a refused exit. The focus comes
    // back after the error box and after whatever took it.
    QTimer::singleShot(0, inner_, [w = QPointer<QWidget>(inner_)] {
        if (w)
            w->setFocus(Qt::OtherFocusReason);
    });
    return false;
}

int DataEditor::asInteger() const {
    return toInteger(text());
}
double DataEditor::asFloat() const {
    return toFloat(text());
}

void DataEditor::setReadOnly(bool on) {
    readOnly_ = on;
    applyReadOnly(on);
}

bool DataEditor::eventFilter(QObject *watched, QEvent *event) {
    if (watched == inner_) {
        if (event->type() == QEvent::FocusOut) {
            // What was typed stays pending, and no error box can call up another one.
            if (passingFocus(event))
                return QWidget::eventFilter(watched, event);
            // The result is not needed here: on failure the timer brings the focus back.
            finishEditing();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // When the focus has already moved on (the window's Enter-to-next), leaving
            // the box has done the work.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
                !qobject_cast<QPlainTextEdit *>(inner_) && inner_->hasFocus()) {
                // On failure the Enter key is swallowed so the window does not move on. A plain
                // text edit is left out so Enter still makes a new line.
                if (!finishEditing())
                    return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- TextEdit

TextEdit::TextEdit(QWidget *parent) : DataEditor(parent), edit_(new QLineEdit(this)) {
    setInner(edit_);
    // With upper_ set, typed text is upper-cased with DisplayFormat's locale. The cursor is put
    // back because setText moves it to the end.
    onCommand(edit_, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (upper_) {
            const QString up = DisplayFormat::locale().toUpper(t);
            if (up != t) {
                const int pos = edit_->cursorPosition();
                edit_->setText(up);
                edit_->setCursorPosition(pos);
            }
        }
        userEdited();
    });
}

QString TextEdit::text() const {
    return edit_->text();
}

void TextEdit::setMaxLength(int n) {
    edit_->setMaxLength(n);
}

void TextEdit::setPasswordMask(QChar mask) {
    // The line edit takes a new mask character only from a style change, and a style
    // sheet set before the first polish brings none.
    edit_->ensurePolished();
    // The character is given by its Unicode code point number, the form this style sheet property
    // takes.
    edit_->setStyleSheet(
        QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(mask.unicode()));
    edit_->setEchoMode(QLineEdit::Password);
}

void TextEdit::showValue(const QVariant &value) {
    edit_->setText(editText(value));
}

// An unbound box returns the raw text, and a bound one converts it to the field's type.
QVariant TextEdit::editValue() const {
    if (!isBound())
        return edit_->text();
    return convertForField(edit_->text());
}

void TextEdit::applyReadOnly(bool on) {
    edit_->setReadOnly(on);
}

// ---------------------------------------------------------------- ButtonEdit

ButtonEdit::ButtonEdit(QWidget *parent) : TextEdit(parent), button_(new QToolButton(this)) {
    button_->setText(QStringLiteral("…"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setToolTip(QStringLiteral("Listeden seç [F4]"));
    layout()->addWidget(button_);
    connect(button_, &QToolButton::clicked, this, &ButtonEdit::buttonClicked);
}

// F4 without modifiers emits both f4Pressed and buttonClicked and consumes the key. Other keys go
// on to TextEdit's filter, so Enter and focus handling still apply.
bool ButtonEdit::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4 &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        emit f4Pressed();
        emit buttonClicked();
        return true;
    }
    return TextEdit::eventFilter(watched, event);
}

// ---------------------------------------------------------------- DateEdit

namespace {
// An empty masked box still holds its separators and blanks, so emptiness is tested as having no
// digit.
bool noDigits(const QString &t) {
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

DateEdit::DateEdit(QWidget *parent)
    : DataEditor(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    // Two digits, dot, two digits, dot, four digits, with '_' shown for unfilled places.
    edit_->setInputMask(QStringLiteral("00.00.0000;_"));
    setInner(edit_);
    button_->setIcon(drawnIcon(IconKind::Calendar));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setToolTip(QStringLiteral("Takvim"));
    layout()->addWidget(button_);
    onCommand(button_, &QToolButton::clicked, this, &DateEdit::showCalendar);
    onCommand(edit_, &QLineEdit::textEdited, this, [this] {
        // Only a whole date or an empty box counts; part of a date waits.
        const QString t = edit_->text();
        if (noDigits(t) || QDate::fromString(t, DisplayFormat::dateFormat()).isValid())
            userEdited();
    });
    setMaximumWidth(150);
}

// Gives an empty string for an empty box rather than the mask's separators.
QString DateEdit::text() const {
    return noDigits(edit_->text()) ? QString() : edit_->text();
}

QDate DateEdit::date() const {
    return value().toDate();
}

// lastGood_ records the last valid date shown, or null.
void DateEdit::showValue(const QVariant &value) {
    const QDate d = value.toDate();
    lastGood_ = d.isValid() ? QVariant(d) : QVariant();
    edit_->setText(d.isValid() ? DisplayFormat::date(d) : QString());
}

// An empty box gives null. Otherwise checkText throws ConversionError for an incomplete or
// impossible date before it is parsed.
QVariant DateEdit::editValue() const {
    const QString t = edit_->text();
    if (noDigits(t))
        return {};
    checkText();
    return QDate::fromString(t, DisplayFormat::dateFormat());
}

void DateEdit::checkText() const {
    const QString t = edit_->text();
    if (!noDigits(t) && !QDate::fromString(t, DisplayFormat::dateFormat()).isValid())
        throw ConversionError(invalidDateMessage());
}

void DateEdit::applyReadOnly(bool on) {
    edit_->setReadOnly(on);
    button_->setEnabled(!on);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event) {
    // Typing overwrites the mask from its start: a date put in the box (today's, or one
    // given when the screen opened) would otherwise take no key, the cursor standing
    // after its last digit. Tab does this by itself; a screen's own focus does not.
    if (watched == edit_ && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::TabFocusReason &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::BacktabFocusReason &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason)
        QTimer::singleShot(0, edit_, [e = QPointer<QLineEdit>(edit_)] {
            if (e && e->hasFocus())
                e->setCursorPosition(0);
        });
    if (watched == edit_ && event->type() == QEvent::FocusOut && !passingFocus(event)) {
        // An unbound box keeps the accepted value as lastGood_. Returning false without the base
        // filter lets the line edit handle the focus loss without finishing the edit a second
        // time.
        if (finishEditing() && !isBound())
            lastGood_ = editValue();
        return false;
    }
    return DataEditor::eventFilter(watched, event);
}

// The menu deletes itself on close. The calendar opens on the box's date, or today when there is
// none. A picked date goes through userEdited like typed text.
void DateEdit::showCalendar() {
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto *cal = new QCalendarWidget(menu);
    cal->setLocale(DisplayFormat::locale());
    cal->setGridVisible(true);
    const QDate d = date();
    cal->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    auto *action = new QWidgetAction(menu);
    action->setDefaultWidget(cal);
    menu->addAction(action);
    onCommand(cal, &QCalendarWidget::activated, this, [this, menu](const QDate &picked) {
        menu->close();
        edit_->setText(DisplayFormat::date(picked));
        lastGood_ = picked;
        userEdited();
    });
    // A single click counts as a pick, not only a double click or Enter.
    connect(cal, &QCalendarWidget::clicked, cal, &QCalendarWidget::activated);
    // Opens just below the box.
    menu->popup(mapToGlobal(QPoint(0, height())));
}

// ---------------------------------------------------------------- NumberEdit

NumberEdit::NumberEdit(QWidget *parent) : DataEditor(parent), edit_(new QLineEdit(this)) {
    setInner(edit_);
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No keystroke filter: a text that is no number is refused with a message when the
    // box is left, rather than keys silently swallowed.
    onCommand(edit_, &QLineEdit::textEdited, this, [this] { userEdited(); });
}

// The display format applies only while the box is not focused, and the text is reshown at once.
void NumberEdit::setDisplayFormat(const QString &format) {
    format_ = format;
    showText(editing_);
}

// While focused this is the typed text; otherwise it is the edit text of the stored value.
QString NumberEdit::text() const {
    return editing_ ? edit_->text() : editText(shown_);
}

void NumberEdit::showText(bool focused) {
    edit_->setText(focused ? editText(shown_) : DisplayFormat::format(shown_, format_));
}

// The value is stored as a double, or null for a missing or null value.
void NumberEdit::showValue(const QVariant &value) {
    if (value.isValid() && !value.isNull())
        shown_ = value.toDouble();
    else
        shown_ = QVariant();
    showText(editing_);
}

// Outside editing, the stored value is returned. While editing, the typed text is parsed and
// rounded to decimals_ places when decimals_ is 0 or more; -1 keeps every digit.
QVariant NumberEdit::editValue() const {
    if (!editing_)
        return shown_;
    const QString t = edit_->text();
    if (t.trimmed().isEmpty())
        return {};
    const double v = toFloat(t);
    return decimals_ >= 0 ? DisplayFormat::round(v, decimals_) : v;
}

void NumberEdit::applyReadOnly(bool on) {
    edit_->setReadOnly(on);
}

// toFloat is called only for its check, and its result is dropped.
void NumberEdit::checkText() const {
    if (editing_ && !edit_->text().trimmed().isEmpty())
        toFloat(edit_->text());
}

bool NumberEdit::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress) {
            // The keypad's decimal key types the decimal comma whatever the layout says.
            auto *ke = static_cast<QKeyEvent *>(event);
            // The keypad's decimal key inserts a comma and is consumed, so the key's own character
            // never reaches the box.
            if ((ke->modifiers() & Qt::KeypadModifier) && ke->text() == QLatin1String(".") &&
                !edit_->isReadOnly()) {
                edit_->insert(QStringLiteral(","));
                userEdited();
                return true;
            }
        }
        // On entry the box switches from the formatted display to the plain edit text.
        if (event->type() == QEvent::FocusIn && !editing_) {
            editing_ = true;
            showText(true);
        } else if (event->type() == QEvent::FocusOut && !passingFocus(event)) {
            // On failure the box stays in editing mode with the typed text. Returning false still
            // lets the line edit see the focus loss.
            if (!finishEditing())
                return false; // keeps the typed text until it is a number
            editing_ = false;
            const QString t = edit_->text();
            if (t.trimmed().isEmpty()) {
                shown_ = QVariant();
            } else if (isFloat(t)) {
                const double v = toFloat(t);
                shown_ = decimals_ >= 0 ? DisplayFormat::round(v, decimals_) : v;
            }
            showText(false);
            return false;
        }
    }
    return DataEditor::eventFilter(watched, event);
}

// Money boxes round to two decimals and use the money display format.
CurrencyEdit::CurrencyEdit(QWidget *parent) : NumberEdit(parent) {
    setDecimals(2);
    setDisplayFormat(DisplayFormat::money());
}

// ---------------------------------------------------------------- SpinEdit

SpinEdit::SpinEdit(QWidget *parent)
    : DataEditor(parent), edit_(new QLineEdit(this)), up_(new QToolButton(this)),
      down_(new QToolButton(this)) {
    setInner(edit_);
    edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Allows an optional sign followed by digits, so an empty box or a lone sign is also accepted
    // while typing.
    edit_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^[-+]?[0-9]*$")), edit_));
    auto *buttons = new QWidget(this);
    auto *col = new QVBoxLayout(buttons);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (QToolButton *b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        // Small stacked arrows that repeat while held, and never take the focus from the line
        // edit.
        b->setFixedSize(16, 12);
        b->setAutoRepeat(true);
        col->addWidget(b);
    }
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    layout()->addWidget(buttons);
    onCommand(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
    onCommand(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
    onCommand(edit_, &QLineEdit::textEdited, this, [this] { userEdited(); });
}

QString SpinEdit::text() const {
    return edit_->text();
}

// A read-only box does not step. Empty or non-integer text counts as 0, so up from an empty box
// gives "1".
void SpinEdit::stepBy(int steps) {
    if (isReadOnly())
        return;
    const QString t = edit_->text();
    const int v = (isInteger(t) ? toInteger(t) : 0) + steps;
    edit_->setText(QString::number(v));
    userEdited();
}

void SpinEdit::showValue(const QVariant &value) {
    edit_->setText(editText(value));
}

QVariant SpinEdit::editValue() const {
    const QString t = edit_->text();
    if (t.trimmed().isEmpty())
        return {};
    return toInteger(t);
}

void SpinEdit::checkText() const {
    if (!edit_->text().trimmed().isEmpty())
        toInteger(edit_->text());
}

void SpinEdit::applyReadOnly(bool on) {
    edit_->setReadOnly(on);
    up_->setEnabled(!on);
    down_->setEnabled(!on);
}

bool SpinEdit::eventFilter(QObject *watched, QEvent *event) {
    // The wheel steps only when the box has focus, so scrolling a form over it changes nothing.
    // Each wheel event is one step, whatever its delta.
    if (watched == edit_ && event->type() == QEvent::Wheel && edit_->hasFocus()) {
        stepBy(static_cast<QWheelEvent *>(event)->angleDelta().y() > 0 ? 1 : -1);
        return true;
    }
    return DataEditor::eventFilter(watched, event);
}

// ---------------------------------------------------------------- ComboEdit

ComboEdit::ComboEdit(QWidget *parent) : DataEditor(parent), combo_(new QComboBox(this)) {
    // Typing is allowed, but NoInsert keeps typed text out of the item list.
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    setInner(combo_);
    onCommand(combo_, &QComboBox::activated, this, [this] { userEdited(); });
    onCommand(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { userEdited(); });
}

QString ComboEdit::text() const {
    return itemText(combo_->currentText());
}

// Matches typed text against the items, trimmed and upper-cased with DisplayFormat's locale, and
// returns the item's own spelling. Typed " abc" gives the item "Abc". Without a match, the typed
// text comes back unchanged.
QString ComboEdit::itemText(const QString &typed) const {
    const QLocale &turkish = DisplayFormat::locale();
    const QString wanted = turkish.toUpper(typed.trimmed());
    for (int i = 0; i < combo_->count(); ++i)
        if (turkish.toUpper(combo_->itemText(i)) == wanted)
            return combo_->itemText(i);
    return typed;
}

bool ComboEdit::eventFilter(QObject *watched, QEvent *event) {
    // Leaving the box shows the item a typed text stands for.
    if (watched == combo_ && event->type() == QEvent::FocusOut && !passingFocus(event) &&
        combo_->isEditable()) {
        const QString item = itemText(combo_->currentText());
        if (item != combo_->currentText())
            showValue(item); // no user signal: the field got the item's text while typing
    }
    return DataEditor::eventFilter(watched, event);
}

// The current text is kept across the reload. showValue reselects a matching item, or leaves no
// index selected.
void ComboEdit::setItems(const QStringList &items) {
    const QString keep = combo_->currentText();
    combo_->clear();
    combo_->addItems(items);
    showValue(keep);
}

QStringList ComboEdit::items() const {
    QStringList out;
    for (int i = 0; i < combo_->count(); ++i)
        out << combo_->itemText(i);
    return out;
}

// The connection is made again on each enable, because the combo's line edit is created anew when
// it becomes editable.
void ComboEdit::setTypingAllowed(bool on) {
    const QString keep = combo_->currentText();
    combo_->setEditable(on);
    if (on) {
        combo_->setInsertPolicy(QComboBox::NoInsert);
        onCommand(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { userEdited(); });
    }
    showValue(keep);
}

// findText needs an exact match, and -1 clears the selection. An editable combo shows the text
// even when no item matches.
void ComboEdit::showValue(const QVariant &value) {
    const QString t = editText(value);
    const int i = combo_->findText(t);
    combo_->setCurrentIndex(i);
    if (combo_->isEditable())
        combo_->setEditText(t);
}

QVariant ComboEdit::editValue() const {
    const QString t = text();
    if (!isBound())
        return t;
    return convertForField(t);
}

void ComboEdit::applyReadOnly(bool on) {
    combo_->setEnabled(!on);
}

// ---------------------------------------------------------------- LookupComboEdit

LookupComboEdit::LookupComboEdit(QWidget *parent)
    : DataEditor(parent), combo_(new QComboBox(this)), model_(new DataSetModel(this)) {
    // The list is read-only, and a table view shows its columns as the popup, one row selected at
    // a time.
    model_->setReadOnly(true);
    setInner(combo_);
    auto *view = new QTableView(combo_);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    view->horizontalHeader()->setStretchLastSection(true);
    combo_->setModel(model_);
    combo_->setView(view);
    onCommand(combo_, &QComboBox::activated, this, [this] { userEdited(); });
    // When the list reloads, a bound box reloads from its field and an unbound box reselects the
    // key it last showed.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (isBound())
            refresh();
        else
            showValue(pendingKey_);
    });
}

LookupComboEdit::~LookupComboEdit() = default;

// Each shown field is both the caption and the field of its column. The popup is at least 250
// pixels wide, or 160 per column.
void LookupComboEdit::setList(DataSet *list, const QString &keyField,
                              const QStringList &shownFields, bool listHeader) {
    list_ = list;
    keyField_ = keyField;
    std::vector<GridColumn> cols;
    for (const QString &f : shownFields) {
        GridColumn c;
        c.caption = f;
        c.field = f;
        cols.push_back(c);
    }
    model_->setColumns(std::move(cols));
    model_->setDataSet(list);
    auto *view = static_cast<QTableView *>(combo_->view());
    view->horizontalHeader()->setVisible(listHeader);
    view->setMinimumWidth(qMax(250, 160 * static_cast<int>(shownFields.size())));
    view->resizeColumnsToContents();
    if (isBound())
        refresh();
    else
        showValue(pendingKey_);
}

// The whole list is fetched before the search, so keys in unfetched rows are found. Keys are
// compared by editText, so values of different types match when they show the same text.
int LookupComboEdit::rowOfKey(const QVariant &key) const {
    if (!list_ || !list_->active() || key.isNull() || !key.isValid())
        return -1;
    const int k = list_->fieldIndex(keyField_);
    if (k < 0)
        return -1;
    if (!list_->allFetched())
        list_->fetchAll();
    const QString wanted = editText(key);
    for (int r = 0; r < list_->fetchedCount(); ++r)
        if (editText(list_->valueAt(r, k)) == wanted)
            return r;
    return -1;
}

QString LookupComboEdit::text() const {
    return combo_->currentText();
}

// The key is remembered, so a list set or reloaded later can still select it.
void LookupComboEdit::showValue(const QVariant &value) {
    pendingKey_ = value;
    combo_->setCurrentIndex(rowOfKey(value));
}

// Gives the key of the selected row, or null when no row is selected or the key field is unknown.
QVariant LookupComboEdit::editValue() const {
    const int row = combo_->currentIndex();
    if (!list_ || !list_->active() || row < 0 || row >= list_->fetchedCount())
        return {};
    const int k = list_->fieldIndex(keyField_);
    return k < 0 ? QVariant() : list_->valueAt(row, k);
}

void LookupComboEdit::applyReadOnly(bool on) {
    combo_->setEnabled(!on);
}

// In a clearable, writable box, Delete and Backspace call clear and are consumed.
bool LookupComboEdit::eventFilter(QObject *watched, QEvent *event) {
    if (clearable_ && watched == combo_ && event->type() == QEvent::KeyPress && !isReadOnly()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            clear();
            return true;
        }
    }
    return DataEditor::eventFilter(watched, event);
}

// ---------------------------------------------------------------- MemoEdit

MemoEdit::MemoEdit(QWidget *parent) : DataEditor(parent), edit_(new QPlainTextEdit(this)) {
    setInner(edit_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Tab moves the focus on instead of typing a tab character.
    edit_->setTabChangesFocus(true);
    // textChanged also fires for setPlainText in showValue, but updating_ makes userEdited ignore
    // it.
    onCommand(edit_, &QPlainTextEdit::textChanged, this, [this] { userEdited(); });
}

QString MemoEdit::text() const {
    return edit_->toPlainText();
}

void MemoEdit::showValue(const QVariant &value) {
    edit_->setPlainText(editText(value));
}

QVariant MemoEdit::editValue() const {
    const QString t = edit_->toPlainText();
    if (!isBound())
        return t;
    // A bound box writes null for empty text rather than an empty string.
    return t.isEmpty() ? QVariant() : QVariant(t);
}

void MemoEdit::applyReadOnly(bool on) {
    edit_->setReadOnly(on);
}

} // namespace hal::ui
