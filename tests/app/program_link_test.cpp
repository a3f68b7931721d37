// The real program with the stand-in unit as COM1: the unit found and identified,
// its calibration downloaded into the model and the pages, live values on the panel,
// the poll cadence and the upload of an edit, automapping on the MAF Emulation page;
// and the unit lost while connected.
//
// The program's own loop runs until what is waited for has happened, counting its
// connection ticks, never for a fixed time: a loaded machine slows the ticks and can
// hold the unit back past a receive, and the tests then let the link do what it does
// about it (the user pressing "Connect" after a failed pass, as one would) and assert
// the counts and outcomes the behaviour fixes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/page_switching.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "link/automap.h"
#include "link/block_transfer.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "model/profile.h"
#include "model/release.h"
#include "platform/ui/messages.h"
#include "platform/gdi/painting.h"
#include "platform/ui/test_drivers.h"
#include "program_fixture.h"
#include "quiet_unit.h"
#include "tools/unit-sim/unit_sim.h"
#include "unit_requests.h"
#include "wait.h"

namespace {

std::string TextOf(plat::Hwnd hwnd) {
    char text[256] = "";
    plat::GetWindowText(hwnd, text, sizeof text);
    return text;
}

// "Connect" clicked, as the button tells the main window.
void ClickConnect() {
    plat::SendMessage(gMainWindow, plat::WM_COMMAND, plat::MAKEWPARAM(0, plat::BN_CLICKED),
                      reinterpret_cast<intptr_t>(gConnectButton));
}

class ProgramWithUnit : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        unitsim::Options options;
        options.identity.serial = {12, 34, 56, 78, 90, 11, 22};
        options.identity.hwVersion = 4;
        options.identity.swVersion = 17;
        gRelease = release_;
        if (release_ != RELEASE_601) {
            const unitsim::UnitFirmware kFirmware[RELEASE_COUNT] = {unitsim::FIRMWARE_601, unitsim::FIRMWARE_503,
                                                                    unitsim::FIRMWARE_403, unitsim::FIRMWARE_301,
                                                                    unitsim::FIRMWARE_206};
            options.firmware = kFirmware[release_];
            options.identity.swVersion = unitsim::FirmwareVersion(options.firmware);
        }
        unit_ = std::make_unique<unitsim::UnitSim>(options);
        ASSERT_TRUE(unit_->Start());
        StoreUnitCalibration();
        setenv("TARNWICK_COM1", unit_->DevicePath(), 1);
        StartProgram();
    }
    // The unit holds a calibration of its own, in its wire form.
    void StoreUnitCalibration() {
        HeaderBlock header{};
        header.MAP_00V = 1024;
        header.MAP_05V = 573;
        header.MAP_LO = 411;  // the axis as the Parameters page derives it from the bar limits
        header.MAP_HI = 2702;
        header.MAP_BAR_LO = -68;
        header.MAP_BAR_HI = 186;
        header.O2FB_Target = 1400;
        header.o2fbMaxLoadRaw = 1024;
        header.REV2x_OFFTHROTTLE = 2048;  // 50 %, at the precision its control shows
        header.MAP_UNITS = 1;
        header.THROTTLE_LO = 410;
        header.THROTTLE_HI = 3686;
        header.KNOCKFUEL = 14;
        header.REV_DIV = RevDivToWire(10);
        header.ACC_MAX = AccMaxToWire(3);
        unit_->SetBlockImage(unitsim::BLOCK_HEADER, &header, sizeof header);
        int16_t emap[MAP_CELLS] = {};
        emap[0] = 2222;
        unit_->SetBlockImage(unitsim::BLOCK_EMAP, emap, sizeof emap);
        int16_t fmap[MAP_CELLS];
        for (int16_t& cell : fmap) cell = FuelCellToWire(-10);
        unit_->SetBlockImage(unitsim::BLOCK_FMAP, fmap, sizeof fmap);
    }

    // Runs the program's loop until the condition holds, counting the connection
    // ticks it dispatches in ticks_; gives whether it held within the deadline.
    template <typename Condition>
    bool RunLoopUntil(Condition condition, int deadlineMs = EVENT_DEADLINE_MS) {
        Clock::time_point start = Clock::now();
        while (!condition()) {
            if (MsSince(start) > deadlineMs) return false;
            plat::Msg msg;
            if (!plat::GetMessage(&msg, nullptr, 0, 0)) return false;
            ticks_ += msg.hwnd == gMainWindow && msg.message == plat::WM_TIMER && msg.wParam == TIMER_CONNECTION_TICK;
            HandleLoopMessage(&msg);
        }
        return true;
    }
    // The loop for n more connection ticks.
    bool RunTicks(int n) {
        int until = ticks_ + n;
        return RunLoopUntil([&] { return ticks_ >= until; }, 4 * EVENT_DEADLINE_MS);
    }
    // The loop until the program is connected to the unit. A reply that missed its
    // receive fails the attempt and, one port being a full pass, sends the link idle:
    // "Connect" is pressed then, once the unit is done with all it was sent.
    void RunUntilConnected(unitsim::UnitSim& unit) {
        EXPECT_TRUE(RunLoopUntil(
            [&] {
                if (gLinkIdle) {
                    WaitOutUnit(unit, gComPortNumber);
                    ClickConnect();
                }
                return gConnected == 1;
            },
            4 * EVENT_DEADLINE_MS));
        ASSERT_EQ(gConnected, 1);
    }
    // A loaded machine can hold the unit back past all three tries of a poll, and
    // the link goes idle. The steps of a test that need the link throughout are
    // made again then, once connected again: false from a step says so.
    bool StillConnected() {
        if (!gLinkIdle) return true;
        RunUntilConnected(*unit_);
        return false;
    }
    template <typename Step>
    void UntilConnectedThroughout(Step step) {
        EXPECT_TRUE(WaitUntil(step, 6 * EVENT_DEADLINE_MS));
    }

    void TearDown() override {
        ProgramTest::TearDown();
        gRelease = RELEASE_601;
    }

    Release release_ = RELEASE_601;  // the program's, and the firmware the unit plays
    std::unique_ptr<unitsim::UnitSim> unit_;
    int ticks_ = 0;
};

