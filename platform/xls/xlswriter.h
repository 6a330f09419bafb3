#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <vector>

namespace hal {

struct XlsColumn {
    // Spreadsheet number format for the column's numbers ("#,##0.00;-#,##0.00");
    // empty means General. Dates always show as dd.mm.yyyy.
    QString numberFormat_;
    // Width in characters; 0 fits the column to its longest content.
    double width_ = 0;
};

// Streams one table into an Excel 97-2003 workbook (.xls, BIFF8 in an OLE2
// compound file). Cells go straight into the container's sectors of a
// temporary file beside the target as they come (the shared strings into a
// scratch file), so memory does not grow with the row count and each cell is
// written once; finish() adds the globals and the container's tables, flushes
// the file to the disk and only then puts it under the target name, replacing
// any file there. A writer destroyed before finish() leaves the target untouched.
//
// Cell values by QVariant type: null, invalid or empty → empty cell; QString
// (and any type without a better match) → text; integer and floating types →
// number in the column's format; QDate → date, QDateTime → date and time; bool →
// TRUE/FALSE. The format holds 65,536 rows a sheet: longer tables continue on
// further sheets ("Sayfa1 (2)", ...) that repeat the header row.
//
// Errors (target not writable, more than 256 columns, a text over 32,767
// characters, disk full) throw ExportError.
class XlsWriter {
public:
    XlsWriter();
    ~XlsWriter();
    XlsWriter(const XlsWriter &) = delete;
    XlsWriter &operator=(const XlsWriter &) = delete;

    void begin(const QString &path, const QString &sheetName, std::vector<XlsColumn> columns);
    // A bold row of captions; repeated at the top of every continuation sheet.
    void addHeader(const QStringList &captions);
    void addRow(const QVariantList &cells);
    // The same, cell by cell: a row's cells in rising column order, then endRow().
    // A column left out stays empty.
    void addCell(int column, const QVariant &value);
    void addText(int column, QStringView text);
    void endRow();
    void finish();

    static constexpr int maxColumns = 256;
    static constexpr int maxRowsPerSheet = 65536;

private:
    struct State;
    State &state();
    std::unique_ptr<State> d_;
};

} // namespace hal
