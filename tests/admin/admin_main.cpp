#include "application.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    // Test discovery runs this program without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    hal::ui::Application app(argc, argv);
    hal::ui::installTurkish(app);
    return RUN_ALL_TESTS();
}
