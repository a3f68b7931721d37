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
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

    // Starts the stand-in with a fixed path and the options given, its output out of
    // the way.
    void Start(const std::string& link, std::vector<std::string> options = {}) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        std::string program = TARNWICK_UNIT_SIM;
        std::vector<std::string> args = {program, "--no-pace", "--link", link};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
    }
    // Runs it with these options alone until it ends; gives the exit status and what
    // it wrote on standard error.
    int RunToEnd(std::vector<std::string> options, std::string* errors) {
        std::string errorFile = dir_.File("stderr.txt");
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string program = TARNWICK_UNIT_SIM;
        options.insert(options.begin(), program);
        std::vector<char*> argv;
        for (std::string& arg : options) argv.push_back(arg.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        int status = WaitForExit();
        std::ifstream in(errorFile);
        errors->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return status;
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

// The 8-bit sum of the reply's prefix and its first n data bytes: the stand-in's
// trailing byte, which tells that the reply had exactly n data bytes.
uint8_t ReplySum(int n) {
    uint8_t sum = 0x11 + 0x12;
    for (int i = 0; i < n; i++) sum = static_cast<uint8_t>(sum + gPacketBuffer[i]);
    return sum;
}

// --firmware plays an earlier release's unit: the two-byte identity reply with the
// hardware and the firmware version (its default, or --sw), and the live frame of
// that firmware with the injector duty as one word in bytes 18-19.
TEST_F(UnitSimExecutable, FirmwareOptionPlaysTheEarlierUnits) {
    struct FirmwareCase {
        const char* release;
        std::vector<std::string> more;
        int version, frameSize;
    };
    const FirmwareCase cases[] = {
        {"5.03", {}, 7, 24},
        {"4.03", {}, 7, 24},
        {"3.01", {}, 6, 22},
        {"2.06", {}, 5, 22},
        {"3.01", {"--sw", "5"}, 5, 22},
    };
    for (const FirmwareCase& c : cases) {
        SCOPED_TRACE(c.release);
        std::string link = dir_.File(std::string("unit-") + c.release);
        std::vector<std::string> options = {"--firmware", c.release, "--hw", "3"};
        options.insert(options.end(), c.more.begin(), c.more.end());
        Start(link, options);
        ASSERT_TRUE(WaitUntil([&] { return IsLink(link); }));
        setenv("TARNWICK_COM1", link.c_str(), 1);
        gComPortNumber = 1;
        ASSERT_EQ(OpenPort(), 1);
        ASSERT_EQ(SendCommand(CMD_IDENTIFY, 0), 1);
        EXPECT_TRUE(WaitUntil([] { return ReceiveReply(2) == 1; }));
        EXPECT_EQ(gPacketBuffer[0], 3);
        EXPECT_EQ(gPacketBuffer[1], c.version);
        EXPECT_EQ(gPacketBuffer[2], ReplySum(2)) << "two data bytes";
        ASSERT_EQ(SendCommand(CMD_READ_LIVE, 0), 1);
        EXPECT_TRUE(WaitUntil([&] { return ReceiveReply(c.frameSize) == 1; }));
        EXPECT_EQ(gPacketBuffer[c.frameSize], ReplySum(c.frameSize)) << "the frame's length";
        EXPECT_LE(gPacketBuffer[18], 100) << "the engine's injector duty";
        EXPECT_EQ(gPacketBuffer[19], 0) << "its high byte";
        ClosePort();
        EXPECT_EQ(Stop(), 0);
    }
}

// An option it does not know, one without its value and a value it cannot take are
// each named for what they are, and it ends with status 2 before it opens anything.
TEST_F(UnitSimExecutable, EachWrongOptionIsNamedForWhatIsWrong) {
    const struct {
        std::vector<std::string> options;
        const char* says;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--pattern", "--delay"}, "option --delay needs a value: a number from 0 to 100000"},
        {{"--delay", "soon"}, "bad value 'soon' for --delay: expected a number from 0 to 100000"},
        {{"--firmware", "9.99"}, "bad value '9.99' for --firmware: expected 6.01, 5.03, 4.03, 3.01 or 2.06"},
        {{"--serial", "123"}, "bad value '123' for --serial: expected 14 digits"},
        {{"--hw", "256"}, "bad value '256' for --hw: expected a number from 0 to 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        std::string errors;
        EXPECT_EQ(RunToEnd(c.options, &errors), 2);
        EXPECT_EQ(errors, std::string("tarnwick-unit-sim: ") + c.says + "\ntarnwick-unit-sim: --help lists the options\n");
    }
}

}  // namespace
