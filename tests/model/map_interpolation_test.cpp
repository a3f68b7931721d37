// Linear fills of grid selections and curve ranges, on small grids worked out by hand.
#include "model/map_interpolation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "map_test_state.h"

namespace {

using Interpolation = LinearMafCurve;

// The 4 x 4 grid at the origin that the shape cases start from: 10 r^2 + 7 c^2,
// bottom row first; every other cell is 33.
constexpr int kBase[4][4] = {{0, 7, 28, 63}, {10, 17, 38, 73}, {40, 47, 68, 103}, {90, 97, 118, 153}};

void PutBase(int16_t* map) {
    for (int i = 0; i < MAP_CELLS; i++) map[i] = 33;
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) map[r * MAP_COLS + c] = static_cast<int16_t>(kBase[r][c]);
}

struct ShapeCase {
    const char* name;
    GridSelection sel;
    int expected[4][4];
};

void ExpectGrid(const int16_t* map, const int (&expected)[4][4], const char* name) {
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(map[r * MAP_COLS + c], expected[r][c]) << name << ": row " << r << " column " << c;
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLS; c++)
            if (r >= 4 || c >= 4) {
                ASSERT_EQ(map[r * MAP_COLS + c], 33) << name << ": row " << r << " column " << c;
            }
}

TEST_F(Interpolation, EachSelectionShapeRunsTheStepsThatApply) {
    const ShapeCase cases[] = {
        {"one row: the row alone",
         {1, 1, 0, 3},
         {{0, 7, 28, 63}, {10, 31, 52, 73}, {40, 47, 68, 103}, {90, 97, 118, 153}}},
        {"one column: the column alone",
         {0, 3, 2, 2},
         {{0, 7, 28, 63}, {10, 17, 58, 73}, {40, 47, 88, 103}, {90, 97, 118, 153}}},
        {"two rows: both edge rows, no inner row",
         {0, 1, 0, 3},
         {{0, 21, 42, 63}, {10, 31, 52, 73}, {40, 47, 68, 103}, {90, 97, 118, 153}}},
        {"two columns: inner rows of both",
         {0, 3, 0, 1},
         {{0, 7, 28, 63}, {30, 37, 38, 73}, {60, 67, 68, 103}, {90, 97, 118, 153}}},
        {"two by two: nothing",
         {1, 2, 1, 2},
         {{0, 7, 28, 63}, {10, 17, 38, 73}, {40, 47, 68, 103}, {90, 97, 118, 153}}},
        {"one cell: nothing", {2, 2, 3, 3}, {{0, 7, 28, 63}, {10, 17, 38, 73}, {40, 47, 68, 103}, {90, 97, 118, 153}}},
        {"outside the grid: nothing",
         {0, 3, -1, 3},
         {{0, 7, 28, 63}, {10, 17, 38, 73}, {40, 47, 68, 103}, {90, 97, 118, 153}}},
        {"not normalised: nothing",
         {3, 0, 0, 3},
         {{0, 7, 28, 63}, {10, 17, 38, 73}, {40, 47, 68, 103}, {90, 97, 118, 153}}},
    };
    for (const ShapeCase& c : cases) {
        PutBase(gFMap);
        InterpolateSelection(gFMap, c.sel);
        ExpectGrid(gFMap, c.expected, c.name);
    }
    int16_t edge[MAP_CELLS] = {};
    edge[MAP_CELLS - 1] = 5;
    InterpolateSelection(edge, {21, 24, 17, 19});  // a row past the grid's top: nothing
    EXPECT_EQ(edge[MAP_CELLS - 1], 5);
}

