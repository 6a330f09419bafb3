#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>
#include <functional>

namespace hal::db {
class DataSet;
}

namespace hal::ui {

enum class FooterKind { None, Sum, Count };

// Turns a cell's value (and its formatted text) into the text shown; row counts from 0.
using DisplayTextHook = std::function<QString(int row, const QVariant &value, const QString &text)>;

// One column of a data grid or of a lookup list.
struct GridColumn {
    QString caption;
    QString field; // empty: a column whose text comes only from the hook
    int width = 100;
    bool visible = true;
    QString displayFormat; // DisplayFormat pattern; empty shows the value plainly
    bool readOnly = false;
    bool focusable = true;   // false: Enter and clicks pass over it
    int decimals = -1;       // cell editor rounding for numbers; -1 leaves them
    Qt::Alignment alignment; // empty: numbers to the right, the rest to the left

    // A lookup column shows lookupShownField of the row of lookupDataSet whose
    // lookupKeyField equals the cell's value; its editor lists lookupListFields
    // (or the shown field) and writes the key.
    db::DataSet *lookupDataSet = nullptr;
    QString lookupKeyField;
    QString lookupShownField;
    QStringList lookupListFields;
    bool lookupListHeader = false;
    // Runs before the editor's list drops down (to read the list again, say).
    std::function<void()> lookupBeforePopup;

    DisplayTextHook displayText;

    FooterKind footer = FooterKind::None;
    QString footerFormat; // empty: the column's display format
    // The field the footer sums or counts; empty: the column's own field. A count
    // of the key field can so stand under the name column.
    QString footerField;

    // The key the layout is stored under; defaults to field, then caption.
    QString name;
    QString storageKey() const {
        return !name.isEmpty() ? name : !field.isEmpty() ? field.toUpper() : caption;
    }
    bool isLookup() const { return lookupDataSet != nullptr; }
};

} // namespace hal::ui
