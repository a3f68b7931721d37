// The unit search and the connection tick against stand-in units on pseudo-terminals:
// identification, download, polls, page work, upload cadence and the faults.
#include "link/connection_tick.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/services/page_numbers.h"
#include "app/services/page_state.h"
#include "link/block_transfer.h"
#include "serial_ports.h"
#include "unit_link.h"

namespace {

std::vector<std::string> sLines;     // every text written to a status line
std::vector<std::string> sTitles;
int sEnabledConnect = -1, sPanelRefreshes, sRedraws, sAutomapSteps;

void RecordLine(StatusLine line, const char* text) {
    sLines.push_back((line == STATUS_CONNECTION_LINE ? "C:" : "A:") + std::string(text));
}

bool Saw(const std::string& line) {
    for (const std::string& l : sLines)
        if (l == line) return true;
    return false;
}

// A live-frame reply as the unit sends it: prefix, 24 data bytes, trailing byte.
std::vector<uint8_t> FrameReply(int rpm, int mapRaw, int throttleRaw) {
    LiveFrame frame{};
    frame.rpm = static_cast<int16_t>(rpm);
    frame.mapRaw = static_cast<int16_t>(mapRaw);
    frame.throttleRaw = static_cast<int16_t>(throttleRaw);
    std::vector<uint8_t> reply(2 + sizeof frame + 1, 0);
    reply[0] = 0x11;
    reply[1] = 0x12;
    std::memcpy(reply.data() + 2, &frame, sizeof frame);
    return reply;
}

class Tick : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        sLines.clear();
        sTitles.clear();
        sEnabledConnect = -1;
        sPanelRefreshes = sRedraws = sAutomapSteps = 0;
        gStatusLineSink = RecordLine;
        gSetTitleStatusHook = [](const char* text) { sTitles.push_back(text); };
        gEnableConnectButtonHook = [](int enable) { sEnabledConnect = enable; };
        gRefreshLivePanelHook = [] { sPanelRefreshes++; };
        gRedrawCurrentPageHook = [] { sRedraws++; };
        gAutomapStepHook = [] { sAutomapSteps++; };
        gLinkIdle = gSearchCountdown = gSearchRounds = gPortSearchIndex = 0;
        gPageTickCount = gUploadTickCount = 0;
        gCurrentPage = PAGE_PARAMETERS;
        gTraceOn = gAutomapOn = gEditBoxOpen = 0;
        gAnchorCol = gAnchorRow = gCursorCol = gCursorRow = 0;
        ClearVisitedCells();
    }
    void TearDown() override {
        ClosePort();
        gStatusLineSink = nullptr;
        gSetTitleStatusHook = nullptr;
        gEnableConnectButtonHook = nullptr;
        gRefreshLivePanelHook = nullptr;
        gRedrawCurrentPageHook = nullptr;
        gAutomapStepHook = nullptr;
        ForgetSerialPorts();
    }
    // The start-up scan and the search's first port, as the main window sets them.
    void Scan() {
        ScanComPorts();
        gPortSearchIndex = 0;
        gComPortNumber = gFoundPorts[0];
    }
    void Ticks(int n) {
        for (int i = 0; i < n; i++) ConnectionTick();
    }
    // Connects to the unit on COM1 in the first tick.
    void Connect(unitsim::UnitSim& unit) {
        ASSERT_TRUE(unit.Start());
        PointSerialPorts({{1, unit.DevicePath()}});
        Scan();
        ConnectionTick();
        ASSERT_EQ(gConnected, 1);
        unit.TakeRequests();
    }
    static int CountCommand(const std::vector<unitsim::Request>& requests, uint8_t command) {
        int n = 0;
        for (const unitsim::Request& r : requests) n += r.command == command;
        return n;
    }
};

