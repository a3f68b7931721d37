// Linear fills of the grid selection of a map and of a point range of a curve,
// from the values at their ends. Integer arithmetic, divisions truncating toward
// zero; only spans of at least two steps are filled, so nothing divides by zero.
#pragma once

#include <cstdint>

#include "model/calibration.h"

// The grid operations act on the normalised selection gSelFirstRow..gSelLastRow x
// gSelFirstCol..gSelLastCol, passed in as it stands; a selection that does not lie
// inside the 24 x 20 grid changes nothing.
struct GridSelection {
    int firstRow, lastRow, firstCol, lastCol;
};

// Every cell of the rectangle but its four corners, from the corners: first the
// first and last rows along the columns, then the rows between them, column by
// column, from the edge rows as just filled.
void InterpolateSelection(int16_t (&map)[MAP_CELLS], const GridSelection& sel);

// The same two steps on gEMap, linearly in air flow: every cell read through
// MafRawToFlow and every result stored through MafFlowToRaw.
void InterpolateSelectionByFlow(const GridSelection& sel);

// The second step alone: the rows strictly between the first and the last.
void InterpolateSelectionVertically(int16_t (&map)[MAP_CELLS], const GridSelection& sel);

// The points strictly between i0 and i1 of a curve of `points` values, read as
// signed or as unsigned 16-bit values. Bounds beyond the curve's last point are
// taken as the last point (the knock curve has 21 points while the curve cursor
// reaches 32); a negative bound changes nothing.
void InterpolateRangeSigned(int16_t* curve, int points, int i0, int i1);
void InterpolateRangeUnsigned(uint16_t* curve, int points, int i0, int i1);
