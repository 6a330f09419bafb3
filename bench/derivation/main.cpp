// Storing invoice lines through the data module and the statistics statement over
// a year of invoices (1,000,000 lines), beside isql-fb running the same SELECT.
#include "bench/common/benchdb.h"
#include "core/tdmodul.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>

using namespace hal;

namespace {

// %1 and %2 take the period's bounds as text; the lines are split at each newline into the query's
// select text. The having clause drops products whose quantity and amount both total zero.
const char *kStatistics =
    "Select Turu,kodu ParcaNo,smadi ParcaAdi,Sum(safi) Miktari,Sum(Tutar) Tutari,"
    "Sum(tutar)/sum(coalesce(safi,0)) Ortalama,Min(Fiyat) Minumum,Max(Fiyat) Maximum From "
    "vw_istatistik\nWhere Tarih>='%1' And Tarih<='%2'\nGroup By Turu,kodu,smadi\nhaving\n"
    "sum(coalesce(safi,0))<>0 or Sum(coalesce(tutar,0)) <> 0\n Order By Turu,smadi ASC";

// isql-fb's own elapsed time for the statement (best of three), in milliseconds.
double isqlMs(const QString &db, const QString &sql) {
    // The script times the statement three times inside count(*), with the ORDER BY stripped by an
    // exact text match, since ordering cannot change the count; set stats on makes isql-fb print
    // an elapsed time after each.
    QTemporaryFile script;
    script.open();
    script.write("set stats on;\nset heading off;\nset list off;\n");
    for (int i = 0; i < 3; ++i)
        script.write(
            (QStringLiteral("select count(*) from (") +
             QString(sql).replace(QStringLiteral("\n Order By Turu,smadi ASC"), QString()) +
             QStringLiteral(");\n"))
                .toUtf8());
    script.close();
    QProcess p;
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
             QStringLiteral("-i"), script.fileName(), db});
    p.waitForFinished(-1);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Stays -1 when no elapsed time was found, and the caller's ratio then prints 0.
    double best = -1;
    static const QRegularExpression re(QStringLiteral(R"(Elapsed time\s*=\s*([0-9.]+) sec)"));
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const double ms = it.next().captured(1).toDouble() * 1000.0;
        if (best < 0 || ms < best)
            best = ms;
    }
    return best;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QString db = bench::benchDatabase();

    // (b) first, on the untouched data: ours (open and read every row) beside isql-fb.
    std::printf("statistics statement per product (vw_istatistik, 1,000,000 lines)\n");
    struct Period {
        const char *name, *from, *to;
    } periods[] = {{"one month", "01.03.2009", "31.03.2009"},
                   {"whole year", "01.01.2009", "31.12.2009"}};
    for (const Period &p : periods) {
        const QString sql =
            QString::fromLatin1(kStatistics).arg(QLatin1String(p.from), QLatin1String(p.to));
        std::vector<double> ours;
        int rows = 0;
        {
            Tdmodul m;
            m.Database->setDatabaseName(db);
            m.Database->connect();
            // Each of the three runs closes the query, sets its text again and reopens it; rows
            // keeps the group count of the last run, and the smallest time is reported.
            for (int i = 0; i < 3; ++i) {
                ours.push_back(bench::timeMs([&] {
                    m.QryIstatistik->close();
                    m.QryIstatistik->setSelectSql(sql.split(QLatin1Char('\n')));
                    m.QryIstatistik->open();
                    rows = m.QryIstatistik->recordCount();
                }));
            }
        }
        const double theirs = isqlMs(db, sql);
        const double best = *std::min_element(ours.begin(), ours.end());
        std::printf("  %-10s  ours %8.1f ms  isql-fb %8.1f ms  ratio %.2f  (%d groups)\n", p.name,
                    best, theirs, theirs > 0 ? best / theirs : 0.0, rows);
    }

    // (a) store lines as the entry screen does: 100 invoices of 10 lines, commit-retaining
    // after each invoice, timing each line's store with its header re-read.
    Tdmodul m;
    m.Database->setDatabaseName(db);
    m.Database->connect();
    std::vector<double> lines;
    QString firstNo;
    for (int inv = 0; inv < 100; ++inv) {
        auto *h = m.TblAltToplam;
        h->close();
        h->setSelectSql({QStringLiteral("select * from ALTTOPLAM"),
                         QStringLiteral("where faturano=:ftnno"),
                         QStringLiteral("and sira=:siraa")});
        h->open();
        h->append();
        // The process id in the number keeps runs against the same kept database from reusing
        // invoice numbers.
        const QString no =
            QStringLiteral("B%1-%2").arg(QCoreApplication::applicationPid()).arg(inv);
        if (firstNo.isEmpty())
            firstNo = no;
        h->field(QStringLiteral("FATURANO")).setValue(no);
        h->field(QStringLiteral("FATURATARIHI")).setValue(QDate(2009, 6, 1));
        h->field(QStringLiteral("KOMKODU")).setValue(7);
        h->field(QStringLiteral("ALICIKODU")).setValue(3);
        h->post();
        for (int l = 0; l < 10; ++l) {
            lines.push_back(bench::timeMs([&] {
                m.TblHareket->append();
                m.TblHareket->field(QStringLiteral("PARCANO")).setValue(l + 1);
                m.TblHareket->field(QStringLiteral("FIYAT")).setValue(2.5);
                m.TblHareket->field(QStringLiteral("SAFI")).setValue(10 + l);
                m.TblHareket->post();
            }));
        }
        // The header is edited and posted again after its lines, then everything is committed with
        // commit-retaining once per invoice.
        h->edit();
        h->field(QStringLiteral("KAYDEDENKULLANICI")).setValue(1);
        h->post();
        m.trans->commitRetaining();
    }
    std::printf("store one line and re-read its header (1,000 lines, embedded): median %.3f ms, "
                "slowest %.3f ms\n",
                bench::median(lines), *std::max_element(lines.begin(), lines.end()));
    m.Database->disconnect();

    // Back versions of header rows after those stores under commit-retaining.
    QProcess gstat;
    gstat.start(QStringLiteral("fbstat"),
                {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("ALTTOPLAM"), db});
    gstat.waitForFinished(-1);
    const QString out = QString::fromUtf8(gstat.readAllStandardOutput());
    // Matched without regard to case; when fbstat prints no such line, both figures show "?".
    static const QRegularExpression versions(
        QStringLiteral(R"(total versions: (\d+), max versions: (\d+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto mv = versions.match(out);
    std::printf("ALTTOPLAM back versions after the run (fbstat -r, the gstat of Debian): total %s, "
                "max per row %s\n",
                mv.hasMatch() ? qPrintable(mv.captured(1)) : "?",
                mv.hasMatch() ? qPrintable(mv.captured(2)) : "?");
    return 0;
}
