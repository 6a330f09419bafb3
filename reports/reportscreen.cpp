/*
 * Builds the frame every report screen shares: a vertical stack of toolbar, filter area, results
 * area and status bar, with only the results area taking extra height. Subclass constructors fill
 * the filter box through addField, addDate, addHint and addChoiceGroup, and each field and choice
 * is chained into the tab order through lastInTab_ in the order it is added. setResultGrid places
 * the grid and remembers it for exportResult. printTemplate and exportResult work through the
 * global data module dmodul, and requery swaps a data set's statement and bound values.
 */
#include "reports/reportscreen.h"

#include "core/tdmodul.h"
#include "core/util_export.h"
#include "platform/db/dataset.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/handlers.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/messages.h"
#include "platform/ui/textconversion.h"
#include "platform/ui/toolbar.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace hal {

namespace {
// Preferred size is kWidth by kHeight; the minimum is kMinWidth by kMinHeight, cut down to what
// the primary screen has.
constexpr int kWidth = 1000;
constexpr int kHeight = 640;
constexpr int kMinWidth = 1000;
constexpr int kMinHeight = 600;
} // namespace

ReportScreen::ReportScreen(QWidget *parent)
    : ui::ScreenDialog(parent), toolbar_(new ui::Toolbar(this)), filterBox_(new QGroupBox(this)),
      fields_(new QGridLayout), choices_(new QHBoxLayout), statusBar_(new QStatusBar(this)) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    // No outer margins or spacing, so the toolbar and status bar reach the window edges; the
    // filter area and results area set their own margins.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);

    auto *filter = new QHBoxLayout(filterBox_);
    filter->setContentsMargins(10, 6, 10, 8);
    filter->setSpacing(14);
    auto *left = new QVBoxLayout;
    fields_->setHorizontalSpacing(8);
    fields_->setVerticalSpacing(6);
    left->addLayout(fields_);
    // The stretch under the grid of fields keeps the fields at the top when the choice groups
    // beside them are taller.
    left->addStretch(1);
    filter->addLayout(left);
    choices_->setSpacing(10);
    filter->addLayout(choices_);
    // The trailing stretch keeps the fields and choice groups packed to the left.
    filter->addStretch(1);
    auto *filterArea = new QWidget(this);
    auto *filterAreaLayout = new QVBoxLayout(filterArea);
    filterAreaLayout->setContentsMargins(8, 4, 8, 6);
    filterAreaLayout->addWidget(filterBox_);
    layout->addWidget(filterArea);

    results_ = new QWidget(this);
    auto *resultsLayout = new QVBoxLayout(results_);
    resultsLayout->setContentsMargins(8, 0, 8, 8);
    resultsLayout->setSpacing(6);
    // Stretch factor 1 gives all extra height to the results area; the toolbar, filter area and
    // status bar keep their hint heights.
    layout->addWidget(results_, 1);

    statusBar_->setSizeGripEnabled(true);
    layout->addWidget(statusBar_);
    // Showing centres the window at its size hint, which a window gets only up to
    // two thirds of the screen; the grid wants more, as far as the screen has it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setMinimumSize(QSize(kMinWidth, kMinHeight)
                           .boundedTo(screen->availableGeometry().size() - QSize(16, 48)));
}

// expandedTo never returns less than 1000x640 but grows with the layout, so a layout hint of
// 1100x500 gives 1100x640.
QSize ReportScreen::sizeHint() const {
    return QSize(kWidth, kHeight).expandedTo(QDialog::sizeHint());
}

ReportScreen::~ReportScreen() = default;

QString ReportScreen::notACodeText(const QString &typed) {
    return QStringLiteral("'%1' geçerli bir komisyoncu kodu değil: kod bir tam sayı olmalı.")
        .arg(typed);
}

// Pair p takes grid columns 2p and 2p+1, so pair 1 puts the label in column 2 and the box in
// column 3. An empty label still creates a QLabel, and the buddy lets the label's mnemonic move
// focus to the box.
QLabel *ReportScreen::addField(int row, int pair, const QString &label, QWidget *box) {
    auto *l = new QLabel(label, filterBox_);
    l->setBuddy(box);
    box->setParent(filterBox_);
    fields_->addWidget(l, row, pair * 2);
    fields_->addWidget(box, row, pair * 2 + 1);
    // Only the first widget added has no predecessor in the tab chain.
    if (lastInTab_)
        QWidget::setTabOrder(lastInTab_, box);
    lastInTab_ = box;
    return l;
}

