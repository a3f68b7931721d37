// The unit search and the connection tick against stand-in units on pseudo-terminals:
// identification, download, polls, page work, upload cadence and the faults.
#include "link/connection_tick.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "connection_fixture.h"
#include "link/block_transfer.h"
#include "model/block_sums.h"

namespace {

// Records of the window hooks, reset in SetUp. A value of -1 in sEnabledConnect means the connect
// button hook has not been called.
std::vector<std::string> sTitles;
int sEnabledConnect = -1, sPanelRefreshes, sRedraws, sAutomapSteps;

// Builds the 24-byte reply a unit gives to a live poll, with only rpm, MAP and throttle set and
// the rest zero.
std::array<uint8_t, 24> FrameBytes(int rpm, int mapRaw, int throttleRaw) {
    LiveFrame frame{};
    frame.rpm = static_cast<int16_t>(rpm);
    frame.mapRaw = static_cast<int16_t>(mapRaw);
    frame.throttleRaw = static_cast<int16_t>(throttleRaw);
    return LiveFrameBytes(frame);
}

// Fixture that installs counting hooks for the window calls a tick makes, and removes them in
// TearDown.
class Tick : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        sTitles.clear();
        sEnabledConnect = -1;
        sPanelRefreshes = sRedraws = sAutomapSteps = 0;
        // The lambdas capture nothing, so they can be stored in the hook globals as plain
        // functions.
        gSetTitleStatusHook = [](const char* text) { sTitles.push_back(text); };
        gEnableConnectButtonHook = [](int enable) { sEnabledConnect = enable; };
        gRefreshLivePanelHook = [] { sPanelRefreshes++; };
        gRedrawCurrentPageHook = [] { sRedraws++; };
        gAutomapStepHook = [] { sAutomapSteps++; };
    }
    void TearDown() override {
        ConnectionTest::TearDown();
        // The hooks are cleared so a later test does not reach this fixture's counters.
        gSetTitleStatusHook = nullptr;
        gEnableConnectButtonHook = nullptr;
        gRefreshLivePanelHook = nullptr;
        gRedrawCurrentPageHook = nullptr;
        gAutomapStepHook = nullptr;
    }
    void Ticks(int n) {
        for (int i = 0; i < n; i++) ConnectionTick();
    }

    // The tick (1 = the next) at which the e-map goes out, changing it before each;
    // 0 when it does not within the limit, -1 when the link went idle meanwhile.
    int TicksUntilEMapUpload(unitsim::UnitSim& unit, int limit) {
        // The e-map is bumped before every tick so it always differs from what was sent. The tick
        // that first shows an e-map upload is returned.
        for (int tick = 1; tick <= limit; tick++) {
            gEMap[0] = static_cast<int16_t>(gEMap[0] + 1);
            events_.Clear();
            ConnectionTick();
            // A dropped link returns -1 before the upload check, so the caller can retry the whole
            // measurement.
            if (!StillConnected(unit)) return -1;
            if (events_.Saw("A:(uploading e-map...)")) return tick;
        }
        return 0;
    }

    // Waits until the unit has received count requests of the command; gives how many.
    static int WaitForCommand(unitsim::UnitSim& unit, uint8_t command, int count) {
        // n keeps the last count seen even if WaitUntil gives up. The caller can then compare the
        // exact number and notice extra requests.
        int n = 0;
        WaitUntil([&] { return (n = CountCommand(unit.Requests(), command)) >= count; });
        return n;
    }
};

