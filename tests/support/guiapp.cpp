#include "tests/support/guiapp.h"

#include "platform/ui/application.h"

#include <gtest/gtest.h>

namespace hal::test {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "halfatura-test";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // Lives until the test program ends; gtest runs its tests inside it.
        static auto *app = new ui::Application(argc, argv);
        hal::ui::Application::setEscapeHook([] {
            ADD_FAILURE() << "an exception passed through Qt's event dispatch; catch it where Qt "
                             "calls the handler (platform/ui/handlers.h)";
        });
        ui::installTurkish(*app);
    }
}

} // namespace hal::test