TEST_F(Tick, FindsTheUnitDownloadsAndPollsInTheFirstTick) {
    unitsim::Options options;
    options.patternImages = true;
    options.identity.serial = {1, 2, 3, 4, 5, 6, 7};
    options.identity.hwVersion = 3;
    options.identity.swVersion = 12;
    unitsim::UnitSim unit(options);
    ASSERT_TRUE(unit.Start());
    PointSerialPorts({{1, unit.DevicePath()}});
    Scan();
    ConnectionTick();
    EXPECT_EQ(gConnected, 1);
    EXPECT_EQ(sEnabledConnect, 0);
    ASSERT_EQ(sTitles.size(), 1u);
    EXPECT_EQ(sTitles[0], "K4T serial# 01020304050607 HW.Ver:03 SW.Ver:12");
    EXPECT_TRUE(Saw("C:Search COM1..."));
    EXPECT_EQ(sPanelRefreshes, 1);
    std::vector<unitsim::Request> requests = unit.Requests();
    ASSERT_EQ(requests.size(), 7u);  // identity, five block reads, one poll
    EXPECT_EQ(requests[0].command, CMD_IDENTIFY);
    EXPECT_EQ(requests[6].command, CMD_READ_LIVE);
    std::vector<uint8_t> emap = unitsim::PatternImage(unitsim::BLOCK_EMAP);
    EXPECT_EQ(std::memcmp(gEMap, emap.data(), emap.size()), 0);
    EXPECT_EQ(std::memcmp(&gLiveFrame, unit.LastFrame().data(), sizeof gLiveFrame), 0);
}

TEST_F(Tick, NothingGoesOutAfterACompleteDownloadButAnEditGoesWithin51Ticks) {
    unitsim::UnitSim unit;
    Connect(unit);
    Ticks(51);
    std::vector<unitsim::Request> requests = unit.TakeRequests();
    EXPECT_EQ(CountCommand(requests, CMD_READ_LIVE), 51);
    EXPECT_EQ(requests.size(), 51u) << "an unchanged model sends no block";
    gEMap[5] = 1234;
    Ticks(51);
    requests = unit.TakeRequests();
    ASSERT_EQ(CountCommand(requests, CMD_WRITE_EMAP), 1);
    EXPECT_EQ(requests.size(), 52u);
    EXPECT_EQ(unit.BlockImage(unitsim::BLOCK_EMAP)[10], 1234 & 0xFF);
}

TEST_F(Tick, AutomappingSuspendsTheUploadAndRunsItsStep) {
    unitsim::UnitSim unit;
    Connect(unit);
    gCurrentPage = PAGE_MAF_EMULATION;
    gTraceOn = gAutomapOn = 1;
    gEMap[0] = 77;
    Ticks(120);
    EXPECT_EQ(CountCommand(unit.TakeRequests(), CMD_WRITE_EMAP), 0);
    EXPECT_EQ(sAutomapSteps, 120);
    EXPECT_EQ(sRedraws, 120);
}

TEST_F(Tick, OpenEditBoxSlowsThePageWorkToEvery11thTick) {
    unitsim::UnitSim unit;
    Connect(unit);
    gCurrentPage = PAGE_FUEL_CORRECTION;
    gEditBoxOpen = 1;
    Ticks(33);
    EXPECT_EQ(sRedraws, 3);
    gEditBoxOpen = 0;
    Ticks(5);
    EXPECT_EQ(sRedraws, 8);
}

