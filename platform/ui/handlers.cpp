#include "platform/ui/handlers.h"

#include "platform/ui/application.h"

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

} // namespace hal::ui
