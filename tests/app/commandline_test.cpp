// The command line jobs, run as a scheduler runs them: the real program in a
// working folder of its own, without a display, over a small database.

#include "core/schema/createdatabase.h"
#include "tests/platform/xls/readback.h"
#include "tests/support/tempdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace hal::test {
// This program only starts the real one and reads what it wrote; the leak check runs in
// the started program. In the harness itself LeakSanitizer's exit-time tracer crashes
// after a test's processes have come and gone.
extern "C" const char *__asan_default_options() {
    return "detect_leaks=0";
}

namespace {

// The exit code is -1 when the process did not exit normally; out and err are decoded as UTF-8.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

// Agents 3 (12 m², rent 1.5) and 40 (20 m², rent 0.75); products ELMA (Meyve) and
// DOMATES (Sebze); user "1" (right Y) and VELİ (password 3, right V); merchants
// 7 YILDIZ GIDA and 8 KARTAL MARKET; producers 5 ALİ TARLA and 6 AYŞE BAHÇE.
// February 2009: F1 01.02 agent 3 to merchant 7: ELMA 100×2 from 5, DOMATES 50×1.2
//                from 6 (260);
//                F4 28.02 agent 40 to merchant 8: ELMA 60×3 from 5 (180).
// March:         F5 01.03 agent 3 to merchant 7: DOMATES 5×5 from 6 (25).
// Daily prices: ELMA 2,10 on 01.02, 2,25 on 02.02 and 9,99 on 01.03; DOMATES 1,15 on 01.02.
// February in all: 440, market fee (1 %) 4,40; ELMA 160 for 380, DOMATES 50 for 60.
class CommandLineTest : public ::testing::Test {
protected:
    // Seeds one committed data set shared by every test, then gives the working folder the
    // templates and the two config files the program reads there.
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        {
            Session s(tdb.location());
            const char *const data[] = {
                "insert into sabit (rusum, stopaj, komisyon, mfs, kdv) "
                "values (0.01, 0.02, 0.08, 0.005, 0.18)",
                "insert into kmsy (komno, komadi, sicilno, m2, gunlukkirasi) "
                "values (3, 'ÇİFTÇİLER TİCARET', 'S-03', 12, 1.5)",
                "insert into kmsy (komno, komadi, sicilno, m2, gunlukkirasi) "
                "values (40, 'ZİRVE', 'S-40', 20, 0.75)",
                "insert into sbzmyv (kodu, smadi, turu) values (1, 'ELMA', 'Meyve')",
                "insert into sbzmyv (kodu, smadi, turu) values (2, 'DOMATES', 'Sebze')",
                "insert into kullanici (kuladi, kulsifresi, yetki) values ('VELİ', '3', 'V')",
                "insert into tuccar (id, unvani, vergidairesi, vergino) "
                "values (7, 'YILDIZ GIDA', 'KONAK', '111')",
                "insert into tuccar (id, unvani, vergidairesi, vergino) "
                "values (8, 'KARTAL MARKET', 'BORNOVA', '222')",
                "insert into mustahsil (id, unvani) values (5, 'ALİ TARLA')",
                "insert into mustahsil (id, unvani) values (6, 'AYŞE BAHÇE')",
                "insert into urunfiyat (id, urunkodu, tarih, fiyati) values (1, 1, '01.02.2009', "
                "2.1)",
                "insert into urunfiyat (id, urunkodu, tarih, fiyati) values (2, 2, '01.02.2009', "
                "1.15)",
                "insert into urunfiyat (id, urunkodu, tarih, fiyati) values (3, 1, '02.02.2009', "
                "2.25)",
                "insert into urunfiyat (id, urunkodu, tarih, fiyati) values (4, 1, '01.03.2009', "
                "9.99)",
                "insert into alttoplam (faturano, sira, faturatarihi, komkodu, alicikodu) "
                "values ('F1', 1, '01.02.2009', 3, 7)",
                "insert into alttoplam (faturano, sira, faturatarihi, komkodu, alicikodu) "
                "values ('F4', 2, '28.02.2009', 40, 8)",
                "insert into alttoplam (faturano, sira, faturatarihi, komkodu, alicikodu) "
                "values ('F5', 3, '01.03.2009', 3, 7)",
            };
            for (const char *sql : data)
                s.exec(QString::fromUtf8(sql));
            const QString line = QStringLiteral(
                "insert into fatura (faturano, ustsira, sira, komisyoncukodu, tarih, parcano, "
                "safi, fiyat, mustahsilkodu) values (:no, :ust, :sira, :kom, :tarih, :urun, :safi, "
                ":fiyat, :mus)");
            // ustsira points at alttoplam.sira: F1 is 1, F4 is 2, F5 is 3. F1's lines give 100×2 =
            // 200 and 50×1.2 = 60.
            s.exec(line, {"F1", 1, 1, 3, QDate(2009, 2, 1), 1, 100, 2.0, 5});
            s.exec(line, {"F1", 1, 2, 3, QDate(2009, 2, 1), 2, 50, 1.2, 6});
            s.exec(line, {"F4", 2, 3, 40, QDate(2009, 2, 28), 1, 60, 3.0, 5});
            s.exec(line, {"F5", 3, 4, 3, QDate(2009, 3, 1), 2, 5, 5.0, 6});
            s.tr->commit();
        }
        // The program runs in the working folder and reports templates as paths like
        // taslak/toplam.frf, so the source tree's taslak is linked in under that name.
        ASSERT_TRUE(QFile::link(QStringLiteral(HAL_SOURCE_DIR "/taslak"), path("taslak")));
        writeFile(path("datayol.cfg"), tdb.location().toUtf8() + "\r\n");
        writeFile(path("kase.ini"), "HAL MUDURLUGU\r\n");
    }

