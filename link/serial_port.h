// The one serial connection to the unit: the port state, its fixed settings and
// timeouts, opening and closing, and the start-up scan for ports that exist.
#pragma once

#include "platform/serial/serial.h"

constexpr int MAX_FOUND_PORTS = 16;

// The open port; 0 when closed, INVALID_HANDLE_VALUE after an open that failed.
extern plat::Handle gComHandle;
// Number n of the port to open (COM n).
extern int gComPortNumber;
// The timeouts every open applies.
extern plat::COMMTIMEOUTS gCommTimeouts;
// 2 ms each, the normal timeouts of release 6.01: an empty one-byte read ends after
// 4 ms. Each release has its own (link_releases.h).
constexpr plat::COMMTIMEOUTS COMM_TIMEOUTS_NORMAL = {2, 2, 2, 2, 2};
// 100 ms each, only around the firmware update: an empty one-byte read lasts 200 ms.
constexpr plat::COMMTIMEOUTS COMM_TIMEOUTS_FIRMWARE = {100, 100, 100, 100, 100};
// Ports that opened during the start-up scan, ascending.
extern int gFoundPorts[MAX_FOUND_PORTS];
extern int gFoundPortCount;
// Set only during the scan: OpenPort then reports no failure.
extern int gPortScanQuiet;

// gCommTimeouts := the release's normal timeouts (COMM_TIMEOUTS_NORMAL before
// anything runs).
void InitCommTimeouts();

// Closes any port held, then opens COM gComPortNumber (under the release's device
// name) as raw 8N1 at 115,200 baud, no flow control, DTR and RTS on, with
// gCommTimeouts. 1 or 0; on 0 the activity line says "COM<n>: FAILED" (not during a
// quiet scan).
int OpenPort();

// Releases the port if one is held; gComHandle becomes 0.
void ClosePort();

// Tries COM1..COM16 (COM1..COM8 in some releases) and lists in gFoundPorts those
// that open, saying nothing of the others where the release is quiet about them.
// Where the release takes the first port found, that port is left in
// gComPortNumber (the number kept when none opened).
void ScanComPorts();

// Around one exchange with the unit (an identity request, a poll, one block, a
// recording). Where the release opens the port for each exchange, BeginExchange
// opens it (1 or 0, as OpenPort) and EndExchange closes it; elsewhere the port held
// since the identity attempt serves, BeginExchange gives 1 and EndExchange does
// nothing.
int BeginExchange();
void EndExchange();
