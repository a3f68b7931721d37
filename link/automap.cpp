// The automapping grids; see automap.h.
#include "link/automap.h"

int32_t gAutomapCount[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
int32_t gAutomapSum[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
