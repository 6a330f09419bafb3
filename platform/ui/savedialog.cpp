/*
 * SaveDialog::Execute either takes its answer from an active ModalScript or runs Qt's non-native
 * file dialog. That dialog has Turkish labels and a proxy model that rewrites the column headers
 * and the size, type and date cells. Its name filters are built by nameFilters from the
 * pipe-separated Filter string. FileName is replaced only when a file is accepted, and DefaultExt
 * becomes the suffix Qt adds to a name typed without one.
 */
#include "platform/ui/savedialog.h"

#include "platform/ui/displayformat.h"
#include "platform/ui/keyboard.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace hal::ui {

namespace {

// The file list's columns in Turkish: Qt's file model writes sizes, kinds and dates
// in the system's (English) words whatever the program's locale.
class TurkishFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the four horizontal display headers are replaced; every other request goes to the
    // source.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            switch (section) {
            case 0:
                return QStringLiteral("Ad");
            case 1:
                return QStringLiteral("Boyut");
            case 2:
                return QStringLiteral("Tür");
            case 3:
                return QStringLiteral("Değiştirilme Tarihi");
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    // The name column, roles other than display, and a source that is not a QFileSystemModel all
    // pass through unchanged.
    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (!files)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale &turkish = DisplayFormat::locale();
        switch (index.column()) {
        // Folders show no size. Files show one decimal in traditional 1024-based units, formatted
        // by the display locale.
        case 1:
            return info.isDir() ? QString()
                                : turkish.formattedDataSize(info.size(), 1,
                                                            QLocale::DataSizeTraditionalFormat);
        case 2:
            if (info.isDir())
                return QStringLiteral("Klasör");
            // The type comes from the upper-cased suffix: "liste.xls" gives "XLS Dosyası", and a
            // name with no suffix gives "Dosya".
            return info.suffix().isEmpty()
                       ? QStringLiteral("Dosya")
                       : QStringLiteral("%1 Dosyası").arg(info.suffix().toUpper());
        case 3:
            return turkish.toString(info.lastModified(), QStringLiteral("dd.MM.yyyy HH:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

} // namespace

// Each description|patterns pair becomes one Qt filter, with semicolons turned into the spaces Qt
// separates patterns by. "Excel|*.xls;*.xlsx" gives "Excel (*.xls *.xlsx)", while a description
// already ending in ")" is kept as written.
QStringList SaveDialog::nameFilters(const QString &filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Stepping by pairs ignores a trailing part that has no partner.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns =
            QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of the text.
        out << (description.endsWith(QLatin1Char(')'))
                    ? description
                    : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out;
}

bool SaveDialog::Execute() {
    std::optional<QString> answer;
    // Under a script no dialog appears. A queued cancel or an empty queue returns false and leaves
    // FileName unchanged.
    if (detail::scriptSaveDialog({DefaultExt, Filter}, &answer)) {
        if (!answer)
            return false;
        FileName = *answer;
        return true;
    }
    QFileDialog dialog(keyboardWindow());
    dialog.setWindowTitle(Title.isEmpty() ? QStringLiteral("Farklı Kaydet") : Title);
    // Qt's own dialog, so its words can be ours rather than the system's.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The proxy is parented to the dialog and is deleted with it.
    dialog.setProxyModel(new TurkishFileColumns(&dialog));
    dialog.setAcceptMode(QFileDialog::AcceptSave); // before the labels: it resets them
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Konum:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Dosya adı:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Dosya türü:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Kaydet"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Vazgeç"));
    dialog.setFileMode(QFileDialog::AnyFile);
    // The export replaces an existing file without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(DefaultExt);
    const QStringList filters = nameFilters(Filter);
    // With an empty or pairless Filter, Qt's default filter stays.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    const int result = execWithKeyboard(dialog);
    // An accept with nothing selected is treated as a cancel.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    return true;
}

} // namespace hal::ui
