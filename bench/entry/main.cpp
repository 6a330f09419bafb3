// Typing invoices into the real entry screen (offscreen), key by key, on a copy of the
// benchmark database (1,000,000 lines): 100 invoices of 20 lines whose lines repeat
// producer, product and price, then invoices of 200 lines. Prints the keys a repeated
// line costs, the time from a line's last key to its amount and the new totals on
// screen (median, 99th percentile, and this thread's processor time), and that time at the 1st, 20th and 200th line of
// an invoice.
#include "bench/common/benchdb.h"
#include "core/tdmodul.h"
#include "invoice/tfrmfaturagiris.h"
#include "platform/db/dataset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/dataeditors.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/datasetmodel.h"
#include "platform/ui/messages.h"
#include "platform/ui/settingsstore.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <stdexcept>

using namespace hal;

namespace {

int keysTyped = 0;

void sendKey(Qt::Key key, const QString &text = {}) {
    QWidget *w = QApplication::focusWidget();
    if (!w)
        throw std::runtime_error("no control has the focus");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    if (QWidget *now = QApplication::focusWidget()) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(now, &release);
    }
    ++keysTyped;
}

void typeText(const QString &text) {
    for (const QChar ch : text)
        sendKey(ch.isDigit() ? Qt::Key(Qt::Key_0 + ch.digitValue()) : Qt::Key_unknown,
                QString(ch));
}

void enter() {
    sendKey(Qt::Key_Return);
}

// This thread's processor time: the machine's other load does not count in it.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1;
    return v[std::min(i, v.size() - 1)];
}

class Typist {
public:
    Typist(TFrmFaturaGiris &screen, Tdmodul &dm) : screen_(screen), dm_(dm) {}

    // Types one invoice of `lines` lines and saves it; returns the time of each line
    // from its last key to its amount and the totals shown.
    std::vector<double> invoice(const QString &no, int lines, bool firstOfStack) {
        typeText(no);
        enter();
        if (firstOfStack) {
            enter(); // today's date stays
            typeText(QStringLiteral("17"));
            enter();
            typeText(QStringLiteral("42"));
            enter();
        } else {
            enters(3); // date, agent and merchant stay from the invoice before
        }
        std::vector<double> times;
        for (int l = 0; l < lines; ++l) {
            const QString quantity = QString::number(10 + (l * 7) % 90);
            const int before = keysTyped;
            if (l == 0) {
                typeText(QStringLiteral("mü")); // producer by the beginning of its name
                enter();
                typeText(QStringLiteral("ürün 12")); // product likewise
                enter();
                typeText(quantity);
                enter();
                typeText(QStringLiteral("2,5"));
            } else {
                enters(2); // producer and product as the line before
                typeText(quantity);
                enter();  // the price as the line before
            }
            // The last key: the line is stored, the next one opens.
            QElapsedTimer t;
            t.start();
            const double cpu0 = cpuMs();
            enter();
            const double keyDone = static_cast<double>(t.nsecsElapsed()) / 1e6;
            // The queued events include painting what changed.
            QCoreApplication::processEvents();
            const double wall = static_cast<double>(t.nsecsElapsed()) / 1e6;
            times.push_back(wall);
            cpu_.push_back(cpuMs() - cpu0);
            phases_[0].push_back(keyDone);
            phases_[1].push_back(wall - keyDone);
            if (l > 0)
                repeatedKeys_.push_back(keysTyped - before);
            check(l, quantity.toInt());
        }
        sendKey(Qt::Key_F2);
        return times;
    }

    const std::vector<int> &repeatedKeys() const { return repeatedKeys_; }
    const std::vector<double> &cpu() const { return cpu_; }
    const std::vector<double> &phase(int i) const { return phases_[i]; }

private:
    static void enters(int n) {
        for (int i = 0; i < n; ++i)
            enter();
    }
    // The line just left shows its amount, the totals show the header as stored.
    void check(int line, int quantity) {
        QString amount = screen_.cxGrid1->dataModel()->cellText(line, TFrmFaturaGiris::ColTutar);
        const QString want = QLocale(QLocale::Turkish).toString(quantity * 2.5, 'f', 2);
        if (amount.remove(QLatin1Char('.')) != want)
            throw std::runtime_error(
                QStringLiteral("line %1 shows %2, not %3").arg(line + 1).arg(amount, want).toStdString());
        const double total = dm_.TblAltToplam->field(QStringLiteral("TOPLAM")).asDouble();
        if (std::abs(screen_.cxDBCurrencyEdit4->value().toDouble() - total) > 0.001)
            throw std::runtime_error("the totals on screen are not the stored ones");
    }

