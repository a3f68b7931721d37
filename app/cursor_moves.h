// The arrow keys: the grid cursor and the curve cursor move one cell or point,
// stopping at the ranges' ends; without Shift the anchor follows the cursor, so the
// selection shrinks to the cursor, with Shift it stays and the selection grows.
#pragma once

#include <cstdint>

// One of ID_CURSOR_LEFT .. ID_CURSOR_DOWN and ID_EXTEND_UP .. ID_EXTEND_RIGHT; any
// other command changes nothing. It does not redraw.
void MoveCursor(uint16_t command);
