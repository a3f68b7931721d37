// The unit search and the 20-ms connection tick: identity attempts over the found
// ports, then, once a unit answers, the live-frame poll, the live-value panel, the
// current page's live work (the live cell span, visited marks, automapping step,
// repaints) and the periodic upload of changed blocks.
#pragma once

// The start-up scan of the COM ports, and the search's first port: the first port
// found, or port 0 when none was.
void StartPortSearch();

// One identity attempt on the current port; the outcome is gConnected.
void IdentifyDevice();

// The timer-1 handler. When the link goes idle it lets the port go, so that a unit
// whose device comes back (under the same name or another) can be opened again.
void ConnectionTick();

// "Connect": the link searches again from the port last tried.
void ConnectLink();

// The live cell span of a load count on an axis lo..hi: the rows below and above
// the live point. Gives 0 and leaves the rows alone when the axis has equal limits.
int LiveSpanRows(int load, int lo, int hi, int* lowRow, int* highRow);
// The columns around a live engine speed.
void LiveSpanColumns(int rpm, int* lowCol, int* highCol);

// The automapping step of the map operations, run on page 2 with Trace and
// automapping on; filled in by the map operations.
extern void (*gAutomapStepHook)();
