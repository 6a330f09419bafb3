/*
 * Stores one entry per name, holding a guarded owner pointer and its value function. Each add ties
 * removal of that entry to the owner's destroyed signal.
 */
#include "core/reportvariables.h"

namespace hal {

// The owner is also the connection's context object, so the connection ends together with the
// owner.
void ReportVariables::add(const QString &name, QObject *owner, Source source) {
    entries_[name] = Entry{owner, std::move(source)};
    if (owner) {
        QObject::connect(
            owner, &QObject::destroyed, owner, [this, name, owner] { remove(name, owner); },
            Qt::DirectConnection);
    }
}

void ReportVariables::remove(const QString &name, const QObject *owner) {
    const auto it = entries_.find(name);
    // A destroyed owner's QPointer is already null; compare what it was registered as.
    if (it != entries_.end() && (it->second.owner == owner || it->second.owner.isNull()))
        entries_.erase(it);
}

// Entries whose owner has already been destroyed answer false, even before their removal has run.
bool ReportVariables::value(const QString &name, QVariant &out) const {
    const auto it = entries_.find(name);
    if (it == entries_.end() || it->second.owner.isNull() || !it->second.source)
        return false;
    out = it->second.source();
    return true;
}

ReportVariables &reportVariables() {
    static ReportVariables registry;
    return registry;
}

} // namespace hal
