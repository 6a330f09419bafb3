#pragma once

#include "platform/report/preparedreport.h"

#include <QImage>

class QPainter;
class QPrinter;

namespace hal {

// Inner margins of a text object, mm.
constexpr double kTextPadX = 0.8;
constexpr double kTextPadY = 0.3;

// Pages are painted in hundredths of a millimetre; this font has the
// printed size in those units.
QFont unitFont(const QFont &printFont);
// Height in mm that the text needs in a box of the given width, margins included.
double textHeight(const QFont &printFont, const QString &text, double widthMm, bool wordWrap);

// Paints the page scaled into target (device coordinates of the painter).
void paintPage(QPainter &painter, const PreparedPage &page, const QRectF &target);
QImage renderPage(const PreparedPage &page, double dpi);

// Writes every page to a PDF file; false with a Turkish message when it cannot.
bool writePdf(const PreparedReport &report, const QString &path, const QString &title,
              QString *error = nullptr);
// Prints the pages in the printer's page range (all when none is set).
void printReport(const PreparedReport &report, QPrinter &printer);

} // namespace hal
