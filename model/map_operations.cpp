// Whole-map operations; see map_operations.h.
#include "model/map_operations.h"

#include <algorithm>
#include <cstdint>

#include "model/calibration.h"
#include "model/conversions.h"

namespace {

// Single-precision constants, widened: 1/2300 (hundredths over 23 row steps), a
// hundredth, and a third.
constexpr double kBarPerRowStep = static_cast<double>(0.00043478262f);
constexpr double kHundredth = static_cast<double>(0.01f);
constexpr double kThird = static_cast<double>(0.33333334f);

constexpr int FLOW_FULL_SCALE = 32768;
constexpr int FLOW_LIMIT = 32760;

int Cell(int row, int column) {
    return row * MAP_COLS + column;
}

int CellFlow(int row, int column) {
    return MafRawToFlow(gEMap[Cell(row, column)]);
}

// The highest row 1..23 of the column with a non-zero cell; 0 when there is none.
int HighestFilledRow(int column) {
    for (int row = MAP_ROWS - 1; row >= 1; row--)
        if (gEMap[Cell(row, column)] != 0) return row;
    return 0;
}

void ExtrapolateColumn(int column) {
    int j = HighestFilledRow(column);
    if (j == 0) return;
    float flow = static_cast<float>(CellFlow(j, column));
    float barJ = static_cast<float>(RowBar(j));
    // A cell at or below absolute vacuum gives no pressure ratio: the column stays.
    if (!(barJ > 0.0f)) return;
    for (int k = j + 1; k < MAP_ROWS; k++) {
        double scaled = flow * (2 * RowBar(k) / barJ + 1) * kThird;
        // A falling axis can reach negative pressures above row j: no negative flow.
        int t = std::clamp(TruncateToInt(std::min(static_cast<double>(FLOW_LIMIT), scaled)), 0, FLOW_LIMIT);
        gEMap[Cell(k, column)] = Low16(MafFlowToRaw(t));
    }
}

// The mean of the complete opposite pairs around (r, c), or -1 when there is none.
int PairAverage(const int t[MAP_ROWS][MAP_COLS], int r, int c) {
    const int pairs[4][4] = {
        {r, c - 1, r, c + 1}, {r - 1, c, r + 1, c}, {r - 1, c - 1, r + 1, c + 1}, {r + 1, c - 1, r - 1, c + 1}};
    int sum = 0, k = 0;
    for (const auto& p : pairs) {
        int a = t[p[0]][p[1]], b = t[p[2]][p[3]];
        if (a == 0 || b == 0) continue;
        sum += a + b;
        k += 2;
    }
    return k > 0 ? (sum + k / 2) / k : -1;
}

}  // namespace

double RowBar(int row) {
    return (gHeader.MAP_BAR_HI - gHeader.MAP_BAR_LO) * row * kBarPerRowStep + gHeader.MAP_BAR_LO * kHundredth + 1.0;
}

// A correction of -100 % or less gives flow 0. The product is formed in 64 bits: a
// flow of the unsigned curve (up to 65,535) times up to 32,867 passes 2^31.
void ReplicateFuelCorrection() {
    for (int cell = 0; cell < MAP_CELLS; cell++) {
        int64_t t = int64_t{MafRawToFlow(gEMap[cell])} * (100 + gFMap[cell]) / 100;
        int flow = static_cast<int>(std::clamp<int64_t>(t, 0, FLOW_FULL_SCALE));
        gEMap[cell] = Low16(MafFlowToRaw(flow));
        gFMap[cell] = 0;
    }
}

void ExtrapolateBoostUp() {
    for (int column = 0; column < MAP_COLS; column++) ExtrapolateColumn(column);
}

// Flows are at most 65,535 (an unsigned curve point), so no sum below overflows.
void SmoothEMap() {
    int t[MAP_ROWS][MAP_COLS];
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLS; c++) t[r][c] = gEMap[Cell(r, c)] != 0 ? CellFlow(r, c) : 0;
    for (int r = 1; r < MAP_ROWS - 1; r++) {
        for (int c = 1; c < MAP_COLS - 1; c++) {
            int centre = t[r][c];
            if (centre == 0) continue;
            int avg = PairAverage(t, r, c);
            if (avg >= 0) t[r][c] = std::min(FLOW_LIMIT, ((avg + centre + 1) * 1000) / 2000);
        }
    }
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLS; c++)
            if (t[r][c] != 0) gEMap[Cell(r, c)] = Low16(MafFlowToRaw(t[r][c]));
}
