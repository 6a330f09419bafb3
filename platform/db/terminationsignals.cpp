/*
 * Takes SIGTERM and SIGINT away from ordinary signal delivery and turns them into Qt signals.
 * block() masks the pair, and the constructor opens a non-blocking signalfd over the same set and
 * watches it with a QSocketNotifier. readSignals then drains the descriptor, emitting received
 * once per queued signal. A separate, detached watchdog thread can end the process with _exit
 * after a delay, using the exit code kept in a shared atomic.
 */
#include "platform/db/terminationsignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/signalfd.h>
#include <thread>
#include <unistd.h>

namespace hal::db {

namespace {

// Shared between setWatchdogExitCode and the watchdog thread, which reads it only when its delay
// runs out, so a code set after startWatchdog still counts.
std::atomic<int> watchdogExitCode{1};

sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void TerminationSignals::block() {
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {
    const sigset_t set = terminationSet();
    // The set must already be blocked through block(), or the signals are still delivered the
    // usual way; SFD_NONBLOCK lets readSignals stop once the queue is empty.
    fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0)
        throw std::runtime_error(std::string("signalfd: ") + std::strerror(errno));
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
}

TerminationSignals::~TerminationSignals() {
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void TerminationSignals::readSignals() {
    signalfd_siginfo info;
    // Loops until no whole record is left, so several signals queued behind one notification each
    // emit received.
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        emit received(static_cast<int>(info.ssi_signo));
}

void TerminationSignals::setWatchdogExitCode(int code) {
    watchdogExitCode = code;
}

void TerminationSignals::startWatchdog(int milliseconds) {
    // exchange returns the previous value, so only the first call ever starts a thread.
    static std::atomic<bool> started{false};
    if (started.exchange(true))
        return;
    std::thread([milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        // Nothing of the process can be trusted to finish by now: no destructors, no
        // atexit handlers (the client's own would wait for the same detach).
        ::_exit(watchdogExitCode.load());
    }).detach();
}

} // namespace hal::db
