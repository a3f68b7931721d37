// The automapping step on one live frame at a time, worked out by hand.
//
// The model: the start-up MAP sensor points (count 1024 is 0.0 bar, 573 is -0.5 bar),
// mapping limits 0 and 230 hundredths (row d at 1 + 0.1 d bar), the MAP axis 1000 to
// 3300 (100 counts per row) and a MAF curve of 1,024 per point (count a is flow 8a,
// flow q goes back as round(q / 8)). With rpm 2000 and MAP count 1024 the span is
// the one cell (0, 3), whose pressure x rpm equals the sample's: a MAF count of 1000
// (flow 8000, 8080 with the 1 %) carries trunc(3 x 8080 x 0.33333334) = 8080 there.
#include "link/automap.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "link/link_state.h"
#include "link/packets.h"
#include "map_test_state.h"
#include "model/calibration.h"

namespace {

constexpr int kCell03 = 0 * AUTOMAP_GRID_SIZE + 3;

class Automap : public LinearMafCurve {
protected:
    void SetUp() override {
        LinearMafCurve::SetUp();
        gHeader.MAP_BAR_LO = 0;
        gHeader.MAP_BAR_HI = 230;
        gHeader.MAP_LO = 1000;
        gHeader.MAP_HI = 3300;
        ClearGrids();
        gConnected = 1;
        Frame(2000, 1024, 1000);
    }
    void TearDown() override {
        ClearGrids();
        std::memset(&gLiveFrame, 0, sizeof gLiveFrame);
        gConnected = 0;
    }
    static void ClearGrids() {
        std::memset(gAutomapCount, 0, sizeof gAutomapCount);
        std::memset(gAutomapSum, 0, sizeof gAutomapSum);
    }
    static void Frame(int rpm, int mapRaw, int mafInRaw) {
        std::memset(&gLiveFrame, 0, sizeof gLiveFrame);
        gLiveFrame.rpm = static_cast<int16_t>(rpm);
        gLiveFrame.mapRaw = static_cast<int16_t>(mapRaw);
        gLiveFrame.mafInRaw = static_cast<int16_t>(mafInRaw);
    }
    static int16_t& Cell(int row, int column) { return gEMap[row * MAP_COLS + column]; }
    static void ExpectOnly(const char* name, std::initializer_list<std::pair<int, int>> cells, int other) {
        for (int r = 0; r < MAP_ROWS; r++) {
            for (int c = 0; c < MAP_COLS; c++) {
                bool listed = false;
                for (const auto& [row, column] : cells) listed |= row == r && column == c;
                if (listed) continue;
                ASSERT_EQ(Cell(r, c), other) << name << ": row " << r << " column " << c;
                ASSERT_EQ(gAutomapCount[r * AUTOMAP_GRID_SIZE + c], 0) << name << ": row " << r << " column " << c;
            }
        }
    }
};

TEST_F(Automap, AnEmptyCellTakesTheFirstSampleAlone) {
    AutomapStep();
    EXPECT_EQ(Cell(0, 3), 1010);  // the mean 8080, as a count
    EXPECT_EQ(gAutomapCount[kCell03], 1);
    EXPECT_EQ(gAutomapSum[kCell03], 8080);
    ExpectOnly("one sample", {{0, 3}}, 0);
}

// Count 500 is flow 4000, seeded as 10 samples: (40000 + 8080) / 11 = 4370.9 rounds
// to 4371, count 546 (round 546.4); then 56160 / 12 = 4680, count 585.
TEST_F(Automap, AVisitedForTheFirstTimeCellWeighsItsValueAsTenSamples) {
    Cell(0, 3) = 500;
    AutomapStep();
    EXPECT_EQ(Cell(0, 3), 546);
    EXPECT_EQ(gAutomapCount[kCell03], 11);
    EXPECT_EQ(gAutomapSum[kCell03], 48080);
    AutomapStep();
    EXPECT_EQ(Cell(0, 3), 585);
    EXPECT_EQ(gAutomapCount[kCell03], 12);
    EXPECT_EQ(gAutomapSum[kCell03], 56160);
}

// rpm 2250 and MAP count 1050 (P = 1.0288 bar) span rows 0..1 and columns 3..4;
// each cell scales a third of the flow by its own pressure x rpm over the sample's:
// (0,3) 7713, (0,4) 8295, (1,3) 7946, (1,4) 8586.
TEST_F(Automap, EachCellOfTheSpanGetsTheFlowCarriedToItsOwnPressureAndSpeed) {
    Frame(2250, 1050, 1000);
    AutomapStep();
    EXPECT_EQ(Cell(0, 3), 964);
    EXPECT_EQ(Cell(0, 4), 1037);
    EXPECT_EQ(Cell(1, 3), 993);
    EXPECT_EQ(Cell(1, 4), 1073);
    ExpectOnly("two by two", {{0, 3}, {0, 4}, {1, 3}, {1, 4}}, 0);
}

struct NoSampleCase {
    const char* name;
    int rpm, mapRaw, mapLo, mapHi, connected;
};

// Every cell holds 500, so a step that folded anything would seed and change it.
TEST_F(Automap, OnlyRealSamplesInsideTheGridAreFolded) {
    const NoSampleCase cases[] = {
        {"span above the last column (21..21)", 11000, 1024, 1000, 3300, 1},
        {"span above the top row", 2000, 4000, 1000, 3300, 1},
        {"span below the bottom row", 2000, 1024, 2000, 4300, 1},
        {"axis of equal limits: no rows", 2000, 1024, 1000, 1000, 1},
        {"absolute pressure 0 bar (count 122 is -1.0 bar)", 2000, 122, 0, 2300, 1},
        {"absolute pressure below 0 bar", 2000, 0, 0, 2300, 1},
        {"the poll failed: the frame is no sample", 2000, 1024, 1000, 3300, 0},
    };
    for (const NoSampleCase& c : cases) {
        for (int16_t& cell : gEMap) cell = 500;
        gHeader.MAP_LO = static_cast<int16_t>(c.mapLo);
        gHeader.MAP_HI = static_cast<int16_t>(c.mapHi);
        gConnected = c.connected;
        Frame(c.rpm, c.mapRaw, 1000);
        AutomapStep();
        ExpectOnly(c.name, {}, 500);
    }
}

// rpm 10200 spans columns 19 and 20: column 19 learns (10,000 rpm against 10,200:
// 8027), column 20 is no cell.
TEST_F(Automap, ASpanPartlyOutsideTheGridFoldsOnlyItsCellsInside) {
    Frame(10200, 1024, 1000);
    AutomapStep();
    EXPECT_EQ(Cell(0, 19), 1003);
    EXPECT_EQ(Cell(1, 0), 0) << "nothing wraps into the next row";
    ExpectOnly("columns 19..20", {{0, 19}}, 0);
}

// Mapping limits from -400 hundredths: row 0 stands for -3 bar absolute and the
// carried flow would be -2693; it counts as 0: (40000 + 0) / 11 = 3636, count 455.
TEST_F(Automap, ACellBelowVacuumTakesFlowZeroNeverANegativeOne) {
    gHeader.MAP_BAR_LO = -400;
    Cell(0, 3) = 500;
    AutomapStep();
    EXPECT_EQ(Cell(0, 3), 455);
    EXPECT_EQ(gAutomapSum[kCell03], 40000);
}

// 65,552 full-scale samples sum to 2,147,483,520; one more would pass the 32-bit
// range. The cell halves its weight first (32,776 samples, 1,073,741,760) and keeps
// its mean: 32760, count 4095.
TEST_F(Automap, ASumThatWouldOverflowHalvesTheWeightAndKeepsTheMean) {
    Frame(2000, 1024, 4095);  // flow 32760: the carried flow is capped at 32760
    gAutomapCount[kCell03] = 65552;
    gAutomapSum[kCell03] = 65552 * 32760;
    AutomapStep();
    EXPECT_EQ(gAutomapCount[kCell03], 32777);
    EXPECT_EQ(gAutomapSum[kCell03], 1073741760 + 32760);
    EXPECT_EQ(Cell(0, 3), 4095);
    gAutomapCount[kCell03] = INT_MAX;  // the count too never passes its range
    gAutomapSum[kCell03] = 0;
    AutomapStep();
    EXPECT_EQ(gAutomapCount[kCell03], INT_MAX / 2 + 1);
    EXPECT_GE(gAutomapSum[kCell03], 0);
}

}  // namespace
