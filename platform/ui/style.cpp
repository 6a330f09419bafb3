/*
 * Gives the whole program one look. applyStyle sets the Fusion style, a font, a palette and the
 * sheet from styleSheet, while the icon functions paint every toolbar and menu icon with QPainter
 * instead of loading files. iconKindFor maps a caption to an IconKind by keyword matching,
 * drawnIcon paints that kind at four sizes through paintIcon, and commandIcon joins the two.
 * styleQueryButton overrides the sheet for a single button.
 */
#include "platform/ui/style.h"

#include <QPushButton>

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>

namespace hal::ui {

namespace {

const QColor kAccent(0x2f, 0x6f, 0xa8);
const QColor kAccentLight(0xdd, 0xe9, 0xf5);

// Shapes are drawn on a 24-unit grid scaled to the pixmap size, so each shape is written once. At
// size 48 the scale is 2, and the 1.6-unit pen is 3.2 pixels wide. The pixmap starts transparent,
// so only the drawn shapes show.
QPixmap paintIcon(IconKind kind, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    QPen pen(QColor(0x33, 0x44, 0x55), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    switch (kind) {
    case IconKind::Save:
        p.setBrush(QColor(0x3b, 0x82, 0xc4));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3.8, 10, 6));
        p.setBrush(QColor(0xe8, 0xee, 0xf4));
        p.drawRect(QRectF(6, 13, 12, 7.2));
        break;
    case IconKind::Delete:
        p.setBrush(QColor(0xe0, 0x5a, 0x4f));
        p.drawRoundedRect(QRectF(6, 7, 12, 14), 1.5, 1.5);
        p.drawLine(QPointF(4, 5.5), QPointF(20, 5.5));
        p.drawLine(QPointF(10, 3.5), QPointF(14, 3.5));
        // The lid lines above use the outline pen; the two slots are drawn in white over the can's
        // red fill.
        p.setPen(QPen(Qt::white, 1.4));
        p.drawLine(QPointF(10, 10), QPointF(10, 18));
        p.drawLine(QPointF(14, 10), QPointF(14, 18));
        break;
    case IconKind::New: {
        p.setBrush(Qt::white);
        QPainterPath page;
        page.moveTo(5, 2.5);
        page.lineTo(14, 2.5);
        page.lineTo(19, 7.5);
        page.lineTo(19, 21.5);
        page.lineTo(5, 21.5);
        page.closeSubpath();
        p.drawPath(page);
        p.setBrush(QColor(0x3c, 0xa5, 0x5c));
        // The badge circle has no outline, so the green disc sits cleanly over the page corner it
        // overlaps.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(16.5, 17.5), 5.5, 5.5);
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16.5, 14.5), QPointF(16.5, 20.5));
        p.drawLine(QPointF(13.5, 17.5), QPointF(19.5, 17.5));
        break;
    }
    case IconKind::Edit: {
        p.setBrush(QColor(0xf2, 0xb1, 0x34));
        QPainterPath pencil;
        pencil.moveTo(4, 20);
        pencil.lineTo(5, 15);
        pencil.lineTo(16, 4);
        pencil.lineTo(20, 8);
        pencil.lineTo(9, 19);
        pencil.closeSubpath();
        p.drawPath(pencil);
        p.drawLine(QPointF(14, 6), QPointF(18, 10));
        break;
    }
    case IconKind::Close:
        p.setBrush(QColor(0xc9, 0x3c, 0x3c));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    case IconKind::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 6));
        p.setBrush(QColor(0x6b, 0x7b, 0x8c));
        p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case IconKind::Search:
        p.setPen(QPen(QColor(0x33, 0x44, 0x55), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(kAccentLight);
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
        break;
    case IconKind::Export:
        p.setBrush(QColor(0x2e, 0x8b, 0x57));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setPen(QPen(Qt::white, 1.2));
        // Lines at 3 + 6 and 3 + 12, that is 9 and 15, cut the 18-unit square from 3 to 21 into a
        // three-by-three grid.
        for (int i = 1; i < 3; ++i) {
            p.drawLine(QPointF(3, 3 + 6 * i), QPointF(21, 3 + 6 * i));
            p.drawLine(QPointF(3 + 6 * i, 3), QPointF(3 + 6 * i, 21));
        }
        break;
    case IconKind::List:
        p.setBrush(Qt::NoBrush);
        // Four rows 4.7 units apart, at y 5, 9.7, 14.4 and 19.1, each a line with a dot at its
        // left.
        for (int i = 0; i < 4; ++i) {
            p.drawLine(QPointF(8, 5 + 4.7 * i), QPointF(20, 5 + 4.7 * i));
            p.drawEllipse(QPointF(4.5, 5 + 4.7 * i), 1, 1);
        }
        break;
    case IconKind::Settings:
        p.setBrush(QColor(0x8a, 0x99, 0xa8));
        // Eight teeth, one every 45 degrees. save and restore undo the translate and rotate after
        // each tooth, so every tooth is rotated from the unturned origin, not from the previous
        // tooth.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(45.0 * i);
            p.drawRect(QRectF(-1.6, -10, 3.2, 4));
            p.restore();
        }
        // The body is drawn after the teeth so it covers their inner ends, and the white hub is
        // drawn last.
        p.drawEllipse(QPointF(12, 12), 6.5, 6.5);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
        break;
    case IconKind::Calendar:
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
        p.setBrush(kAccent);
        p.drawRect(QRectF(3, 5, 18, 4.5));
        p.drawLine(QPointF(8, 3), QPointF(8, 6.5));
        p.drawLine(QPointF(16, 3), QPointF(16, 6.5));
        break;
    case IconKind::Generic:
        p.setBrush(kAccentLight);
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
        p.setBrush(kAccent);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    return pm;
}

} // namespace

