#pragma once

#include "platform/db/dataset.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace hal::ui {

class DataSetModel;

// The common base of the entry boxes. Bound to a data source and a field, a box
// shows the field of the current record and follows it on scroll, refresh, post and
// reset; typing puts the dataset into editing (edit() from browse) and writes the
// field as soon as the text converts, and at the latest when the box is left, where
// a text that does not convert raises the conversion error. Unbound, the box simply
// holds its value (register and report screens).
class DataEditor : public QWidget {
    Q_OBJECT
public:
    explicit DataEditor(QWidget *parent = nullptr);
    ~DataEditor() override;

    void setDataBinding(db::DataSource *source, const QString &field);
    db::DataSource *dataSource() const { return source_; }
    QString dataField() const { return field_; }
    db::DataSet *dataSet() const;
    bool isBound() const { return dataSet() != nullptr && !field_.isEmpty(); }

    // The value typed or shown: null when empty. May raise ConversionError.
    QVariant value() const { return editValue(); }
    // Shows a value; a bound box also writes it into the field.
    void setValue(const QVariant &value);
    virtual QString text() const = 0;
    void clear() { setValue(QVariant()); }
    // The text as a whole number or float, raising the conversion errors.
    int asInteger() const;
    double asFloat() const;

    virtual void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }

    // Writes what was typed and not yet written; raises ConversionError, also for a
    // typed text that is no value of the box's kind (an unbound number or date box).
    void commit();
    bool pending() const { return dirty_; }
    // Shows the field again, dropping what was typed.
    void refresh();

signals:
    // The user changed the value (or setValue did).
    void valueChanged();
    // The box was left or Enter was pressed in it.
    void editingFinished();

protected:
    virtual void showValue(const QVariant &value) = 0;
    virtual QVariant editValue() const = 0;
    virtual void applyReadOnly(bool on) = 0;
    // The value to write for a typed text, converted for the field's type.
    QVariant convertForField(const QString &text) const;
    // Raises ConversionError when the typed text is no value of the box's kind.
    virtual void checkText() const {}
    // The user leaves the box or presses Enter in it: checks and writes what was typed.
    // A refusal shows the general error box and keeps the focus in the box (false).
    bool finishEditing();
    // Subclasses call this after each change the user makes.
    void userEdited();
    // The inner control: its focus-out commits, it takes the focus for the box.
    void setInner(QWidget *inner);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool updating() const { return updating_; }
    // The last focus-out could not write the typed text (its error has been shown).
    bool leaveFailed() const { return leaveFailed_; }

private:
    void writeField(const QVariant &value);
    void onFieldChanged(int row, int column);
    void onRowChanged(int row);
    int fieldIndex() const;

    QPointer<db::DataSource> source_;
    QString field_;
    QWidget *inner_ = nullptr;
    std::vector<QMetaObject::Connection> connections_;
    bool dirty_ = false;
    bool writing_ = false;
    bool updating_ = false;
    bool readOnly_ = false;
    bool leaveFailed_ = false;
};

// A one-line text box.
class TextEdit : public DataEditor {
    Q_OBJECT
public:
    explicit TextEdit(QWidget *parent = nullptr);
    QString text() const override;
    void setText(const QString &text) { setValue(text); }
    QLineEdit *lineEdit() const { return edit_; }
    // Turns every typed letter into upper case (Turkish rules: i → İ).
    void setUpperCase(bool on) { upper_ = on; }
    void setMaxLength(int n);
    void setPasswordMask(QChar mask = QLatin1Char('#'));

protected:
    void showValue(const QVariant &value) override;
    QVariant editValue() const override;
    void applyReadOnly(bool on) override;
    QLineEdit *edit_;

private:
    bool upper_ = false;
};

// A text box with a "…" button; the button and F4 in the box both emit buttonClicked.
class ButtonEdit : public TextEdit {
    Q_OBJECT
public:
    explicit ButtonEdit(QWidget *parent = nullptr);
    QToolButton *button() const { return button_; }

signals:
    void buttonClicked();
    void f4Pressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *button_;
};

// A date typed through the mask dd.MM.yyyy, or chosen from a calendar; may be empty.
// Its value is a valid date or null: a date that does not exist ("31.02.2026") is
// refused with "Geçerli bir tarih giriniz." and the box keeps the focus.
class DateEdit : public DataEditor {
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);
    QString text() const override;
    QDate date() const;
    void setDate(const QDate &d) { setValue(d.isValid() ? QVariant(d) : QVariant()); }
    QLineEdit *lineEdit() const { return edit_; }

