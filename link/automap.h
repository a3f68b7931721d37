// Automapping: each live sample of the running engine folded into the e-map cells
// of its live cell span, every cell becoming the rounded mean of the air flows
// carried to it (its value before the first sample weighing as ten samples).
#pragma once

#include <cstdint>

// Per e-map cell, index row x 64 + column (only the 24 x 20 cells are used): the
// samples counted and the sum of their air flows. Zero at start-up, written only by
// AutomapStep and never cleared during the run; a cell whose count is not 0 has
// been automapped.
constexpr int AUTOMAP_GRID_SIZE = 64;
extern int32_t gAutomapCount[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
extern int32_t gAutomapSum[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];

// Folds gLiveFrame into the cells of its live cell span on the MAP axis. The span
// is the one the connection tick traces into the selection, taken before the tick
// keeps it inside the grid, so span cells outside the 24 x 20 grid are skipped
// rather than folded into the edge cells. Only real samples are folded: nothing
// happens when the last poll failed (gConnected clear, the frame zeroed), when the
// MAP axis has equal limits (no row span) or when the measured absolute pressure is
// at or below 0 bar.
void AutomapStep();