    TFrmFaturaGiris &screen_;
    Tdmodul &dm_;
    std::vector<int> repeatedKeys_;
    std::vector<double> cpu_;
    std::vector<double> phases_[2];
};

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ui::installTurkish(app);
    // No box may wait for an answer; an error box is recorded and reported below.
    ui::ModalScript script;
    QTemporaryDir settings;
    ui::SettingsStore::setFolder(settings.path());

    // The screen commits what it saves: it types into a copy of the benchmark database.
    const QString source = bench::benchDatabase();
    const QString copy = QFileInfo(source).absolutePath() + QStringLiteral("/entry-work.fdb");
    QFile::remove(copy);
    if (!QFile::copy(source, copy)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    Tdmodul dm;
    dm.Database->setDatabaseName(copy);
    dm.Database->connect();
    {
        // Producers of agent 17 whose names start alike, so the type-ahead searches.
        db::Statement st(dm.Database, dm.trans);
        st.setParamCheck(false);
        st.setSql(QStringLiteral(
            "execute block as declare i integer = 1; begin while (i <= 1000) do begin "
            "update or insert into mustahsil (id, unvani, calistigikomisyonlar) values (:i, "
            "'MÜSTAHSİL ' || :i, iif(mod(:i, 4) = 0, '17,3', '5,' || mod(:i, 200))) "
            "matching (id); i = i + 1; end end"));
        st.execute();
        dm.trans->commitRetaining();
    }
    dm.QryUser->setSelectSql({QStringLiteral("select * from kullanici")});
    dm.QryUser->open();
    dm.TblMustahsil->open();
    dm.TblTuccar->open();

    dm.TblAltToplam->open();
    dm.TblAltToplam->insert();
    TFrmFaturaGiris screen;
    screen.setMode(TFrmFaturaGiris::newMode());
    screen.show();
    QApplication::setActiveWindow(&screen);
    QCoreApplication::processEvents();

    Typist typist(screen, dm);
    std::vector<double> all;
    try {
        for (int i = 0; i < 100; ++i) {
            const auto t = typist.invoice(QStringLiteral("E%1").arg(i + 1), 20, i == 0);
            all.insert(all.end(), t.begin(), t.end());
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "typing failed: %s\n", e.what());
        return 1;
    }
    const std::vector<double> cpu = typist.cpu();
    const std::vector<double> phases[2] = {typist.phase(0), typist.phase(1)};
    std::vector<std::vector<double>> atLine(3), cpuAtLine(3);
    try {
        for (int i = 0; i < 5; ++i) {
            const size_t from = typist.cpu().size();
            const auto t = typist.invoice(QStringLiteral("L%1").arg(i + 1), 200, false);
            const int at[] = {0, 19, 199};
            for (int k = 0; k < 3; ++k) {
                atLine[k].push_back(t[at[k]]);
                cpuAtLine[k].push_back(typist.cpu()[from + at[k]]);
            }
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "typing failed: %s\n", e.what());
        return 1;
    }
    for (const auto &r : script.records())
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));

    db::Statement count(dm.Database, dm.trans);
    count.setSql(QStringLiteral("select count(*) from fatura where faturano starting with 'E'"));
    count.execute();
    count.fetch();
    const qint64 stored = count.value(0).toLongLong();
    count.close();

    const auto &keys = typist.repeatedKeys();
    const double keysPerLine =
        static_cast<double>(std::accumulate(keys.begin(), keys.end(), 0)) /
        static_cast<double>(keys.size());
    std::printf("entry screen, embedded database of 1,000,000 lines, offscreen\n");
    std::printf("100 invoices x 20 lines typed: %lld lines stored\n", stored);
    std::printf("keys per repeated line: %.2f (the quantity's 2 digits and 4 Enters)\n",
                keysPerLine);
    std::printf("last key of a line -> amount and totals on screen: median %.2f ms, 99th "
                "percentile %.2f ms, max %.2f ms (%zu lines)\n",
                bench::median(all), percentile(all, 0.99),
                *std::max_element(all.begin(), all.end()), all.size());
    std::printf("  of which processor time of this thread: median %.2f ms, 99th percentile %.2f ms\n",
                bench::median(cpu), percentile(cpu, 0.99));
    std::printf("  parts (median): the key handled (store, re-read, next line) %.2f ms, the queued "
                "events with the painting %.2f ms\n",
                bench::median(phases[0]), bench::median(phases[1]));
    std::printf("the same at line 1 / 20 / 200 of an invoice (median of 5 invoices): "
                "%.2f / %.2f / %.2f ms\n",
                bench::median(atLine[0]), bench::median(atLine[1]), bench::median(atLine[2]));
    std::printf("  processor time of this thread there: %.2f / %.2f / %.2f ms\n",
                bench::median(cpuAtLine[0]), bench::median(cpuAtLine[1]),
                bench::median(cpuAtLine[2]));
    screen.dxBarButton3Click();
    dm.Database->disconnect();
    QFile::remove(copy);
    return 0;
}