TEST_F(Tick, TraceMovesTheSelectionToTheLiveSpanAndMarksItsCorners) {
    unitsim::UnitSim unit;
    Connect(unit);
    gCurrentPage = PAGE_MAF_EMULATION;
    gTraceOn = 1;
    unit.ReplaceNextReply(FrameReply(749, 600, 0));
    ConnectionTick();
    EXPECT_EQ(gAnchorCol, 0);
    EXPECT_EQ(gCursorCol, 1);
    EXPECT_EQ(gAnchorRow, 2);
    EXPECT_EQ(gCursorRow, 2);
    EXPECT_EQ(gVisitedGrid[2 * 64 + 0], 1);
    EXPECT_EQ(gVisitedGrid[2 * 64 + 1], 1);
    EXPECT_EQ(gVisitedGrid[3 * 64 + 0], 0);

    gCurrentPage = PAGE_FUEL_CORRECTION;  // FLM_LOAD 0: the throttle axis
    unit.ReplaceNextReply(FrameReply(10000, 600, 3686));
    ConnectionTick();
    EXPECT_EQ(gAnchorCol, 19);
    EXPECT_EQ(gCursorCol, 19);
    EXPECT_EQ(gAnchorRow, 23);
    EXPECT_EQ(gCursorRow, 23);
}

struct SpanCase { int value, lo, hi, lowRow, highRow; };

TEST(LiveSpan, RowsAndColumnsAsTheAxisGives) {
    const int columns[][3] = {{0, 0, 0}, {749, 0, 1}, {1000, 1, 1}, {10000, 19, 19}, {10125, 19, 20}, {-3000, 0, 0}};
    for (const auto& c : columns) {
        int low, high;
        LiveSpanColumns(c[0], &low, &high);
        EXPECT_EQ(low, c[1]) << "rpm " << c[0];
        EXPECT_EQ(high, c[2]) << "rpm " << c[0];
    }
    const SpanCase rows[] = {{410, 410, 2703, 0, 0}, {600, 410, 2703, 2, 2}, {2703, 410, 2703, 23, 23},
                             {480, 410, 2703, 0, 1}, {0, 410, 2703, -3, -3}};
    for (const SpanCase& c : rows) {
        int low = 99, high = 99;
        ASSERT_EQ(LiveSpanRows(c.value, c.lo, c.hi, &low, &high), 1);
        EXPECT_EQ(low, c.lowRow) << "load " << c.value;
        EXPECT_EQ(high, c.highRow) << "load " << c.value;
    }
    int low = 7, high = 8;
    EXPECT_EQ(LiveSpanRows(1000, 500, 500, &low, &high), 0);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 8);
}

TEST_F(Tick, SpanOutsideTheGridIsKeptInsideAndEqualLimitsLeaveTheRows) {
    unitsim::UnitSim unit;
    Connect(unit);
    gCurrentPage = PAGE_MAF_EMULATION;
    gTraceOn = 1;
    gAnchorRow = 5;
    gCursorRow = 6;
    gHeader.MAP_LO = gHeader.MAP_HI = 1000;
    unit.ReplaceNextReply(FrameReply(12000, 4000, 0));
    ConnectionTick();
    EXPECT_EQ(gAnchorCol, 19);
    EXPECT_EQ(gCursorCol, 19);
    EXPECT_EQ(gAnchorRow, 5);
    EXPECT_EQ(gCursorRow, 6);
    gHeader.MAP_LO = 2000;
    gHeader.MAP_HI = 2100;
    unit.ReplaceNextReply(FrameReply(500, 0, 0));  // far below the axis
    ConnectionTick();
    EXPECT_EQ(gAnchorRow, 0);
    EXPECT_EQ(gCursorRow, 0);
    for (int row = MAP_ROWS; row < 64; row++)
        for (int col = 0; col < 64; col++) ASSERT_EQ(gVisitedGrid[row * 64 + col], 0);
}

TEST_F(Tick, NoUnitOnAnyPortGoesIdleAfterOnePass) {
    unitsim::Options silent;
    silent.faults.silent = true;
    unitsim::UnitSim a(silent), b(silent);
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    PointSerialPorts({{3, a.DevicePath()}, {7, b.DevicePath()}});
    Scan();
    Ticks(5);  // the first attempt on COM3, then the countdown
    EXPECT_EQ(gLinkIdle, 0);
    EXPECT_EQ(gComPortNumber, 7);
    ConnectionTick();
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_STREQ(GetStatusLine(STATUS_CONNECTION_LINE), "Not connected");
    Ticks(20);
    EXPECT_EQ(sEnabledConnect, 1);
    EXPECT_EQ(CountCommand(a.Requests(), CMD_IDENTIFY), 1);
    EXPECT_EQ(CountCommand(b.Requests(), CMD_IDENTIFY), 1);
}