TEST_F(Tick, FindsTheUnitDownloadsAndPollsInOneTick) {
    unitsim::Options options;
    options.patternImages = true;
    options.identity.serial = {1, 2, 3, 4, 5, 6, 7};
    options.identity.hwVersion = 3;
    options.identity.swVersion = 12;
    unitsim::UnitSim unit(options);
    Connect(unit);
    // While connected, the connect button is disabled.
    EXPECT_EQ(sEnabledConnect, 0);
    ASSERT_FALSE(sTitles.empty());
    // The serial bytes print as two-digit numbers in order, followed by the hardware and software
    // versions, each two digits.
    EXPECT_EQ(sTitles.back(), "K4T serial# 01020304050607 HW.Ver:03 SW.Ver:12");
    EXPECT_TRUE(events_.Saw("C:Search COM1..."));
    EXPECT_GE(sPanelRefreshes, 1);

    // The attempt that connected: identity, the five block reads, then the poll
    // (tried again when a reply was late).
    std::vector<uint8_t> commands = CommandsOf(Quiet(unit));
    // Searches back for the last identity request so that only the attempt that connected is
    // examined. Earlier attempts may have failed on late replies.
    size_t last = commands.size();
    while (last > 0 && commands[last - 1] != CMD_IDENTIFY) last--;
    ASSERT_GT(last, 0u);
    std::vector<uint8_t> attempt(commands.begin() + static_cast<long>(last), commands.end());
    ASSERT_GE(attempt.size(), 6u);
    EXPECT_EQ(std::vector<uint8_t>(attempt.begin(), attempt.begin() + 5),
              (std::vector<uint8_t>{0x13, 0x14, 0x15, 0x17, 0x16}));
    // After the five reads come one to three live polls, since a late reply makes the poll try
    // again, up to three tries.
    EXPECT_GE(attempt.size() - 5, 1u);
    EXPECT_LE(attempt.size() - 5, 3u);
    for (size_t i = 5; i < attempt.size(); i++) EXPECT_EQ(attempt[i], CMD_READ_LIVE);
    std::vector<uint8_t> emap = unitsim::PatternImage(unitsim::BLOCK_EMAP);
    EXPECT_EQ(std::memcmp(gEMap, emap.data(), emap.size()), 0);
}

TEST_F(Tick, NothingGoesOutAfterACompleteDownloadButAnEditGoesWithin51Ticks) {
    unitsim::UnitSim unit;
    Connect(unit);
    std::vector<unitsim::Request> requests;
    // UntilConnectedThroughout repeats the body when the link drops. Quiet drains the requests
    // first, so only those of the 51 ticks are counted.
    UntilConnectedThroughout([&] {
        Quiet(unit);
        if (!TicksStayConnected(unit, 51)) return false;
        requests = Quiet(unit);
        return true;
    });
    int polls = CountCommand(requests, CMD_READ_LIVE);
    // At least one poll per tick and at most three, the number of tries a poll gets.
    EXPECT_GE(polls, 51) << "a poll on every tick";
    EXPECT_LE(polls, 3 * 51);
    EXPECT_EQ(static_cast<int>(requests.size()), polls) << "an unchanged model sends no block";
    int16_t edit = 1234;
    UntilConnectedThroughout([&] {
        // ++edit gives a fresh value on each retry, so the e-map always differs from what the unit
        // holds.
        gEMap[5] = ++edit;  // a value the unit has not had yet
        Quiet(unit);
        if (!TicksStayConnected(unit, 51)) return false;
        requests = Quiet(unit);
        return true;
    });
    EXPECT_EQ(CountCommand(requests, CMD_WRITE_EMAP), 1);
    // Besides the polls, only the single e-map write.
    EXPECT_EQ(static_cast<int>(requests.size()), CountCommand(requests, CMD_READ_LIVE) + 1);
    // gEMap[5] starts at byte 10 of the image, low byte first.
    EXPECT_EQ(unit.BlockImage(unitsim::BLOCK_EMAP)[10], edit & 0xFF);
}

