#include "admin/tfrmkullanicilar.h"
#include "admin/tfrmsabit.h"
#include "app/commandline.h"
#include "app/tfrmanamenu.h"
#include "core/schema/createdatabase.h"
#include "core/tdmodul.h"
#include "masterdata/tfrmurun.h"
#include "platform/db/terminationsignals.h"
#include "platform/ui/application.h"
#include "platform/ui/screens.h"
#include "platform/ui/style.h"
#include "reports/tfrmisgaliye.h"
#include "reports/tfrmrpristatistik.h"
#include "reports/tfrmrprkullanici.h"
#include "reports/tfrmrprrusum.h"

#include <QScreen>
#include <QTextStream>
#include <memory>

using namespace hal;

namespace {

// "halfatura --create-database LOCATION": a new database from the schema, for set-up.
int createDatabaseCommand(const QStringList &args) {
    QTextStream err(stderr);
    const auto i = args.indexOf(QStringLiteral("--create-database"));
    if (i + 1 >= args.size()) {
        err << "Kullanım: halfatura --create-database KONUM\n";
        return 2;
    }
    try {
        createDatabase(args.at(i + 1));
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}

// Scheduled jobs print only their own lines; Qt's and the platform's notes would
// fill the mail a scheduler sends.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &text) {
    if (type == QtFatalMsg)
        QTextStream(stderr) << text << "\n";
}

// --report, --backup and --help: no window, no display needed.
int commandLineJob(int argc, char *argv[]) {
    qInstallMessageHandler(quietMessages);
    // Reports are laid out by the widget toolkit; nothing is shown, so no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::installTurkish(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return cli::run(app.arguments(), out, err);
}

} // namespace

int main(int argc, char *argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.contains(QStringLiteral("--create-database"))) {
        QCoreApplication app(argc, argv);
        return createDatabaseCommand(app.arguments());
    }
    if (cli::jobOf(args) != cli::Job::Window)
        return commandLineJob(argc, argv);

    // Before anything starts a thread (Qt, the Firebird client): every thread inherits the
    // mask, and the two signals are read in the event loop below.
    db::TerminationSignals::block();

    ui::Application app(argc, argv);
    ui::installTurkish(app);
    ui::applyStyle(app);

    // The order matters: the main window, the data module, then the long-lived screens.
    auto mainWindow = std::make_unique<TFrmAnamenu>();
    auto dataModule = std::make_unique<Tdmodul>();
    // Long-lived screens, hidden, in their order; the main window owns them. The
    // constants screen reads kase.ini as it is made.
    ui::makeLongLived(new Tfrmurun, mainWindow.get());
    ui::makeLongLived(new Tfrmsabit, mainWindow.get());
    ui::makeLongLived(new TFrmRprRusum, mainWindow.get());
    ui::makeLongLived(new Tfrmkullanicilar, mainWindow.get());
    ui::makeLongLived(new TFrmRprIstatistik, mainWindow.get());
    ui::makeLongLived(new TFrmIsgaliye, mainWindow.get());
    ui::makeLongLived(new TFrmRprKullanici, mainWindow.get());

    // The screen's size also for the normal state, and where no window manager maximises.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        mainWindow->setGeometry(screen->availableGeometry());
    // SIGTERM or SIGINT: the session ends as closing the program ends it, without the
    // backup question: every event loop (also a modal screen's) returns, then the pending
    // work is committed and the database detached below. Should that hang, the watchdog
    // ends the process.
    bool terminated = false;
    db::TerminationSignals termination;
    QObject::connect(&termination, &db::TerminationSignals::received, &app, [&](int signalNumber) {
        qInfo("signal %d: the session ends", signalNumber);
        terminated = true;
        db::TerminationSignals::startWatchdog(3000);
        QCoreApplication::exit(0);
    });

    mainWindow->showMaximized();
    int rc = app.exec();
    if (terminated) {
        try {
            dataModule->Database->disconnect();
            db::TerminationSignals::setWatchdogExitCode(0);
        } catch (const std::exception &e) {
            // No box: nobody may be there to answer it.
            qWarning("the pending work could not be committed: %s", e.what());
            rc = 1;
        }
    }
    mainWindow.reset();
    dataModule.reset();
    return rc;
}
