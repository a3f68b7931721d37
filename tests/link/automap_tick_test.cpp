// Automapping through the connection tick against the stand-in unit on a
// pseudo-terminal: a steady engine state learnt into its cell, no upload while
// automapping and the result uploaded once it stops, and no learning from a span
// beyond the grid or from the zeroed frame of a dropped link.
//
// The unit holds: MAP sensor points 573 (-0.5 bar) and 1024 (0.0 bar), mapping
// limits -50 and 180 hundredths (row d at 0.5 + 0.1 d bar), the MAP axis 573 to
// 2873 (100 counts per row), a MAF curve of 1,024 per point (count a is flow 8a,
// flow q goes back as round(q / 8)) and an e-map of 1000 in every cell.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/services/page_numbers.h"
#include "app/services/page_state.h"
#include "link/automap.h"
#include "link/block_transfer.h"
#include "link/connection_tick.h"
#include "serial_ports.h"
#include "unit_link.h"

namespace {

constexpr int kEMapValue = 1000;

// A live-frame reply as the unit sends it: prefix, 24 data bytes, trailing byte.
std::vector<uint8_t> FrameReply(int rpm, int mapRaw, int mafInRaw) {
    LiveFrame frame{};
    frame.rpm = static_cast<int16_t>(rpm);
    frame.mapRaw = static_cast<int16_t>(mapRaw);
    frame.mafInRaw = static_cast<int16_t>(mafInRaw);
    std::vector<uint8_t> reply(2 + sizeof frame + 1, 0);
    reply[0] = REPLY_PREFIX_1;
    reply[1] = REPLY_PREFIX_2;
    std::memcpy(reply.data() + 2, &frame, sizeof frame);
    return reply;
}

int CountWrites(const std::vector<unitsim::Request>& requests, uint8_t command) {
    int n = 0;
    for (const unitsim::Request& r : requests) n += r.command == command;
    return n;
}

int CountAnyWrite(const std::vector<unitsim::Request>& requests) {
    int n = 0;
    for (uint8_t command : {CMD_WRITE_HEADER, CMD_WRITE_EMAP, CMD_WRITE_FMAP, CMD_WRITE_SENSORS, CMD_WRITE_METHMAP})
        n += CountWrites(requests, command);
    return n;
}

class AutomapTick : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        ClearAutomapGrids();
        redraws = 0;
        gRedrawCurrentPageHook = [] { redraws++; };
        gAutomapStepHook = AutomapStep;  // as the program sets it at start-up
        gLinkIdle = gSearchCountdown = gSearchRounds = gPortSearchIndex = 0;
        gPageTickCount = gUploadTickCount = 0;
        gCurrentPage = PAGE_PARAMETERS;
        gTraceOn = gAutomapOn = gEditBoxOpen = 0;
        StoreUnitCalibration();
        ASSERT_TRUE(unit.Start());
        PointSerialPorts({{1, unit.DevicePath()}});
        ScanComPorts();
        gPortSearchIndex = 0;
        gComPortNumber = gFoundPorts[0];
        ConnectWithin(10000);
        ASSERT_EQ(gConnected, 1);
        ASSERT_EQ(gHeader.MAP_HI, 2873) << "the unit's calibration was downloaded";
        unit.TakeRequests();
    }
    void TearDown() override {
        ClosePort();
        gRedrawCurrentPageHook = nullptr;
        gAutomapStepHook = nullptr;
        gTraceOn = gAutomapOn = 0;
        gCurrentPage = PAGE_PARAMETERS;
        ClearAutomapGrids();
        ForgetSerialPorts();
    }
    static void ClearAutomapGrids() {
        std::memset(gAutomapCount, 0, sizeof gAutomapCount);
        std::memset(gAutomapSum, 0, sizeof gAutomapSum);
    }
    // Built in the model, stored in the unit in its wire form, then the model is
    // cleared again: the download brings it back.
    void StoreUnitCalibration() {
        gHeader.MAP_BAR_LO = -50;
        gHeader.MAP_BAR_HI = 180;
        gHeader.MAP_LO = 573;
        gHeader.MAP_HI = 2873;
        gHeader.O2FB_Target = 1400;
        HeaderBlock header;
        BuildHeaderWireImage(&header);
        unit.SetBlockImage(unitsim::BLOCK_HEADER, &header, sizeof header);
        for (int i = 0; i < MAF_POINTS; i++) gSensors.mafCalibration[i] = static_cast<uint16_t>(1024 * i);
        BuildMafReverseTable();
        unit.SetBlockImage(unitsim::BLOCK_SENSORS, &gSensors, sizeof gSensors);
        for (int16_t& cell : gEMap) cell = kEMapValue;
        unit.SetBlockImage(unitsim::BLOCK_EMAP, gEMap, sizeof gEMap);
        int16_t fmap[MAP_CELLS];
        BuildFMapWireImage(fmap);
        unit.SetBlockImage(unitsim::BLOCK_FMAP, fmap, sizeof fmap);
        unit.SetBlockImage(unitsim::BLOCK_METHMAP, gMethMap, sizeof gMethMap);
        ResetProgramState();
    }
    // The first tick connects; on a machine so busy that an attempt timed out, the
    // search goes on, pressing "Connect" again after each fruitless pass.
    static void ConnectWithin(double ms) {
        Clock::time_point start = Clock::now();
        ConnectionTick();
        while (!gConnected && MsSince(start) < ms) {
            if (gLinkIdle) ConnectLink();
            ConnectionTick();
        }
    }
    void StartAutomapping() {
        gCurrentPage = PAGE_MAF_EMULATION;
        gTraceOn = gAutomapOn = 1;
    }
    // One tick whose poll the unit answers with this frame.
    void TickWithFrame(int rpm, int mapRaw, int mafInRaw) {
        unit.ReplaceNextReply(FrameReply(rpm, mapRaw, mafInRaw));
        ConnectionTick();
        ASSERT_EQ(gConnected, 1);
        ASSERT_EQ(gLiveFrame.rpm, rpm);
    }
    static int16_t Cell(int row, int column) { return gEMap[row * MAP_COLS + column]; }
    static void ExpectUnchangedBut(int row, int column) {
        for (int r = 0; r < MAP_ROWS; r++)
            for (int c = 0; c < MAP_COLS; c++)
                if (r != row || c != column) {
                    ASSERT_EQ(Cell(r, c), kEMapValue) << "row " << r << " column " << c;
                    ASSERT_EQ(gAutomapCount[r * AUTOMAP_GRID_SIZE + c], 0) << "row " << r << " column " << c;
                }
    }

    unitsim::UnitSim unit;
    static inline int redraws = 0;
};

