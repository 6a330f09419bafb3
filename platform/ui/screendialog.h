#pragma once

#include <QDialog>

namespace hal::ui {

// A screen that closes one way: Esc, the window's close box and the screen's own close
// command all go through closeEvent, which runs its closing work; a failure there is
// shown and the screen closes all the same (a modal screen that cannot close would
// hold the whole program). Its opening work runs each time the program shows it.
class ScreenDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    void reject() override;

protected:
    // The first time it is shown, centred over the window that opened it.
    void centreWhenFirstShown(bool on) { centreFirst_ = on; }
    virtual void screenShown() {}
    virtual void screenClosing() {}
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool closing_ = false;
    bool centreFirst_ = false;
};

} // namespace hal::ui
