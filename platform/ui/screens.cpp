#include "platform/ui/screens.h"

#include <QApplication>
#include <QScreen>

namespace hal::ui {

namespace {
ModalExec &modalExec() {
    static ModalExec exec;
    return exec;
}
} // namespace

void setModalExec(ModalExec exec) {
    modalExec() = std::move(exec);
}

int execModal(QDialog &dialog) {
    if (modalExec()) {
        dialog.setModal(true);
        dialog.show();
        const int result = modalExec()(dialog);
        dialog.hide();
        return result;
    }
    return dialog.exec();
}

void centreOn(QWidget *window, const QWidget *over) {
    window->adjustSize();
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (const QScreen *s = window->screen())
        area = s->availableGeometry();
    if (area.isValid()) {
        QRect r = window->frameGeometry();
        r.moveCenter(area.center());
        window->move(r.topLeft());
    }
}

void makeLongLived(QWidget *screen, QWidget *mainWindow) {
    const bool visible = screen->isVisible();
    screen->setParent(mainWindow, screen->windowFlags() | Qt::Window | Qt::Dialog);
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    if (visible)
        screen->show();
}

void showLongLived(QWidget *screen, QWidget *mainWindow) {
    if (!mainWindow)
        mainWindow = screen->parentWidget();
    if (!screen->isVisible()) {
        if (auto *dlg = qobject_cast<QDialog *>(screen))
            dlg->setModal(false);
        centreOn(screen, mainWindow);
        screen->show();
    }
    screen->raise();
    screen->activateWindow();
}

} // namespace hal::ui
