/*
 * Runs callables under a catch-all that reports any exception, and keeps at most one
 * before-command callable per action in a shared static map.
 */
#include "platform/ui/handlers.h"

#include "platform/ui/application.h"

#include <QHash>

namespace hal::ui {

bool guarded(const std::function<void()> &fn) {
    try {
        fn();
        return true;
    } catch (...) {
        reportCurrentException();
    }
    return false;
}

namespace {
QHash<const QAction *, std::function<void()>> &beforeCommands() {
    static QHash<const QAction *, std::function<void()>> map;
    return map;
}
} // namespace

void setBeforeCommand(QAction *action, std::function<void()> fn) {
    if (!fn) {
        beforeCommands().remove(action);
        return;
    }
    // The destroyed connection is made only on first insertion, so replacing a callable adds no
    // second one; it drops the entry when the action goes away.
    if (!beforeCommands().contains(action))
        QObject::connect(action, &QObject::destroyed,
                         [action] { beforeCommands().remove(action); });
    beforeCommands().insert(action, std::move(fn));
}

void runBeforeCommand(const QAction *action) {
    const auto it = beforeCommands().constFind(action);
    if (it != beforeCommands().constEnd())
        it.value()();
}

} // namespace hal::ui