TEST_F(ProgramWithUnit, FindsTheUnitDownloadsItAndShowsLiveValues) {
    ASSERT_NO_FATAL_FAILURE(RunUntilConnected(*unit_));
    EXPECT_EQ(TextOf(gMainWindow), "Corvane 6.01    K4T serial# 12345678901122 HW.Ver:04 SW.Ver:17");
    EXPECT_EQ(gHeader.KNOCKFUEL, 14);
    EXPECT_EQ(gHeader.REV_DIV, 10);
    EXPECT_EQ(gHeader.ACC_MAX, 3);
    EXPECT_EQ(gHeader.O2FB_Target, 1400) << "the download's defaults";
    EXPECT_EQ(gHeader.MAP_BAR_LO, -68);
    EXPECT_EQ(gEMap[0], 2222);
    EXPECT_EQ(gFMap[479], -10);
    for (int i = 0; i < gParametersControls.table->count; i++) {
        if (gParametersControls.table->rows[i].word == HEADER_WORD(KNOCKFUEL) &&
            gParametersControls.table->rows[i].kind == PAGE_EDIT && gParametersControls.handles[i] != nullptr) {
            EXPECT_EQ(TextOf(gParametersControls.handles[i]), "14") << "the pages show the unit's values";
        }
    }
    EXPECT_EQ(TextOf(gConnectionLine), "connected");
    EXPECT_EQ(TextOf(gLiveValueControls[0]), std::to_string(gLiveFrame.rpm));
    EXPECT_NE(TextOf(gLiveValueControls[1]), "n/a");
    EXPECT_FALSE(plat::IsWindowEnabled(gConnectButton));

    // Fifty ticks of the 20-ms timer: a poll on each, tried at most three times; a
    // tick missed on a busy machine is skipped, never queued, so they take at least
    // 48 periods after the first.
    std::vector<unitsim::Request> requests;
    double ms = 0;
    UntilConnectedThroughout([&] {
        Quiet(*unit_);
        ticks_ = 0;
        Clock::time_point start = Clock::now();
        if (!RunTicks(50) || !StillConnected()) return false;
        ms = MsSince(start);
        requests = Quiet(*unit_);
        return true;
    });
    EXPECT_GE(ms, 48 * 20.0) << "the ticks come every 20 ms at most";
    int polls = CountCommand(requests, CMD_READ_LIVE);
    EXPECT_GE(polls, 50) << "a poll on every tick";
    EXPECT_LE(polls, 3 * 50);
    EXPECT_EQ(static_cast<int>(requests.size()), polls) << "nothing is uploaded after a complete download";
}

