// Splitting paths and the folders beside the program.
#include "app/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Splits at the last slash. The result counts the parts written: 2 with both outputs, 1 when one
// output is null, and 0 for a null path.
TEST(Paths, SplitPathAtTheLastSeparator) {
    char folder[PATH_STORE_SIZE], name[PATH_STORE_SIZE];
    EXPECT_EQ(SplitPath("/home/tuner/maps/car1.crv", folder, name), 2);
    EXPECT_STREQ(folder, "/home/tuner/maps");
    EXPECT_STREQ(name, "car1.crv");
    EXPECT_EQ(SplitPath("car1.crv", folder, name), 2);
    EXPECT_STREQ(folder, "");
    EXPECT_STREQ(name, "car1.crv");
    // A separator at the start gives an empty folder, and one at the end gives an empty name.
    EXPECT_EQ(SplitPath("/car1.crv", folder, nullptr), 1);
    EXPECT_STREQ(folder, "");
    EXPECT_EQ(SplitPath("/tmp/", nullptr, name), 1);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(SplitPath(nullptr, folder, name), 0);
}

// The 301-character folder part is cut to PATH_STORE_SIZE - 1 characters, and the 300-character
// name is cut to 255.
TEST(Paths, OverlongPathIsCutToTheStore) {
    std::string longPath = "/" + std::string(300, 'f') + "/" + std::string(300, 'n');
    char folder[PATH_STORE_SIZE], name[PATH_STORE_SIZE];
    EXPECT_EQ(SplitPath(longPath.c_str(), folder, name), 2);
    EXPECT_EQ(std::string(folder).size(), PATH_STORE_SIZE - 1u);
    EXPECT_EQ(std::string(name), std::string(255, 'n'));
}

struct FolderCase {
    const char* program;
    const char* maps;
    const char* firmware;
};

TEST(Paths, FoldersBesideTheProgram) {
    // Each folder is the program's folder plus the folder name and a trailing slash; when the
    // program path has no folder part, the names stand alone.
    const FolderCase cases[] = {
        {"/opt/tools/tarnwick", "/opt/tools/maps/", "/opt/tools/firmware/"},
        {"tarnwick", "maps/", "firmware/"},
        {"./tarnwick", "./maps/", "./firmware/"},  // short folders keep their separator
        {"ab/tarnwick", "ab/maps/", "ab/firmware/"},
        {"/tarnwick", "/maps/", "/firmware/"},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(SetProgramFolders(c.program), 1);
        EXPECT_STREQ(gMapsFolder, c.maps) << c.program;
        EXPECT_STREQ(gFirmwareFolder, c.firmware) << c.program;
    }
    SetProgramFolders("/opt/tools/tarnwick");
    EXPECT_STREQ(gLogsFolder, "/opt/tools/logs/");
    EXPECT_STREQ(gSettingsFolder, "/opt/tools/settings/");
}

// A 251-character folder is too long for the stores: the call returns 0 and the firmware store is
// left empty.
TEST(Paths, ProgramFolderTooLongLeavesTheStoresEmpty) {
    std::string program = "/" + std::string(250, 'd') + "/tarnwick";
    EXPECT_EQ(SetProgramFolders(program.c_str()), 0);
    EXPECT_STREQ(gFirmwareFolder, "");
}

}  // namespace
