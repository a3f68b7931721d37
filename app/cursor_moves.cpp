// Cursor moves; see cursor_moves.h.
#include "app/cursor_moves.h"

#include <algorithm>

#include "app/page_switching.h"
#include "app/page_tables.h"
#include "window_state/page_state.h"
#include "model/calibration.h"
#include "resources/command_ids.h"

namespace {

struct CursorMove {
    uint16_t command;
    int right;  // +1 right, -1 left
    int up;     // +1 one row up the screen (the next higher load row), -1 down
    bool extend;
};

const CursorMove kMoves[] = {
    {ID_CURSOR_LEFT, -1, 0, false}, {ID_CURSOR_RIGHT, 1, 0, false}, {ID_CURSOR_UP, 0, 1, false},
    {ID_CURSOR_DOWN, 0, -1, false}, {ID_EXTEND_UP, 0, 1, true},     {ID_EXTEND_DOWN, 0, -1, true},
    {ID_EXTEND_LEFT, -1, 0, true},  {ID_EXTEND_RIGHT, 1, 0, true},
};

// Every row of 0..23 on every page: the 12-row grids of pages 7 and 9 bring the
// row back to 11 themselves.
void MoveGridCursor(int right, int up, bool extend) {
    gCursorCol = std::clamp(gCursorCol + right, 0, MAP_COLS - 1);
    gCursorRow = std::clamp(gCursorRow + up, 0, MAP_ROWS - 1);
    if (extend) return;
    gAnchorCol = gCursorCol;
    gAnchorRow = gCursorRow;
}

// A position left past the curve's end by a longer curve (30 on the 21-point knock
// curve) is taken as the last point first, so the move starts where the cursor shows.
void MoveCurveCursor(int right, bool extend, int points) {
    gCurvePos = std::clamp(std::min(gCurvePos, points - 1) + right, 0, points - 1);
    if (!extend) gCurveAnchor = gCurvePos;
}

}  // namespace

// Up and Down move the grid cursor on every page, Left and Right the grid cursor on
// the grid pages and the curve cursor on the curve pages.
void MoveCursor(uint16_t command) {
    const CursorMove* move = nullptr;
    for (const CursorMove& m : kMoves)
        if (m.command == command) move = &m;
    if (!move) return;
    int points = CurvePointCount(gCurrentPage);
    if (move->up != 0 || MapOfPage(gCurrentPage))
        MoveGridCursor(move->right, move->up, move->extend);
    else if (points > 0)
        MoveCurveCursor(move->right, move->extend, points);
}
