// The log viewer's view state; see log_view_state.h.
#include "logging/log_view_state.h"

#include <algorithm>

#include "logging/log_records.h"

// Keeps the viewer's anchor and cursor columns and derives from them the records under each and
// the ordered band and selection; UpdateLogViewState must run again after the columns or gLogCount
// change.
int gLogAnchorX;
int gLogCursorX;
int gLogAnchorIndex;
int gLogCursorIndex;
int gLogSelLeftX;
int gLogSelRightX;
int gLogSelFirst;
int gLogSelLast;

namespace {

// The 64-bit product cannot overflow: with 60000 records and a 600-pixel plot, column 300 gives
// 60000 x 300 / 600 = record 30000.
int RecordAtColumn(int x, int plotWidth) {
    if (plotWidth <= 0) return 0;
    return static_cast<int>(static_cast<long long>(gLogCount) * x / plotWidth);
}

}  // namespace

void UpdateLogViewState(int plotWidth) {
    gLogAnchorIndex = RecordAtColumn(gLogAnchorX, plotWidth);
    gLogCursorIndex = RecordAtColumn(gLogCursorX, plotWidth);
    gLogSelLeftX = std::min(gLogAnchorX, gLogCursorX);
    gLogSelRightX = std::max(gLogAnchorX, gLogCursorX);
    // Sorted so that first <= last whichever way the mouse was dragged.
    gLogSelFirst = std::min(gLogAnchorIndex, gLogCursorIndex);
    gLogSelLast = std::max(gLogAnchorIndex, gLogCursorIndex);
}

void ClearLogViewState() {
    gLogAnchorX = gLogCursorX = 0;
    gLogAnchorIndex = gLogCursorIndex = 0;
    gLogSelLeftX = gLogSelRightX = 0;
    gLogSelFirst = gLogSelLast = 0;
}
