#include "bench/common/benchdb.h"

#include "core/schema/createdatabase.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace hal::bench {

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

QString benchDatabase() {
    return benchDatabase(1000000);
}

QString benchDatabase(int lines) {
    constexpr int kFull = 1000000;
    const int headers = std::max(1, lines / 10);
    const QString dir =
        qEnvironmentVariable("HAL_BENCH_DIR", QStringLiteral("/tmp/halfatura-bench"));
    QDir().mkpath(dir);
    const QString name =
        lines == kFull ? QStringLiteral("bench") : QStringLiteral("bench-%1").arg(headers * 10);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".fdb");
    if (QFileInfo::exists(path))
        return path;
    const QString building = dir + QLatin1Char('/') + name + QStringLiteral("-building.fdb");
    QFile::remove(building);
    std::fprintf(stderr, "Filling the benchmark database (%d lines) in %s ...\n", headers * 10,
                 qPrintable(path));
    createDatabase(building, QStringLiteral("SYSDBA"), QStringLiteral("plumtrove"), false);
    db::Connection c;
    c.setDatabaseName(building);
    c.setParams({QStringLiteral("user_name=sysdba"), QStringLiteral("password=plumtrove")});
    c.connect();
    db::Transaction tr(&c);
    auto run = [&](const QString &sql) {
        db::Statement st(&c, &tr);
        st.setParamCheck(false);
        st.setSql(sql);
        st.execute();
        tr.commit();
    };
    run(QStringLiteral("insert into sabit (rusum, stopaj, komisyon, mfs, kdv) values "
                       "(0.01, 0.02, 0.08, 0.002, 0.18)"));
    run(QStringLiteral("insert into kmsy (komno, komadi, sicilno) with recursive n (i) as "
                       "(select 1 from rdb$database union all select i + 1 from n where i < 200) "
                       "select i, 'KOMİSYONCU ' || i, 'S' || i from n"));
    run(QStringLiteral("insert into sbzmyv (kodu, smadi, turu) with recursive n (i) as "
                       "(select 1 from rdb$database union all select i + 1 from n where i < 300) "
                       "select i, 'ÜRÜN ' || i, iif(mod(i, 2) = 0, 'Sebze', 'Meyve') from n"));
    run(QStringLiteral("insert into tuccar (id, unvani) with recursive n (i) as "
                       "(select 1 from rdb$database union all select i + 1 from n where i < 500) "
                       "select i, 'TÜCCAR ' || i from n"));
    // The derivation triggers would recount each header ten times; the block writes
    // what they would have written, and they are switched on again after it.
    for (const char *t : {"FATURA_BIU", "FATURA_AIUD", "ALTTOPLAM_BIU", "ALTTOPLAM_AU"})
        run(QStringLiteral("alter trigger %1 inactive").arg(QLatin1String(t)));
    run(QStringLiteral(R"(
execute block as
  declare n integer = %1;
  declare h integer = 1;
  declare l integer;
  declare s integer;
  declare f double precision;
  declare t double precision;
  declare d date;
  declare k integer;
  declare p integer;
  declare fno varchar(30);
begin
  while (h <= n) do
  begin
    fno = 'F' || h;
    -- Clerks enter the invoices day by day, so a day's lines lie together.
    d = dateadd(((h - 1) * 365) / n day to date '2009-01-01');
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
              current_timestamp, mod(:h, 1000) + 1);
      t = t + round(s * f, 2);
      l = l + 1;
    end
    insert into alttoplam (faturano, sira, faturatarihi, komkodu, alicikodu, tarih, toplam,
                           komisyon, msf, kdv, rusum, stopaj, kaydedenkullanici)
    values (:fno, :h, :d, :k, mod(:h, 500) + 1, current_timestamp, :t, round(:t * 0.08, 2),
            round(:t * 0.002, 2), round(round(:t * 0.08, 2) * 0.18, 2), round(:t * 0.01, 2),
            round(:t * 0.02, 2), 1);
    h = h + 1;
  end
end)")
            .arg(headers));
    for (const char *t : {"FATURA_BIU", "FATURA_AIUD", "ALTTOPLAM_BIU", "ALTTOPLAM_AU"})
        run(QStringLiteral("alter trigger %1 active").arg(QLatin1String(t)));
    // The indexes were made on empty tables: their selectivity must be counted again.
    run(QStringLiteral("execute block as declare n varchar(63); begin "
                       "for select trim(rdb$index_name) from rdb$indices "
                       "where rdb$system_flag = 0 into :n do "
                       "execute statement 'set statistics index ' || n; end"));
    run(QStringLiteral("alter sequence GEN_ALTTOPLAM_ID restart with %1").arg(headers + 1));
    run(QStringLiteral("alter sequence GEN_FATURA_ID restart with %1").arg(headers * 20));
    c.disconnect();
    QFile::rename(building, path);
    return path;
}

} // namespace hal::bench
