#pragma once

#include <QString>
#include <functional>
#include <map>

namespace hal {

// What a register list hands over when the user picks a row.
enum class PickKind { Agent, Producer, Merchant };

// Screens deliver a picked agent, producer or merchant to each other through this
// registry instead of including each other. A screen that can receive a pick
// registers a receiver under its text ("faturagir", "rapor2", ...) while it is
// open; the screen that opens a list sets PickTarget to that text first, and the
// list's "SEÇ" hands the chosen code to whatever receiver is registered under it.
// A text whose screen is not open writes nowhere.
class PickRegistry {
public:
    using Receiver = std::function<void(PickKind kind, qint64 code)>;

    // The text naming the screen that opened a list for picking (the main window's
    // PickTarget). Empty at start.
    QString PickTarget;

    // Registers receiver under target, replacing an earlier one; the returned ticket
    // removes exactly this registration.
    int add(const QString &target, Receiver receiver);
    void remove(int ticket);
    bool hasReceiver(const QString &target) const;

    // The list's "SEÇ": the receiver registered under PickTarget gets the code.
    // False, and nothing written, when no open screen is registered under it.
    bool deliver(PickKind kind, qint64 code) const;

private:
    struct Entry {
        int ticket;
        Receiver receiver;
    };
    std::map<QString, Entry> receivers_;
    int nextTicket_ = 1;
};

// The program's one registry.
PickRegistry &pickRegistry();

// A screen's registration for as long as the object lives (a screen member).
class PickReceiver {
public:
    PickReceiver(const QString &target, PickRegistry::Receiver receiver)
        : ticket_(pickRegistry().add(target, std::move(receiver))) {}
    ~PickReceiver() { pickRegistry().remove(ticket_); }
    PickReceiver(const PickReceiver &) = delete;
    PickReceiver &operator=(const PickReceiver &) = delete;

private:
    int ticket_;
};

} // namespace hal
