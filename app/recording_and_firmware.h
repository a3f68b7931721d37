// The live log recording and the firmware update as the menu commands call them.
// Neither is built yet: both return at once, change nothing and say nothing, until
// their own files in link/ take over these names.
#pragma once

#include <cstdint>

// The millisecond clock (timeGetTime) at the end of the last live recording; 0
// before any.
extern uint32_t gLogEndTime;

// Records live frames into the log buffer: pass 0 the plain log, 1 the pass recording.
void RecordLiveLog(int pass);

// Sends a firmware file chosen in a dialog to the unit.
void UpdateFirmware();
