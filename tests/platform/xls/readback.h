#pragma once

#include <QDir>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/xls/tableexport.h"

#include <vector>

// Runs a python3 snippet (with xlrd at hand) on a file and returns what it
// printed as JSON. Throws with python's error output when it fails.
QJsonDocument runPython(const char *script, const QStringList &arguments);

// What is wrong in the workbook's container and record structure; empty when
// nothing is.
QStringList workbookFaults(const QString &path);

// Every cell of every sheet as xlrd sees it, after workbookFaults() found nothing:
// [{"name": ..., "rows": [[[ctype, value, format, bold], ...], ...]}, ...].
// ctype: 0 empty, 1 text, 2 number, 3 date, 4 boolean.
QJsonDocument readWorkbook(const QString &path);

QByteArray fileBytes(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
// Names of the entries in a folder, hidden ones included.
QStringList folderEntries(const QString &path);

// A table held in memory: each cell is a value and the text shown for it.
class MemoryTable : public hal::TableSource {
public:
    struct Column {
        QString caption_;
        Kind kind_;
        QString format_;
    };
    struct Cell {
        QVariant value_;
        QString text_;
    };

    std::vector<Column> columns_;
    std::vector<std::vector<Cell>> rows_;
    // Throws when the walk reaches this row, to play a failing dataset.
    int failAtRow_ = -1;

    int columnCount() const override { return static_cast<int>(columns_.size()); }
    QString caption(int c) const override { return columns_[c].caption_; }
    Kind kind(int c) const override { return columns_[c].kind_; }
    QString displayFormat(int c) const override { return columns_[c].format_; }
    void first() const override { at_ = 0; }
    void next() const override { ++at_; }
    bool atEnd() const override { return at_ >= rows_.size(); }
    QVariant value(int c) const override;
    QString displayText(int c) const override;

private:
    mutable std::size_t at_ = 0;
};
