// The main() of test programs that open windows: the offscreen platform unless the
// environment names another, then the application object, then the tests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// Offscreen every process has a screen of its own. On a real display the keyboard
// focus, the pointer and what the screen shows belong to the display: the test
// programs on one display take turns at it, each holding a lock named after the
// display until it ends (test programs run beside each other, one case each).
void TakeTurnAtTheDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::strncmp(platform, "offscreen", 9) == 0) return;
    const char* display = std::getenv("DISPLAY");
    std::string name = "tarnwick-tests-display-";
    for (const char* c = display ? display : ""; *c; c++)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    std::error_code error;
    std::filesystem::path lock = std::filesystem::temp_directory_path(error) / (name + ".lock");
    int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return;
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Qt keeps what its dialogs remember (a file dialog's columns, its last folder) in
// the user's settings: each test program keeps its own, in a folder that goes with
// it, so that no test sees what another one, or a person's own use, left there.
std::string sSettingsFolder;

void UseSettingsOfItsOwn() {
    std::error_code error;
    std::string folder = (std::filesystem::temp_directory_path(error) / "tarnwick-test-settings-XXXXXX").string();
    if (error || mkdtemp(folder.data()) == nullptr) return;
    sSettingsFolder = folder;
    setenv("XDG_CONFIG_HOME", sSettingsFolder.c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    if (argc > 0) UseWholeProgramPath(argv);
    TakeTurnAtTheDisplay();
    UseSettingsOfItsOwn();
    plat::StartApplication(argc, argv);
    int result = RUN_ALL_TESTS();
    std::error_code error;
    if (!sSettingsFolder.empty()) std::filesystem::remove_all(sSettingsFolder, error);
    return result;
}
