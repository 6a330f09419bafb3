/*
 * Builds and caches the benchmark databases and supplies the timing, CPU, memory and reporting
 * helpers the benchmarks share. benchDatabase names each file after its line count and a hash of
 * the schema script and returns it if it is already there; otherwise it creates a scratch
 * database, fills it through fill, turns forced writes on with gfix, checks them with fbstat and
 * renames the file into place. fill seeds the constants and master tables with recursive selects,
 * then writes invoices and headers in one execute block while the derivation triggers are off, and
 * afterwards rebuilds what those triggers would have kept. The measurement helpers read getrusage
 * and /proc/self, so they need Linux.
 */
#include "bench/common/benchdb.h"

#include "core/schema/createdatabase.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace hal::bench {

namespace {

// Reads one field of /proc/self/status: for key "VmRSS:" the line "VmRSS:   123456 kB" has the key
// cut off, is trimmed, split at spaces, and its first piece, 123456, is parsed. Returns -1 when
// the file cannot be opened or no line starts with key.
long statusKb(const char *key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(qstrlen(key))).trimmed().split(' ').first().toLong();
    return -1;
}

// The derivation triggers would recount each header ten times, and the day log would
// note every line; the block writes what they would have written.
const char *const kFillTriggers[] = {"FATURA_BIU",    "FATURA_AIUD",         "ALTTOPLAM_BIU",
                                     "ALTTOPLAM_AU",  "FATURA_TOPLAM_KIRLI", "ALTTOPLAM_TOPLAM_KIRLI"};