// Changed blocks go out on every 51st connected tick: an edit within about a second.
TEST_F(ProgramWithUnit, AnEditedCellReachesTheUnitWithinAboutASecond) {
    ASSERT_NO_FATAL_FAILURE(RunUntilConnected(*unit_));
    std::vector<unitsim::Request> requests;
    int16_t edit = 3333;
    UntilConnectedThroughout([&] {
        Quiet(*unit_);
        gEMap[100] = ++edit;  // a value the unit has not had yet
        if (!RunTicks(51) || !StillConnected()) return false;
        requests = Quiet(*unit_);
        return true;
    });
    ASSERT_EQ(CountCommand(requests, CMD_WRITE_EMAP), 1);
    std::vector<uint8_t> image = unit_->BlockImage(unitsim::BLOCK_EMAP);
    int16_t cell;
    std::memcpy(&cell, image.data() + 200, 2);
    EXPECT_EQ(cell, edit);
}

// A row of 20 cells typed on "Fuel Correction" as a tuner types it (value, Enter,
// Right) at 8 keys a second, while the link polls and uploads the changed map about
// once a second: the keys that come during an upload's pauses wait, and each then
// reaches the cell it was typed for. The unit gets the row.
TEST_F(ProgramWithUnit, ARowTypedWhileTheLinkUploadsReachesEveryCell) {
    LoadAcceleratorTables(&gProgramResources);
    ASSERT_NO_FATAL_FAILURE(RunUntilConnected(*unit_));
    SwitchPage(PAGE_FUEL_CORRECTION);
    constexpr int kRow = 8;
    struct Stroke {
        uint32_t vk;
        uint32_t character;
    };
    std::vector<Stroke> strokes;
    for (int col = 0; col < 20; col++) {
        for (char digit : std::to_string(11 + col)) strokes.push_back({static_cast<uint32_t>(digit), static_cast<uint32_t>(digit)});
        strokes.push_back({plat::VK_RETURN, '\r'});
        strokes.push_back({plat::VK_RIGHT, 0});
    }
    auto rowTyped = [] {
        for (int col = 0; col < 20; col++)
            if (gFMap[kRow * 20 + col] != 11 + col) return false;
        return true;
    };
    int uploads = 0;
    UntilConnectedThroughout([&] {
        for (int col = 0; col < 20; col++) gFMap[kRow * 20 + col] = 0;
        gCursorCol = gAnchorCol = 0;
        gCursorRow = gAnchorRow = kRow;
        Quiet(*unit_);
        Clock::time_point start = Clock::now();
        size_t typed = 0;
        // Each key at its time; those whose time came while the loop was held by an
        // upload come together once it goes on.
        RunLoopUntil(
            [&] {
                for (; typed < strokes.size() && MsSince(start) >= 125.0 * static_cast<double>(typed); typed++)
                    plat::SimulateKeyStroke(strokes[typed].vk, 0, strokes[typed].character);
                return gLinkIdle == 1 || (typed == strokes.size() && gEditBoxOpen == 0 && gCursorCol == 19 && rowTyped());
            },
            12 * EVENT_DEADLINE_MS);
        uploads = CountCommand(Quiet(*unit_), CMD_WRITE_FMAP);
        return StillConnected();
    });
    for (int col = 0; col < 20; col++) EXPECT_EQ(gFMap[kRow * 20 + col], 11 + col) << "column " << col;
    EXPECT_GE(uploads, 2) << "the map went up while the row was typed";
    // The last edits reach the unit with the next upload.
    EXPECT_TRUE(RunLoopUntil([&] {
        std::vector<uint8_t> image = unit_->BlockImage(unitsim::BLOCK_FMAP);
        for (int col = 0; col < 20; col++) {
            int16_t word;
            std::memcpy(&word, image.data() + 2 * (kRow * 20 + col), 2);
            if (word != FuelCellToWire(static_cast<int16_t>(11 + col))) return false;
        }
        return true;
    }, 4 * EVENT_DEADLINE_MS));
}