TEST_F(Tick, ChangedBlocksGoOutOnEvery51stConnectedTick) {
    unitsim::UnitSim unit;
    Connect(unit);
    int first = 0, second = 0;
    UntilConnectedThroughout([&] {
        first = TicksUntilEMapUpload(unit, 60);
        // The second count starts right after the first upload. A -1 from the first skips it.
        second = first < 0 ? -1 : TicksUntilEMapUpload(unit, 60);
        return first >= 0 && second >= 0;
    });
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 51) << "counted from the connecting tick";
    // Exactly 51 ticks separate two uploads.
    EXPECT_EQ(second, 51);
}

TEST_F(Tick, AutomappingSuspendsTheUploadAndRunsItsStep) {
    unitsim::UnitSim unit;
    Connect(unit);
    gCurrentPage = PAGE_MAF_EMULATION;
    gTraceOn = gAutomapOn = 1;
    std::vector<unitsim::Request> requests;
    UntilConnectedThroughout([&] {
        gEMap[0] = static_cast<int16_t>(gEMap[0] + 77);
        Quiet(unit);
        events_.Clear();
        sAutomapSteps = sRedraws = 0;
        // 120 ticks cover more than one 51-tick upload period, so an upload would fall due if
        // automapping did not hold it back.
        if (!TicksStayConnected(unit, 120)) return false;
        requests = Quiet(unit);
        return true;
    });
    EXPECT_EQ(CountCommand(requests, CMD_WRITE_EMAP), 0);
    EXPECT_FALSE(events_.Saw("A:(uploading e-map...)"));
    // The automap step and a redraw ran on every tick.
    EXPECT_EQ(sAutomapSteps, 120);
    EXPECT_EQ(sRedraws, 120);
}

TEST_F(Tick, OpenEditBoxSlowsThePageWorkToEvery11thTick) {
    unitsim::UnitSim unit;
    Connect(unit);
    gCurrentPage = PAGE_FUEL_CORRECTION;
    std::vector<int> drawn;  // the ticks that repainted, 1 = the first with the box open
    int after = 0;
    UntilConnectedThroughout([&] {
        // One tick with the box closed, so the 33 counted ticks start from a known point.
        gEditBoxOpen = 0;
        if (!TicksStayConnected(unit, 1)) return false;
        gEditBoxOpen = 1;
        drawn.clear();
        for (int tick = 1; tick <= 33; tick++) {
            int before = sRedraws;
            if (!TicksStayConnected(unit, 1)) return false;
            // Notes the tick numbers, counted from the box opening, that repainted.
            if (sRedraws > before) drawn.push_back(tick);
        }
        gEditBoxOpen = 0;
        int before = sRedraws;
        if (!TicksStayConnected(unit, 5)) return false;
        after = sRedraws - before;
        return true;
    });
    // With the box open, the page work repaints only on every 11th tick.
    EXPECT_EQ(drawn, (std::vector<int>{11, 22, 33}));
    EXPECT_EQ(after, 5) << "every tick once the box is closed";
}

TEST_F(Tick, TraceMovesTheSelectionToTheLiveSpanAndMarksItsCorners) {
    unitsim::UnitSim unit;
    Connect(unit);
    gCurrentPage = PAGE_MAF_EMULATION;
    gTraceOn = 1;
    unit.SetLiveFrame(FrameBytes(749, 600, 0));
    // ClearVisitedCells runs before each try, so only the matching frame's cells are marked.
    TickUntilFrame(unit, FrameBytes(749, 600, 0), [] { ClearVisitedCells(); });
    EXPECT_EQ(gAnchorCol, 0);
    EXPECT_EQ(gCursorCol, 1);
    EXPECT_EQ(gAnchorRow, 2);
    EXPECT_EQ(gCursorRow, 2);
    // The visited grid is 64 cells wide, so row 2, column 0 is index 128. Only the span's two
    // corners are marked; row 3 stays clear.
    EXPECT_EQ(gVisitedGrid[2 * 64 + 0], 1);
    EXPECT_EQ(gVisitedGrid[2 * 64 + 1], 1);
    EXPECT_EQ(gVisitedGrid[3 * 64 + 0], 0);

    gCurrentPage = PAGE_FUEL_CORRECTION;  // FLM_LOAD 0: the throttle axis
    unit.SetLiveFrame(FrameBytes(10000, 600, 3686));
    TickUntilFrame(unit, FrameBytes(10000, 600, 3686));
    // 10000 rpm with throttle 3686 gives a single cell, column 19, row 23.
    EXPECT_EQ(gAnchorCol, 19);
    EXPECT_EQ(gCursorCol, 19);
    EXPECT_EQ(gAnchorRow, 23);
    EXPECT_EQ(gCursorRow, 23);
}

