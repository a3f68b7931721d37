// The table of the model that each page's edit commands act on: a map on the grid
// pages 2, 3, 7 and 9, a curve on the curve pages 4, 5 and 6.
#pragma once

#include <cstdint>

// The page's map (24 x 20 cells, row-major), or none on a page without a grid.
int16_t* MapOfPage(int page);

// A curve: its points, signed or (the MAF calibration) unsigned, and their number.
struct CurveTable {
    int16_t* signedPoints;
    uint16_t* unsignedPoints;
    int points;
};

// The page's curve: on page 4 the IAT calibration while gActiveTempCurve is 0, else
// the IAT correction. 0 on a page without a curve.
int CurveOfPage(int page, CurveTable* curve);
