// The live recording and the firmware update in the real program, with the stand-in
// unit as COM1: F7, F8 and the menu items through the program's loop, Enter pressed
// as the keyboard does while the recording holds the thread, the one-second guard,
// the Log Viewer page afterwards; the firmware dialog, the update's last message box
// and the frame around it that closes the port.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/paths.h"
#include "window_state/status_lines.h"
#include "command_fixture.h"
#include "link/connection_tick.h"
#include "link/firmware_update.h"
#include "link/link_state.h"
#include "link/live_recording.h"
#include "link/serial_port.h"
#include "logging/log_channels.h"
#include "logging/log_records.h"
#include "platform/system/system.h"
#include "quiet_unit.h"
#include "tools/unit-sim/unit_sim.h"
#include "unit_requests.h"
#include "wait.h"

namespace {

constexpr int ATTEMPTS = 5;

void (*sProgramSink)(StatusLine line, const char* text);
// The recording's looks at the key so far ("Logged: %d" on frames 1, 17, 33 ...),
// the look at which Enter goes down, and whether it comes up again at once.
int sLooks, sPressAtLook;
bool sReleaseAtOnce;

// The program's own status sink, and the test's Enter at the chosen look.
void SpySink(StatusLine line, const char* text) {
    sProgramSink(line, text);
    if (line != STATUS_CONNECTION_LINE || std::strncmp(text, "Logged: ", 8) != 0) return;
    if (++sLooks != sPressAtLook) return;
    plat::SimulateKey(plat::VK_RETURN, 0, '\r', true);
    if (sReleaseAtOnce) plat::SimulateKey(plat::VK_RETURN, 0, '\r', false);
}

class RecordingAndFirmware : public CommandTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(unit_.Start());
        CommandTest::SetUp();
        SetProgramFolders((folder_.path() / "tarnwick").string().c_str());
        for (const char* store : {gLogsFolder, gFirmwareFolder}) std::filesystem::create_directories(store);
        sProgramSink = gStatusLineSink;
        gStatusLineSink = SpySink;
        sPressAtLook = 0;
        gLogEndTime = plat::timeGetTime() - 2000;
        // The unit on COM1, found by the port scan and searched from there.
        PointSerialPorts({{1, unit_.DevicePath()}});
        StartPortSearch();
        ConnectLink();
    }
    void TearDown() override {
        sPressAtLook = 0;
        gLogCount = 0;
        CommandTest::TearDown();
        unit_.Stop();
    }

    // A loaded machine can hold the unit's reply past the receiver's wait: the one
    // port's search pass then ends and the link goes idle, and once the unit is
    // waited out "Connect" is pressed again, as a tuner would.
    void WaitConnected() {
        ASSERT_TRUE(RunLoopUntil(
            [this] {
                if (gLinkIdle) {
                    WaitOutUnit(unit_, gComPortNumber);
                    ConnectLink();
                }
                return gConnected == 1;
            },
            30000))
            << "the unit was not found";
    }

    // Gives the key or runs the menu item's command, then runs the loop until the
    // recording it started has ended; false when none ran. Enter goes down at the
    // look given (none: 0) and comes up again at once, or, with release false, only
    // when the test lets it go.
    bool Record(const std::function<void()>& start, int pressAtLook = 0, bool release = true) {
        uint32_t lastEnd = gLogEndTime;
        unit_.TakeRequests();
        sLooks = 0;
        sPressAtLook = pressAtLook;
        sReleaseAtOnce = release;
        start();
        return RunLoopUntil([&] { return gLogEndTime != lastEnd; }, 30000);
    }
    // Whether the recording ran until Enter at its look: a loaded machine can stall
    // the stream past its silent passes and end it before.
    static bool EndedByEnter() { return sLooks == sPressAtLook; }
    // Runs the loop until the one-second guard lets the next recording start.
    static void WaitForTheGuard() {
        RunLoopUntil([] { return plat::timeGetTime() - gLogEndTime > 1100; });
    }
    static std::function<void()> Key(uint32_t vk) {
        return [vk] { plat::SimulateKeyStroke(vk, NO_MODIFIERS, 0); };
    }
    static std::function<void()> MenuItem(uint16_t id) {
        return [id] { plat::PostMessage(gMainWindow, plat::WM_COMMAND, plat::MAKEWPARAM(id, 0), 0); };
    }
    // Records until a recording was ended by Enter at the look given.
    void RecordUntilEnter(const std::function<void()>& start, int look) {
        for (int attempt = 0; attempt < ATTEMPTS; attempt++) {
            if (attempt > 0) WaitForTheGuard();
            ASSERT_TRUE(Record(start, look)) << "no recording started";
            if (EndedByEnter()) return;
        }
        FAIL() << "no recording reached look " << look << " in " << ATTEMPTS << " attempts";
    }
    std::string DefaultLog() const { return ReadWholeFile(std::string(gLogsFolder) + "default.log"); }

    unitsim::UnitSim unit_;
};

