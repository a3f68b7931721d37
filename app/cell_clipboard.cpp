// The cell clipboard; see cell_clipboard.h.
#include "app/cell_clipboard.h"

#include "app/page_tables.h"
#include "window_state/page_state.h"

int32_t gClipboardCols;
int32_t gClipboardRows;
int16_t gClipboardCells[MAP_CELLS];

namespace {

// Every writer keeps the selection inside the grid; a copy checks it all the same,
// as its block must fit the clipboard.
bool SelectionInsideGrid() {
    return gSelFirstCol >= 0 && gSelFirstCol <= gSelLastCol && gSelLastCol < MAP_COLS && gSelFirstRow >= 0 &&
           gSelFirstRow <= gSelLastRow && gSelLastRow < MAP_ROWS;
}

}  // namespace

// The top row of the selection (its highest load row) becomes block row 0. Copy
// and paste take the selection as the last paint normalised it.
void CopyCells() {
    const int16_t* map = MapOfPage(gCurrentPage);
    if (!map || !SelectionInsideGrid()) return;
    gClipboardCols = gSelLastCol - gSelFirstCol + 1;
    gClipboardRows = gSelLastRow - gSelFirstRow + 1;
    for (int i = 0; i < gClipboardRows; i++)
        for (int j = 0; j < gClipboardCols; j++)
            gClipboardCells[i * MAP_COLS + j] = map[(gSelLastRow - i) * MAP_COLS + gSelFirstCol + j];
}

// Pasted values are written as copied, without the page's limits.
void PasteCells() {
    int16_t* map = MapOfPage(gCurrentPage);
    if (!map) return;
    for (int i = 0; i < gClipboardRows; i++) {
        int row = gSelLastRow - i;
        if (row < 0 || row >= MAP_ROWS) continue;
        for (int j = 0; j < gClipboardCols; j++) {
            int col = gSelLastCol + j;
            if (col < 0 || col >= MAP_COLS) continue;
            map[row * MAP_COLS + col] = gClipboardCells[i * MAP_COLS + j];
            MarkVisitedCell(row, col);
        }
    }
}