// rpm 3000 and MAP count 1475 (1.5 bar absolute) span the one cell (9, 5) at 1.4
// bar and 3000 rpm: a MAF count of 1500 (flow 12000, 12120 with the 1 %) carries
// trunc((1.4 / 1.5 + 2) x 12120 x 0.33333334) = 11850 there, count 1481. Seeded with
// its 1000 (flow 8000) as ten samples, after n samples the cell holds the count of
// (80000 + 11850 n) / (10 + n): 1044 after one, 1444 after 120.
TEST_F(AutomapTick, ASteadyEngineStateIsLearntAndUploadedOnlyOnceAutomappingStops) {
    StartAutomapping();
    ASSERT_NO_FATAL_FAILURE(TickWithFrame(3000, 1475, 1500));
    EXPECT_EQ(Cell(9, 5), 1044);
    for (int n = 2; n <= 120; n++) {
        int previous = Cell(9, 5);
        ASSERT_NO_FATAL_FAILURE(TickWithFrame(3000, 1475, 1500));
        ASSERT_GE(Cell(9, 5), previous) << "sample " << n << " moves the cell towards the measured flow";
    }
    EXPECT_EQ(Cell(9, 5), 1444);
    EXPECT_LT(Cell(9, 5), 1481);
    EXPECT_EQ(gAutomapCount[9 * AUTOMAP_GRID_SIZE + 5], 130);
    ExpectUnchangedBut(9, 5);
    EXPECT_EQ(gAnchorRow, 9);
    EXPECT_EQ(gAnchorCol, 5);
    EXPECT_EQ(redraws, 120);
    std::vector<unitsim::Request> requests = unit.TakeRequests();
    EXPECT_EQ(CountWrites(requests, CMD_READ_LIVE), 120);
    EXPECT_EQ(CountAnyWrite(requests), 0) << "nothing goes out while automapping";

    gAutomapOn = gTraceOn = 0;
    std::vector<unitsim::Request> after;
    for (int tick = 0; tick < 51 && CountAnyWrite(after) == 0; tick++) {
        ConnectionTick();
        std::vector<unitsim::Request> more = unit.TakeRequests();
        after.insert(after.end(), more.begin(), more.end());
    }
    ASSERT_EQ(CountWrites(after, CMD_WRITE_EMAP), 1) << "at the first periodic upload after stopping";
    EXPECT_EQ(CountAnyWrite(after), 1) << "only the e-map changed";
    std::vector<uint8_t> image = unit.BlockImage(unitsim::BLOCK_EMAP);
    EXPECT_EQ(std::memcmp(image.data(), gEMap, sizeof gEMap), 0);
    EXPECT_EQ(image[2 * (9 * MAP_COLS + 5)], 1444 & 0xFF);
}

// rpm 11000 spans columns 21..21: no cell of the map, although the selection shown
// stays on the last column.
TEST_F(AutomapTick, ASpanAboveTheLastColumnChangesNoCell) {
    StartAutomapping();
    for (int n = 0; n < 20; n++) ASSERT_NO_FATAL_FAILURE(TickWithFrame(11000, 1475, 1500));
    EXPECT_EQ(gAnchorCol, 19);
    EXPECT_EQ(gCursorCol, 19);
    ExpectUnchangedBut(-1, -1);
    EXPECT_EQ(redraws, 20);
}

// A zeroed frame would be a sample at the first cell on these settings: rpm 0 is
// column 0, MAP count 0 is row 0 of an axis from 0, and with the MAP sensor points
// at 0 and 1000 it reads 0.5 bar absolute. The dropped link's frame is no sample.
TEST_F(AutomapTick, ADroppedLinkChangesNoCell) {
    gHeader.MAP_05V = 0;
    gHeader.MAP_00V = 1000;
    gHeader.MAP_LO = 0;
    gHeader.MAP_HI = 2300;
    StartAutomapping();
    unit.Unplug();
    ConnectionTick();
    EXPECT_EQ(gConnected, 0);
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_EQ(redraws, 1) << "the page work of that tick ran";
    EXPECT_EQ(gAnchorRow, 0);
    EXPECT_EQ(gAnchorCol, 0);
    ExpectUnchangedBut(-1, -1);
}

}  // namespace
