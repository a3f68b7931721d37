// The step edits of the "+", "-", Page Up and Page Down keys: every selected cell
// or point of the current page's table goes one small or one large step up or
// down, each page within its own limits.
#pragma once

enum StepSize { STEP_SMALL, STEP_LARGE };

// Normalises the selection, then steps the current page's selected cells (direction
// +1 up, -1 down). A page without a table changes nothing; on page 5 the reverse
// MAF table is rebuilt afterwards, also for an empty selection. It does not redraw.
void StepSelection(int direction, StepSize size);
