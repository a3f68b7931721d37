// The main window's command table: what each command of the main menu, the map's
// local menu and the two accelerator tables does. Each acts on the table of the
// current page, or on any page, as its row says.
#pragma once

#include <cstdint>

// Runs the command of that identifier: 1 when the table has it, 0 for any other
// identifier (it then goes to default processing, as "Rest all map data" does).
int RunCommand(uint16_t id);

// The recording commands start a recording only when more than 1000 ms passed since
// the last one ended (an unsigned difference of the millisecond clock).
void StartRecording(int pass);

// The firmware update with the port's firmware timeouts; the port is closed
// afterwards and opens again at the next identity attempt.
void RunFirmwareUpdate();
