// The log viewer, the one window of class "LOGVIEWER" (page 10): the log buffer as a
// column of stacked channel plots over one time axis labelled in hundreds of
// records. The left button places the cursor (whose record the captions read out)
// and drags the selection that "Crop Log File" keeps; a double click clears both.
// A right click opens the channel menu of the log's kind with a check mark at each
// channel shown; choosing an item shows or hides that channel.
//
// The view state lives in logging/log_view_state.h and the channel flags in
// logging/log_channels.h; the viewer derives the view state afresh from the window's
// size and the log at the start of every message it receives.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/ui/types.h"

// The 1600 x 1200 off-screen surface the viewer paints into and copies to its window
// in one transfer, so the stacked plots never flicker. The main window creates it
// at start-up; nothing else draws into it.
extern plat::Hdc gBackDc;

intptr_t LogViewerWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