    QString path(const QString &name) const { return work.filePath(name); }

    // The program with these arguments in the working folder, with no display and no
    // platform chosen, the password given as HALFATURA_SIFRE (none for a null text).
    Result run(const QStringList &args, const QString &password = QStringLiteral("1")) const {
        QProcess p;
        start(p, args, password);
        EXPECT_TRUE(p.waitForFinished(60000)) << args.join(' ').toStdString();
        return resultOf(p);
    }
    void start(QProcess &p, const QStringList &args,
               const QString &password = QStringLiteral("1")) const {
        // Display variables are removed so the program has to run headless.
        p.setWorkingDirectory(work.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // HALFATURA_SIFRE is removed first so that a null password leaves it unset even when the
        // test's own environment has it. An empty, non-null text still sets it.
        env.remove(QStringLiteral("HALFATURA_SIFRE"));
        if (!password.isNull())
            env.insert(QStringLiteral("HALFATURA_SIFRE"), password);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(HALFATURA_EXE), args);
    }
    static Result resultOf(QProcess &p) {
        // A crash yields code -1, which no case expects.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // The text of a PDF as pdftotext reads it, white space made single blanks.
    static QString pdfText(const QString &file) {
        QProcess p;
        // The "-" argument makes pdftotext print to stdout; simplified then joins line breaks into
        // single blanks.
        p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    TempDatabase tdb;
    QTemporaryDir work;
};

// feb is the seed's first period: it holds F1 and F4 but not F5.
const QStringList feb = {QStringLiteral("--from"), QStringLiteral("01.02.2009"),
                         QStringLiteral("--to"), QStringLiteral("28.02.2009")};
// user1 names user "1", whose password run supplies by default.
const QStringList user1 = {QStringLiteral("--user"), QStringLiteral("1")};

TEST_F(CommandLineTest, EachReportToPdfShowsThePeriodAndTheScreensTotals) {
    struct Case {
        const char *name;
        QStringList filters;
        QStringList expected; // texts the printed report holds
        QStringList absent = {};
    };
    // Worked totals. rusum: 260 + 180 = 440, at 1 % = 4,40. istatistik: ELMA 200 + 180 = 380 and
    // DOMATES 60. toplam MEYVE keeps only ELMA. gunlukistatistik for agent 3 holds F1 only (200,
    // 260) without F4's 180. madde2 for merchant 7 excludes KARTAL MARKET. madde3 has no dates, so
    // producer 5's ELMA gives 200 + 180 = 380. gunlukfiyat omits the price outside feb. isgaliye:
    // 12×1.5×30 = 540, 20×0.75×30 = 450, 990 in all.
    const Case cases[] = {
        {"rusum",
         feb + QStringList{"--agents", "1-40", "--order", "komno"},
         {"01.02.2009", "28.02.2009", "ÇİFTÇİLER TİCARET", "ZİRVE", "440,00", "4,40"}},
        {"istatistik",
         feb,
         {"01.02.2009", "28.02.2009", "ELMA", "DOMATES", "380,00", "60,00", "440,00"}},
        {"toplam",
         feb + QStringList{"--type", "MEYVE"},
         {"01.02.2009", "28.02.2009", "ELMA", "380,00"},
         {"DOMATES"}},
        {"gunlukistatistik",
         feb + QStringList{"--agent", "3"},
         {"01.02.2009", "28.02.2009", "ELMA", "DOMATES", "200,00", "260,00"},
         {"180,00"}},
        {"gunlukistatistik2", feb, {"01.02.2009", "28.02.2009", "260,00", "180,00", "440,00"}},
        {"isgaliye",
         {"--from", "01.03.2009", "--to", "31.03.2009", "--agents", "1-40"},
         {"ÇİFTÇİLER TİCARET", "540,00", "450,00", "990,00"}},
        {"madde2",
         feb + QStringList{"--merchant", "7", "--order", "tarih"},
         {"01.02.2009", "28.02.2009", "YILDIZ GIDA", "ELMA", "DOMATES", "200,00", "60,00"},
         {"KARTAL MARKET", "180,00"}},
        {"madde3",
         QStringList{"--producer", "5", "--product", "ELMA"},
         {"ALİ TARLA", "200,00", "180,00", "380,00"},
         {"AYŞE BAHÇE", "DOMATES"}},
        {"madde4",
         feb + QStringList{"--agent", "40"},
         {"01.02.2009", "28.02.2009", "KARTAL MARKET", "BORNOVA", "180,00"},
         {"YILDIZ GIDA"}},
        {"gunlukfiyat",
         feb,
         {"01.02.2009", "28.02.2009", "ELMA", "DOMATES", "2,10", "2,25", "1,15"},
         {"9,99"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = path(QStringLiteral("%1.pdf").arg(QLatin1String(c.name)));
        const Result r = run(QStringList{"--report", QLatin1String(c.name)} + c.filters +
                             QStringList{"--pdf", pdf} + user1);
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // A successful job writes nothing to either stream.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        const QString text = pdfText(pdf);
        for (const QString &t : c.expected) {
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << " in: " << text.toStdString();
        }
        for (const QString &t : c.absent) {
            EXPECT_FALSE(text.contains(t)) << t.toStdString() << " in: " << text.toStdString();
        }
    }
}

TEST_F(CommandLineTest, XlsIsTheScreensGridAsExcelAktarWritesIt) {
    const QString xls = path(QStringLiteral("rusum.xls"));
    // Price 2.5 for all: agent 3 2.5×30×12 = 900, agent 40 2.5×30×20 = 1500.
    Result r = run(QStringList{"--report", "isgaliye", "--from", "01.03.2009", "--to", "31.03.2009",
                               "--agents", "1-40", "--price", "2.5", "--xls", xls} +
                   user1);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // readWorkbook gives the first sheet's rows. Each cell is a pair whose second item is the
    // value and whose first item is a kind, 2 for the number cell checked below.
    const QJsonArray rows = readWorkbook(xls).array().at(0)[QStringLiteral("rows")].toArray();
    ASSERT_EQ(rows.size(), 3); // captions and two agents
    EXPECT_EQ(rows.at(0).toArray().at(0).toArray().at(1).toString(), QStringLiteral("Km.No"));
    const QJsonArray first = rows.at(1).toArray();
    const QJsonArray last = rows.at(2).toArray();
    EXPECT_EQ(first.at(1).toArray().at(1).toString(), QStringLiteral("ÇİFTÇİLER TİCARET"));
    EXPECT_EQ(first.last().toArray().at(0).toInt(), 2); // a number, not text
    EXPECT_DOUBLE_EQ(first.last().toArray().at(1).toDouble(), 900.0);
    EXPECT_DOUBLE_EQ(last.last().toArray().at(1).toDouble(), 1500.0);

    // The statistics grid in the order asked for: amount per product, ascending.
    const QString stats = path(QStringLiteral("istatistik.xls"));
    r = run(QStringList{"--report", "istatistik"} + feb +
            QStringList{"--order", "miktar", "--xls", stats} + user1);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray srows = readWorkbook(stats).array().at(0)[QStringLiteral("rows")].toArray();
    ASSERT_EQ(srows.size(), 3);
    // Column 2 holds the product name in the statistics grid.
    EXPECT_EQ(srows.at(1).toArray().at(2).toArray().at(1).toString(), QStringLiteral("ELMA"));
    EXPECT_EQ(srows.at(2).toArray().at(2).toArray().at(1).toString(), QStringLiteral("DOMATES"));

    // One product's prices of every day, the list's empty dates taking all.
    const QString prices = path(QStringLiteral("fiyat.xls"));
    r = run(QStringList{"--report", "gunlukfiyat", "--product", "ELMA", "--xls", prices} + user1);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonArray prows = readWorkbook(prices).array().at(0)[QStringLiteral("rows")].toArray();
    // With only --product ELMA and no dates, every ELMA price comes out: three rows under the
    // captions.
    ASSERT_EQ(prows.size(), 4) << QJsonDocument(prows).toJson().toStdString();
    double sum = 0;
    for (int i = 1; i < prows.size(); ++i)
        sum += prows.at(i).toArray().last().toArray().at(1).toDouble();
    // The sum includes 9,99, which lies outside feb, showing that no date range was applied.
    EXPECT_DOUBLE_EQ(sum, 2.1 + 2.25 + 9.99);
}

TEST_F(CommandLineTest, EachFailureSaysWhyInOneLineAndLeavesNoFile) {
    // A template that does not parse, in a working folder's own copy of taslak.
    QFile::remove(path("taslak"));
    QDir(work.path()).mkdir(QStringLiteral("taslak"));
    for (const QString &f : QDir(QStringLiteral(HAL_SOURCE_DIR "/taslak")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(HAL_SOURCE_DIR "/taslak/") + f, path("taslak/") + f);
    QFile::remove(path("taslak/toplam.frf"));
    // An unfinished XML fragment, so the template cannot be parsed.
    writeFile(path("taslak/toplam.frf"), "<report><band");
    QFile::remove(path("taslak/gunlukistatistik2.frf"));

    const QString out = path(QStringLiteral("cikti.pdf"));
    const QStringList pdf = {QStringLiteral("--pdf"), out};
    struct Case {
        const char *what;
        QStringList args;
        QString password;
        const char *message;
        int code;
    };
    // Code 2 is expected for errors found in the arguments or names, including an unknown product,
    // and 1 for password, database, template, screen and file failures. "veli" with VELİ's
    // password fails, so user names are compared case-sensitively. The isgaliye case gives no
    // dates, which makes its day count 0.
    const Case cases[] = {
        {"unknown name", QStringList{"--report", "rusumx"} + feb + pdf + user1, "1",
         "Bilinmeyen rapor adı: 'rusumx'", 2},
        {"bad date", QStringList{"--report", "istatistik", "--from", "31.02.2009"} + pdf + user1,
         "1", "--from için geçersiz tarih: '31.02.2009'", 2},
        {"unknown order word", QStringList{"--report", "rusum", "--order", "tutar"} + pdf + user1,
         "1", "Bilinmeyen sıralama sözcüğü 'tutar'", 2},
        {"filter of another screen", QStringList{"--report", "rusum", "--days", "3"} + pdf + user1,
         "1", "--days bu raporda kullanılmaz: rusum", 2},
        {"no output", QStringList{"--report", "istatistik"} + user1, "1",
         "--pdf DOSYA ya da --xls DOSYA gerekli", 2},
        {"no user", QStringList{"--report", "istatistik"} + pdf, "1", "--user KULLANICI gerekli",
         2},
        {"xls of another kind", QStringList{"--report", "istatistik", "--xls", "a.xlsx"} + user1,
         "1", "--xls dosyasının uzantısı .xls olmalı", 2},
        {"wrong password", QStringList{"--report", "istatistik"} + pdf + user1, "2",
         "Hatalı Kullanıcı Adı/Şifresi", 1},
        {"user name in another case",
         QStringList{"--report", "istatistik"} + pdf + QStringList{"--user", "veli"}, "3",
         "Hatalı Kullanıcı Adı/Şifresi", 1},
        {"no password", QStringList{"--report", "istatistik"} + pdf + user1, QString(),
         "HALFATURA_SIFRE", 1},
        {"unreachable database",
         QStringList{"--report", "istatistik", "--database", path("yok/HAL.FDB")} + pdf + user1,
         "1", "Veritabanına bağlanılamadı", 1},
        {"template that does not parse", QStringList{"--report", "toplam"} + feb + pdf + user1, "1",
         "Rapor taslağı okunamadı: taslak/toplam.frf", 1},
        {"template missing", QStringList{"--report", "gunlukistatistik2"} + feb + pdf + user1, "1",
         "Rapor taslağı bulunamadı", 1},
        {"the screen's own refusal", QStringList{"--report", "rusum"} + feb + pdf + user1, "1",
         "Komisyoncu Kodunu Girmediniz!", 1},
        {"a day count of 0", QStringList{"--report", "isgaliye", "--agents", "1-40"} + pdf + user1,
         "1", "Gün Sayısını Girmediniz!", 1},
        {"unknown product", QStringList{"--report", "madde2", "--product", "KİRAZ"} + pdf + user1,
         "1", "Bilinmeyen ürün adı: 'KİRAZ'", 2},
        {"a start date without an end date",
         QStringList{"--report", "madde2", "--from", "01.02.2009"} + pdf + user1, "1",
         "bitiş tarihi de girilmelidir", 1},
        {"output folder missing",
         QStringList{"--report", "istatistik", "--pdf", path("yok/cikti.pdf")} + user1, "1",
         "PDF dosyasının klasörü yok", 1},
        {"backup by a V user", QStringList{"--backup", path("HAL.FBK"), "--user", "VELİ"}, "3",
         "'VELİ' kullanıcısının yedek alma yetkisi yok", 1},
        {"backup folder missing", QStringList{"--backup", path("yok/HAL.FBK")} + user1, "1",
         "Yedek klasörü yok", 1},
        {"backup over a folder", QStringList{"--backup", path("taslak")} + user1, "1",
         "Yedek dosyasının yerinde bir klasör var", 1},
    };
    // Each run must leave the folder listing unchanged, so no partial PDF, workbook or backup
    // survives a failure.
    const QStringList before = folderEntries(work.path());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = run(c.args, c.password);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // Exactly one newline means the reason is a single line.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_EQ(folderEntries(work.path()), before);
    }
}

TEST_F(CommandLineTest, HelpIsTheUsageInTurkish) {
    // Help is asked for without --user and still exits 0, with the usage on stdout.
    const Result r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("Kullanım:")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("HALFATURA_SIFRE")));
}

TEST_F(CommandLineTest, BackupRestoresIntoACopyAndComparesEveryTable) {
    QDir(work.path()).mkdir(QStringLiteral("yedek"));
    const QString target = path("yedek/HAL.FBK");
    // The old contents let the test see that the backup replaced the file.
    writeFile(target, "yesterday");
    const Result r = run(QStringList{"--backup", target} + user1);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // Each line reads "TABLE count count tamam". For example, FATURA 4 4 covers the four seeded
    // lines, and KULLANICI 2 2 covers user "1" and VELİ.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The nine tables and the four of the kept day totals.
    ASSERT_EQ(lines.size(), 13) << r.out.toStdString();
    for (const QString &line : lines) {
        EXPECT_TRUE(line.endsWith(QStringLiteral(" tamam"))) << line.toStdString();
    }
    // The trailing blank keeps a table whose name only starts with FATURA from matching.
    EXPECT_EQ(lines.filter(QStringLiteral("FATURA ")).value(0).simplified(),
              QStringLiteral("FATURA 4 4 tamam"));
    EXPECT_EQ(lines.filter(QStringLiteral("URUNFIYAT")).value(0).simplified(),
              QStringLiteral("URUNFIYAT 4 4 tamam"));
    EXPECT_EQ(lines.filter(QStringLiteral("TUCCAR")).value(0).simplified(),
              QStringLiteral("TUCCAR 2 2 tamam"));
    EXPECT_EQ(lines.filter(QStringLiteral("KULLANICI")).value(0).simplified(),
              QStringLiteral("KULLANICI 2 2 tamam"));
    // The new backup replaced the old file; the copy and the part file are gone.
    EXPECT_NE(fileBytes(target), QByteArray("yesterday"));
    EXPECT_GT(QFileInfo(target).size(), 10000);
    // Only the backup remains: the check copy and the part file were removed.
    EXPECT_EQ(folderEntries(path("yedek")), QStringList{QStringLiteral("HAL.FBK")});

    // The file is a backup the engine restores, not only one that our check liked.
    QTemporaryDir check;
    // gbak -c restores the backup into a fresh file, proving the engine accepts it.
    QProcess gbak;
    gbak.start(QStringLiteral("gbak"),
               {QStringLiteral("-c"), target, check.filePath(QStringLiteral("R.FDB")),
                QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                QStringLiteral("plumtrove")});
    ASSERT_TRUE(gbak.waitForFinished(60000));
    EXPECT_EQ(gbak.exitCode(), 0) << gbak.readAllStandardError().toStdString();
    Session s(check.filePath(QStringLiteral("R.FDB")));
    // 465 = 100×2 + 50×1.2 + 60×3 + 5×5, the four seeded lines.
    EXPECT_EQ(s.exec(QStringLiteral("select sum(tutar) from fatura")).toDouble(), 465.0);
}

// With "host:path" the server writes the backup and restores the check copy on its
// own disk, beside the backup, and drops the copy again.
TEST_F(CommandLineTest, AServerBacksUpAndChecksOnItsOwnDisk) {
    const QString script = QStringLiteral(HAL_SOURCE_DIR "/scripts/firebird-server.sh");
    const QString serverDir = path(QStringLiteral("server"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HAL_FB_PORT"), QStringLiteral("3079"));
    // Runs the script with a command and the server folder; an empty result means success,
    // otherwise it returns the script's stderr.
    auto server = [&](const QString &command) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {script, command, serverDir});
        p.waitForFinished(30000);
        return p.exitCode() == 0 ? QString() : QString::fromLocal8Bit(p.readAllStandardError());
    };
    if (const QString error = server(QStringLiteral("start")); !error.isEmpty())
        GTEST_SKIP() << "Firebird server could not start: " << error.toStdString();
    // The destructor stops the server on every way out of the test, including failed ASSERTs.
    struct Stop {
        std::function<QString(const QString &)> server;
        ~Stop() { server(QStringLiteral("stop")); }
    } stop{server};

    QDir(work.path()).mkdir(QStringLiteral("sunucu"));
    // The "host/port:path" form makes the server open the file itself.
    const QString location = QStringLiteral("localhost/3079:") + path("sunucu/HAL.FDB");
    createDatabase(location);
    {
        Session s(location);
        s.exec(QStringLiteral("insert into tuccar (id, unvani) values (1, 'SUNUCUDAKİ')"));
        s.tr->commit();
    }
    const QString target = path("sunucu/HAL.FBK");
    Result r = run(QStringList{"--backup", target, "--database", location} + user1);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("TUCCAR +1 +1 tamam"))))
        << r.out.toStdString();
    // The folder holds only the backup and the database, so the server dropped its check copy.
    EXPECT_EQ(folderEntries(path("sunucu")),
              (QStringList{QStringLiteral("HAL.FBK"), QStringLiteral("HAL.FDB")}));

    // The server's own refusal (its target folder is missing) is the message.
    r = run(QStringList{"--backup", path("sunucu/yok/HAL.FBK"), "--database", location} + user1);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Yedek alınamadı"))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();

    // A workstation storing rows all through the backup: the counts cannot be
    // compared, and a backup that may miss those rows is not passed as checked.
    {
        Session writer(location);
        QProcess p;
        start(p, QStringList{"--backup", target, "--database", location} + user1);
        ASSERT_TRUE(p.waitForStarted(10000));
        // Rows are committed one at a time while the backup runs. waitForFinished(1) polls the
        // job, and the id cap bounds the loop if the job hangs.
        for (int id = 100; p.state() != QProcess::NotRunning && id < 100000; ++id) {
            writer.exec(QStringLiteral("insert into tuccar (id, unvani) values (:id, 'YENİ')"),
                        {id});
            writer.tr->commit();
            p.waitForFinished(1);
        }
        // The loop must have ended because the job finished, not because of the cap.
        ASSERT_EQ(p.state(), QProcess::NotRunning);
        r = resultOf(p);
    }
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Yedek alınırken veritabanına yazıldı")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(target)) << r.err.toStdString(); // the file the server keeps
    // The server database is dropped here, before Stop's destructor stops the server at the end of
    // the scope.
    db::Connection::dropDatabase(location, QStringLiteral("SYSDBA"), QStringLiteral("plumtrove"));
}

} // namespace
} // namespace hal::test

int main(int argc, char **argv) {
    // QProcess and the Qt helpers need a QCoreApplication; InitGoogleTest then takes out its own
    // flags.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
