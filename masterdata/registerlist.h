#pragma once

#include "core/pickregistry.h"
#include "platform/ui/screendialog.h"
#include "platform/ui/datagrid.h"

#include <QDialog>
#include <QStringList>
#include <optional>

class QAction;
class QStatusBar;

namespace hal::db {
class DataSet;
class DataSource;
} // namespace hal::db

namespace hal::ui {
class TextEdit;
class Toolbar;
} // namespace hal::ui

namespace hal {

// What the agent, producer and merchant lists share: a resizable white window with
// the toolbar "YENİ EKLE [F7]", "DEĞİŞTİR [F4]", the delete command, "Excel Aktar",
// "SEÇ" and "KAPAT [ESC]"; the search box across the whole width under it, which
// re-queries on every change of its text; the read-only grid with a row count in the
// footer; a status bar without panels. Down in the search box goes into the grid,
// Up on the grid's first row back to the box; Enter and a double click in the grid
// pick the row. The window's position and size live under a storage name.
class RegisterList : public ui::ScreenDialog {
    Q_OBJECT
public:
    ~RegisterList() override;

    ui::Toolbar *dxBarManager1;
    QAction *dxBarButton1;     // YENİ EKLE [F7]
    QAction *dxBarButton4;     // DEĞİŞTİR [F4]
    QAction *dxBarButton2;     // delete
    QAction *dxBarButton6;     // export
    QAction *dxBarButton5;     // SEÇ
    QAction *dxBarButton3;     // KAPAT [ESC]
    ui::TextEdit *cxTextEdit1; // search text
    ui::DataGrid *cxGrid1DBTableView1;
    QStatusBar *dxStatusBar1;

    QString storageName() const { return storageName_; }

    // The handlers every list has; the lists fill in what differs.
    virtual void cxTextEdit1PropertiesChange() = 0;
    virtual void dxBarButton5Click() = 0; // SEÇ
    virtual void dxBarButton1Click() = 0;
    virtual void dxBarButton4Click() = 0;
    virtual void dxBarButton2Click() = 0;
    void dxBarButton6Click();
    void dxBarButton3Click();
    void cxTextEdit1KeyDown(QKeyEvent &key);
    void cxGrid1DBTableView1KeyDown(QKeyEvent &key);

protected:
    RegisterList(const QString &objectName, const QString &caption, const QString &storageName,
                 const QString &deleteCaption, const QString &exportCaption, QWidget *parent);

    // Runs when the window is shown, before the focus goes to the search box.
    virtual void FormShow() {}
    void screenShown() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Closes ds, replaces its select statement by select, plus the line
    // "<where> :komadi" bound to "%" + search text + "%" when the box holds text.
    void search(db::DataSet *ds, const QString &select, const QString &where);
    // The "SEÇ" of a list: when PickTarget is one of the texts this list serves,
    // the receiver registered under it gets the current row's code; then the list
    // closes. A left-over text of another list, or of a screen that is closed,
    // writes nowhere.
    void pick(const QStringList &targets, PickKind kind, const QString &codeField);
    // The current row's code as a whole number; nullopt when the grid shows no row.
    std::optional<qint64> currentCode(const QString &codeField) const;

private:
    void fitColumns();

    QString storageName_;
};

} // namespace hal