TEST_F(Tick, NoPortAtAllKeepsSearchingPortZero) {
    PointSerialPorts({});
    Scan();
    ASSERT_EQ(gComPortNumber, 0);
    Ticks(25);
    EXPECT_EQ(gLinkIdle, 0);
    int searches = 0;
    for (const std::string& l : sLines) searches += l == "C:Search COM0...";
    EXPECT_EQ(searches, 5);
    EXPECT_STREQ(GetStatusLine(STATUS_CONNECTION_LINE), "Search COM0...");
    EXPECT_STREQ(GetStatusLine(STATUS_ACTIVITY_LINE), "COM0: FAILED");
}

TEST_F(Tick, WrongSignatureMovesToTheNextPort) {
    unitsim::Options wrong;
    wrong.identity.signature = {'K', '5', 'T'};
    unitsim::UnitSim other(wrong), unit;
    ASSERT_TRUE(other.Start());
    ASSERT_TRUE(unit.Start());
    PointSerialPorts({{2, other.DevicePath()}, {4, unit.DevicePath()}});
    Scan();
    Clock::time_point start = Clock::now();
    ConnectionTick();
    EXPECT_GE(MsSince(start), 950.0) << "the wrong version is shown for a second";
    EXPECT_TRUE(Saw("C:Wrong HW/SW version"));
    EXPECT_EQ(gConnected, 0);
    EXPECT_EQ(gComPortNumber, 4);
    Ticks(5);
    EXPECT_EQ(gConnected, 1);
    EXPECT_EQ(gLinkIdle, 0);
}

TEST_F(Tick, UnpluggedUnitGoesIdleAndConnectFindsItAgain) {
    unitsim::UnitSim unit;
    Connect(unit);
    std::string path = unit.DevicePath();
    unit.Unplug();
    ConnectionTick();
    EXPECT_EQ(gConnected, 0);
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_TRUE(Saw("C:Disconnected"));
    EXPECT_EQ(sPanelRefreshes, 2) << "the panel still shows the zeroed frame";
    LiveFrame zero{};
    EXPECT_EQ(std::memcmp(&gLiveFrame, &zero, sizeof zero), 0);

    unitsim::UnitSim back;
    ASSERT_TRUE(back.Start());
    setenv("TARNWICK_COM1", back.DevicePath(), 1);
    ConnectLink();
    Ticks(1);
    EXPECT_EQ(gConnected, 1);
    EXPECT_EQ(gLinkIdle, 0);
}

TEST_F(Tick, DownloadFailingHalfWayCountsAsAFailedAttempt) {
    unitsim::Options options;
    options.faults.onlyCommand = CMD_READ_FMAP;
    options.faults.silent = true;
    options.patternImages = true;
    unitsim::UnitSim unit(options);
    ASSERT_TRUE(unit.Start());
    PointSerialPorts({{1, unit.DevicePath()}});
    Scan();
    gMethMap[0] = 9;
    ConnectionTick();
    EXPECT_EQ(gConnected, 0);
    EXPECT_EQ(gLinkIdle, 1) << "the only port was tried: a full pass";
    std::vector<uint8_t> emap = unitsim::PatternImage(unitsim::BLOCK_EMAP);
    EXPECT_EQ(std::memcmp(gEMap, emap.data(), emap.size()), 0) << "blocks before the failure stay";
    EXPECT_EQ(gMethMap[0], 9);
    EXPECT_EQ(gEMapSentSum, SENT_SUM_INVALID);
}

}  // namespace