// A complete download changes the calibration as a whole: the grid page shown is
// drawn afresh, with nothing of the row labels and titles of the calibration before
// under the unit's.
TEST_F(ProgramWithUnit, ADownloadWhileAGridIsShownDrawsItAfresh) {
    gHeader.MAP_UNITS = 0;
    gHeader.MAP_LO = 1000;
    gHeader.MAP_HI = 3000;
    SwitchPage(PAGE_MAF_EMULATION);
    plat::PumpMessages();
    ASSERT_NO_FATAL_FAILURE(RunUntilConnected(*unit_));
    ASSERT_EQ(gHeader.MAP_UNITS, 1);
    plat::PixelImage shown = plat::GetWindowImage(gMapEditWnd);
    gEraseCount = 1;
    plat::InvalidateRect(gMapEditWnd, nullptr, 1);
    plat::UpdateWindow(gMapEditWnd);
    EXPECT_TRUE(shown.pixels == plat::GetWindowImage(gMapEditWnd).pixels) << "differs from a fresh paint";
}

TEST_F(ProgramWithUnit, NothingIsUploadedWhileAutomapping) {
    ASSERT_NO_FATAL_FAILURE(RunUntilConnected(*unit_));
    std::vector<unitsim::Request> requests;
    int16_t edit = 3333;
    UntilConnectedThroughout([&] {
        gAutomapOn = gTraceOn = 1;  // as the automapping button sets them
        gEMap[100] = ++edit;
        Quiet(*unit_);
        if (!RunTicks(75) || !StillConnected()) return false;  // half as many again as an upload needs
        requests = Quiet(*unit_);
        return true;
    });
    EXPECT_GE(CountCommand(requests, CMD_READ_LIVE), 75);
    EXPECT_EQ(CountCommand(requests, CMD_WRITE_EMAP), 0);
    gAutomapOn = gTraceOn = 0;
}

TEST_F(ProgramWithUnit, AutomappingOnTheMafEmulationPageFoldsTheLiveFrames) {
    ASSERT_NO_FATAL_FAILURE(RunUntilConnected(*unit_));
    SwitchPage(PAGE_MAF_EMULATION);
    gAutomapOn = gTraceOn = 1;  // as the automapping button sets them
    UntilConnectedThroughout([&] { return RunTicks(25) && StillConnected(); });
    long long samples = 0;
    for (int32_t n : gAutomapCount) samples += n;
    EXPECT_GT(samples, 0) << "the tick runs the automapping step";
    std::memset(gAutomapCount, 0, sizeof gAutomapCount);
    std::memset(gAutomapSum, 0, sizeof gAutomapSum);
    gAutomapOn = gTraceOn = 0;
}

