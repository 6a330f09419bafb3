#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace hal::ui {

// Lets an entry screen see keys before its controls: Enter/Return and Down move the
// focus to the next control in tab order, Up to the previous one; the key then goes
// on to the control that had it. Grids, open combo popups and (unless turned off)
// multi-line memos keep these keys for themselves; Enter still presses a focused
// button. Two exceptions to passing keys on: an arrow that moved the focus away
// from a closed drop-down list is not passed on (it would change the choice), and
// Enter that no control took does not press the dialog's default button.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Watches every control of window's window; owned by it.
    explicit KeyPreview(QWidget *window);
    ~KeyPreview() override;

    void setMemoKeepsKeys(bool on) { memoKeepsKeys_ = on; }
    bool memoKeepsKeys() const { return memoKeepsKeys_; }

    // Moves the focus within the window as the keys do; false when nothing takes it.
    bool moveFocus(bool forward);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keepsKeys(QWidget *w, int key) const;

    QPointer<QWidget> window_;
    bool memoKeepsKeys_ = true;
};

} // namespace hal::ui
