// The shared user-interface state; see page_state.h.
#include "window_state/page_state.h"

#include <algorithm>
#include <cstring>

#include "window_state/page_numbers.h"
#include "model/calibration.h"

// Defines the user-interface state that pages, editors and commands share, and keeps the
// visited-cell grid beside it. ResetPageState puts every variable back to its start and clears the
// marks through ClearVisitedCells. NormalizeSelection turns the grid and curve corners into
// ordered bounds and refreshes the IAT calibration extremes, so it has to run after any corner
// moves and before those bounds are read.
int gCurrentPage = PAGE_PARAMETERS;
int gCursorCol, gCursorRow;
int gAnchorCol, gAnchorRow;
int gSelFirstCol, gSelLastCol, gSelFirstRow, gSelLastRow;
int gCurvePos, gCurveAnchor;
int gCurveSelFirst, gCurveSelLast;
int gIatCalMin, gIatCalMax;
int gActiveTempCurve;
int gEditBoxOpen;
PendingKey gPendingKey;
int gEraseCount;
int gTraceOn;
int gAutomapOn;
int32_t gVisitedGrid[VISITED_GRID_SIZE * VISITED_GRID_SIZE];

void MarkVisitedCell(int row, int column) {
    // The check uses MAP_ROWS and MAP_COLS rather than the 64-wide stride, so unused columns stay
    // 0; for example row 2, column 3 sets flag 2 x 64 + 3 = 131.
    if (row < 0 || row >= MAP_ROWS || column < 0 || column >= MAP_COLS) return;
    gVisitedGrid[row * VISITED_GRID_SIZE + column] = 1;
}

void ClearVisitedCells() {
    std::memset(gVisitedGrid, 0, sizeof gVisitedGrid);
}

void ResetPageState() {
    gCurrentPage = PAGE_PARAMETERS;
    gCursorCol = gCursorRow = gAnchorCol = gAnchorRow = 0;
    gSelFirstCol = gSelLastCol = gSelFirstRow = gSelLastRow = 0;
    gCurvePos = gCurveAnchor = gCurveSelFirst = gCurveSelLast = 0;
    gIatCalMin = gIatCalMax = 0;
    gActiveTempCurve = 0;
    gEditBoxOpen = 0;
    gPendingKey = PendingKey{};
    gEraseCount = 0;
    gTraceOn = gAutomapOn = 0;
    ClearVisitedCells();
}

void NormalizeSelection() {
    gSelFirstCol = std::min(gAnchorCol, gCursorCol);
    gSelLastCol = std::max(gAnchorCol, gCursorCol);
    gSelFirstRow = std::min(gAnchorRow, gCursorRow);
    gSelLastRow = std::max(gAnchorRow, gCursorRow);
    gCurveSelFirst = std::min(gCurvePos, gCurveAnchor);
    gCurveSelLast = std::max(gCurvePos, gCurveAnchor);
    const int16_t* t = gSensors.iatCalibration;
    gIatCalMin = *std::min_element(t, t + IAT_POINTS);
    gIatCalMax = *std::max_element(t, t + IAT_POINTS);
}