TEST_F(RecordingAndFirmware, F7RecordsTheStreamUntilEnterAndShowsItOnTheLogViewer) {
    WaitConnected();
    gShowEcuLoad = gShowEcuIgnition = 1;
    RecordUntilEnter(Key(plat::VK_F7), 2);
    EXPECT_GE(gLogCount, 17) << "Enter seen at frame 17";
    EXPECT_LE(gLogCount, 18) << "Enter ends the pass that saw it";
    // The request after the stream's start (the tick may have polled before it).
    std::vector<uint8_t> commands;
    auto start = commands.end();
    ASSERT_TRUE(WaitUntil([&] {
        commands = CommandsOf(unit_.Requests());
        start = std::find(commands.begin(), commands.end(), CMD_START_STREAM);
        return start != commands.end() && start + 1 != commands.end();
    }));
    EXPECT_EQ(start[1], CMD_IDENTIFY) << "no poll while the timers are stopped";
    EXPECT_EQ(gCurrentPage, PAGE_LOG_VIEWER);
    EXPECT_EQ(gShowEcuLoad + gShowEcuIgnition, 0);
    std::string log = DefaultLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2 + gLogCount) << "default.log in the logs folder";
    EXPECT_EQ(TextOf(gActivityLine), "");
    EXPECT_TRUE(RunLoopUntil([&] { return CountCommand(unit_.Requests(), CMD_READ_LIVE) > 0; }))
        << "the connection tick polls again";
}

// The Enter that stops a recording stops that one only: held down past its end and
// let go afterwards, it does not end the next recording at its first look. Both
// recordings are made again when a stall ended either before its Enter.
TEST_F(RecordingAndFirmware, EnterStopsOnlyTheRecordingItWasPressedIn) {
    WaitConnected();
    bool both = false;
    for (int attempt = 0; attempt < ATTEMPTS && !both; attempt++) {
        if (attempt > 0) WaitForTheGuard();
        ASSERT_TRUE(Record(Key(plat::VK_F7), 2, false));
        bool first = EndedByEnter();
        plat::SimulateKey(plat::VK_RETURN, 0, '\r', false);
        WaitForTheGuard();
        ASSERT_TRUE(Record(Key(plat::VK_F8), 3));
        both = first && EndedByEnter();
    }
    EXPECT_TRUE(both) << "the second recording ran to its own Enter at frame 33";
}

// A recording command within a second of the end of the last recording does
// nothing; the menu item records once the second has passed. (A loaded machine that
// took the command later than a second after the end is given another try.)
TEST_F(RecordingAndFirmware, RecordingWithinASecondOfTheLastDoesNothing) {
    WaitConnected();
    bool checked = false;
    for (int attempt = 0; attempt < ATTEMPTS && !checked; attempt++) {
        gLogEndTime = plat::timeGetTime();
        uint32_t end = gLogEndTime;
        unit_.TakeRequests();
        Press(plat::VK_F7);
        checked = plat::timeGetTime() - end < 900;
        if (checked) {
            EXPECT_EQ(gLogEndTime, end);
            EXPECT_EQ(CountCommand(unit_.Requests(), CMD_START_STREAM), 0);
        }
    }
    EXPECT_TRUE(checked);
    WaitForTheGuard();
    RecordUntilEnter(MenuItem(ID_START_LOG_RECORD), 2);
    WaitForTheGuard();
    RecordUntilEnter(MenuItem(ID_START_RECORD_PASS), 2);
}

