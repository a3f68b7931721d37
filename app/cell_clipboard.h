// The program's own cell clipboard (the system clipboard is not used): Ctrl+C
// copies the selected block of a grid, Ctrl+V writes it back with its top-left cell
// at the selection's top row and last column.
#pragma once

#include <cstdint>

#include "model/calibration.h"

// The copied block: its width and height (0 before any copy) and its cells, block
// row i (0 the top row of the copied selection) and column j at i * 20 + j.
extern int32_t gClipboardCols;
extern int32_t gClipboardRows;
extern int16_t gClipboardCells[MAP_CELLS];

// Copies the selection as last normalised from the grid of the current page (2, 3,
// 7 or 9); on any other page the clipboard stays as it is.
void CopyCells();

// Writes the block into the current page's grid: block row i, column j goes to row
// gSelLastRow - i, column gSelLastCol + j; targets below row 0 or right of column
// 19 are skipped; each written cell is marked visited. Before any copy, and on a
// page without a grid, nothing changes. It does not redraw.
void PasteCells();