struct SpanCase { int value, lo, hi, lowRow, highRow; };

TEST(LiveSpan, RowsAndColumnsAsTheAxisGives) {
    // Each row: rpm, then the low and high column. A value between two columns, such as 749 or
    // 10125, spans both, and -3000 is kept at column 0.
    const int columns[][3] = {{0, 0, 0}, {749, 0, 1}, {1000, 1, 1}, {10000, 19, 19}, {10125, 19, 20}, {-3000, 0, 0}};
    for (const auto& c : columns) {
        int low, high;
        LiveSpanColumns(c[0], &low, &high);
        EXPECT_EQ(low, c[1]) << "rpm " << c[0];
        EXPECT_EQ(high, c[2]) << "rpm " << c[0];
    }
    // Rows are placed against the given limits: 410 and 2703 fall on rows 0 and 23, and 480 spans
    // rows 0 and 1. A load of 0 gives -3, outside the grid, and LiveSpanRows leaves it so.
    const SpanCase rows[] = {{410, 410, 2703, 0, 0}, {600, 410, 2703, 2, 2}, {2703, 410, 2703, 23, 23},
                             {480, 410, 2703, 0, 1}, {0, 410, 2703, -3, -3}};
    for (const SpanCase& c : rows) {
        int low = 99, high = 99;
        ASSERT_EQ(LiveSpanRows(c.value, c.lo, c.hi, &low, &high), 1);
        EXPECT_EQ(low, c.lowRow) << "load " << c.value;
        EXPECT_EQ(high, c.highRow) << "load " << c.value;
    }
    int low = 7, high = 8;
    // Equal limits make LiveSpanRows return 0 and leave both outputs as they were.
    EXPECT_EQ(LiveSpanRows(1000, 500, 500, &low, &high), 0);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 8);
}

TEST_F(Tick, SpanOutsideTheGridIsKeptInsideAndEqualLimitsLeaveTheRows) {
    unitsim::UnitSim unit;
    Connect(unit);
    gCurrentPage = PAGE_MAF_EMULATION;
    gTraceOn = 1;
    // With equal MAP limits no row can be placed, so the rows set before the tick must survive.
    gHeader.MAP_LO = gHeader.MAP_HI = 1000;
    unit.SetLiveFrame(FrameBytes(12000, 4000, 0));
    TickUntilFrame(unit, FrameBytes(12000, 4000, 0), [] {
        gAnchorRow = 5;
        gCursorRow = 6;
    });
    // 12000 rpm is kept at column 19.
    EXPECT_EQ(gAnchorCol, 19);
    EXPECT_EQ(gCursorCol, 19);
    EXPECT_EQ(gAnchorRow, 5);
    EXPECT_EQ(gCursorRow, 6);
    gHeader.MAP_LO = 2000;
    gHeader.MAP_HI = 2100;
    unit.SetLiveFrame(FrameBytes(500, 0, 0));  // far below the axis
    TickUntilFrame(unit, FrameBytes(500, 0, 0));
    // MAP 0 lies below 2000 and would give a negative row; the tick keeps the span at row 0.
    EXPECT_EQ(gAnchorRow, 0);
    EXPECT_EQ(gCursorRow, 0);
    // Rows from MAP_ROWS to 63 exist in the 64-row grid but lie outside the map, so none may be
    // marked.
    for (int row = MAP_ROWS; row < 64; row++)
        for (int col = 0; col < 64; col++) ASSERT_EQ(gVisitedGrid[row * 64 + col], 0);
}

