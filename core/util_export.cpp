#include "core/util_export.h"

#include "platform/db/dataset.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/progress.h"
#include "platform/ui/savedialog.h"
#include "platform/xls/tableexport.h"

#include <QHeaderView>
#include <array>
#include <vector>

namespace hal {

namespace {

struct Word {
    const char *word_;
    const char *filter_;
};

// The dialog's default extension is the word itself.
const std::array<Word, 4> kWords = {{
    {"xls", "Microsoft Excel Belgesi(*.xls)|*.xls"},
    {"txt", "Metin Belgesi(*.txt)|*.txt"},
    {"html", "Web Sayfası(*.html)|*.html"},
    {"xml", "Xml Belgesi(*.xml)|*.xml"},
}};

// Rows read from the cursor at a time while the export walks ahead of the view.
constexpr int kBatch = 4096;

// The grid as an export sees it. The walk runs over the dataset's records by
// position and never moves its cursor, so no scroll handler, detail dataset or
// pending edit is disturbed and the grid stays on its row. Rows the cursor has not
// delivered yet are read in batches as the walk reaches them; the grid's model
// hears of them as it would on scrolling, and the texts are the model's own, so
// the file shows what the grid shows.
class GridSource : public TableSource {
public:
    GridSource(ui::DataGrid &grid, ui::Progress &progress)
        : model_(*grid.dataModel()), progress_(progress) {
        const QHeaderView *header = grid.horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (logical >= 0 && !grid.isColumnHidden(logical))
                columns_.push_back(logical);
        }
        ds_ = grid.dataSet();
        if (ds_ && !ds_->active())
            ds_ = nullptr;
    }

    int columnCount() const override { return static_cast<int>(columns_.size()); }

    QString caption(int column) const override {
        return model_.headerData(at(column), Qt::Horizontal, Qt::DisplayRole).toString();
    }

    Kind kind(int column) const override {
        const int c = at(column);
        const ui::GridColumn &col = model_.columns().at(static_cast<size_t>(c));
        // A hook may show anything: its text is what goes out.
        if (col.displayText)
            return Kind::Text;
        if (model_.isNumeric(c))
            return Kind::Number;
        if (model_.isDate(c))
            return Kind::Date;
        return Kind::Text;
    }

    QString displayFormat(int column) const override {
        return model_.columns().at(static_cast<size_t>(at(column))).displayFormat;
    }

    void first() const override {
        row_ = 0;
        ensureRow();
    }
    void next() const override {
        ++row_;
        ensureRow();
        // A large grid takes seconds: say how far, and stop here on "İptal" (the file
        // appears only when complete, so stopping leaves nothing behind).
        progress_.step(row_, ds_ && ds_->allFetched() ? ds_->fetchedCount() : 0,
                       QStringLiteral("%1 kayıt").arg(ui::DisplayFormat::format(row_, QStringLiteral(",0"))));
    }
    bool atEnd() const override { return !ds_ || row_ >= ds_->fetchedCount(); }

    QVariant value(int column) const override { return model_.cellValue(viewRow(), at(column)); }
    QString displayText(int column) const override {
        return model_.cellText(viewRow(), at(column));
    }

private:
    int at(int column) const { return columns_.at(static_cast<size_t>(column)); }

    // Model rows follow the dataset's records one to one (the new-row line, if
    // any, comes after them and is not a record).
    int viewRow() const { return row_; }

    void ensureRow() const {
        if (ds_ && row_ >= ds_->fetchedCount() && !ds_->allFetched())
            ds_->fetchMore(kBatch);
    }

    const ui::DataSetModel &model_;
    ui::Progress &progress_;
    db::DataSet *ds_ = nullptr;
    std::vector<int> columns_;
    mutable int row_ = 0;
};

} // namespace

QString changeFileExt(const QString &fileName, const QString &extension) {
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? fileName.left(dot) : fileName;
    return stem + extension;
}

QString ExportGrid(ui::SaveDialog *dialog, ui::DataGrid *grid, const QString &word) {
    for (const Word &w : kWords) {
        if (word != QLatin1String(w.word_))
            continue;
        dialog->DefaultExt = word;
        dialog->Filter = QString::fromUtf8(w.filter_);
        if (!dialog->Execute())
            return {};
        QString path = changeFileExt(dialog->FileName, QLatin1Char('.') + word);
        ui::Progress progress(QStringLiteral("Dosyaya aktarılıyor: ") + path,
                              ui::Progress::CanCancel);
        GridSource source(*grid, progress);
        exportTable(source, path, word);
        return path;
    }
    return {};
}

} // namespace hal
