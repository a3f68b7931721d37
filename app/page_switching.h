// Page switching, the shared selection and the in-place cell edit box: the
// operations on the state of app/services/page_state.h that need the windows.
#pragma once

#include "platform/ui/types.h"
#include "views/grid_editors.h"  // gEditBox, the box the grid editors open

void FocusMainWindow();
// Repaints the current page's container and every window in it before returning,
// without erasing; page 1 paints nothing.
void RedrawCurrentPage();
void CloseEditBox();
void CommitEditBox();
void UpdateAutomapButtons();
void SwitchPage(int page);

// The knock curve has 21 points, the other curves 33: the number of points of the
// curve the page edits (0 on a page without one).
int CurvePointCount(int page);
// The normalised curve selection kept to the page's curve: a selection left above
// the last point from a longer curve acts on no point past it. Gives 0 when no point
// of the selection lies on the curve.
int CurveSelectionOnPage(int page, int* first, int* last);
