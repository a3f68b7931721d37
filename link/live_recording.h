// The live log recording: the unit's live stream turned into log records, one per
// frame, until Enter, a silent stream or the record limit; then "default.log" in the
// logs folder and the Log Viewer page.
#pragma once

#include <cstdint>

#include "link/packets.h"
#include "logging/log_records.h"

// A recording stops once it holds more than this many records; a pass can add two,
// so it ends with 5,991 or 5,992. Releases 4.03 and older go on to the long limit,
// which a log buffer of 60,000 records still holds.
constexpr int RECORDING_LIMIT = 5990;
constexpr int LONG_RECORDING_LIMIT = 59990;
static_assert(LONG_RECORDING_LIMIT + 2 <= LOG_CAPACITY, "the pass that crosses the limit still fits");
// The stream counts as fallen silent after more than this many passes in a row
// without a frame (two receive attempts each).
constexpr int SILENT_PASS_LIMIT = 20;
// A pass recording drops records below this boost once it holds more than
// PASS_KEPT_RECORDS records.
constexpr double PASS_BOOST_FLOOR = -0.5;
constexpr int PASS_KEPT_RECORDS = 20;
// The pass recording of releases 4.03 and older: while the vehicle stands, a log that
// reaches STANDING_RECORD_LIMIT records is cut back to its last STANDING_KEPT_RECORDS;
// once it has moved, the recording ends after more than PASS_LOW_THROTTLE_RECORDS
// records in a row below PASS_THROTTLE_FLOOR percent throttle.
constexpr int STANDING_RECORD_LIMIT = 200;
constexpr int STANDING_KEPT_RECORDS = 100;
constexpr float PASS_THROTTLE_FLOOR = 3.0f;
constexpr int PASS_LOW_THROTTLE_RECORDS = 100;

// The millisecond clock (timeGetTime) at the end of the last recording; 0 before any.
extern uint32_t gLogEndTime;

// The record a streamed frame makes. injPulse, rpmPerSpeed and scratch are left as
// they are: the plots compute them. A release whose records have no flags leaves
// them 0.
void FillLogRecord(LogRecord* record, const LiveFrame& frame);

// Records the live stream into the log buffer: pass 0 the plain log, 1 the pass
// recording (in the release's form). The thread is held until the recording ends,
// with both timers stopped where the release stops them (others drop some window
// messages after the stream instead); the ECU channels are hidden, the log is
// written to "default.log" in the release's folder for it and shown on the Log
// Viewer page (a failed write is told on the activity line and, once the log is
// shown, in a message box with the file and the reason). With no port held, or
// where the release opens the port for each exchange, the current port is opened
// for the recording and closed after it; when it does not open, the log is empty.
void RecordLiveLog(int pass);
