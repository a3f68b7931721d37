// The automapping grids; see automap_grids.h.
#include "model/automap_grids.h"

int32_t gAutomapCount[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
int32_t gAutomapSum[AUTOMAP_GRID_SIZE * AUTOMAP_GRID_SIZE];
