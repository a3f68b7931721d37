// Operations on the log buffer that the main window's commands run: knock
// thresholds derived from the logged knock signal, and the log cut down to the
// records the viewer selects.
#pragma once

// With a log: each of the 21 knock thresholds becomes the largest knock count
// logged in its 500-rpm bin with a 10 % margin (0 for a bin without records; in
// release 4.03 the count times 1.3 in the bin of the nearest 500-rpm point), the
// reserved word after them is cleared, and the knock calibration page is shown.
// An empty log changes nothing.
void CalibrateKnockFromLog();

// Keeps records gLogSelFirst..gLogSelLast, moved to the front in order, clears the
// view state and repaints the page. Nothing happens with an empty log, with no
// selection (gLogSelLast 0) or with a selection that does not lie inside the log.
void CropLogToSelection();
