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

#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "connection_fixture.h"
#include "link/automap.h"
#include "link/block_transfer.h"
#include "link/connection_tick.h"

namespace {

constexpr int kEMapValue = 1000;

// The frame the unit sends for every poll.
std::array<uint8_t, 24> Frame(int rpm, int mapRaw, int mafInRaw) {
    LiveFrame frame{};
    frame.rpm = static_cast<int16_t>(rpm);
    frame.mapRaw = static_cast<int16_t>(mapRaw);
    frame.mafInRaw = static_cast<int16_t>(mafInRaw);
    return LiveFrameBytes(frame);
}

int CountAnyWrite(const std::vector<unitsim::Request>& requests) {
    int n = 0;
    for (uint8_t command : {CMD_WRITE_HEADER, CMD_WRITE_EMAP, CMD_WRITE_FMAP, CMD_WRITE_SENSORS, CMD_WRITE_METHMAP})
        n += CountCommand(requests, command);
    return n;
}

class AutomapTick : public ConnectionTest {
protected:
    void SetUp() override {
        ConnectionTest::SetUp();
        gRedrawCurrentPageHook = [] { redraws++; };
        gAutomapStepHook = AutomapStep;  // as the program sets it at start-up
        ASSERT_TRUE(unit.Start());
        PointSerialPorts({{1, unit.DevicePath()}});
        ASSERT_NO_FATAL_FAILURE(ConnectAfresh());
    }
    void TearDown() override {
        ConnectionTest::TearDown();
        gRedrawCurrentPageHook = nullptr;
        gAutomapStepHook = nullptr;
        ResetPageState();
        ClearAutomapGrids();
    }
    static void ClearAutomapGrids() {
        std::memset(gAutomapCount, 0, sizeof gAutomapCount);
        std::memset(gAutomapSum, 0, sizeof gAutomapSum);
    }
    // The unit given its calibration, then the program's link and pages started as
    // at start-up and connected to it: the model holds the unit's calibration, no
    // reply is left waiting, nothing is learnt and nothing drawn yet.
    void ConnectAfresh() {
        ResetProgramState();
        ResetPageState();
        ClearAutomapGrids();
        StoreUnitCalibration();
        StartPortSearch();
        ASSERT_NO_FATAL_FAILURE(ConnectTo(unit));
        ASSERT_EQ(gHeader.MAP_HI, 2873) << "the unit's calibration was downloaded";
        Quiet(unit);
        redraws = 0;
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
    // Runs the step, which gives false when the link went idle meanwhile (a loaded
    // machine held the unit back past a poll's three tries); it is then made again
    // from the start, on a fresh connection to the unit as it was.
    template <typename Step>
    void ConnectedThroughout(Step step) {
        bool fresh = true;
        UntilConnectedThroughout([&] {
            if (!fresh) ConnectAfresh();
            fresh = false;
            return step();
        });
    }
    void StartAutomapping() {
        gCurrentPage = PAGE_MAF_EMULATION;
        gTraceOn = gAutomapOn = 1;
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
    std::vector<int> cells;  // the cell after each sample
    int drawn = 0;           // repaints while automapping
    std::vector<unitsim::Request> requests, after;
    ConnectedThroughout([&] {
        StartAutomapping();
        unit.SetLiveFrame(Frame(3000, 1475, 1500));
        cells.clear();
        for (int n = 1; n <= 120; n++) {
            ConnectionTick();
            if (gLinkIdle) return false;
            cells.push_back(Cell(9, 5));
        }
        requests = Quiet(unit);
        drawn = redraws;
        gAutomapOn = gTraceOn = 0;
        after.clear();
        for (int tick = 0; tick < 51 && CountAnyWrite(after) == 0; tick++) {
            ConnectionTick();
            if (gLinkIdle) return false;
            std::vector<unitsim::Request> more = Quiet(unit);
            after.insert(after.end(), more.begin(), more.end());
        }
        return true;
    });
    ASSERT_EQ(cells.size(), 120u);
    EXPECT_EQ(cells[0], 1044);
    for (size_t n = 1; n < cells.size(); n++)
        EXPECT_GE(cells[n], cells[n - 1]) << "sample " << n + 1 << " moves the cell towards the measured flow";
    EXPECT_EQ(Cell(9, 5), 1444);
    EXPECT_LT(Cell(9, 5), 1481);
    EXPECT_EQ(gAutomapCount[9 * AUTOMAP_GRID_SIZE + 5], 130);
    ExpectUnchangedBut(9, 5);
    EXPECT_EQ(gAnchorRow, 9);
    EXPECT_EQ(gAnchorCol, 5);
    EXPECT_EQ(drawn, 120);
    int polls = CountCommand(requests, CMD_READ_LIVE);
    EXPECT_GE(polls, 120) << "a poll on every tick";
    EXPECT_LE(polls, 3 * 120) << "each tried at most three times";
    EXPECT_EQ(static_cast<int>(requests.size()), polls) << "nothing goes out while automapping";

    ASSERT_EQ(CountCommand(after, CMD_WRITE_EMAP), 1) << "at the first periodic upload after stopping";
    EXPECT_EQ(CountAnyWrite(after), 1) << "only the e-map changed";
    std::vector<uint8_t> image = unit.BlockImage(unitsim::BLOCK_EMAP);
    EXPECT_EQ(std::memcmp(image.data(), gEMap, sizeof gEMap), 0);
    EXPECT_EQ(image[2 * (9 * MAP_COLS + 5)], 1444 & 0xFF);
}

// rpm 11000 spans columns 21..21: no cell of the map, although the selection shown
// stays on the last column.
TEST_F(AutomapTick, ASpanAboveTheLastColumnChangesNoCell) {
    int polled = 0;  // ticks whose poll brought the frame
    ConnectedThroughout([&] {
        StartAutomapping();
        unit.SetLiveFrame(Frame(11000, 1475, 1500));
        polled = 0;
        for (int n = 0; n < 20; n++) {
            ConnectionTick();
            if (gLinkIdle) return false;
            polled += gLiveFrame.rpm == 11000;
        }
        return true;
    });
    EXPECT_EQ(polled, 20);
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
