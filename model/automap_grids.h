// The automapping grids: for every e-map cell the number of live samples folded
// into it and the sum of their air flows. Declared 64 x 64 and indexed
// row x 64 + column; only the 24 x 20 cells of the e-map are used. Both start at
// zero and are never reset while the program runs.
#pragma once

#include <cstdint>

constexpr int AUTOMAP_GRID_SIZE = 64;

extern int32_t gAutomapCount[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
extern int32_t gAutomapSum[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
