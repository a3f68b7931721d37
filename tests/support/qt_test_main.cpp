// The main() of test programs that open windows: the offscreen platform unless the
// environment names another, then the application object, then the tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    plat::StartApplication(argc, argv);
    return RUN_ALL_TESTS();
}
