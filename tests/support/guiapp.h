#pragma once

#include <QEvent>
#include <QObject>
#include <QProgressDialog>
#include <QString>

namespace hal::test {

// The program's own application object (with its general error box), made once
// for a widget test program.
void ensureApplication();

// Installed as the application's event filter: presses "İptal" as soon as a progress
// dialog shows, noting what it said.
class CancelOnShow : public QObject {
public:
    QString said;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            if (auto *dialog = qobject_cast<QProgressDialog *>(watched)) {
                said = dialog->labelText();
                QMetaObject::invokeMethod(dialog, "cancel");
            }
        return false;
    }
};

} // namespace hal::test
