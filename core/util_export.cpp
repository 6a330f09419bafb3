#include "core/util_export.h"

#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/displayformat.h"
#include "platform/ui/progress.h"
#include "platform/ui/savedialog.h"
#include "platform/xls/tableexport.h"

#include <QHeaderView>
#include <array>
#include <memory>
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

// The grid's columns as the file gets them: the visible ones in their shown order.
std::vector<int> shownColumns(const ui::DataGrid &grid) {
    std::vector<int> columns;
    const QHeaderView *header = grid.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !grid.isColumnHidden(logical))
            columns.push_back(logical);
    }
    return columns;
}

// What both ways of reading the rows share: the columns, their captions, kinds and
// formats, and the progress shown as rows go out.
class GridColumns : public TableSource {
public:
    GridColumns(ui::DataGrid &grid, ui::Progress &progress, std::vector<int> columns)
        : model_(*grid.dataModel()), progress_(progress), columns_(std::move(columns)) {}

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

protected:
    int at(int column) const { return columns_.at(static_cast<size_t>(column)); }

    // A large grid takes seconds: say how far, and stop here on "İptal" (the file
    // appears only when complete, so stopping leaves nothing behind).
    void stepTo(int row, int total) const {
        if (!progress_.due())
            return;
        progress_.step(
            row, total,
            QStringLiteral("%1 kayıt").arg(ui::DisplayFormat::format(row, QStringLiteral(",0"))));
    }

    const ui::DataSetModel &model_;
    ui::Progress &progress_;
    std::vector<int> columns_;
};

// The rows the dataset holds. The walk runs over the dataset's records by position
// and never moves its cursor, so no scroll handler, detail dataset or pending edit
// is disturbed and the grid stays on its row. Rows the cursor has not delivered yet
// are read in batches as the walk reaches them; the grid's model hears of them as it
// would on scrolling, and the texts are the model's own, so the file shows what the
// grid shows.
class DataSetWalk : public GridColumns {
public:
    DataSetWalk(ui::DataGrid &grid, ui::Progress &progress, std::vector<int> columns)
        : GridColumns(grid, progress, std::move(columns)) {
        ds_ = grid.dataSet();
        if (ds_ && !ds_->active())
            ds_ = nullptr;
    }

    void first() const override {
        row_ = 0;
        ensureRow();
    }
    void next() const override {
        ++row_;
        ensureRow();
        stepTo(row_, ds_ && ds_->allFetched() ? ds_->fetchedCount() : 0);
    }
    bool atEnd() const override { return !ds_ || row_ >= ds_->fetchedCount(); }

    // Model rows follow the dataset's records one to one (the new-row line, if
    // any, comes after them and is not a record).
    QVariant value(int column) const override { return model_.cellValue(row_, at(column)); }
    QString displayText(int column) const override { return model_.cellText(row_, at(column)); }

private:
    void ensureRow() const {
        if (ds_ && row_ >= ds_->fetchedCount() && !ds_->allFetched())
            ds_->fetchMore(kBatch);
    }

    db::DataSet *ds_ = nullptr;
    mutable int row_ = 0;
};

// Rows the dataset has not read yet go out through a forward-only statement of the
// export's own (the dataset's select with its parameters, in its transaction) and are
// not kept, so a grid of a million rows costs the memory of one; the dataset keeps
// its rows read, its position and its grid as they were. The rows are those the
// database holds as the export runs, as the grid would read them on scrolling on.
// Only the exported columns are converted, and their texts are the model's (display
// formats, lookups).
class StatementStream : public GridColumns {
public:
    // Null when the rows cannot be read this way: then the dataset's walk serves.
    static std::unique_ptr<StatementStream> open(ui::DataGrid &grid, ui::Progress &progress,
                                                 const std::vector<int> &columns) {
        db::DataSet *ds = grid.dataSet();
        // Nothing left unread: the rows are in memory already. A record being typed
        // is only in the dataset's buffer.
        if (!ds || !ds->active() || ds->allFetched() || ds->inEditing() ||
            ds->selectSql().isEmpty())
            return nullptr;
        // A display-text hook is handed the dataset's row, which a streamed row lacks.
        for (int c : columns)
            if (grid.dataModel()->columns().at(static_cast<size_t>(c)).displayText)
                return nullptr;
        auto stream =
            std::unique_ptr<StatementStream>(new StatementStream(grid, progress, columns, *ds));
        if (!stream->sameColumnsAs(*ds))
            return nullptr;
        return stream;
    }

    void first() const override {
        statement_.execute();
        row_ = 0;
        atEnd_ = !statement_.fetch();
    }
    void next() const override {
        ++row_;
        atEnd_ = !statement_.fetch();
        stepTo(row_, 0);
    }
    bool atEnd() const override { return atEnd_; }

    QVariant value(int column) const override {
        const int f = fields_[static_cast<size_t>(column)];
        return f < 0 ? QVariant() : statement_.row()[static_cast<size_t>(f)];
    }
    QString displayText(int column) const override {
        return model_.textOf(at(column), value(column));
    }

private:
    StatementStream(ui::DataGrid &grid, ui::Progress &progress, std::vector<int> columns,
                    db::DataSet &ds)
        : GridColumns(grid, progress, std::move(columns)),
          statement_(ds.connection(), ds.transaction()) {
        statement_.setSql(ds.selectText());
        for (int i = 0; i < ds.paramCount(); ++i)
            statement_.setParam(i, ds.param(i));
        std::vector<int> decoded;
        for (int c : columns_) {
            const QString &field = model_.columns().at(static_cast<size_t>(c)).field;
            const int f = field.isEmpty() ? -1 : ds.fieldIndex(field);
            fields_.push_back(f);
            if (f >= 0)
                decoded.push_back(f);
        }
        statement_.setDecodedColumns(std::move(decoded));
    }

    // The field indexes are the dataset's; the statement must give the same columns.
    bool sameColumnsAs(const db::DataSet &ds) {
        statement_.prepare();
        const auto &mine = statement_.columns();
        if (static_cast<int>(mine.size()) != ds.fieldCount())
            return false;
        for (int i = 0; i < ds.fieldCount(); ++i)
            if (mine[static_cast<size_t>(i)].name != ds.column(i).name ||
                mine[static_cast<size_t>(i)].type != ds.column(i).type)
                return false;
        return true;
    }

    mutable db::Statement statement_;
    std::vector<int> fields_; // per exported column: the field index, -1 for none
    mutable int row_ = 0;
    mutable bool atEnd_ = true;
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
        const std::vector<int> columns = shownColumns(*grid);
        if (const auto stream = StatementStream::open(*grid, progress, columns))
            exportTable(*stream, path, word);
        else
            exportTable(DataSetWalk(*grid, progress, columns), path, word);
        return path;
    }
    return {};
}

} // namespace hal
