// The live log recording: the unit's live stream turned into log records, one per
// frame, until Enter, a silent stream or the record limit; then "default.log" in the
// logs folder and the Log Viewer page.
#pragma once

#include <cstdint>

#include "link/packets.h"
#include "logging/log_records.h"

// A recording stops once it holds more than this many records; a pass can add two,
// so it ends with 5,991 or 5,992.
constexpr int RECORDING_LIMIT = 5990;
// The stream counts as fallen silent after more than this many passes in a row
// without a frame (two receive attempts each).
constexpr int SILENT_PASS_LIMIT = 20;
// A pass recording drops records below this boost once it holds more than
// PASS_KEPT_RECORDS records.
constexpr double PASS_BOOST_FLOOR = -0.5;
constexpr int PASS_KEPT_RECORDS = 20;

// The millisecond clock (timeGetTime) at the end of the last recording; 0 before any.
extern uint32_t gLogEndTime;

// The record a streamed frame makes. injPulse, rpmPerSpeed and scratch are left as
// they are: the plots compute them.
void FillLogRecord(LogRecord* record, const LiveFrame& frame);

// Records the live stream into the log buffer: pass 0 the plain log, 1 the pass
// recording. Both timers are stopped meanwhile and the thread is held until the
// recording ends; the ECU channels are hidden, the log is written to "default.log"
// in the logs folder (a failed write is told on the activity line) and shown on the
// Log Viewer page. With no port held, the current port is opened for the recording
// and let go again afterwards; when it does not open, the log is empty.
void RecordLiveLog(int pass);