// A pass ends on its last port; "Connect" starts a whole new pass from the port
// after it, and an idle link holds no port, so a unit can come back on it.
TEST_F(Tick, NoUnitOnAnyPortGoesIdleAfterEachPassAndLetsThePortsGo) {
    unitsim::Options silent;
    silent.faults.silent = true;
    unitsim::UnitSim a(silent), b(silent);
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    // Only COM3 and COM7 lead to a device, and neither unit ever answers.
    PointSerialPorts({{3, a.DevicePath()}, {7, b.DevicePath()}});
    StartPortSearch();
    ASSERT_EQ(gComPortNumber, 3);
    // Five ticks per port, as NoPortAtAllKeepsSearchingPortZero's counts also show, so the search
    // then stands on COM7.
    Ticks(5);  // the first attempt on COM3, then the countdown
    EXPECT_EQ(gLinkIdle, 0);
    EXPECT_EQ(gComPortNumber, 7);
    // The attempt on COM7 ends the pass with no port left, so the link goes idle.
    ConnectionTick();
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_STREQ(GetStatusLine(STATUS_CONNECTION_LINE), "Not connected");
    EXPECT_EQ(gComHandle, 0) << "the idle link lets the port go";
    // Opening COM7 shows that the port was released.
    plat::Handle other = plat::CreateFile("COM7");
    EXPECT_NE(other, plat::INVALID_HANDLE_VALUE) << "so the device opens again";
    plat::CloseHandle(other);
    // Twenty idle ticks make no further attempt: each unit sees exactly one identity request, and
    // the connect button is enabled again.
    Ticks(20);
    EXPECT_EQ(sEnabledConnect, 1);
    EXPECT_EQ(WaitForCommand(a, CMD_IDENTIFY, 1), 1);
    EXPECT_EQ(WaitForCommand(b, CMD_IDENTIFY, 1), 1);

    // ConnectLink starts a new pass, and its first tick tries COM3 at once.
    ConnectLink();
    ConnectionTick();  // the first attempt at once, on COM3 again
    EXPECT_EQ(gLinkIdle, 0) << "a new pass";
    Ticks(5);
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_EQ(WaitForCommand(a, CMD_IDENTIFY, 2), 2);
    EXPECT_EQ(WaitForCommand(b, CMD_IDENTIFY, 2), 2);
}

TEST_F(Tick, NoPortAtAllKeepsSearchingPortZero) {
    PointSerialPorts({});
    StartPortSearch();
    ASSERT_EQ(gComPortNumber, 0);
    // With no port mapped, the search stays on port 0 and never goes idle. 25 ticks make five
    // attempts, one every five ticks, each showing the search line and a FAILED activity line.
    Ticks(25);
    EXPECT_EQ(gLinkIdle, 0);
    EXPECT_EQ(events_.Count("C:Search COM0..."), 5);
    EXPECT_EQ(events_.Count("A:COM0: FAILED"), 5);
    EXPECT_STREQ(GetStatusLine(STATUS_CONNECTION_LINE), "Search COM0...");
    EXPECT_STREQ(GetStatusLine(STATUS_ACTIVITY_LINE), "COM0: FAILED");
}