// The invoice count is lines / 10 in integer division, so 1,000,005 lines give 100,000 invoices
// and fewer than 10 lines give none. All statements share one connection and transaction.
void fill(const QString &location, int lines) {
    const int invoices = lines / 10;
    db::Connection c;
    c.setDatabaseName(location);
    c.setParams(connectionParams());
    c.connect();
    db::Transaction tr(&c);
    // Each statement is committed as soon as it runs, so every later step sees the rows of the
    // ones before it; parameter checking is off because these statements carry no client
    // parameters, while the block below uses colon names for its own variables.
    auto run = [&](const QString &sql) {
        db::Statement st(&c, &tr);
        st.setParamCheck(false);
        st.setSql(sql);
        st.execute();
        tr.commit();
    };
    run(QStringLiteral("insert into sabit (rusum, stopaj, komisyon, mfs, kdv) values "
                       "(0.01, 0.02, 0.08, 0.002, 0.18)"));
    // The recursive select counts i from 1 to 200 off rdb$database's single row, giving 200
    // agents; the same pattern makes 300 products (even codes Sebze, odd Meyve), 500 traders and
    // 1000 producers.
    run(QStringLiteral("insert into kmsy (komno, komadi, sicilno, vdaire, vno) with recursive n (i) "
                       "as (select 1 from rdb$database union all select i + 1 from n where i < "
                       "200) select i, 'KOMİSYONCU ' || i, 'S' || i, 'VERGİ DAİRESİ', 'V' || i "
                       "from n"));
    run(QStringLiteral("insert into sbzmyv (kodu, smadi, turu) with recursive n (i) as "
                       "(select 1 from rdb$database union all select i + 1 from n where i < 300) "
                       "select i, 'ÜRÜN ' || i, iif(mod(i, 2) = 0, 'Sebze', 'Meyve') from n"));
    run(QStringLiteral("insert into tuccar (id, unvani, vergidairesi, vergino) with recursive n "
                       "(i) as (select 1 from rdb$database union all select i + 1 from n where "
                       "i < 500) select i, 'TÜCCAR ' || i, 'ŞİŞLİ', 'T' || i from n"));
    run(QStringLiteral("insert into mustahsil (id, unvani, tckimlikno) with recursive n (i) as "
                       "(select 1 from rdb$database union all select i + 1 from n where i < "
                       "1000) select i, 'MÜSTAHSİL ' || i, 10000000000 + i from n"));
    // Switched off before the bulk block and switched on again once it is done; a failure in
    // between leaves them inactive in the scratch file, which is rebuilt on the next call.
    for (const char *t : kFillTriggers)
        run(QStringLiteral("alter trigger %1 inactive").arg(QLatin1String(t)));
    // Every generated key lands inside the seeded ranges: agent mod(h*13,200)+1 in 1..200, product
    // 1..300, producer 1..1000, trader mod(h,500)+1 in 1..500. Worked line for h=1, l=0: p=32,
    // s=2, f=(11+100)/100=1.11, tutar=round(2*1.11,2)=2.22, so t grows by 222 kuruş. The header's
    // rates match the sabit row inserted above: komisyon 8%, msf 0.2%, kdv 18% of the commission,
    // rusum 1%, stopaj 2% of the total. The day offset uses integer division, so 100,000 invoices
    // put about 274 headers on each of 365 days.
    run(QStringLiteral(R"(
execute block as
  declare h integer = 1;
  declare l integer;
  declare s integer;
  declare f double precision;
  declare t bigint;
  declare d date;
  declare k integer;
  declare p integer;
  declare fno varchar(30);
begin
  while (h <= %1) do
  begin
    fno = 'F' || h;
    -- Clerks enter the invoices day by day, so a day's lines lie together.
    d = dateadd(((h - 1) * 365) / %1 day to date '2009-01-01');
    k = mod(h * 13, 200) + 1;
    t = 0;
    l = 0;
    while (l < 10) do
    begin
      p = mod(h * 31 + l * 17, 300) + 1;
      s = mod(h + l * 3, 50) + 1;
      f = (mod(h * 11 + l, 900) + 100) / 100.0;
      insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, parcano, safi, fiyat,
                          parcaadi, tutar, kullanici, kaygirtar, mustahsilkodu)
      values (:fno, :h, :h * 10 + :l, :k, :d, :p, :s, :f, 'ÜRÜN ' || :p, round(:s * :f, 2), 1,
              current_timestamp, mod(:h * 7 + :l, 1000) + 1);
      -- The total in kuruş, as the triggers count it.
      t = t + round(round(s * f, 2) * 100);
      l = l + 1;
    end
    insert into alttoplam (faturano, sira, faturatarihi, komkodu, alicikodu, tarih, toplam,
                           komisyon, msf, kdv, rusum, stopaj, kaydedenkullanici)
    values (:fno, :h, :d, :k, mod(:h, 500) + 1, current_timestamp, :t / 100e0,
            round(:t / 100e0 * 0.08, 2), round(:t / 100e0 * 0.002, 2),
            round(round(:t / 100e0 * 0.08, 2) * 0.18, 2), round(:t / 100e0 * 0.01, 2),
            round(:t / 100e0 * 0.02, 2), 1);
    h = h + 1;
  end
end)")
            .arg(invoices));
    for (const char *t : kFillTriggers)
        run(QStringLiteral("alter trigger %1 active").arg(QLatin1String(t)));
    // The day totals were not kept while the triggers were off: the next fold finds
    // no mark and totals every day, which the program would otherwise do on its
    // first list or statistics.
    run(QStringLiteral("delete from toplam_durum"));
    run(QStringLiteral("execute procedure toplamlari_toparla"));
    // The indexes were made on empty tables: their selectivity must be counted again.
    run(QStringLiteral("execute block as declare n varchar(63); begin "
                       "for select trim(rdb$index_name) from rdb$indices "
                       "where rdb$system_flag = 0 into :n do "
                       "execute statement 'set statistics index ' || n; end"));
    // Restarts the sequences above the numbers the block wrote by hand: header sira ran
    // 1..invoices and line sira up to invoices*10+9, so 100,000 invoices restart them at 100,001
    // and 1,000,100.
    run(QStringLiteral("alter sequence GEN_ALTTOPLAM_ID restart with %1").arg(invoices + 1));
    run(QStringLiteral("alter sequence GEN_FATURA_ID restart with %1").arg(invoices * 10 + 100));
    c.disconnect();
}

} // namespace

// The login and WIN1254 character set for the program's connection layer, the same ones RawSession
// passes straight to the engine.
QStringList connectionParams() {
    return {QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtrove"),
            QStringLiteral("lc_ctype=WIN1254")};
}

