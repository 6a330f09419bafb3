/*
 * Stores one receiver per target text in a map, and each registration gets a fresh ticket.
 */
#include "core/pickregistry.h"

namespace hal {

// Because an entry is overwritten, the earlier registration's ticket stops matching. For example,
// if ticket 3 is replaced by ticket 4, then remove(3) finds nothing, and a closing older screen
// cannot drop the newer one.
int PickRegistry::add(const QString &target, Receiver receiver) {
    const int ticket = nextTicket_++;
    receivers_[target] = Entry{ticket, std::move(receiver)};
    return ticket;
}

// Tickets are unique, so the first match is the only match.
void PickRegistry::remove(int ticket) {
    for (auto it = receivers_.begin(); it != receivers_.end(); ++it) {
        if (it->second.ticket == ticket) {
            receivers_.erase(it);
            return;
        }
    }
}

bool PickRegistry::hasReceiver(const QString &target) const {
    return receivers_.count(target) != 0;
}

bool PickRegistry::deliver(PickKind kind, qint64 code) const {
    const auto it = receivers_.find(PickTarget);
    if (it == receivers_.end() || !it->second.receiver)
        return false;
    // A copy: the receiver may close its screen and so unregister itself.
    const Receiver receiver = it->second.receiver;
    receiver(kind, code);
    return true;
}

PickRegistry &pickRegistry() {
    static PickRegistry registry;
    return registry;
}

} // namespace hal
