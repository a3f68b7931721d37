// The link state of the unit search and the connection tick, as plain data.
#pragma once

// A unit is identified and answered the last request; also the success flag of
// each block download and of each poll.
extern int gConnected;
// The link is stopped until "Connect" is pressed.
extern int gLinkIdle;
// Ticks left until the next identity attempt.
extern int gSearchCountdown;
// Completed passes over the found ports without an identified unit.
extern int gSearchRounds;
// Index into gFoundPorts of the port being tried.
extern int gPortSearchIndex;
// Ticks since the last page work, and since the last periodic upload.
extern int gPageTickCount;
extern int gUploadTickCount;

// Everything the link keeps back to how the program starts: the port closed, COM1
// and the normal timeouts, no found ports, the flags and counters above 0, the
// block sums 0, the packet buffer and the live frame zero.
void ResetLinkState();
