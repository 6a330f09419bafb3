#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>

class QTextStream;

namespace hal {
class Tdmodul;
}

namespace hal::cli {

// The jobs the program runs without its window, for scheduled tasks:
//   halfatura --report NAME [filters] (--pdf FILE | --xls FILE) [--database LOCATION] --user NAME
//   halfatura --backup FILE [--database LOCATION] --user NAME
// The password comes from the environment variable HALFATURA_SIFRE.

enum class Job { Window, Help, Report, Backup };

// A job that cannot be done; what() is one Turkish line (UTF-8). Exit code 2 for a
// command line that is wrong as written, 1 for everything that fails while running.
class JobError : public std::runtime_error {
public:
    explicit JobError(const QString &message, int exitCode = 1);
    QString message() const { return QString::fromUtf8(what()); }
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

struct Options {
    Job job = Job::Window;
    QString report; // template base name: rusum, istatistik, ...
    std::optional<QDate> from, to;
    std::optional<std::pair<int, int>> agents; // --agents FIRST-LAST
    std::optional<int> agent, merchant, producer, days;
    std::optional<double> price;
    QString product;
    QString type;  // MEYVE or SEBZE
    QString order; // the screen's order word
    bool desc = false;
    QString pdf, xls;
    QString backup;
    QString database; // empty: the first line of datayol.cfg
    QString user;
};

// Which job the arguments ask for; Window when none of the job options is there.
Job jobOf(const QStringList &args);
// Reads the arguments (args[0] is the program); a wrong command line throws JobError
// with exit code 2. Checks what can be checked without the database.
Options parse(const QStringList &args);
// The --help text.
QString usage();

// The report names the command line knows, in the order of the usage text.
QStringList reportNames();

// Connects the data module to the job's database and checks --user with the
// password of HALFATURA_SIFRE as the login screen does; returns the user's right
// (YETKI, upper case). Throws JobError.
QString login(Tdmodul &dm, const Options &options);

// The jobs; each writes only the job's own lines to out and throws JobError.
void runReport(const Options &options);
void runBackup(const Options &options, QTextStream &out);

// Parses and runs; prints the one line of a failure on err. Returns the exit code.
int run(const QStringList &args, QTextStream &out, QTextStream &err);

// A message of the database or the system as one line.
QString oneLine(const QString &text);

} // namespace hal::cli
