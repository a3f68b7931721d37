// The log viewer's view state: the anchor and the cursor as pixel columns from the
// plots' left edge, and the records and the band they select. The viewer writes
// the two columns and derives the rest; the plots and "Crop Log File" read them.
#pragma once

// Pixel columns, 0 meaning none; written by the viewer's mouse handlers and cleared
// by the crop.
extern int gLogAnchorX;
extern int gLogCursorX;

// Derived by UpdateLogViewState: the records under the anchor and the cursor
// (gLogCursorIndex 0: no read-out), the band's left and right columns (right 0: no
// band), and the first and last selected record.
extern int gLogAnchorIndex;
extern int gLogCursorIndex;
extern int gLogSelLeftX;
extern int gLogSelRightX;
extern int gLogSelFirst;
extern int gLogSelLast;

// Derives the six values from the two columns, the plot width in pixels and
// gLogCount: a column X maps to record gLogCount x X / plotWidth. A plot width of 0
// or less (a window narrower than the margins) maps every column to record 0.
void UpdateLogViewState(int plotWidth);

// All eight values become 0: no anchor, cursor or selection.
void ClearLogViewState();
