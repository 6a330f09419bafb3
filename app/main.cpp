#include "admin/tfrmkullanicilar.h"
#include "admin/tfrmsabit.h"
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

} // namespace

int main(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--create-database") {
            QCoreApplication app(argc, argv);
            return createDatabaseCommand(app.arguments());
        }
    }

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
