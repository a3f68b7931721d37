// The model and the link as the program starts them, for tests of the logic below
// the windows.
#pragma once

#include "app/services/status_lines.h"
#include "app/services/ui_hooks.h"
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
