#pragma once

#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>

class QGroupBox;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QStatusBar;
class QVBoxLayout;

namespace hal::db {
class DataSet;
class Statement;
} // namespace hal::db

namespace hal::ui {
class KeyPreview;
class Toolbar;
} // namespace hal::ui

namespace hal {

// What the register screens (products, agents, producers, merchants) share:
// a fixed-size dialog with the toolbar on top, the screen's own controls in body(),
// a status bar without panels at the bottom. The window sees every key before its
// controls: FormKeyDown first, then Enter and Down move the focus to the next
// control in tab order and Up to the previous one, and the key still reaches the
// control. FormShow runs each time the window is shown; closing only hides it.
class RegisterScreen : public QDialog {
    Q_OBJECT
public:
    explicit RegisterScreen(QWidget *parent = nullptr);
    ~RegisterScreen() override;

    ui::Toolbar *toolbar() const { return toolbar_; }
    QWidget *body() const { return body_; }
    QStatusBar *statusBar() const { return statusBar_; }

    // A key pressed anywhere in the window, before the control has it; true
    // swallows it (no focus move, the control never sees it).
    virtual bool FormKeyDown(QKeyEvent &key);

    // The texts of the register screens' result boxes.
    static QString savedText();
    static QString changedText();
    static QString deletedText();

    // --- statements without a result grid (the shared IBSQL1 of the data module,
    // or a screen's own) ---
    // Closes st, replaces its text by lines, binds params by position (first is 0,
    // in the order they stand in the text) and runs it. labels name the params in the
    // same order for a refusal of a too-long text (the labels of the boxes they come from).
    static void runStatement(db::Statement *st, const QStringList &lines,
                             const QVariantList &params = {}, const QStringList &labels = {});
    // As runStatement, then the named column of the first row (null without rows).
    static QVariant statementValue(db::Statement *st, const QStringList &lines,
                                   const QVariantList &params, const QString &column);
    // Closes ds, replaces its select statement by lines, binds params by position
    // and opens it again.
    static void requery(db::DataSet *ds, const QStringList &lines, const QVariantList &params = {});

    // --- the data-bound screens (producers, merchants) ---
    // As runStatement; whether the statement returned a row.
    static bool rowExists(db::Statement *st, const QStringList &lines, const QVariantList &params);
    // Stores the current record (editing it first when it is only shown) and commits
    // the dataset's transaction, retaining it.
    static void postAndCommit(db::DataSet *ds);
    // Deletes the current record (a new one not yet stored is dropped) and commits
    // the dataset's transaction, retaining it.
    static void deleteAndCommit(db::DataSet *ds);

protected:
    virtual void FormShow() {}
    void showEvent(QShowEvent *event) override;

    // Fixes the window to the size its layout asks for.
    void fixSize();

    // A framed group of labelled entry boxes, one per row, the label left of its
    // box; the tab order follows the order of adding.
    QGroupBox *addEntryGroup(const QString &title);
    QLabel *addEntry(QGroupBox *group, const QString &label, QWidget *box);
    // The key box of a register: light aqua background, label in maroon.
    static void markKeyBox(QWidget *box, QLabel *label);
    // Search box, search button and grid keep out of the tab order: Enter and the
    // arrows walk the entry boxes only.
    static void keepOutOfTabOrder(QWidget *w);

private:
    ui::Toolbar *toolbar_;
    QWidget *body_;
    QStatusBar *statusBar_;
    ui::KeyPreview *keys_;
    QWidget *lastInTab_ = nullptr;
};

// The grid of a register screen. mousePressed follows every mouse button pressed
// in it, after the grid has moved its current row under the mouse.
class RegisterGrid : public ui::DataGrid {
    Q_OBJECT
public:
    using ui::DataGrid::DataGrid;

signals:
    void mousePressed(QMouseEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace hal
