#include "tests/platform/xls/readback.h"

#include <QFile>
#include <QProcess>

#include <stdexcept>

QJsonDocument runPython(const char *script, const QStringList &arguments) {
    QProcess python;
    python.start(QStringLiteral(HAL_XLRD_PYTHON),
                 QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    if (!python.waitForFinished(300000) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0)
        throw std::runtime_error("python3 failed: " + python.readAllStandardError().toStdString());
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(python.readAllStandardOutput(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("python3 printed no JSON: " + error.errorString().toStdString());
    return doc;
}

QJsonDocument readWorkbook(const QString &path) {
    static const char script[] = R"(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheets = []
for sh in book.sheets():
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                row.append([0, "", "", False])
                continue
            xf = book.xf_list[cell.xf_index]
            font = book.font_list[xf.font_index]
            row.append([cell.ctype, cell.value, book.format_map[xf.format_key].format_str,
                        bool(font.bold) and font.weight >= 700])
        rows.append(row)
    sheets.append({"name": sh.name, "rows": rows})
json.dump(sheets, sys.stdout)
)";
    return runPython(script, {path});
}

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QStringList folderEntries(const QString &path) {
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QVariant MemoryTable::value(int c) const {
    if (static_cast<int>(at_) == failAtRow_)
        throw std::runtime_error("veri okunamadı");
    return rows_[at_][c].value_;
}

QString MemoryTable::displayText(int c) const {
    if (static_cast<int>(at_) == failAtRow_)
        throw std::runtime_error("veri okunamadı");
    return rows_[at_][c].text_;
}
