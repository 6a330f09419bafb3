#pragma once

#include <QKeySequence>
#include <QToolBar>
#include <optional>

class QMenu;

namespace hal::ui {

// A screen's command bar. Captions carry their key in brackets ("KAYDET [F2]"); the
// key is taken from the caption unless given, and works from anywhere in the window.
// The caption is the hint unless one is given. Text stands under the icon; commands
// without an icon of their own get the drawn icon that suits their caption.
// A command first writes what is typed in the focused box or grid cell into its
// record; the close command does not (closing discards, it must not be refused).
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);

    // key: std::nullopt takes it from the caption, an empty sequence binds none.
    QAction *addCommand(const QString &caption, std::optional<QKeySequence> key = std::nullopt,
                        const QIcon &icon = {}, const QString &hint = {});
    // A command with a drop-down menu (e.g. "Tanımlamalar").
    QMenu *addSubMenu(const QString &caption, const QIcon &icon = {}, const QString &hint = {});
    // The close command, at the right end of the bar.
    QAction *addCloseCommand(const QString &caption,
                             std::optional<QKeySequence> key = std::nullopt);

    // "KAYDET [F2]" → F2, "KAPAT [ESC]" → Esc, no brackets → none.
    static QKeySequence keyFromCaption(const QString &caption);

private:
    QAction *spacer_ = nullptr;
};

} // namespace hal::ui
