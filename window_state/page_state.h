// The user-interface state that the pages, editors, commands and the connection
// tick share: the current page, the grid and curve selections, the edit-box flag
// and the pending key, the erase counter, Trace and automapping, and the grid of
// visited cells. Plain data, so the logic below the windows reads it too.
#pragma once

#include <cstdint>

// The page shown, 1..11 (window_state/page_numbers.h); written only by SwitchPage.
extern int gCurrentPage;

// The grid selection: cursor and anchor corners (column 0..19, row 0..23) and the
// normalised bounds, valid after NormalizeSelection.
extern int gCursorCol, gCursorRow;
extern int gAnchorCol, gAnchorRow;
extern int gSelFirstCol, gSelLastCol, gSelFirstRow, gSelLastRow;

// The curve selection (point 0..32) and its normalised bounds, and the smallest and
// largest IAT calibration point, valid after NormalizeSelection.
extern int gCurvePos, gCurveAnchor;
extern int gCurveSelFirst, gCurveSelLast;
extern int gIatCalMin, gIatCalMax;

// The temperature curve that takes the keyboard's edits on page 4: 0 the IAT
// calibration, any other value the IAT correction. The curve last clicked sets it.
extern int gActiveTempCurve;

// 1 while an in-place cell edit box is open.
extern int gEditBoxOpen;

// A key press waiting to be replayed into the next edit box (message 0: none).
struct PendingKey {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};
extern PendingKey gPendingKey;

// Background erases still allowed to the grid editors and the dashboard.
extern int gEraseCount;

// Trace: the grid selection follows the live cell span. Automapping implies Trace.
extern int gTraceOn;
extern int gAutomapOn;

// Cells marked by Trace and paste: 64 x 64 flags, index row x 64 + column; only rows
// 0..23 and columns 0..19 are used.
constexpr int VISITED_GRID_SIZE = 64;
extern int32_t gVisitedGrid[VISITED_GRID_SIZE * VISITED_GRID_SIZE];

// Marks one cell; a cell outside the 24 x 20 map grid is never marked.
void MarkVisitedCell(int row, int column);
void ClearVisitedCells();

// Puts every value above back to its start: page 1, both selections at 0, no edit
// box and no pending key, no erase allowed, Trace and automapping off, no marks.
void ResetPageState();

void NormalizeSelection();
