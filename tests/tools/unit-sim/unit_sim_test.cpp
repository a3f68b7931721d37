// The stand-in unit as a person starts it: the fixed path of --link leads the
// program's port to the unit, survives a restart, goes when the stand-in ends, and
// never takes the place of anything else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "link/link_state.h"
#include "link/packets.h"
#include "link/serial_port.h"
#include "temp_dir.h"
#include "wait.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

bool IsLink(const std::string& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

std::string LinkTarget(const std::string& path) {
    std::error_code error;
    return fs::read_symlink(path, error).string();
}

class UnitSimExecutable : public testing::Test {
protected:
    void SetUp() override { ResetLinkState(); }
    void TearDown() override {
        ClosePort();
        unsetenv("TARNWICK_COM1");
        if (pid_ > 0) Stop();
    }

    // Starts the stand-in with a fixed path, its output out of the way.
    void Start(const std::string& link) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        std::string program = TARNWICK_UNIT_SIM;
        char* argv[] = {program.data(), const_cast<char*>("--no-pace"), const_cast<char*>("--link"),
                        const_cast<char*>(link.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, program.c_str(), &files, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&files);
    }
    // The exit status once it has ended; -1 when it would not.
    int WaitForExit() {
        int status = 0;
        bool ended = WaitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; });
        pid_ = 0;
        return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Ctrl+C, as a person stops it.
    int Stop() {
        kill(pid_, SIGINT);
        return WaitForExit();
    }
    // The program's port on the path, and one identity exchange over it.
    void ExpectUnitAt(const std::string& path) {
        setenv("TARNWICK_COM1", path.c_str(), 1);
        gComPortNumber = 1;
        ASSERT_EQ(OpenPort(), 1);
        ASSERT_EQ(SendCommand(CMD_IDENTIFY, 0), 1);
        EXPECT_TRUE(WaitUntil([] { return ReceiveReply(sizeof(IdentityReply)) == 1; }));
        EXPECT_EQ(std::memcmp(gPacketBuffer, "K4T", 3), 0);
        ClosePort();
    }

    TempDir dir_;
    pid_t pid_ = 0;
};

TEST_F(UnitSimExecutable, LinkLeadsToTheUnitAcrossRestartsAndGoesWithIt) {
    std::string link = dir_.File("unit");
    Start(link);
    ASSERT_TRUE(WaitUntil([&] { return IsLink(link); }));
    std::string first = LinkTarget(link);
    EXPECT_EQ(first.rfind("/dev/pts/", 0), 0u) << first;
    ExpectUnitAt(link);
    EXPECT_EQ(Stop(), 0);
    EXPECT_FALSE(IsLink(link)) << "the link goes with the stand-in";

    // A link left behind by a stand-in that could not clean up is taken over.
    fs::create_symlink("/dev/pts/999999", link);
    Start(link);
    ASSERT_TRUE(WaitUntil([&] {
        std::string target = LinkTarget(link);
        return target.rfind("/dev/pts/", 0) == 0 && target != "/dev/pts/999999";
    }));
    ExpectUnitAt(link);
    EXPECT_EQ(Stop(), 0);
    EXPECT_FALSE(IsLink(link));
}

TEST_F(UnitSimExecutable, LinkNeverReplacesAnythingElse) {
    std::string file = dir_.Write("profile.crv", "MAP_LO:410\r\n");
    std::string other = dir_.File("other-link");
    fs::create_symlink(file, other);
    std::string folder = dir_.File("folder");
    fs::create_directory(folder);
    for (const std::string& path : {file, other, folder}) {
        Start(path);
        EXPECT_EQ(WaitForExit(), 1) << path;
    }
    EXPECT_EQ(ReadWholeFile(file), "MAP_LO:410\r\n");
    EXPECT_EQ(LinkTarget(other), file);
    EXPECT_TRUE(fs::is_directory(folder));
}

}  // namespace
