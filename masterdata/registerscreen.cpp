/*
 * Supplies the register screens' shared frame and helpers. The constructor stacks the toolbar, a
 * stretching body and the status bar, then installs ScreenKeys, which hands each key pressed in
 * this window's focused widget to FormKeyDown before the KeyPreview base handles it. The static
 * helpers go through runStatement: statementValue and rowExists read its first row and close
 * again, and requery reopens a dataset with new text. postAndCommit and deleteAndCommit store or
 * drop the current record and commit with retaining. addEntryGroup and addEntry build label and
 * box rows and chain the tab order in the order of adding, through lastInTab_.
 */
#include "masterdata/registerscreen.h"

#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/handlers.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/toolbar.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace hal {

namespace {

// The key preview of a register screen: hands the key to FormKeyDown before
// moving the focus.
class ScreenKeys : public ui::KeyPreview {
public:
    explicit ScreenKeys(RegisterScreen *screen) : ui::KeyPreview(screen), screen_(screen) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::KeyPress) {
            auto *w = qobject_cast<QWidget *>(watched);
            bool taken = false;
            // Only the press at the focused widget of this window counts, so a press handed on to
            // a parent widget is not given to FormKeyDown again.
            if (w && w->window() == screen_ &&
                w == QApplication::focusWidget() && (!ui::guarded([&] {
                    taken = screen_->FormKeyDown(*static_cast<QKeyEvent *>(event));
                }) || taken))
                return true;
        }
        return ui::KeyPreview::eventFilter(watched, event);
    }

private:
    RegisterScreen *screen_;
};

} // namespace

RegisterScreen::RegisterScreen(QWidget *parent)
    : QDialog(parent), toolbar_(new ui::Toolbar(this)), body_(new QWidget(this)),
      statusBar_(new QStatusBar(this)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar_);
    layout->addWidget(body_, 1);
    // No size grip, since the screens are fixed in size by fixSize.
    statusBar_->setSizeGripEnabled(false);
    layout->addWidget(statusBar_);
    keys_ = new ScreenKeys(this);
}

RegisterScreen::~RegisterScreen() = default;

bool RegisterScreen::FormKeyDown(QKeyEvent &) {
    return false;
}

QString RegisterScreen::savedText() {
    return QStringLiteral("Bilgiler Kaydedildi");
}
QString RegisterScreen::changedText() {
    return QStringLiteral("Bilgiler Değiştirildi");
}
QString RegisterScreen::deletedText() {
    return QStringLiteral("Bilgiler Silindi");
}

void RegisterScreen::runStatement(db::Statement *st, const QStringList &lines,
                                  const QVariantList &params, const QStringList &labels) {
    st->close();
    st->setSql(lines.join(QLatin1Char('\n')));
    for (int i = 0; i < params.size(); ++i)
        st->setParam(i, params.at(i));
    // Labels are set only up to the statement's parameter count; any extra labels are ignored.
    for (int i = 0; i < labels.size() && i < st->paramCount(); ++i)
        st->setParamLabel(i, labels.at(i));
    st->execute();
}

QVariant RegisterScreen::statementValue(db::Statement *st, const QStringList &lines,
                                        const QVariantList &params, const QString &column) {
    runStatement(st, lines, params);
    // Without a row the result is a null QVariant.
    QVariant v = st->fetch() ? st->value(column) : QVariant();
    // Closed again, so the statement is ready for its next use.
    st->close();
    return v;
}

void RegisterScreen::requery(db::DataSet *ds, const QStringList &lines,
                             const QVariantList &params) {
    ds->close();
    ds->setSelectSql(lines);
    for (int i = 0; i < params.size(); ++i)
        ds->setParam(i, params.at(i));
    ds->open();
}

bool RegisterScreen::rowExists(db::Statement *st, const QStringList &lines,
                               const QVariantList &params) {
    runStatement(st, lines, params);
    const bool found = st->fetch();
    st->close();
    return found;
}

void RegisterScreen::postAndCommit(db::DataSet *ds) {
    // Only a record that is just being browsed is put into edit first; a record already inserted
    // or edited is posted as it stands.
    if (ds->state() == db::DataSetState::Browse)
        ds->edit();
    ds->post();
    ds->transaction()->commitRetaining();
}

void RegisterScreen::deleteAndCommit(db::DataSet *ds) {
    if (ds->state() == db::DataSetState::Browse)
        ds->edit();
    ds->remove();
    ds->transaction()->commitRetaining();
}

void RegisterScreen::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore from minimised,
    // so FormShow runs only when the program shows the window.
    if (!event->spontaneous())
        ui::guarded([this] { FormShow(); });
}

void RegisterScreen::fixSize() {
    // Activating the layout first makes sizeHint reflect the controls just added.
    layout()->activate();
    setFixedSize(sizeHint());
}

QGroupBox *RegisterScreen::addEntryGroup(const QString &title) {
    auto *group = new QGroupBox(title, body_);
    auto *grid = new QGridLayout(group);
    // The box column takes all extra width; the labels keep their natural width.
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(8);
    return group;
}

QLabel *RegisterScreen::addEntry(QGroupBox *group, const QString &label, QWidget *box) {
    auto *grid = static_cast<QGridLayout *>(group->layout());
    // An empty QGridLayout still reports one row, so the empty cell (0,0) puts the first entry on
    // row 0. After that, rowCount gives 1, 2 and so on.
    const int row = grid->rowCount() == 1 && !grid->itemAtPosition(0, 0) ? 0 : grid->rowCount();
    auto *l = new QLabel(label, group);
    // As buddy, the label's mnemonic moves the focus to its box.
    l->setBuddy(box);
    grid->addWidget(l, row, 0);
    grid->addWidget(box, row, 1);
    // lastInTab_ is shared by all groups of the screen, so the tab order runs on from one group
    // into the next.
    if (lastInTab_)
        QWidget::setTabOrder(lastInTab_, box);
    lastInTab_ = box;
    return l;
}

void RegisterScreen::markKeyBox(QWidget *box, QLabel *label) {
    // 16777088 as the classic BGR colour value: red 128, green and blue 255.
    box->setStyleSheet(QStringLiteral("QLineEdit { background-color: #80ffff; }"));
    label->setStyleSheet(QStringLiteral("color: #800000;"));
}

void RegisterScreen::keepOutOfTabOrder(QWidget *w) {
    w->setFocusPolicy(Qt::ClickFocus);
    // The focus proxy is changed too, or tabbing could still reach the control through it.
    if (QWidget *proxy = w->focusProxy())
        proxy->setFocusPolicy(Qt::ClickFocus);
}

void RegisterGrid::mousePressEvent(QMouseEvent *event) {
    ui::DataGrid::mousePressEvent(event);
    emit mousePressed(event);
}

} // namespace hal
