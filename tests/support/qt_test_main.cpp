// The main() of test programs that open windows: the offscreen platform unless the
// environment names another, then the application object, then the tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/ui/application.h"

namespace {

// The program is given the whole path of its binary as its first argument, as the
// system names it: tests change the current folder, and a path it was started by
// relative to the first folder would then name nothing.
std::string sProgramPath;

void UseWholeProgramPath(char** argv) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    if (error) return;
    sProgramPath = self.string();
    argv[0] = sProgramPath.data();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    if (argc > 0) UseWholeProgramPath(argv);
    plat::StartApplication(argc, argv);
    return RUN_ALL_TESTS();
}