// Five columns from 0 to 100: 0, 25, 50, 75, 100 in every row of the rectangle,
// inner rows and the rectangle's own left and right columns included.
TEST_F(Interpolation, RectangleFromItsCornersAlone) {
    Fill(gFMap, 33);
    for (int r = 2; r <= 5; r++) Put(gFMap, r, 3, {{-7, -7, -7, -7, -7}});
    At(gFMap, 2, 3) = At(gFMap, 5, 3) = 0;
    At(gFMap, 2, 7) = At(gFMap, 5, 7) = 100;
    InterpolateSelection(gFMap, {2, 5, 3, 7});
    for (int r = 2; r <= 5; r++)
        for (int c = 3; c <= 7; c++) EXPECT_EQ(At(gFMap, r, c), 25 * (c - 3)) << "row " << r << " column " << c;
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLS; c++)
            if (r < 2 || r > 5 || c < 3 || c > 7) {
                ASSERT_EQ(At(gFMap, r, c), 33) << "row " << r << " column " << c;
            }
}

// Rows 0..2, columns 0..3 of the meth-map, the non-corner cells 99 before:
//   row 0: 10 + (-10 x 1) / 3 = 7, 10 + (-20) / 3 = 4 (toward zero, not 6 and 3)
//   row 2: -20 + 60 / 3 = 0, -20 + 120 / 3 = 20
//   row 1 from rows 0 and 2 as just filled: 10 - 30 / 2 = -5, 7 - 7 / 2 = 4, 4 + 16 / 2 = 12, 20
TEST_F(Interpolation, InnerRowsReadTheEdgeRowsAsJustFilledAndDivisionsTruncateTowardZero) {
    Put(gMethMap, 0, 0, {{10, 99, 99, 0}, {99, 99, 99, 99}, {-20, 99, 99, 40}});
    InterpolateSelection(gMethMap, {0, 2, 0, 3});
    const int expected[3][4] = {{10, 7, 4, 0}, {-5, 4, 12, 20}, {-20, 0, 20, 40}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(At(gMethMap, r, c), expected[r][c]) << "row " << r << " column " << c;
}

TEST_F(Interpolation, VerticallyFillsOnlyBetweenTheFirstAndLastRows) {
    PutBase(gBoostMap);
    InterpolateSelectionVertically(gBoostMap, {0, 3, 0, 3});
    const int expected[4][4] = {{0, 7, 28, 63}, {30, 37, 58, 93}, {60, 67, 88, 123}, {90, 97, 118, 153}};
    ExpectGrid(gBoostMap, expected, "four rows");
    PutBase(gBoostMap);
    InterpolateSelectionVertically(gBoostMap, {1, 1, 0, 3});
    ExpectGrid(gBoostMap, kBase, "one row stays");
    InterpolateSelectionVertically(gBoostMap, {1, 2, 0, 3});
    ExpectGrid(gBoostMap, kBase, "two rows stay");
}

// Linear in air flow: on a curve of 32 i^2 per point, counts 0 and 2048 are flows 0
// and 8192; the quarter flows 2048, 4096 and 6144 go back as 1024, 1447 and 1773,
// where a fill in counts would give 512, 1024 and 1536.
TEST_F(Interpolation, ByFlowIsLinearInAirFlow) {
    for (int i = 0; i < MAF_POINTS; i++) gSensors.mafCalibration[i] = static_cast<uint16_t>(32 * i * i);
    BuildMafReverseTable();
    Put(gEMap, 6, 2, {{0, 9, 9, 9, 2048}});
    InterpolateSelectionByFlow({6, 6, 2, 6});
    const int expected[5] = {0, 1024, 1447, 1773, 2048};
    for (int c = 0; c < 5; c++) EXPECT_EQ(At(gEMap, 6, 2 + c), expected[c]) << "column " << 2 + c;
}

// The two steps in flows (counts x 8), rows 0..2, columns 0..3:
//   row 0, flows 0 .. 8:     0 + 8 / 3 = 2 and 16 / 3 = 5, stored as counts 0 and 1
//   row 2, flows 800 .. 824: 808 and 816, stored as 101 and 102
//   row 1 reads row 0 back from its counts, flow 8 (not 5) in column 2:
//     400 -> 50, 0 + 808 / 2 = 404 -> 51, 8 + 808 / 2 = 412 -> 52, 8 + 816 / 2 = 416 -> 52
//   (from the flow 5 column 2 would be 5 + 811 / 2 = 410 -> 51).
TEST_F(Interpolation, ByFlowSecondStepReadsTheStoredEdgeRowsBackAsFlows) {
    Put(gEMap, 0, 0, {{0, 77, 77, 1}, {77, 77, 77, 77}, {100, 77, 77, 103}});
    InterpolateSelectionByFlow({0, 2, 0, 3});
    const int expected[3][4] = {{0, 0, 1, 1}, {50, 51, 52, 52}, {100, 101, 102, 103}};
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 4; c++) EXPECT_EQ(At(gEMap, r, c), expected[r][c]) << "row " << r << " column " << c;
}

