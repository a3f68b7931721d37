// The model and the link as the program starts them, for tests of the logic below
// the windows.
#pragma once

#include "window_state/status_lines.h"
#include "window_state/ui_hooks.h"
#include "link/link_state.h"
#include "model/calibration.h"

// The model and the link as the program starts them, the status lines empty.
inline void ResetProgramState() {
    ResetLinkState();
    ClearCalibration();
    StoreStartupValues();
    SetStatusLine(STATUS_ACTIVITY_LINE, "");
    SetStatusLine(STATUS_CONNECTION_LINE, "");
    gShowWholeModelHook = nullptr;
}
