// Page switching, the shared selection and the in-place cell edit box: the
// operations on the state of window_state/page_state.h that need the windows.
#pragma once

#include "platform/ui/types.h"
#include "views/grid_editors.h"  // gEditBox, the box the grid editors open

void FocusMainWindow();
// Repaints the current page's container and every window in it before returning,
// without erasing; page 1 paints nothing.
void RedrawCurrentPage();
// The same repaint with the page's windows asked to erase their background first,
// for a change that moves labels and titles (a profile read, a new methanol bar
// limit): the editors would otherwise draw the new texts over the old ones.
void RedrawCurrentPageErased();
void CloseEditBox();
void CommitEditBox();
void UpdateAutomapButtons();
void SwitchPage(int page);

// The knock curve has 21 points, the other curves 33: the number of points of the
// curve the page edits (0 on a page without one).
int CurvePointCount(int page);
// The normalised curve selection limited to the page's curve: a bound left past the
// last point by a longer curve (the knock curve has 21 points, the cursor is shared
// with the 33-point curves) is taken as the last point. Gives 0 on a page without a
// curve.
int CurveSelectionOnPage(int page, int* first, int* last);