struct RangeCase {
    const char* name;
    int i0, i1;
    int first, last;
    int inner[3];  // points i0 + 1 .. i0 + 3
};

TEST(CurveRange, SignedFillsStrictlyBetweenTheEnds) {
    const RangeCase cases[] = {
        {"rising: 10, 20, 30 over 4, truncated", 2, 6, 10, 20, {12, 15, 17}},
        {"falling: toward zero", 2, 6, 20, 10, {18, 15, 13}},
        {"through zero", 0, 4, -100, 100, {-50, 0, 50}},
    };
    for (const RangeCase& c : cases) {
        int16_t curve[IAT_POINTS];
        for (int16_t& v : curve) v = 500;
        curve[c.i0] = static_cast<int16_t>(c.first);
        curve[c.i1] = static_cast<int16_t>(c.last);
        InterpolateRangeSigned(curve, IAT_POINTS, c.i0, c.i1);
        for (int k = 0; k < 3; k++) EXPECT_EQ(curve[c.i0 + 1 + k], c.inner[k]) << c.name << ", point " << c.i0 + 1 + k;
        EXPECT_EQ(curve[c.i0], c.first) << c.name;
        EXPECT_EQ(curve[c.i1], c.last) << c.name;
        for (int i = 0; i < IAT_POINTS; i++)
            if (i < c.i0 || i > c.i1) {
                ASSERT_EQ(curve[i], 500) << c.name << ", point " << i;
            }
    }
}

TEST(CurveRange, UnsignedReadsValuesAbove32767AsTheyAre) {
    uint16_t curve[MAF_POINTS] = {};
    curve[0] = 40000;
    curve[4] = 60000;
    InterpolateRangeUnsigned(curve, MAF_POINTS, 0, 4);
    EXPECT_EQ(curve[1], 45000);
    EXPECT_EQ(curve[2], 50000);
    EXPECT_EQ(curve[3], 55000);
    curve[10] = 65535;
    curve[13] = 0;
    InterpolateRangeUnsigned(curve, MAF_POINTS, 10, 13);
    EXPECT_EQ(curve[11], 43690);
    EXPECT_EQ(curve[12], 21845);
}

TEST(CurveRange, ShortAndOutOfRangeBounds) {
    int16_t curve[IAT_POINTS];
    for (int i = 0; i < IAT_POINTS; i++) curve[i] = static_cast<int16_t>(i * i);
    int16_t before[IAT_POINTS];
    std::memcpy(before, curve, sizeof curve);
    InterpolateRangeSigned(curve, IAT_POINTS, 4, 5);  // one step: nothing between
    InterpolateRangeSigned(curve, IAT_POINTS, 6, 6);
    InterpolateRangeSigned(curve, IAT_POINTS, 9, 3);  // not normalised
    InterpolateRangeSigned(curve, IAT_POINTS, -1, 3);
    EXPECT_EQ(std::memcmp(curve, before, sizeof curve), 0);

    // The knock curve has 21 points; a bound carried over from a 33-point curve is
    // taken as point 20, and the words behind the curve stay.
    ClearCalibration();
    gSensors.knockCalibration[18] = 100;
    gSensors.knockCalibration[20] = 200;
    for (int16_t& w : gSensors.reserved3) w = 7;
    InterpolateRangeSigned(gSensors.knockCalibration, KNOCK_POINTS, 18, 32);
    EXPECT_EQ(gSensors.knockCalibration[19], 150);
    EXPECT_EQ(gSensors.knockCalibration[20], 200);
    for (int16_t w : gSensors.reserved3) ASSERT_EQ(w, 7);
}

}  // namespace
