#pragma once

#include <QIcon>
#include <QString>

class QApplication;
class QPushButton;

namespace hal::ui {

// The program's one look: Fusion with calm colours, 10 pt text, a clear focus frame.
void applyStyle(QApplication &app);
QString styleSheet();

enum class IconKind {
    Save,
    Delete,
    New,
    Edit,
    Close,
    Print,
    Search,
    Export,
    List,
    Settings,
    Calendar,
    Generic
};

// Toolbar and menu icons, drawn so that every screen looks the same without any
// image files.
QIcon drawnIcon(IconKind kind);
// The icon that suits a command caption ("KAYDET [F2]" → Save, "KAPAT" → Close, ...).
QIcon commandIcon(const QString &caption);
IconKind iconKindFor(const QString &caption);

// The orange button that runs a screen's query ("&Sorgula", "Ürünleri &Getir").
void styleQueryButton(QPushButton *button);

} // namespace hal::ui
