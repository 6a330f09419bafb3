/*
 * Builds the list window its subclasses fill in: the constructor lays out toolbar, search box,
 * read-only grid and status bar, and wires each command to a handler. Key presses from the search
 * box's line edit and from the grid reach eventFilter, which routes them to cxTextEdit1KeyDown or
 * cxGrid1DBTableView1KeyDown and stops them only when the handler accepted them or failed. A
 * resize of the grid's viewport queues fitColumns, which spreads the viewport's width over the
 * visible columns. Subclasses call search to re-query with the typed text, and pick to hand the
 * current row's code to a registered receiver before closing.
 */
#include "masterdata/registerlist.h"

#include "core/tdmodul.h"
#include "core/util_export.h"
#include "masterdata/registerscreen.h"
#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/handlers.h"
#include "platform/ui/screens.h"
#include "platform/ui/settingsstore.h"
#include "platform/ui/toolbar.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace hal {

RegisterList::RegisterList(const QString &objectName, const QString &caption,
                           const QString &storageName, const QString &deleteCaption,
                           const QString &exportCaption, QWidget *parent)
    : ui::ScreenDialog(parent), storageName_(storageName) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The "QDialog#name" selector matches only this dialog, so the child widgets keep their own
    // backgrounds.
    setStyleSheet(QStringLiteral("QDialog#%1 { background: white; }").arg(objectName));

    dxBarManager1 = new ui::Toolbar(this);
    dxBarButton1 = dxBarManager1->addCommand(QStringLiteral("YENİ EKLE [F7]"));
    dxBarButton4 = dxBarManager1->addCommand(QStringLiteral("DEĞİŞTİR [F4]"));
    dxBarButton2 = dxBarManager1->addCommand(deleteCaption);
    dxBarManager1->addSeparator();
    dxBarButton6 = dxBarManager1->addCommand(exportCaption, QKeySequence());
    dxBarManager1->addSeparator();
    dxBarButton5 = dxBarManager1->addCommand(QStringLiteral("SEÇ"), QKeySequence());
    dxBarButton3 = dxBarManager1->addCloseCommand(QStringLiteral("KAPAT [ESC]"));
    ui::onCommand(dxBarButton1, &QAction::triggered, this, [this] { dxBarButton1Click(); });
    ui::onCommand(dxBarButton4, &QAction::triggered, this, [this] { dxBarButton4Click(); });
    ui::onCommand(dxBarButton2, &QAction::triggered, this, [this] { dxBarButton2Click(); });
    ui::onCommand(dxBarButton6, &QAction::triggered, this, &RegisterList::dxBarButton6Click);
    ui::onCommand(dxBarButton5, &QAction::triggered, this, [this] { dxBarButton5Click(); });
    ui::onCommand(dxBarButton3, &QAction::triggered, this, &RegisterList::dxBarButton3Click);

    cxTextEdit1 = new ui::TextEdit(this);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    // Not a tab stop: it has the focus when the list opens, Down leaves it for the
    // grid and Up on the grid's first row comes back.
    cxTextEdit1->setFocusPolicy(Qt::ClickFocus);
    // The key filter sits on the inner line edit, because that is the widget the typed keys are
    // sent to.
    cxTextEdit1->lineEdit()->setFocusPolicy(Qt::ClickFocus);
    cxTextEdit1->lineEdit()->installEventFilter(this);
    ui::onCommand(cxTextEdit1, &ui::DataEditor::valueChanged, this,
                  [this] { cxTextEdit1PropertiesChange(); });

    cxGrid1DBTableView1 = new ui::DataGrid(this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setReadOnly(true);
    cxGrid1DBTableView1->setRowSelect(true);
    cxGrid1DBTableView1->setShowGrid(false);
    cxGrid1DBTableView1->setFooterVisible(true);
    cxGrid1DBTableView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid itself is filtered for its keys, and its viewport for the Resize events that drive
    // fitColumns.
    cxGrid1DBTableView1->installEventFilter(this);
    cxGrid1DBTableView1->viewport()->installEventFilter(this);
    ui::onCommand(cxGrid1DBTableView1, &QAbstractItemView::doubleClicked, this,
                  [this] { dxBarButton5Click(); });

    dxStatusBar1 = new QStatusBar(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(dxBarManager1);
    layout->addWidget(cxTextEdit1);
    layout->addWidget(cxGrid1DBTableView1, 1);
    layout->addWidget(dxStatusBar1);
    // The window is at least as wide as the toolbar needs; a toolbar asking for 900 pixels makes
    // the start size 900 by 520 instead of 780 by 520.
    setMinimumWidth(dxBarManager1->sizeHint().width());
    resize(std::max(minimumWidth(), 780), 520);

    // The first time, with nothing stored, over the window that opened the list.
    centreWhenFirstShown(
        !ui::SettingsStore(storageName_).contains(objectName + QStringLiteral("/geometry")));
    new ui::WindowSettings(this, storageName_);
}

RegisterList::~RegisterList() = default;

void RegisterList::screenShown() {
    // FormShow runs guarded, so the focus still goes to the search box when FormShow fails.
    ui::guarded([this] { FormShow(); });
    cxTextEdit1->setFocus();
}

// Example: visible widths 100, 200 and 100 (total 400) in a room of 630 become 157, 315 and 157
// after integer division, 629 in all. The last column then gets the missing 1 and ends at 158.
void RegisterList::fitColumns() {
    // The columns share the grid's width in the proportions of their widths.
    auto *grid = cxGrid1DBTableView1;
    const auto &cols = grid->columns();
    int total = 0;
    for (size_t i = 0; i < cols.size(); ++i)
        if (grid->isColumnVisible(static_cast<int>(i)))
            total += cols[i].width;
    const int room = grid->viewport()->width();
    // There is nothing to share while no visible column has a width or the viewport has no width
    // yet.
    if (total <= 0 || room <= 0)
        return;
    int used = 0;
    int last = -1;
    for (size_t i = 0; i < cols.size(); ++i) {
        const int c = static_cast<int>(i);
        if (!grid->isColumnVisible(c))
            continue;
        const int w = cols[i].width * room / total;
        grid->setColumnWidth(c, w);
        used += w;
        last = c;
    }
    // The rounding remainder goes to the last visible column, so together the columns fill the
    // viewport exactly.
    if (last >= 0)
        grid->setColumnWidth(last, grid->columnWidth(last) + room - used);
}

bool RegisterList::eventFilter(QObject *watched, QEvent *event) {
    if (watched == cxGrid1DBTableView1->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &RegisterList::fitColumns, Qt::QueuedConnection);
    if (event->type() == QEvent::KeyPress) {
        // A handler accepts the keys it takes; the rest go on as they came.
        auto &key = *static_cast<QKeyEvent *>(event);
        // The flag is kept so that a key neither handler takes can be passed on unchanged.
        const bool accepted = key.isAccepted();
        if (watched == cxTextEdit1->lineEdit() || watched == cxGrid1DBTableView1) {
            // Cleared first, so that key.isAccepted afterwards shows only whether the handler took
            // the key.
            key.ignore();
            // A key whose handler failed has been answered with the error box.
            if (!ui::guarded([&] {
                    if (watched == cxGrid1DBTableView1)
                        cxGrid1DBTableView1KeyDown(key);
                    else
                        cxTextEdit1KeyDown(key);
                }))
                return true;
            // An accepted key is consumed here, so the line edit or grid never handles it as well.
            if (key.isAccepted())
                return true;
            key.setAccepted(accepted);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegisterList::cxTextEdit1KeyDown(QKeyEvent &key) {
    // Only a plain Down moves on; with Shift or another modifier the key stays with the line edit.
    if (key.key() == Qt::Key_Down && key.modifiers() == Qt::NoModifier) {
        cxGrid1DBTableView1->setFocus();
        key.accept();
    }
}

void RegisterList::cxGrid1DBTableView1KeyDown(QKeyEvent &key) {
    // KeypadModifier is allowed because the keypad's Enter key carries it.
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier)
        return;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
        key.accept();
        dxBarButton5Click();
    } else if (key.key() == Qt::Key_Up && cxGrid1DBTableView1->currentIndex().row() <= 0) {
        key.accept();
        cxTextEdit1->setFocus();
    }
}

// Example: with "ab" typed, lines are {select, where + " :komadi"} and params {"%ab%"}; with an
// empty box the select stands alone and nothing is bound.
void RegisterList::search(db::DataSet *ds, const QString &select, const QString &where) {
    QStringList lines = {select};
    QVariantList params;
    const QString text = cxTextEdit1->text();
    if (!text.isEmpty()) {
        // The typed text goes to the database as a parameter, never into the statement.
        lines << where + QStringLiteral(" :komadi");
        params << QStringLiteral("%") + text + QStringLiteral("%");
    }
    // requery binds by position, so ":komadi" is parameter 0.
    RegisterScreen::requery(ds, lines, params);
}

std::optional<qint64> RegisterList::currentCode(const QString &codeField) const {
    db::DataSet *ds = cxGrid1DBTableView1->dataSet();
    // A missing, closed or empty dataset gives nullopt, so pick then delivers nothing.
    if (!ds || !ds->active() || ds->isEmpty())
        return std::nullopt;
    return ds->field(codeField).asInteger();
}

void RegisterList::pick(const QStringList &targets, PickKind kind, const QString &codeField) {
    if (targets.contains(pickRegistry().PickTarget)) {
        if (const auto code = currentCode(codeField))
            pickRegistry().deliver(kind, *code);
    }
    // The list closes whether or not a code was delivered.
    close();
}

void RegisterList::dxBarButton6Click() {
    // The grid is exported through the data module's save dialog, with "xls" as the extension.
    ExportGrid(dmodul->SaveDialog1, cxGrid1DBTableView1, QStringLiteral("xls"));
}

void RegisterList::dxBarButton3Click() {
    close();
}

} // namespace hal
