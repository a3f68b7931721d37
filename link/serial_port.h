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
// 2 ms each: an empty one-byte read ends after 4 ms.
constexpr plat::COMMTIMEOUTS COMM_TIMEOUTS_NORMAL = {2, 2, 2, 2, 2};
// 100 ms each, only around the firmware update: an empty one-byte read lasts 200 ms.
constexpr plat::COMMTIMEOUTS COMM_TIMEOUTS_FIRMWARE = {100, 100, 100, 100, 100};
// Ports that opened during the start-up scan, ascending.
extern int gFoundPorts[MAX_FOUND_PORTS];
extern int gFoundPortCount;
// Set only during the scan: OpenPort then reports no failure.
extern int gPortScanQuiet;

// gCommTimeouts := COMM_TIMEOUTS_NORMAL (also its value before anything runs).
void InitCommTimeouts();

// Closes any port held, then opens COM gComPortNumber as raw 8N1 at 115,200 baud,
// no flow control, DTR and RTS on, with gCommTimeouts. 1 or 0; on 0 the activity
// line says "COM<n>: FAILED" (not during the scan).
int OpenPort();

// Releases the port if one is held; gComHandle becomes 0.
void ClosePort();

// Tries COM1..COM16 and lists in gFoundPorts those that open; says nothing.
void ScanComPorts();
