#pragma once

#include <QString>

namespace hal::ui {
class DataGrid;
class SaveDialog;
} // namespace hal::ui

namespace hal {

// Exports a grid as it is shown (visible columns in their order, with their
// captions, every record of its dataset) to a file the user picks in dialog.
// word selects the kind of file: "xls", "txt", "html" or "xml"; any other word
// does nothing. The chosen name gets "." + word as its extension and an existing
// file is replaced. Errors (folder missing, file in use, the database) are thrown
// to the caller; no half-written file is left under the name.
// Past about half a second a progress dialog shows how far; its "İptal" stops the
// export with ui::Cancelled and leaves no file.
// Returns the file written, empty when cancelled or for an unknown word.
QString ExportGrid(ui::SaveDialog *dialog, ui::DataGrid *grid, const QString &word);

// fileName with its extension replaced by extension (".xls"); a name without one
// gets it appended. Dots in folder names do not count.
QString changeFileExt(const QString &fileName, const QString &extension);

} // namespace hal
