// The program's own QApplication, so the general error box is in place as in the program.
#include "platform/ui/application.h"
#include "platform/ui/style.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // Test discovery runs the program without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    hal::ui::Application app(argc, argv);
    // An error box raised through Qt's dispatch instead of at its handler fails the test.
    hal::ui::Application::setEscapeHook([] {
        ADD_FAILURE() << "an exception passed through Qt's event dispatch; catch it where Qt "
                         "calls the handler (platform/ui/handlers.h)";
    });
    hal::ui::installTurkish(app);
    hal::ui::applyStyle(app);
    return RUN_ALL_TESTS();
}
