// Automapping: the grids in which live samples of the running engine are gathered
// per e-map cell.
#pragma once

#include <cstdint>

// Per e-map cell, index row x 64 + column (only the 24 x 20 cells are used): the
// samples counted and the sum of their air flows. Zero at start-up, written only by
// AutomapStep and never cleared during the run; a cell whose count is not 0 has
// been automapped.
constexpr int AUTOMAP_GRID_SIZE = 64;
extern int32_t gAutomapCount[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
extern int32_t gAutomapSum[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
