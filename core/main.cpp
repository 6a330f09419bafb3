/*
 * A small command-line entry point with two modes. With "--create-database" followed by a
 * location, it builds a new database there through hal::createDatabase. Without it, it reads the
 * database location from datayol.cfg, connects, and prints the row count of each main table. The
 * exit code is 0 on success, 1 when an exception is caught and reported on stderr, and 2 when the
 * location after the flag is missing.
 */
#include "connection.h"
#include "createdatabase.h"
#include "dberror.h"
#include "statement.h"
#include "transaction.h"
#include "win1254.h"

#include <QFile>

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    const int create = static_cast<int>(args.indexOf(QStringLiteral("--create-database")));
    // Index 0 of the argument list is the program itself, so only a real flag position counts.
    // indexOf gives -1 when the flag is absent, and that falls through to the listing mode.
    if (create > 0) {
        if (create + 1 >= args.size()) {
            err << "Kullanım: halfatura --create-database KONUM\n";
            return 2;
        }
        try {
            hal::createDatabase(args.at(create + 1));
        } catch (const std::exception &e) {
            err << QString::fromUtf8(e.what()) << "\n";
            return 1;
        }
        return 0;
    }
    // Until the main window is there: open the database that datayol.cfg names
    // and say what it holds.
    QTextStream out(stdout);
    try {
        QFile cfg(QStringLiteral("datayol.cfg"));
        if (!cfg.open(QIODevice::ReadOnly))
            throw std::runtime_error("datayol.cfg okunamadı");
        // Only the first line of datayol.cfg is used. It is decoded from the Turkish Windows code
        // page and trimmed, so a trailing CR LF does not become part of the path.
        const QString location = hal::db::fromWin1254(cfg.readLine()).trimmed();
        hal::db::Connection db;
        db.setDatabaseName(location);
        db.setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtrove"),
                      QStringLiteral("lc_ctype=WIN1254")});
        db.connect();
        // One transaction serves every count. It is declared inside the try, so it is destroyed
        // before the catch handler runs.
        hal::db::Transaction tr(&db);
        out << "Veritabanı: " << location << "\n";
        for (const char *table : {"KULLANICI", "SABIT", "KMSY", "MUSTAHSIL", "TUCCAR", "SBZMYV",
                                  "URUNFIYAT", "ALTTOPLAM", "FATURA"}) {
            hal::db::Statement st(&db, &tr);
            st.setSql(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)));
            st.execute();
            // count(*) always returns exactly one row, so a single fetch is enough before value(0)
            // is read.
            st.fetch();
            out << "  " << table << ": " << st.value(0).toLongLong() << " kayıt\n";
        }
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