TEST_F(Tick, WrongSignatureMovesToTheNextPort) {
    unitsim::Options wrong;
    // The unit on COM2 answers with a different signature. The one on COM4 keeps its default
    // identity with its own serial.
    wrong.identity.signature = {'K', '5', 'T'};
    unitsim::Options right;
    right.identity.serial = {9, 9, 9, 9, 9, 9, 9};
    unitsim::UnitSim other(wrong), unit(right);
    ASSERT_TRUE(other.Start());
    ASSERT_TRUE(unit.Start());
    PointSerialPorts({{2, other.DevicePath()}, {4, unit.DevicePath()}});
    StartPortSearch();
    // The other unit's reply shows the wrong version only when it came in time: the
    // program starts again until it has.
    EXPECT_TRUE(WaitUntil([&] {
        // Each try resets the link, restarts the search on COM2 and clears the events, so the
        // events checked come from a single tick.
        ResetLinkState();
        StartPortSearch();
        events_.Clear();
        ConnectionTick();
        return events_.Saw("C:Wrong HW/SW version");
    }));
    // One tick shows the search line, the version message, a one-second pause and a cleared line.
    EXPECT_EQ((std::vector<std::string>{"C:Search COM2...", "C:Wrong HW/SW version", "pause 1000", "C:"}),
              events_.All())
        << "the wrong version is shown for a second";
    EXPECT_EQ(gConnected, 0);
    // After the refusal, the search stands on COM4.
    EXPECT_EQ(gComPortNumber, 4);
    EXPECT_TRUE(WaitUntil(
        [&] {
            // When a pass ends idle, ConnectLink starts another so the search reaches COM4 again.
            if (gLinkIdle) ConnectLink();
            ConnectionTick();
            return gConnected == 1;
        },
        4 * EVENT_DEADLINE_MS));  // each pass shows the wrong version for a second
    ASSERT_FALSE(sTitles.empty());
    // The default identity carries hardware and software version 01.
    EXPECT_EQ(sTitles.back(), "K4T serial# 09090909090909 HW.Ver:01 SW.Ver:01");
}

TEST_F(Tick, UnpluggedUnitGoesIdleAndConnectFindsItAgain) {
    unitsim::UnitSim unit;
    Connect(unit);
    unit.Unplug();
    int refreshes = sPanelRefreshes;
    // One tick after unplugging detects the loss.
    ConnectionTick();
    EXPECT_EQ(gConnected, 0);
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_TRUE(events_.Saw("C:Disconnected"));
    EXPECT_EQ(gComHandle, 0);
    EXPECT_EQ(sPanelRefreshes, refreshes + 1) << "the panel still shows the zeroed frame";
    LiveFrame zero{};
    // The live frame is all zero.
    EXPECT_EQ(std::memcmp(&gLiveFrame, &zero, sizeof zero), 0);

    unitsim::UnitSim back;
    ASSERT_TRUE(back.Start());
    // COM1 is pointed at the new unit's device before ConnectLink opens the port again.
    setenv("TARNWICK_COM1", back.DevicePath(), 1);
    ConnectLink();
    ConnectTo(back);
    EXPECT_EQ(gLinkIdle, 0);
}

// Three tries, then the link goes idle and lets the port go; one try that fails is
// made good by the next.
TEST_F(Tick, APollIsTriedThreeTimes) {
    unitsim::UnitSim unit;
    Connect(unit);
    int polls = 0;
    UntilConnectedThroughout([&] {
        Quiet(unit);
        // Only the next poll gets an empty reply. The retry that follows is answered, so the link
        // stays up.
        unit.ReplaceNextReply({});  // the next poll goes unanswered
        if (!TicksStayConnected(unit, 1)) return false;
        polls = CountCommand(Quiet(unit), CMD_READ_LIVE);
        return true;
    });
    EXPECT_EQ(gConnected, 1);
    // At least the unanswered poll and its retry.
    EXPECT_GE(polls, 2);

    unitsim::Faults silent;
    // From here on, every poll goes unanswered.
    silent.onlyCommand = CMD_READ_LIVE;
    silent.silent = true;
    unit.SetFaults(silent);
    // One tick spends all three tries and gives up.
    ConnectionTick();
    EXPECT_EQ(gConnected, 0);
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_TRUE(events_.Saw("C:Disconnected"));
    EXPECT_EQ(gComHandle, 0);
    plat::Handle other = plat::CreateFile("COM1");
    EXPECT_NE(other, plat::INVALID_HANDLE_VALUE) << "the idle link holds no port";
    plat::CloseHandle(other);
    // Since the last drain, the unit received exactly three polls, the three tries.
    EXPECT_EQ(WaitForCommand(unit, CMD_READ_LIVE, 3), 3);
}