QIcon drawnIcon(IconKind kind) {
    QIcon icon;
    // Four sizes let QIcon pick a sharp pixmap for 16-pixel menus as well as for 24-pixel toolbar
    // buttons.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(paintIcon(kind, size));
    return icon;
}

IconKind iconKindFor(const QString &caption) {
    // Turkish upper-casing maps i to İ and ı to I, so "iptal" becomes "İPTAL" while "IPTAL" comes
    // from dotless or already upper text; both spellings are checked. Matching is on substrings,
    // and the first hit wins. "Kaydet ve Kapat" becomes "KAYDET VE KAPAT" and is Close, because
    // Close is tested before Save.
    const QString c = QLocale(QLocale::Turkish).toUpper(caption);
    const auto has = [&c](const char *word) { return c.contains(QString::fromUtf8(word)); };
    if (has("KAPAT") || has("ÇIKIŞ") || has("IPTAL") || has("İPTAL"))
        return IconKind::Close;
    if (has("KAYDET") || has("TAMAM"))
        return IconKind::Save;
    if (has("SİL"))
        return IconKind::Delete;
    if (has("YENİ") || has("EKLE"))
        return IconKind::New;
    if (has("DÜZELT") || has("DEĞİŞTİR"))
        return IconKind::Edit;
    if (has("YAZDIR") || has("ÖNİZLE"))
        return IconKind::Print;
    if (has("SORGULA") || has("ARA") || has("BUL"))
        return IconKind::Search;
    if (has("EXCEL") || has("AKTAR"))
        return IconKind::Export;
    if (has("LİSTE"))
        return IconKind::List;
    if (has("TANIM") || has("AYAR"))
        return IconKind::Settings;
    // A caption with none of the words, such as an empty one, gets the generic icon.
    return IconKind::Generic;
}

QIcon commandIcon(const QString &caption) {
    return drawnIcon(iconKindFor(caption));
}

QString styleSheet() {
    // Toolbar rules apply only to bars whose halToolbar property is true. A focused field's border
    // grows from 1 to 2 pixels while its padding shrinks from 2px 4px to 1px 3px, so border plus
    // padding stays 3 and 5 pixels and the text does not move.
    return QStringLiteral(R"(
QMainWindow, QDialog { background: #f4f6f8; }
QToolBar[halToolbar="true"] { background: #e9eef3; border: none; border-bottom: 1px solid #c8d1da; spacing: 4px; padding: 3px; }
QToolBar[halToolbar="true"] QToolButton { font-weight: bold; color: #22313f; padding: 4px 10px; border: 1px solid transparent; border-radius: 4px; min-width: 64px; }
QToolBar[halToolbar="true"] QToolButton:hover { background: #dde9f5; border-color: #9fbbd6; }
QToolBar[halToolbar="true"] QToolButton:pressed { background: #c5d9ee; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QSpinBox, QDoubleSpinBox { background: white; border: 1px solid #b7c2cc; border-radius: 3px; padding: 2px 4px; min-height: 20px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QSpinBox:focus { border: 2px solid #2f6fa8; padding: 1px 3px; }
QLineEdit:disabled, QLineEdit:read-only { background: #eef1f4; color: #222; }
QGroupBox { font-weight: bold; border: 1px solid #c8d1da; border-radius: 4px; margin-top: 10px; padding-top: 6px; background: #fbfcfd; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; color: #2f4f6f; font-weight: bold; }
QPushButton { background: #ffffff; border: 1px solid #a9b6c3; border-radius: 4px; padding: 4px 14px; min-height: 20px; }
QPushButton:hover { background: #e8f0f8; }
QPushButton:focus { border: 2px solid #2f6fa8; }
QTableView { background: white; alternate-background-color: #f3f7fb; gridline-color: #dfe5eb; selection-background-color: #cfe1f3; selection-color: #111; }
QTableView:focus { border: 1px solid #2f6fa8; }
QHeaderView::section { background: #e9eef3; color: #22313f; border: none; border-right: 1px solid #c8d1da; border-bottom: 1px solid #c8d1da; padding: 4px 3px; font-weight: bold; }
QStatusBar { background: #e9eef3; border-top: 1px solid #c8d1da; }
QMenuBar { background: #e9eef3; }
QMenuBar::item:selected, QMenu::item:selected { background: #cfe1f3; color: #111; }
QToolTip { background: #ffffe6; color: #111; border: 1px solid #b7b78a; }
)");
}

void applyStyle(QApplication &app) {
    // The style is set first, so the palette below starts from Fusion's standard palette and only
    // the window, highlight and button colours are replaced.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QFont f(QStringLiteral("DejaVu Sans"), 10);
    app.setFont(f);
    QPalette pal = app.style()->standardPalette();
    pal.setColor(QPalette::Window, QColor(0xf4, 0xf6, 0xf8));
    pal.setColor(QPalette::Highlight, QColor(0xcf, 0xe1, 0xf3));
    pal.setColor(QPalette::HighlightedText, QColor(0x11, 0x11, 0x11));
    pal.setColor(QPalette::Button, QColor(0xf8, 0xf9, 0xfa));
    app.setPalette(pal);
    // The sheet is applied last; where it sets a property for a widget, that rule takes precedence
    // over the palette.
    app.setStyleSheet(styleSheet());
}

void styleQueryButton(QPushButton *button) {
    // A sheet set on the button itself is preferred over the application sheet where the two
    // conflict, so only this button turns orange.
    button->setStyleSheet(
        QStringLiteral("QPushButton { font-weight: bold; background: #ff8000; color: black; }"));
    button->setCursor(Qt::PointingHandCursor);
}

} // namespace hal::ui
