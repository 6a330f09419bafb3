#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>

namespace hal {

// The values that report templates ask for by name ("kase", "tar1", ...). A screen
// that owns a variable's source registers it while it lives; the registration ends
// when the screen is destroyed, and a name nobody serves is not answered.
class ReportVariables {
public:
    using Source = std::function<QVariant()>;

    // owner serves name with source from now on, replacing an earlier server.
    void add(const QString &name, QObject *owner, Source source);
    // Ends owner's registration of name (another owner's stays).
    void remove(const QString &name, const QObject *owner);

    // The value of name from its server; false when no living screen serves it.
    bool value(const QString &name, QVariant &out) const;

private:
    struct Entry {
        QPointer<QObject> owner;
        Source source;
    };
    std::map<QString, Entry> entries_;
};

// The program's one registry.
ReportVariables &reportVariables();

} // namespace hal
