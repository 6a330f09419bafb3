#pragma once

// What the agent, producer and merchant screen tests share: the data module on a
// fresh database, scripted message boxes, a settings folder of the test's own, and a
// few ways to act as the keyboard does.
#include "core/pickregistry.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/screens.h"
#include "platform/ui/settingsstore.h"
#include "tests/support/datamoduletest.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace hal::test {

class RegistersTest : public DataModuleTest {
protected:
    void SetUp() override {
        DataModuleTest::SetUp();
        ui::SettingsStore::setFolder(settings.path());
        pickRegistry().PickTarget.clear();
    }
    void TearDown() override {
        pickRegistry().PickTarget.clear();
        ui::SettingsStore::setFolder(QString());
        DataModuleTest::TearDown();
    }

    // Runs SQL and commits, as data stored earlier by some workstation.
    void stored(const QString &sql, const QVariantList &params = {}) {
        pending(sql, params);
        dm->trans->commitRetaining();
    }
    // What another workstation sees: only what is committed.
    QVariant committed(const QString &sql, const QVariantList &params = {}) {
        Session other(tdb.location());
        return other.exec(sql, params);
    }

    static void show(QWidget *w) {
        w->show();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
    }
    // Types text key by key, as a keyboard would (also letters QTest cannot name).
    static void typeText(QWidget *w, const QString &text) {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    // Reads the rows a grid would read as the user scrolls down.
    static void scrollToEnd(ui::DataGrid *grid) {
        auto *model = grid->dataModel();
        while (model->canFetchMore({}))
            model->fetchMore({});
    }
    // The grid's texts of a column, in the order shown.
    static QStringList column(ui::DataGrid *grid, int col) {
        scrollToEnd(grid);
        QStringList out;
        auto *model = grid->dataModel();
        for (int r = 0; r < model->recordCount(); ++r)
            out << model->cellText(r, col);
        return out;
    }
    static void selectRow(ui::DataGrid *grid, int row) {
        scrollToEnd(grid);
        grid->setCurrentIndex(grid->model()->index(row, 1));
    }
    // A picture of a screen in build/shots/, for a look by eye.
    static void shot(QWidget *w, const QString &name) {
        QDir().mkpath(QStringLiteral(HAL_BINARY_DIR "/shots"));
        QCoreApplication::processEvents();
        w->grab().save(QStringLiteral(HAL_BINARY_DIR "/shots/") + name + QStringLiteral(".png"));
    }

    // A screen that receives picks under a text while it is open.
    struct Receiver {
        explicit Receiver(const QString &target)
            : registration(target, [this](PickKind k, qint64 c) {
                  got = {k, c};
              }) {}
        std::optional<std::pair<PickKind, qint64>> got;
        PickReceiver registration;
    };

    QTemporaryDir settings;
    ui::ModalScript messages;
};

} // namespace hal::test
