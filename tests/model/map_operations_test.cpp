// The whole-map operations on grids worked out by hand. With the test curve a count
// a is flow 8a and a flow q goes back as round(q / 8), so the flows below are the
// counts times 8.
#include "model/map_operations.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "map_test_state.h"

namespace {

using MapOperations = LinearMafCurve;

struct ReplicateCase {
    int cell, correction, expected;
};

TEST_F(MapOperations, ReplicateScalesEachFlowByItsCorrectionAndClearsTheFuelMap) {
    const ReplicateCase cases[] = {
        {1000, 0, 1000},    // no correction: only the conversion acts
        {1000, 100, 2000},  // +100 % doubles the flow
        {3000, 100, 4096},  // 48,000 limited to 32,768, which the reverse table reads at its end
        {1000, 10, 1100},  {1000, -20, 800}, {3, 10, 3},  // 24 x 110 / 100 = 26 (truncated), back to round(3.25)
        {1000, -100, 0},   {1000, -150, 0},               // a negative flow counts as 0
        {0, 50, 0},        {-5, 20, 0},                   // a negative count reads as count 0
        // The curve's top at 65,535 (an unsigned point): 65,535 x 32,867 passes 2^31
        // and is still limited to full scale, as 65,535 x 32,768 is.
        {4095, 32767, 4096}, {4095, 32668, 4096}, {4095, -32768, 0},
    };
    gSensors.mafCalibration[MAF_POINTS - 2] = gSensors.mafCalibration[MAF_POINTS - 1] = 65535;
    int n = 0;
    for (const ReplicateCase& c : cases) {
        gEMap[n] = static_cast<int16_t>(c.cell);
        gFMap[n++] = static_cast<int16_t>(c.correction);
    }
    for (int i = n; i < MAP_CELLS; i++) gEMap[i] = 700;
    ReplicateFuelCorrection();
    for (int i = 0; i < n; i++)
        EXPECT_EQ(gEMap[i], cases[i].expected) << "cell " << cases[i].cell << ", correction " << cases[i].correction;
    for (int i = n; i < MAP_CELLS; i++) ASSERT_EQ(gEMap[i], 700) << "cell " << i;
    for (int i = 0; i < MAP_CELLS; i++) ASSERT_EQ(gFMap[i], 0) << "fuel cell " << i;
}

TEST_F(MapOperations, RowPressureFromTheMappingLimits) {
    gHeader.MAP_BAR_LO = -50;
    gHeader.MAP_BAR_HI = 180;
    EXPECT_NEAR(RowBar(0), 0.5, 1e-7);
    EXPECT_NEAR(RowBar(23), 2.8, 1e-6);
    // The constants are single precision: 1/2300 and 0.01 as floats, not as doubles.
    EXPECT_EQ(RowBar(0), -50 * static_cast<double>(0.01f) + 1.0);
    EXPECT_NE(RowBar(0), -50 * 0.01 + 1.0);
}

// With limits 0 and 2300 hundredths row r stands for (r + 1) bar, so the ratio of
// rows k and j is (k + 1) / (j + 1).
class Extrapolate : public MapOperations {
protected:
    void SetUp() override {
        MapOperations::SetUp();
        gHeader.MAP_BAR_LO = 0;
        gHeader.MAP_BAR_HI = 2300;
    }
    static int Column(int row, int column) { return At(gEMap, row, column); }
};

TEST_F(Extrapolate, FillsAboveTheHighestCellFromThatCellAlone) {
    Put(gEMap, 0, 0, {{100}, {100}});       // column 0: highest at row 1, flow 800, 2 bar
    Put(gEMap, 1, 1, {{4000}});             // column 1: 32,000 x (2 x 3 / 2 + 1) / 3 is capped
    Put(gEMap, 1, 5, {{100}, {0}, {100}});  // column 5: highest at row 3, the hole below stays
    ExtrapolateBoostUp();
    // Row k gets trunc(800 x (2 (k + 1) / 2 + 1) x 0.33333334): 1066, 1333, .. 6666 at row 23.
    EXPECT_EQ(Column(2, 0), 133);
    EXPECT_EQ(Column(3, 0), 167) << "from row 1's flow, not from the row just filled";
    EXPECT_EQ(Column(23, 0), 833);
    EXPECT_EQ(Column(1, 0), 100);
    for (int row = 2; row < MAP_ROWS; row++) EXPECT_EQ(Column(row, 1), 4095) << "row " << row;
    EXPECT_EQ(Column(2, 5), 0);
    EXPECT_EQ(Column(4, 5), 117);  // 800 x (2 x 5 / 4 + 1) / 3 = 933
    EXPECT_EQ(Column(23, 5), 433);
}

TEST_F(Extrapolate, ColumnsWithoutAFilledRowAboveRowZeroOrFullToTheTopStay) {
    Put(gEMap, 0, 2, {{900}});  // only row 0: never examined
    for (int row = 0; row < MAP_ROWS; row++) At(gEMap, row, 3) = static_cast<int16_t>(100 + row);
    At(gEMap, 23, 4) = 50;  // highest filled row is 23: nothing above
    EMap before;
    std::copy(gEMap, gEMap + MAP_CELLS, before);
    ExtrapolateBoostUp();
    for (int i = 0; i < MAP_CELLS; i++) ASSERT_EQ(gEMap[i], before[i]) << "cell " << i;
}

TEST_F(Extrapolate, PressuresAtOrBelowVacuumNeverGiveANegativeFlow) {
    // Every row of this axis stands for less than 0 bar absolute: no ratio, no change.
    gHeader.MAP_BAR_LO = -150;
    gHeader.MAP_BAR_HI = -140;
    Put(gEMap, 0, 0, {{100}, {100}});
    ExtrapolateBoostUp();
    for (int row = 2; row < MAP_ROWS; row++) ASSERT_EQ(Column(row, 0), 0) << "row " << row;
    // A falling axis: row 1 at 1.8 bar, row 23 at -2.6 bar, where the scaled flow
    // would be -503; it counts as 0.
    gHeader.MAP_BAR_LO = 100;
    gHeader.MAP_BAR_HI = -360;
    ExtrapolateBoostUp();
    EXPECT_EQ(Column(23, 0), 0);
    for (int row = 2; row < MAP_ROWS; row++) ASSERT_GE(Column(row, 0), 0) << "row " << row;
    EXPECT_GT(Column(2, 0), 0);
}

// The work grid in flows (counts x 8), bottom row first; everything else is 0:
//   row 3:  800  800  800  800
//   row 2:  800  800  800  800
//   row 1:  800 7200  800  800
//   row 0:  800  800  800  800
// Inner cells in order, in place:
//   (1,1): all four pairs, avg 800; (800 + 7200 + 1) / 2 = 4000
//   (1,2): left is the smoothed 4000: pairs sum 9600, avg 1200; (1200 + 800 + 1) / 2 = 1000
//   (1,3): right is 0, only below/above: avg 800; stays 800
//   (2,1): below is 4000, below-right the smoothed 1000: sum 9800, avg 1225; 1013
//   (2,2): left 1013, below 1000, below-left 4000: sum 10013, avg 1252; 1026
//   (3,x): the row above is 0, only left/right pairs (or none at (3,3)): 800
// Back to counts: 500, 125, 127 (round 126.6), 128 (round 128.25). Had the pass read
// the cells as they were, (1,2) would be 150 and (2,1) 150.
TEST_F(MapOperations, SmoothRunsInPlaceRowByRowUpwardsAndLeftToRight) {
    Put(gEMap, 0, 0, {{100, 100, 100, 100}, {100, 900, 100, 100}, {100, 100, 100, 100}, {100, 100, 100, 100}});
    SmoothEMap();
    const int expected[4][5] = {
        {100, 100, 100, 100, 0}, {100, 500, 125, 100, 0}, {100, 127, 128, 100, 0}, {100, 100, 100, 100, 0}};
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 5; c++) EXPECT_EQ(At(gEMap, r, c), expected[r][c]) << "row " << r << " column " << c;
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLS; c++)
            if (r >= 4 || c >= 5) {
                ASSERT_EQ(At(gEMap, r, c), 0) << "row " << r << " column " << c;
            }
}

TEST_F(MapOperations, SmoothLeavesAConstantMapAndItsBordersAsTheyAre) {
    Fill(gEMap, 1000);
    SmoothEMap();
    for (int i = 0; i < MAP_CELLS; i++) ASSERT_EQ(gEMap[i], 1000) << "cell " << i;  // (C + C + 1) / 2 = C
    // Border cells never change but serve as neighbours; a spike on the border stays.
    At(gEMap, 0, 5) = 4000;
    At(gEMap, 10, 19) = 4000;
    SmoothEMap();
    EXPECT_EQ(At(gEMap, 0, 5), 4000);
    EXPECT_EQ(At(gEMap, 10, 19), 4000);
    EXPECT_GT(At(gEMap, 1, 5), 1000);
    EXPECT_GT(At(gEMap, 10, 18), 1000);
}

}  // namespace