protected:
    void showValue(const QVariant &value) override;
    QVariant editValue() const override;
    void applyReadOnly(bool on) override;
    void checkText() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCalendar();
    QLineEdit *edit_;
    QToolButton *button_;
    QVariant lastGood_;
};

// A number with a fixed count of decimals; shown in its display format while not
// being typed into, plainly (decimal comma) while it has the focus. Typed the Turkish
// way ("1.250,5"; the keypad's decimal key types the comma); a text that is no number
// is refused with the conversion error and the box keeps the focus.
class NumberEdit : public DataEditor {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);
    QString text() const override;
    void setDecimals(int n) { decimals_ = n; }
    int decimals() const { return decimals_; }
    void setDisplayFormat(const QString &format);
    QString displayFormat() const { return format_; }
    double number() const { return value().toDouble(); }
    QLineEdit *lineEdit() const { return edit_; }

protected:
    void showValue(const QVariant &value) override;
    QVariant editValue() const override;
    void applyReadOnly(bool on) override;
    void checkText() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showText(bool focused);
    QLineEdit *edit_;
    int decimals_ = -1;
    bool editing_ = false; // has the focus: shows the plain text being typed
    QString format_;
    QVariant shown_;
};

// A money amount: two decimals and ",0.00;-,0.00" unless told otherwise.
class CurrencyEdit : public NumberEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget *parent = nullptr);
};

// A whole number with step buttons (mouse wheel and the small arrows).
class SpinEdit : public DataEditor {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);
    QString text() const override;
    QLineEdit *lineEdit() const { return edit_; }
    void stepBy(int steps);

protected:
    void showValue(const QVariant &value) override;
    QVariant editValue() const override;
    void applyReadOnly(bool on) override;
    void checkText() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *edit_;
    QToolButton *up_;
    QToolButton *down_;
};

// A drop-down list of fixed items in which text may also be typed. A typed text that
// equals an item but for its case (Turkish rules: "sebze", "DİĞER") counts as that
// item's own text, so filters on the stored value find it.
class ComboEdit : public DataEditor {
    Q_OBJECT
public:
    explicit ComboEdit(QWidget *parent = nullptr);
    QString text() const override;
    // The item a text stands for, or the text itself when it names no item.
    QString itemText(const QString &typed) const;
    void setItems(const QStringList &items);
    QStringList items() const;
    // Off: only the items can be chosen.
    void setTypingAllowed(bool on);
    QComboBox *comboBox() const { return combo_; }

protected:
    void showValue(const QVariant &value) override;
    QVariant editValue() const override;
    void applyReadOnly(bool on) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *combo_;
};

// A drop-down list of the rows of a list dataset: its value is the key field of the
// chosen row, its text the first shown field; the popup shows the shown fields as
// columns, with a header when asked for.
class LookupComboEdit : public DataEditor {
    Q_OBJECT
public:
    explicit LookupComboEdit(QWidget *parent = nullptr);
    ~LookupComboEdit() override;
    void setList(db::DataSet *list, const QString &keyField, const QStringList &shownFields,
                 bool listHeader = false);
    db::DataSet *list() const { return list_; }
    QString text() const override;
    QComboBox *comboBox() const { return combo_; }
    // The view row holding a key; -1 when the list has none.
    int rowOfKey(const QVariant &key) const;
    // Delete and Backspace empty the choice: for a filter box, where empty means all.
    void setClearable(bool on) { clearable_ = on; }

protected:
    void showValue(const QVariant &value) override;
    QVariant editValue() const override;
    void applyReadOnly(bool on) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool clearable_ = false;
    QComboBox *combo_;
    DataSetModel *model_;
    QPointer<db::DataSet> list_;
    QString keyField_;
    QVariant pendingKey_;
};

// A multi-line text box.
class MemoEdit : public DataEditor {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget *parent = nullptr);
    QString text() const override;
    QPlainTextEdit *textEdit() const { return edit_; }

protected:
    void showValue(const QVariant &value) override;
    QVariant editValue() const override;
    void applyReadOnly(bool on) override;

private:
    QPlainTextEdit *edit_;
};

} // namespace hal::ui
