#pragma once

#include <QObject>

class QSocketNotifier;

namespace hal::db {

// SIGTERM and SIGINT (the workstation logs out or shuts down, Ctrl+C in a terminal) end
// the program the way closing it ends a session. The Firebird client installs handlers of
// its own for them that shut the client down under the program's open attachment, and a
// handler of ours in front of the client's left the embedded engine spinning in the
// detach. So the program owns the two signals before the client starts its threads:
// block() first thing in main(), so that every thread started later inherits the mask
// and no handler runs in any thread; then a TerminationSignals object reads them in the
// UI thread through a signalfd, and the program ends between two events.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Blocks SIGTERM and SIGINT in the calling thread and in every thread it starts later.
    static void block();

    // Reads the blocked signals from the event loop of the calling thread; throws when the
    // signal descriptor cannot be made.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Ends the process after milliseconds, whatever the program is waiting for by then (a
    // detach that does not come back), with the code last given to setWatchdogExitCode
    // (1 until then: the pending work may be lost). Runs once; later calls do nothing.
    static void startWatchdog(int milliseconds);
    static void setWatchdogExitCode(int code);

signals:
    void received(int signalNumber);

private:
    void readSignals();

    int fd_ = -1;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace hal::db
