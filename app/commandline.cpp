/*
 * Reads the command line into Options and runs the chosen job. parse checks what it can without
 * the database: option names, duplicates, value formats, which options the job and report accept,
 * and the output choice. login then opens the database and checks the user. run maps each failure
 * to one line on err and an exit code: 2 for a wrong command line (usageError), the JobError's own
 * code otherwise, and 1 for any other exception. oneLine flattens multi-line database and system
 * messages for that line.
 */
#include "app/commandline.h"

#include "app/reportjobs.h"
#include "core/tdmodul.h"
#include "core/textfile.h"
#include "platform/db/connection.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace hal::cli {

// The message is kept as UTF-8 bytes in what(), and message() decodes it back.
JobError::JobError(const QString &message, int exitCode)
    : std::runtime_error(message.toStdString()), exitCode_(exitCode) {}

namespace {

// Every command-line mistake ends here with exit code 2 and a pointer to --help; [[noreturn]] lets
// the callers go on as if the check passed.
[[noreturn]] void usageError(const QString &message) {
    throw JobError(message + QStringLiteral(" (yardım için: halfatura --help)"), 2);
}

QDate dateOf(const QString &option, const QString &text) {
    // Only the dd.MM.yyyy format is accepted, and an impossible date such as 31.02.2009 is invalid
    // and rejected.
    const QDate d = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        usageError(QStringLiteral("%1 için geçersiz tarih: '%2' (GG.AA.YYYY olmalı, örnek "
                                  "01.02.2009)")
                       .arg(option, text));
    return d;
}

int numberOf(const QString &option, const QString &text) {
    // One to nine digits: no sign, no spaces, and at most 999999999, so toInt cannot overflow an
    // int. "-5" and "1e3" are rejected.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(text).hasMatch())
        usageError(
            QStringLiteral("%1 için geçersiz sayı: '%2' (bir tam sayı olmalı)").arg(option, text));
    return text.toInt();
}

double priceOf(const QString &option, const QString &text) {
    // Up to 12 integer digits and an optional fraction of up to 6 digits after a dot or comma. The
    // comma is turned into a dot before conversion, so "2,5" gives 2.5.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,12}([.,][0-9]{1,6})?$"));
    if (!decimal.match(text).hasMatch())
        usageError(QStringLiteral("%1 için geçersiz fiyat: '%2' (örnek 2.5)").arg(option, text));
    return QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

} // namespace

QStringList reportNames() {
    QStringList names;
    // The names come out in reportKinds' order, which also orders the list shown in the
    // unknown-report message.
    for (const ReportKind &k : reportKinds())
        names << k.name;
    return names;
}

// Window is the default, so no job option means no command-line job.
Job jobOf(const QStringList &args) {
    Job job = Job::Window;
    for (const QString &a : args.mid(1)) {
        // Help returns at once wherever it appears, before anything else is checked.
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return Job::Help;
        // --report always wins, while --backup counts only if no --report came before it. For
        // example, "--backup a --report b" gives Report, and parse then rejects the pair.
        if (a == QLatin1String("--report"))
            job = Job::Report;
        else if (a == QLatin1String("--backup") && job == Job::Window)
            job = Job::Backup;
    }
    return job;
}

QString usage() {
    return QStringLiteral(
        "Kullanım:\n"
        "  halfatura --report AD [süzgeçler] (--pdf DOSYA | --xls DOSYA) [--database YER] "
        "--user KULLANICI\n"
        "  halfatura --backup DOSYA [--database YER] --user KULLANICI\n"
        "  halfatura --help\n"
        "\n"
        "Şifre HALFATURA_SIFRE ortam değişkeninden okunur; kullanıcı adı ve şifre giriş\n"
        "ekranındaki gibi denetlenir. Yetkisi \"V\" olan kullanıcı rapor alabilir, yedek alamaz.\n"
        "Çalışma klasörü programınki gibi o anki klasördür (datayol.cfg, kase.ini, taslak/).\n"
        "\n"
        "Raporlar (AD, taslak/AD.frf) ve kullandıkları süzgeçler:\n"
        "  rusum              --agents, --order komno|komadi|ciro, --desc\n"
        "  istatistik, toplam, gunlukistatistik\n"
        "                     --agent, --type, --order kod|ad|miktar|tutar, --desc\n"
        "  gunlukistatistik2  --agent, --type\n"
        "  isgaliye           --agents, --days, --price\n"
        "  madde2, madde3, madde4\n"
        "                     --agent, --merchant, --producer, --product,\n"
        "                     --order faturano|tarih|komisyoncu|mustahsil|tuccar\n"
        "  gunlukfiyat        --product\n"
        "\n"
        "Süzgeçler (ekrandaki kutular gibi):\n"
        "  --from GG.AA.YYYY   başlangıç tarihi (verilmezse ekrandaki gibi: bugün; madde\n"
        "                      raporlarında ve gunlukfiyat'ta boş, yani tüm tarihler)\n"
        "  --to GG.AA.YYYY     bitiş tarihi (aynı biçimde)\n"
        "  --agents İLK-SON    komisyoncu numarası aralığı, örnek 1-40\n"
        "  --agent N           komisyoncu numarası\n"
        "  --merchant N        tüccar numarası\n"
        "  --producer N        müstahsil numarası\n"
        "  --product AD        ürün adı\n"
        "  --type MEYVE|SEBZE  ürün tipi\n"
        "  --order SÖZCÜK      sıralama (ekranın sıralama seçenekleri)\n"
        "  --desc              azalan sıra (verilmezse artan)\n"
        "  --days N            gün sayısı (verilmezse tarihlerden hesaplanır)\n"
        "  --price P           tüm komisyonculara uygulanacak günlük m² fiyatı, örnek 2.5\n"
        "\n"
        "Çıktı:\n"
        "  --pdf DOSYA         raporu yazdırıldığı gibi PDF dosyasına yazar\n"
        "  --xls DOSYA         sonuç tablosunu \"Excele Aktar\" gibi .xls dosyasına yazar\n"
        "  --database YER      datayol.cfg yerine bu veritabanı (yerel yol ya da sunucu:yol)\n"
        "\n"
        "Yedek: veritabanı DOSYA'ya yedeklenir, yedek geçici bir veritabanına geri yüklenir\n"
        "ve her tablonun satır sayısı canlı veritabanıyla karşılaştırılır; her tablo için bir\n"
        "satır yazılır. Yerel veritabanında eski DOSYA yalnız doğrulanmış yeni yedekle değişir.\n"
        "\n"
        "Çıkış kodu: 0 başarı, 1 işlem başarısız, 2 komut satırı hatalı.\n");
}

Options parse(const QStringList &args) {
    Options o;
    o.job = jobOf(args);
    // Help skips all validation, so "--help --bogus" still prints the usage text.
    if (o.job == Job::Help)
        return o;
    // Every option that takes a value; --desc is the only flag and is handled separately.
    const QStringList valued = {
        QStringLiteral("--report"),   QStringLiteral("--backup"),   QStringLiteral("--from"),
        QStringLiteral("--to"),       QStringLiteral("--agents"),   QStringLiteral("--agent"),
        QStringLiteral("--merchant"), QStringLiteral("--producer"), QStringLiteral("--product"),
        QStringLiteral("--type"),     QStringLiteral("--order"),    QStringLiteral("--days"),
        QStringLiteral("--price"),    QStringLiteral("--pdf"),      QStringLiteral("--xls"),
        QStringLiteral("--database"), QStringLiteral("--user")};
    // Records each option given, to reject repeats and later to check which options the job or
    // report allows.
    QStringList seen;
    for (int i = 1; i < args.size(); ++i) {
        const QString opt = args.at(i);
        if (opt == QLatin1String("--desc")) {
            if (o.desc)
                usageError(QStringLiteral("--desc iki kez verildi"));
            o.desc = true;
            seen << opt;
            continue;
        }
        if (!valued.contains(opt))
            usageError(QStringLiteral("Bilinmeyen seçenek: '%1'").arg(opt));
        if (seen.contains(opt))
            usageError(QStringLiteral("%1 iki kez verildi").arg(opt));
        seen << opt;
        // A missing value or one starting with "--" is an error, so "--pdf --user x" does not take
        // "--user" as the file name.
        if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
            usageError(QStringLiteral("%1 için bir değer gerekli").arg(opt));
        const QString v = args.at(++i);
        if (opt == QLatin1String("--report"))
            o.report = v;
        else if (opt == QLatin1String("--backup"))
            o.backup = v;
        else if (opt == QLatin1String("--from"))
            o.from = dateOf(opt, v);
        else if (opt == QLatin1String("--to"))
            o.to = dateOf(opt, v);
        else if (opt == QLatin1String("--agents")) {
            // "1-40" gives {1, 40}. "1-2-3" is rejected as three parts, and "1-" fails in numberOf
            // on the empty part.
            const QStringList ends = v.split(QLatin1Char('-'));
            if (ends.size() != 2)
                usageError(
                    QStringLiteral("--agents İLK-SON biçiminde olmalı, örnek 1-40: '%1'").arg(v));
            o.agents = {numberOf(opt, ends.at(0)), numberOf(opt, ends.at(1))};
        } else if (opt == QLatin1String("--agent"))
            o.agent = numberOf(opt, v);
        else if (opt == QLatin1String("--merchant"))
            o.merchant = numberOf(opt, v);
        else if (opt == QLatin1String("--producer"))
            o.producer = numberOf(opt, v);
        else if (opt == QLatin1String("--product"))
            o.product = v;
        else if (opt == QLatin1String("--type")) {
            // Only these exact upper-case words are accepted.
            if (v != QLatin1String("MEYVE") && v != QLatin1String("SEBZE"))
                usageError(QStringLiteral("--type MEYVE ya da SEBZE olmalı: '%1'").arg(v));
            o.type = v;
        } else if (opt == QLatin1String("--order"))
            o.order = v;
        else if (opt == QLatin1String("--days"))
            o.days = numberOf(opt, v);
        else if (opt == QLatin1String("--price"))
            o.price = priceOf(opt, v);
        else if (opt == QLatin1String("--pdf"))
            o.pdf = v;
        else if (opt == QLatin1String("--xls"))
            o.xls = v;
        else if (opt == QLatin1String("--database"))
            o.database = v;
        else if (opt == QLatin1String("--user"))
            o.user = v;
    }

    // This is checked after the loop because jobOf has already picked Report when both are
    // present.
    if (seen.contains(QLatin1String("--report")) && seen.contains(QLatin1String("--backup")))
        usageError(QStringLiteral("--report ile --backup birlikte verilemez"));
    // Both jobs log in, so --user is required for either.
    if (o.user.isEmpty())
        usageError(QStringLiteral("--user KULLANICI gerekli"));

    if (o.job == Job::Backup) {
        // A backup accepts only its own options, e.g. "--backup f --pdf x --user u" fails on
        // --pdf.
        for (const QString &opt : seen)
            if (opt != QLatin1String("--backup") && opt != QLatin1String("--database") &&
                opt != QLatin1String("--user"))
                usageError(QStringLiteral("%1 yedek almada kullanılmaz").arg(opt));
        return o;
    }

    // A null result means the --report name matches no known report kind.
    const ReportKind *kind = findReportKind(o.report);
    if (!kind)
        usageError(QStringLiteral("Bilinmeyen rapor adı: '%1' (raporlar: %2)")
                       .arg(o.report, reportNames().join(QStringLiteral(", "))));
    // The two isEmpty results are equal exactly when both outputs or neither are given; the
    // message says which case it is.
    if (o.pdf.isEmpty() == o.xls.isEmpty())
        usageError(o.pdf.isEmpty() ? QStringLiteral("--pdf DOSYA ya da --xls DOSYA gerekli")
                                   : QStringLiteral("--pdf ile --xls birlikte verilemez"));
    // The export names its file itself: another extension would be replaced.
    if (!o.xls.isEmpty() && !o.xls.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        usageError(QStringLiteral("--xls dosyasının uzantısı .xls olmalı: '%1'").arg(o.xls));
    // Each filter option is paired with its Filter bit, and any option the report's filters lack
    // is an error. --from and --to are not listed, so every report accepts them.
    static const std::pair<const char *, unsigned> filterOptions[] = {
        {"--agents", Filter::Agents},     {"--agent", Filter::Agent},
        {"--merchant", Filter::Merchant}, {"--producer", Filter::Producer},
        {"--product", Filter::Product},   {"--type", Filter::Type},
        {"--order", Filter::Order},       {"--desc", Filter::Desc},
        {"--days", Filter::Days},         {"--price", Filter::Price}};
    for (const auto &[opt, bit] : filterOptions)
        if (seen.contains(QLatin1String(opt)) && !(kind->filters & bit))
            usageError(
                QStringLiteral("%1 bu raporda kullanılmaz: %2").arg(QLatin1String(opt), o.report));
    // An empty order is left for the report to default; a given word must be one of the report's
    // own order words.
    if (!o.order.isEmpty() && !kind->orders.contains(o.order))
        usageError(QStringLiteral("Bilinmeyen sıralama sözcüğü '%1'; %2 için: %3")
                       .arg(o.order, o.report, kind->orders.join(QStringLiteral(", "))));
    return o;
}

QString oneLine(const QString &text) {
    QStringList parts;
    // Firebird begins its follow-up lines with '-'.
    static const QRegularExpression lead(QStringLiteral("^[-\\s]+"));
    // Splits on every run of CR and LF, strips leading dashes and whitespace, and drops blank
    // lines. For example, "A\r\n-B\n" becomes "A - B".
    for (QString line : text.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        line.remove(lead);
        if (!line.trimmed().isEmpty())
            parts << line.trimmed();
    }
    return parts.join(QStringLiteral(" - "));
}

QString login(Tdmodul &dm, const Options &options) {
    // The variable only has to be set; an empty value set is passed on as the password.
    if (!qEnvironmentVariableIsSet("HALFATURA_SIFRE"))
        throw JobError(QStringLiteral("Şifre yok: kullanıcının şifresini HALFATURA_SIFRE "
                                      "ortam değişkeninde verin"));
    const QString password = qEnvironmentVariable("HALFATURA_SIFRE");

    QString location = options.database;
    if (location.isEmpty()) {
        try {
            // Read from the working folder, using only the trimmed first line.
            location = TextFile::readFirstLine(QStringLiteral("datayol.cfg")).trimmed();
        } catch (const FileError &e) {
            throw JobError(
                QStringLiteral("Veritabanı yeri okunamadı: %1").arg(oneLine(e.message())));
        }
        if (location.isEmpty())
            throw JobError(QStringLiteral("Veritabanı yeri yok: datayol.cfg boş; --database YER "
                                          "verin"));
    }
    try {
        // A connection failure becomes a JobError naming the location that was tried.
        dm.Database->setDatabaseName(location);
        dm.Database->connect();
    } catch (const std::exception &e) {
        throw JobError(QStringLiteral("Veritabanına bağlanılamadı (%1): %2")
                           .arg(location, oneLine(QString::fromUtf8(e.what()))));
    }
    // The same check as the login screen's; afterwards QryUser holds the found user's row.
    if (!dm.findUser(options.user, password))
        throw JobError(QStringLiteral("Hatalı Kullanıcı Adı/Şifresi"));
    // Upper-cased so that runBackup's comparison with "V" also matches a lower-case right.
    return dm.QryUser->field(QStringLiteral("YETKI")).asString().toUpper();
}

int run(const QStringList &args, QTextStream &out, QTextStream &err) {
    try {
        const Options o = parse(args);
        switch (o.job) {
        case Job::Help:
            out << usage();
            return 0;
        case Job::Report:
            runReport(o);
            return 0;
        case Job::Backup:
            runBackup(o, out);
            return 0;
        // Window does nothing here and returns 0.
        case Job::Window:
            break;
        }
        return 0;
    } catch (const JobError &e) {
        // The job's lines already written are flushed first, so they come out before the failure
        // line.
        out.flush();
        err << e.message() << "\n";
        return e.exitCode();
    } catch (const std::exception &e) {
        out.flush();
        err << oneLine(QString::fromUtf8(e.what())) << "\n";
        return 1;
    }
}

} // namespace hal::cli