TEST_F(ProgramWithUnit, UnpluggedUnitLeavesThePanelNotConnectedAndConnectEnabled) {
    ASSERT_NO_FATAL_FAILURE(RunUntilConnected(*unit_));
    unit_->Unplug();
    EXPECT_TRUE(RunLoopUntil([] { return gLinkIdle == 1; }));
    EXPECT_TRUE(RunTicks(2)) << "ticks of the idle link";
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_EQ(TextOf(gConnectionLine), "not connected");
    EXPECT_EQ(TextOf(gLiveValueControls[0]), "n/a");
    EXPECT_TRUE(plat::IsWindowEnabled(gConnectButton));
    EXPECT_EQ(TextOf(gMainWindow).substr(0, 20), "Corvane 6.01    K4T ") << "the title keeps the unit";

    unitsim::UnitSim back;
    ASSERT_TRUE(back.Start());
    setenv("TARNWICK_COM1", back.DevicePath(), 1);
    ClickConnect();
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
    ASSERT_NO_FATAL_FAILURE(RunUntilConnected(back));
    EXPECT_TRUE(RunTicks(1));
    EXPECT_FALSE(plat::IsWindowEnabled(gConnectButton));
}

// The programs of 3.01 and 2.06 against a unit of their firmware.
class EarlierReleaseWithUnit : public ProgramWithUnit, public testing::WithParamInterface<Release> {
protected:
    EarlierReleaseWithUnit() { release_ = GetParam(); }

    int16_t UnitRevDiv() const {
        std::vector<uint8_t> image = unit_->BlockImage(unitsim::BLOCK_HEADER);
        int16_t word;
        std::memcpy(&word, image.data() + offsetof(HeaderBlock, REV_DIV), sizeof word);
        return word;
    }
    void SetUnitRevDiv(int16_t word) {
        std::vector<uint8_t> image = unit_->BlockImage(unitsim::BLOCK_HEADER);
        std::memcpy(image.data() + offsetof(HeaderBlock, REV_DIV), &word, sizeof word);
        unit_->SetBlockImage(unitsim::BLOCK_HEADER, image.data(), image.size());
    }
    // The built "Pulses per revolution" list and its row.
    static plat::Hwnd PulsesList(const PageControl** row) {
        for (int i = 0; i < gParametersControls.table->count; i++) {
            *row = &gParametersControls.table->rows[i];
            if ((*row)->kind == PAGE_CHOICE && (*row)->word == HEADER_WORD(REV_DIV) && gParametersControls.handles[i])
                return gParametersControls.handles[i];
        }
        return nullptr;
    }
    // The item text the list shows ("" for none).
    static std::string Shown(plat::Hwnd list, const PageControl& row) {
        intptr_t item = plat::SendMessage(list, plat::CB_GETCURSEL, 0, 0);
        return item == plat::CB_ERR ? "" : row.items[item];
    }
};

// "Pulses per revolution" holds the number of its choice, "1/2" .. "8", and the unit
// gets 1, 2, 4, 6, 8, 12 or 16 by it: a unit holding 4 shows "2", and "4" chosen
// sends 8 and is saved as its number.
TEST_P(EarlierReleaseWithUnit, ThePulseChoicesAreHeldByNumberAndSentAsTheirValues) {
    SetUnitRevDiv(4);
    ASSERT_NO_FATAL_FAILURE(RunUntilConnected(*unit_));
    const PageControl* row = nullptr;
    plat::Hwnd pulses = PulsesList(&row);
    ASSERT_NE(pulses, nullptr);
    EXPECT_EQ(plat::SendMessage(pulses, plat::CB_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(gHeader.REV_DIV, 2);
    EXPECT_EQ(Shown(pulses, *row), "2");

    plat::SendMessage(pulses, plat::CB_SETCURSEL, 4, 0);
    EXPECT_TRUE(RunLoopUntil([&] { return UnitRevDiv() != 4; }, 4 * EVENT_DEADLINE_MS))
        << "the choice reaches the unit";
    EXPECT_EQ(UnitRevDiv(), 8) << "\"4\" goes out as 8";
    EXPECT_EQ(gHeader.REV_DIV, 4);
    ASSERT_EQ(WriteProfile("pulses.crv"), 1);
    std::ifstream file("pulses.crv", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nREV_DIV:4\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Earlier, EarlierReleaseWithUnit, testing::Values(RELEASE_301, RELEASE_206),
                         [](const testing::TestParamInfo<Release>& release) {
                             return release.param == RELEASE_301 ? "Release301" : "Release206";
                         });

}  // namespace