// The file is named lines-<lines>-<first eight hex digits of the schema script's SHA-1>. It is
// built under a building- name and renamed only at the end, so an interrupted fill never leaves a
// file that the exists check would accept; a stale scratch file is removed first.
QString benchDatabase(int lines) {
    const QString dir =
        qEnvironmentVariable("HAL_BENCH_DIR", QStringLiteral("/tmp/halfatura-bench"));
    QDir().mkpath(dir);
    // Named after the schema too: a changed schema makes its own databases.
    const QString schema = QString::fromLatin1(
        QCryptographicHash::hash(schemaScript().toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const QString path = dir + QStringLiteral("/lines-%1-%2.fdb").arg(lines).arg(schema);
    if (QFileInfo::exists(path))
        return path;
    const QString building = dir + QStringLiteral("/building-%1.fdb").arg(lines);
    QFile::remove(building);
    std::fprintf(stderr, "Filling the benchmark database of %d lines in %s ...\n", lines,
                 qPrintable(path));
    QElapsedTimer t;
    t.start();
    // Forced writes only while filling are off; the program's databases have them on.
    createDatabase(building, QStringLiteral("SYSDBA"), QStringLiteral("plumtrove"), false);
    fill(building, lines);
    // Forced writes go on only after the fill; the fbstat header check only warns, and the file is
    // still moved into place.
    runCommand(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("sync"),
                                        QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), QStringLiteral("plumtrove"),
                                        building});
    const QByteArray header = runCommand(QStringLiteral("fbstat"), {QStringLiteral("-h"), building});
    if (!header.contains("force write"))
        std::fprintf(stderr, "warning: forced writes are not on in %s\n", qPrintable(building));
    QFile::rename(building, path);
    std::fprintf(stderr, "... done in %.0f s\n", t.elapsed() / 1000.0);
    return path;
}

// Nanoseconds are divided to milliseconds with their fraction kept.
double timeMs(const std::function<void()> &fn) {
    QElapsedTimer t;
    t.start();
    fn();
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

namespace {
// User plus system time in milliseconds, seconds and microseconds added separately: 1 s 500,000 µs
// user and 0 s 250,000 µs system give 1000 + 750 = 1750 ms.
double rusageMs(int who) {
    rusage u{};
    getrusage(who, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}
} // namespace

double cpuMs() {
    return rusageMs(RUSAGE_SELF);
}

// Counts only child processes that have ended and been waited for, which runCommand's
// waitForFinished does.
double childCpuMs() {
    return rusageMs(RUSAGE_CHILDREN);
}

// CPU is taken as the change in own plus children's time, so work done in child programs that fn
// runs and waits for counts too.
Cost cost(const std::function<void()> &fn) {
    const double c0 = cpuMs() + childCpuMs();
    Cost c;
    c.wall = timeMs(fn);
    c.cpu = cpuMs() + childCpuMs() - c0;
    return c;
}

// Takes a copy because it sorts; an empty vector gives 0, and an even count averages the middle
// two, so {4,1,3,2} gives 2.5.
double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimum(const std::vector<double> &v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

long residentKb() {
    return statusKb("VmRSS:");
}

long peakResidentKb() {
    return statusKb("VmHWM:");
}

// Writing 5 to clear_refs resets the peak (VmHWM) to the current resident size; if the file cannot
// be opened nothing happens.
void resetPeakResident() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The warm-up calls are not recorded. Each ratio is ours over peer, e.g. 12 and 8 give 1.5, and 0
// when the peer returned 0 or less.
Alternation alternate(int runs, const std::function<double()> &ours,
                      const std::function<double()> &peer, bool warmup) {
    if (warmup) {
        ours();
        peer();
    }
    Alternation a;
    for (int i = 0; i < runs; ++i) {
        // Who goes first changes too, so neither side always finds a warm cache.
        double o, p;
        if (i % 2 == 0) {
            o = ours();
            p = peer();
        } else {
            p = peer();
            o = ours();
        }
        a.ours.push_back(o);
        a.peer.push_back(p);
        a.ratio.push_back(p > 0 ? o / p : 0);
    }
    return a;
}

// For {3,1,2}, "ms" and one decimal it gives "2.0 ms (min 1.0)".
QString minMedian(const std::vector<double> &v, const char *unit, int decimals) {
    return QStringLiteral("%1 %2 (min %3)")
        .arg(median(v), 0, 'f', decimals)
        .arg(QLatin1String(unit))
        .arg(minimum(v), 0, 'f', decimals);
}

// Prints one Markdown table row and flushes at once so rows appear while a long run goes on.
void row(const QString &measurement, const QString &ours, const QString &peer,
         const QString &ratio, const QString &target, const QString &growth) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n", qPrintable(measurement), qPrintable(ours),
                qPrintable(peer), qPrintable(ratio), qPrintable(target), qPrintable(growth));
    std::fflush(stdout);
}

// Stdin is closed even without input so a program that reads it sees its end; the wait has no
// limit, the time includes the start, and only standard output is returned.
QByteArray runCommand(const QString &program, const QStringList &args, double *ms,
                      const QByteArray &input) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!input.isEmpty()) {
        p.write(input);
    }
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (ms)
        *ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
    return p.readAllStandardOutput();
}

} // namespace hal::bench
