/*
 * Builds a screen's command bar. Each command is a QAction with an icon, a window-wide shortcut
 * and its caption as the hint, and the bar's bold font and halToolbar mark tie it to the style
 * sheet. addCommand is the common path, and addSubMenu wraps it to hang a menu on a command.
 * addCloseCommand adds a stretch on its first call and puts the close command after it; commands
 * added later are inserted before that stretch.
 */
#include "platform/ui/toolbar.h"

#include "platform/ui/handlers.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/style.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QToolButton>

namespace hal::ui {

Toolbar::Toolbar(QWidget *parent) : QToolBar(parent) {
    // Fixed in place and with no context menu, so the bar cannot be moved, floated or hidden from
    // it.
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(24, 24));
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The style sheet picks our bars by this mark, whatever a screen names them.
    setProperty("halToolbar", true);
    // Commands are captioned in bold on every screen.
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

QKeySequence Toolbar::keyFromCaption(const QString &caption) {
    // The first bracketed text is the key: "KAYDET [F2]" captures "F2" and gives F2. A caption
    // without brackets gives an empty sequence, that is, no shortcut.
    static const QRegularExpression re(QStringLiteral("\\[([^\\]]+)\\]"));
    const auto m = re.match(caption);
    if (!m.hasMatch())
        return {};
    QString key = m.captured(1).trimmed();
    // ESC and DEL, in any letter case, are rewritten to the portable names Esc and Del before
    // parsing.
    if (key.compare(QLatin1String("ESC"), Qt::CaseInsensitive) == 0)
        key = QStringLiteral("Esc");
    else if (key.compare(QLatin1String("DEL"), Qt::CaseInsensitive) == 0)
        key = QStringLiteral("Del");
    return QKeySequence::fromString(key, QKeySequence::PortableText);
}

QAction *Toolbar::addCommand(const QString &caption, std::optional<QKeySequence> key,
                             const QIcon &icon, const QString &hint) {
    auto *action = new QAction(icon.isNull() ? commandIcon(caption) : icon, caption, this);
    action->setShortcut(key ? *key : keyFromCaption(caption));
    // Window-wide, so the key works whichever box or grid in the window has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    const QString tip = hint.isEmpty() ? caption.trimmed() : hint;
    action->setToolTip(tip);
    action->setStatusTip(tip);
    action->setIconText(caption.trimmed());
    // Runs before the screen's handler (connected through onCommand): what was typed goes
    // into the record, or a conversion error ends the command before it starts.
    setBeforeCommand(action, [this] { commitPendingEdits(window()); });
    // Inserted before the stretch when one exists, so ordinary commands stay to the left of the
    // close command.
    if (spacer_)
        insertAction(spacer_, action);
    else
        addAction(action);
    return action;
}

QMenu *Toolbar::addSubMenu(const QString &caption, const QIcon &icon, const QString &hint) {
    auto *menu = new QMenu(caption, this);
    QAction *action =
        addCommand(caption, QKeySequence(), icon.isNull() ? commandIcon(caption) : icon, hint);
    action->setMenu(menu);
    if (auto *button = qobject_cast<QToolButton *>(widgetForAction(action)))
        button->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

QAction *Toolbar::addCloseCommand(const QString &caption, std::optional<QKeySequence> key) {
    // Only the first call adds the expanding widget. It takes the free width, so whatever follows
    // it sits at the right end.
    if (!spacer_) {
        auto *stretch = new QWidget(this);
        stretch->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        spacer_ = addWidget(stretch);
    }
    auto *action = new QAction(commandIcon(caption), caption, this);
    action->setShortcut(key ? *key : keyFromCaption(caption));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(caption.trimmed());
    action->setStatusTip(caption.trimmed());
    action->setIconText(caption.trimmed());
    // Appended after the stretch and given no before-command hook, so typed text is not written
    // into the record before closing.
    addAction(action);
    return action;
}

} // namespace hal::ui