ui::DateEdit *ReportScreen::addDate(int row, int pair, const QString &label, const QString &name) {
    auto *box = new ui::DateEdit(filterBox_);
    box->setObjectName(name);
    box->setMinimumWidth(130);
    addField(row, pair, label, box);
    return box;
}

QLabel *ReportScreen::addHint(const QString &text, const QString &name) {
    auto *hint = new QLabel(text, filterBox_);
    hint->setObjectName(name);
    hint->setStyleSheet(QStringLiteral("color: #800000; font-weight: bold;"));
    // Goes on a new row below every row added so far, so it must be called after the fields. It
    // spans all used columns and at least two, so with pairs 0 to 3 it spans 8 columns. Hints stay
    // out of the tab order.
    fields_->addWidget(hint, fields_->rowCount(), 0, 1, qMax(2, fields_->columnCount()));
    return hint;
}

QGroupBox *
ReportScreen::addChoiceGroup(const QString &title,
                             std::initializer_list<std::pair<QRadioButton **, QString>> choices) {
    auto *group = new QGroupBox(title, filterBox_);
    // The bold title must fit, also over short choices.
    QFont bold = group->font();
    bold.setBold(true);
    // Minimum width is the bold title's text width plus 36 pixels.
    group->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(title) + 36);
    auto *column = new QVBoxLayout(group);
    column->setSpacing(2);
    // Each new button is written back through its member pointer so the subclass can read it
    // later. Buttons sharing the group as parent are mutually exclusive, and none is checked here.
    for (const auto &[member, caption] : choices) {
        auto *choice = new QRadioButton(caption, group);
        column->addWidget(choice);
        if (lastInTab_)
            QWidget::setTabOrder(lastInTab_, choice);
        lastInTab_ = choice;
        *member = choice;
    }
    column->addStretch(1);
    // AlignTop keeps each group at its own height instead of stretching it to the row.
    choices_->addWidget(group, 0, Qt::AlignTop);
    return group;
}

void ReportScreen::setResultGrid(ui::DataGrid *grid) {
    grid_ = grid;
    grid->setParent(results_);
    grid->setReadOnly(true);
    grid->setShowGrid(true);
    grid->setColumnChooser(false);
    // Index 0 puts the grid above anything already added with addBelowGrid. The cast relies on
    // results_ still holding the QVBoxLayout made in the constructor.
    static_cast<QVBoxLayout *>(results_->layout())->insertWidget(0, grid, 1);
}

void ReportScreen::addBelowGrid(QWidget *widget) {
    widget->setParent(results_);
    // Appended after the grid and any widgets added before it.
    results_->layout()->addWidget(widget);
}

void ReportScreen::useKeyPreview() {
    new ui::KeyPreview(this);
}

void ReportScreen::printTemplate(const QString &fileName) {
    dmodul->frReport1->loadFromFile(fileName);
    dmodul->frReport1->showReport(this);
}

void ReportScreen::exportResult() {
    // Exports grid_ as set by setResultGrid through the data module's save dialog, with "xls" as
    // the format argument.
    ExportGrid(dmodul->SaveDialog1, grid_, QStringLiteral("xls"));
}

std::optional<int> ReportScreen::codeOf(ui::TextEdit *box) {
    const QString text = box->text();
    // The text must pass isInteger before toInteger is used; "12a" gets the warning instead, and
    // the caller stops on nullopt.
    if (ui::isInteger(text))
        return ui::toInteger(text);
    ui::Messages::warning(notACodeText(text));
    box->setFocus();
    return std::nullopt;
}

void ReportScreen::requery(db::DataSet *ds, const QStringList &lines,
                           std::initializer_list<std::pair<const char *, QVariant>> params) {
    // The data set is closed before the statement and parameters change, then reopened so the new
    // statement runs. Parameter names are converted as Latin-1.
    ds->close();
    ds->setSelectSql(lines);
    for (const auto &[name, value] : params)
        ds->setParam(QString::fromLatin1(name), value);
    ds->open();
}

} // namespace hal
