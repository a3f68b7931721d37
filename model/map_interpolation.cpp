// Linear fills of grid selections and curve ranges; see map_interpolation.h.
#include "model/map_interpolation.h"

#include <algorithm>

#include "model/conversions.h"

namespace {

int Cell(int row, int column) {
    return row * MAP_COLS + column;
}

bool InsideGrid(const GridSelection& s) {
    return s.firstRow >= 0 && s.firstRow <= s.lastRow && s.lastRow < MAP_ROWS && s.firstCol >= 0 &&
           s.firstCol <= s.lastCol && s.lastCol < MAP_COLS;
}

// The value at step i of n between a and b; the product first, truncating toward
// zero. It lies between a and b, so it fits the 16-bit cell it goes back into.
int Between(int a, int b, int i, int n) {
    return a + ((b - a) * i) / n;
}

// Raw cells, or air flows: how a cell is read and how a result is stored.
struct CellDomain {
    int (*read)(int value);
    int (*store)(int value);
};

int Same(int value) {
    return value;
}

const CellDomain kRawDomain = {Same, Same};
const CellDomain kFlowDomain = {MafRawToFlow, MafFlowToRaw};

int Read(const int16_t* map, const CellDomain& d, int row, int column) {
    return d.read(map[Cell(row, column)]);
}

void FillRow(int16_t* map, const CellDomain& d, int row, int c0, int c1) {
    int first = Read(map, d, row, c0), last = Read(map, d, row, c1);
    for (int c = c0 + 1; c < c1; c++) map[Cell(row, c)] = Low16(d.store(Between(first, last, c - c0, c1 - c0)));
}

// Reads the edge rows back from the cells as they stand (after the row fills).
void FillInnerRows(int16_t* map, const CellDomain& d, const GridSelection& s) {
    int n = s.lastRow - s.firstRow;
    if (n < 2) return;
    for (int r = s.firstRow + 1; r < s.lastRow; r++)
        for (int c = s.firstCol; c <= s.lastCol; c++)
            map[Cell(r, c)] =
                Low16(d.store(Between(Read(map, d, s.firstRow, c), Read(map, d, s.lastRow, c), r - s.firstRow, n)));
}

void FillRectangle(int16_t* map, const CellDomain& d, const GridSelection& s) {
    if (!InsideGrid(s)) return;
    if (s.lastCol - s.firstCol >= 2) {
        FillRow(map, d, s.firstRow, s.firstCol, s.lastCol);
        FillRow(map, d, s.lastRow, s.firstCol, s.lastCol);
    }
    FillInnerRows(map, d, s);
}

// Bounds beyond the curve are taken as its last point; 0 when the range is empty
// or starts below the curve.
int LimitRange(int points, int* i0, int* i1) {
    if (*i0 < 0 || points < 1) return 0;
    *i0 = std::min(*i0, points - 1);
    *i1 = std::min(*i1, points - 1);
    return *i1 - *i0 >= 2;
}

}  // namespace

void InterpolateSelection(int16_t (&map)[MAP_CELLS], const GridSelection& sel) {
    FillRectangle(map, kRawDomain, sel);
}

void InterpolateSelectionByFlow(const GridSelection& sel) {
    FillRectangle(gEMap, kFlowDomain, sel);
}

void InterpolateSelectionVertically(int16_t (&map)[MAP_CELLS], const GridSelection& sel) {
    if (InsideGrid(sel)) FillInnerRows(map, kRawDomain, sel);
}

void InterpolateRangeSigned(int16_t* curve, int points, int i0, int i1) {
    if (!LimitRange(points, &i0, &i1)) return;
    int first = curve[i0], last = curve[i1];
    for (int i = i0 + 1; i < i1; i++) curve[i] = Low16(Between(first, last, i - i0, i1 - i0));
}

// Unsigned values keep their 16 bits: the results lie between two values 0..65,535.
void InterpolateRangeUnsigned(uint16_t* curve, int points, int i0, int i1) {
    if (!LimitRange(points, &i0, &i1)) return;
    int first = curve[i0], last = curve[i1];
    for (int i = i0 + 1; i < i1; i++) curve[i] = static_cast<uint16_t>(Between(first, last, i - i0, i1 - i0));
}