// A reply that came too late for its attempt is still in the device when the next
// attempt opens it; the next identity request must not take it for its own.
TEST_F(Tick, ALateReplyIsNotTakenByTheNextAttempt) {
    unitsim::Options options;
    options.patternImages = true;
    options.identity.serial = {1, 1, 1, 1, 1, 1, 1};
    options.faults.onlyCommand = CMD_IDENTIFY;
    // Identity replies are delayed 200 ms, so the first attempt fails while its reply is still on
    // the way.
    options.faults.delayMs = 200;
    unitsim::UnitSim unit(options);
    ASSERT_TRUE(unit.Start());
    PointSerialPorts({{1, unit.DevicePath()}});
    StartPortSearch();
    ConnectionTick();
    ASSERT_EQ(gConnected, 0);
    // With a single port, one failed attempt ends the pass.
    ASSERT_EQ(gLinkIdle, 1);
    // Once HandledCount is 1, the late reply has been written to the device before the next
    // attempt opens it.
    ASSERT_TRUE(WaitUntil([&] { return unit.HandledCount() == 1; })) << "the late reply has come";
    unitsim::Identity second;
    second.serial = {2, 2, 2, 2, 2, 2, 2};
    // A new serial tells the two replies apart: the title must show 02, not the stale 01.
    unit.SetIdentity(second);
    // The delay is removed, so the fresh identity request is answered in time.
    unit.SetFaults(unitsim::Faults{});
    sTitles.clear();
    ConnectLink();  // the next attempt at once, with the late reply in the device
    ConnectTo(unit);
    ASSERT_FALSE(sTitles.empty());
    EXPECT_EQ(sTitles.front(), "K4T serial# 02020202020202 HW.Ver:01 SW.Ver:01");
    std::vector<uint8_t> emap = unitsim::PatternImage(unitsim::BLOCK_EMAP);
    EXPECT_EQ(std::memcmp(gEMap, emap.data(), emap.size()), 0);
    std::vector<uint8_t> sensors = unitsim::PatternImage(unitsim::BLOCK_SENSORS);
    EXPECT_EQ(std::memcmp(&gSensors, sensors.data(), sensors.size()), 0);
}

TEST_F(Tick, DownloadFailingHalfWayCountsAsAFailedAttempt) {
    unitsim::Options options;
    options.faults.onlyCommand = CMD_READ_FMAP;
    options.faults.silent = true;
    options.patternImages = true;
    unitsim::UnitSim unit(options);
    ASSERT_TRUE(unit.Start());
    PointSerialPorts({{1, unit.DevicePath()}});
    StartPortSearch();
    // A meth-map value the download must not replace, since its read comes after the failed f-map.
    gMethMap[0] = 9;
    // AttemptUntil repeats attempts until one reaches the f-map step, so the failure happens there
    // and not earlier.
    AttemptUntil(unit, [&] { return events_.Saw("A:(downloading f-map...)"); });
    EXPECT_EQ(gConnected, 0);
    EXPECT_EQ(gLinkIdle, 1) << "the only port was tried: a full pass";
    std::vector<uint8_t> emap = unitsim::PatternImage(unitsim::BLOCK_EMAP);
    EXPECT_EQ(std::memcmp(gEMap, emap.data(), emap.size()), 0) << "blocks before the failure stay";
    EXPECT_EQ(gMethMap[0], 9);
    // The e-map image arrived, but no sent sum was recorded for it.
    EXPECT_EQ(gEMapSentSum, SENT_SUM_INVALID);
}

}  // namespace
