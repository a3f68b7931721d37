// Opening a file to read: a regular file, or a link to one, opens; a missing file,
// a folder, a FIFO and a device are refused with the reason, and nothing that could
// wait (the FIFO) is opened.
#include "model/input_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "special_files.h"
#include "temp_dir.h"

namespace {

struct InputCase {
    std::string path;
    InputProblem problem;
    std::string reason;  // "" for a file that opens
};

TEST(InputFile, OnlyARegularFileOpensAndEveryOtherPathSaysWhy) {
    TempDir dir;
    std::string profile = dir.Write("car1.crv", "KNOCKFUEL:12\r\n");
    std::vector<std::string> special = PathsOfNoRegularFile(dir);  // FIFO, folder, /dev/null
    std::filesystem::create_symlink(profile, dir.File("link.crv"));
    std::filesystem::create_symlink(special[0], dir.File("fifo-link.crv"));
    std::filesystem::create_symlink("/dev/zero", dir.File("zero.crv"));
    std::string overlong = dir.File(std::string(300, 'n') + ".crv");  // a name longer than the system takes
    std::vector<InputCase> cases = {
        {profile, INPUT_READABLE, ""},
        {dir.File("link.crv"), INPUT_READABLE, ""},
        {dir.File("missing.crv"), INPUT_MISSING, "No such file or directory"},
        {dir.File("car1.crv/x"), INPUT_MISSING, "No such file or directory"},
        {"", INPUT_MISSING, "No such file or directory"},
        {special[1], INPUT_FOLDER, "it is a folder"},
        {special[0], INPUT_NOT_REGULAR, "it is not a regular file"},
        {dir.File("fifo-link.crv"), INPUT_NOT_REGULAR, "it is not a regular file"},
        {special[2], INPUT_NOT_REGULAR, "it is not a regular file"},
        {dir.File("zero.crv"), INPUT_NOT_REGULAR, "it is not a regular file"},
        {overlong, INPUT_UNREADABLE, "File name too long"},
    };
    // The permission bits bind everyone but root, who reads what he likes.
    if (geteuid() != 0) {
        std::string locked = dir.Write("locked.crv", "KNOCKFUEL:1\r\n");
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        cases.push_back({locked, INPUT_UNREADABLE, "Permission denied"});
    }
    for (const InputCase& c : cases) {
        InputProblem problem = INPUT_UNREADABLE;
        std::FILE* file = nullptr;
        ReadGuarded(c.path, [&] { file = OpenInputFile(c.path.c_str(), &problem); });
        EXPECT_EQ(problem, c.problem) << c.path;
        EXPECT_EQ(file != nullptr, c.problem == INPUT_READABLE) << c.path;
        if (file) {
            char head[8] = "";
            EXPECT_EQ(std::fread(head, 1, 7, file), 7u);
            EXPECT_STREQ(head, "KNOCKFU");
            std::fclose(file);
            EXPECT_STREQ(LastReadError(), "");
            continue;
        }
        EXPECT_EQ(LastReadReason(), c.reason) << c.path;
        EXPECT_EQ(LastReadError(), "cannot open " + c.path + ": " + c.reason);
    }
}

}  // namespace