class Firmware : public RecordingAndFirmware {
protected:
    void AnswerDialog(const std::string& path) {
        WhileRunning([this, path] {
            if (plat::GetActiveModalKind() != plat::MODAL_FILE_DIALOG) return false;
            plat::GetActiveFileDialogState(&shown_);
            if (path.empty()) return plat::CloseActiveModal(plat::IDCANCEL) == 1;
            return plat::AcceptActiveFileDialog(path.c_str()) == 1;
        });
    }
    // Notes the message box and what the activity line shows under it, then closes it.
    void AnswerMessageBox() {
        WhileRunning([this] {
            if (plat::GetActiveModalKind() != plat::MODAL_MESSAGE_BOX) return false;
            box_ = ModalText();
            lineUnderBox_ = TextOf(gActivityLine);
            return plat::CloseActiveModal(plat::IDOK) == 1;
        });
    }
    void ExpectPortClosedAndNormalTimeouts() {
        EXPECT_EQ(gComHandle, 0);
        EXPECT_EQ(TextOf(gActivityLine), "");
        EXPECT_EQ(std::memcmp(&gCommTimeouts, &COMM_TIMEOUTS_NORMAL, sizeof gCommTimeouts), 0);
    }

    plat::FileDialogState shown_{};
    std::string box_, lineUnderBox_;
};

TEST_F(Firmware, UpdateFromTheMenuSendsTheChosenFileAndClosesThePort) {
    WaitConnected();
    std::filesystem::path tunes = folder_.path() / "tunes";
    std::filesystem::create_directories(tunes);
    std::string bytes(64 + 3 * 1024, '\0');
    for (size_t k = 0; k < bytes.size(); k++) bytes[k] = static_cast<char>(k * 7 + 1);
    std::string path = (tunes / "new.frw").string();
    std::ofstream(path, std::ios::binary) << bytes;
    std::string startFolder = gFirmwareFolder;

    AnswerDialog(path);
    AnswerMessageBox();
    RunMenuCommand(ID_UPDATE_FIRMWARE);
    EXPECT_STREQ(shown_.title, "Open File");
    EXPECT_STREQ(shown_.filter, "Corvane Firmware [*.frw]");
    EXPECT_EQ(std::string(shown_.folder) + "/", startFolder);
    EXPECT_EQ(box_, "Update complete!");
    EXPECT_EQ(lineUnderBox_, "(update:  100%)");
    ExpectPortClosedAndNormalTimeouts();
    EXPECT_EQ(std::string(gFirmwareFolder), tunes.string()) << "the next dialog opens there";
    unitsim::FirmwareState fw = unit_.Firmware();
    EXPECT_EQ(std::string(fw.header.begin(), fw.header.end()), bytes.substr(0, 64));
    EXPECT_EQ(std::string(fw.image.begin(), fw.image.begin() + 3 * 1024), bytes.substr(64));
    EXPECT_TRUE(RunLoopUntil([] { return gLinkIdle == 1; })) << "the next poll finds the port closed";
}

// Cancel sends nothing and still closes the port; a file with no whole block is
// refused with a message box before anything is sent.
TEST_F(Firmware, CancelOrARefusedFileSendsNothingAndClosesThePort) {
    WaitConnected();
    AnswerDialog("");
    RunMenuCommand(ID_UPDATE_FIRMWARE);
    ExpectPortClosedAndNormalTimeouts();
    EXPECT_EQ(CountCommand(unit_.Requests(), CMD_FW_BEGIN), 0);

    ConnectLink();
    WaitConnected();
    std::string path = (folder_.path() / "short.frw").string();
    std::ofstream(path, std::ios::binary) << std::string(1087, 'x');
    AnswerDialog(path);
    AnswerMessageBox();
    RunMenuCommand(ID_UPDATE_FIRMWARE);
    EXPECT_EQ(box_.rfind("The firmware file " + path + " is too short", 0), 0u) << box_;
    ExpectPortClosedAndNormalTimeouts();
    EXPECT_EQ(CountCommand(unit_.Requests(), CMD_FW_BEGIN), 0);
}

}  // namespace
