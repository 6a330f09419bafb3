#pragma once

#include <QString>
#include <QVariant>

namespace hal {

// A result grid as the exports see it, independent of any widget. Rows are
// walked forward with first()/next()/atEnd(), so a dataset can be streamed
// without copying it; the walk is the source's own (mutable) cursor, which is
// why those members are const. An export may walk the rows twice.
class TableSource {
public:
    enum class Kind { Text, Number, Date };

    virtual ~TableSource() = default;

    virtual int columnCount() const = 0;
    virtual QString caption(int column) const = 0;
    virtual Kind kind(int column) const = 0;
    // The grid's display format of the column (",0.00;-,0.00"); empty for none.
    virtual QString displayFormat(int column) const = 0;

    virtual void first() const = 0;
    virtual void next() const = 0;
    virtual bool atEnd() const = 0;

    // The current row's cell: its value (null for an empty cell) and the text the
    // grid shows for it.
    virtual QVariant value(int column) const = 0;
    virtual QString displayText(int column) const = 0;
};

// Writes the table to path in the format named by word: "xls" (Excel 97-2003
// workbook), "txt" (columns padded with spaces), "html" or "xml". The file
// appears under path only once complete, replacing any file there; on failure
// (folder missing, file not writable, an error from the source) nothing is left
// under that name and ExportError (or the source's own exception) is thrown.
// Returns false, and does nothing, for an unknown word.
bool exportTable(const TableSource &source, const QString &path, const QString &word);

} // namespace hal
