// The live log recording; see live_recording.h.
#include "link/live_recording.h"

#include <cstdio>
#include <cstring>

#include "window_state/page_numbers.h"
#include "window_state/status_lines.h"
#include "window_state/ui_hooks.h"
#include "link/link_releases.h"
#include "link/live_frame.h"
#include "link/serial_port.h"
#include "logging/log_channels.h"
#include "logging/log_file.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "model/safe_write.h"
#include "platform/system/system.h"

uint32_t gLogEndTime;

namespace {

constexpr uint32_t STOP_PAUSE_MS = 5;
// The status line and the key are looked at on frames 1, 17, 33 and so on.
constexpr int FRAMES_PER_LOOK = 16;
constexpr char LOG_FILE_NAME[] = "default.log";
constexpr int LOG_PATH_SIZE = 512;
constexpr char PROGRAM_LOGS_FOLDER[] = "logs";

bool PortHeld() {
    return gComHandle != 0 && gComHandle != plat::INVALID_HANDLE_VALUE;
}

// The "logs" folder beside the program: the folder of the program's path with its
// separator (none when the path names no folder), then "logs".
int ProgramLogsFolder(char* folder) {
    const char* program = CallProgramPath();
    const char* last = std::strrchr(program, plat::PATH_SEPARATOR);
    int length = last ? static_cast<int>(last - program) + 1 : 0;
    int n = std::snprintf(folder, LOG_PATH_SIZE, "%.*s%s", length, program, PROGRAM_LOGS_FOLDER);
    return n >= 0 && n < LOG_PATH_SIZE ? 1 : 0;
}

void PurgeReceived() {
    plat::PurgeComm(gComHandle, plat::PURGE_RXCLEAR);
}

// With equal throttle points the percentage has no span; it is recorded as 0.
float ThrottlePercent(int raw) {
    int span = gHeader.THROTTLE_HI - gHeader.THROTTLE_LO;
    if (span == 0) return 0.0f;
    return static_cast<float>((raw - gHeader.THROTTLE_LO) * 100.0 / span);
}

// What one recording keeps from pass to pass.
struct RecordingRun {
    int pass;
    int frames;
    int keyState;
    bool moved;          // a frame showed the vehicle moving
    int lowThrottleRun;  // records in a row below the throttle floor since it moved
};

// The pass recording overwrites a low-pressure record with the next frame once the
// first ones are in; exactly the floor is kept.
void AddRecordDroppingLowBoost(const RecordingRun& run) {
    if (run.pass && gLogRecords[gLogCount].boost < PASS_BOOST_FLOOR && gLogCount > PASS_KEPT_RECORDS) return;
    gLogCount++;
}

// While the vehicle stands the pass recording keeps only its last records; once it
// has moved, the run of records below the throttle floor is counted.
void AddRecordWaitingForMoving(RecordingRun* run) {
    float throttle = gLogRecords[gLogCount].throttle;
    gLogCount++;
    if (!run->pass) return;
    if (gLiveFrame.speed != 0) run->moved = true;
    if (run->moved) {
        run->lowThrottleRun = throttle < PASS_THROTTLE_FLOOR ? run->lowThrottleRun + 1 : 0;
        return;
    }
    if (gLogCount < STANDING_RECORD_LIMIT) return;
    std::memmove(gLogRecords, gLogRecords + gLogCount - STANDING_KEPT_RECORDS,
                 STANDING_KEPT_RECORDS * sizeof gLogRecords[0]);
    gLogCount = STANDING_KEPT_RECORDS;
}

// Takes one streamed frame into the log; on every 16th frame the count is shown and
// the Enter key's state remembered.
void TakeFrame(RecordingRun* run) {
    DecodeLiveFrame(gPacketBuffer, &gLiveFrame);
    FillLogRecord(&gLogRecords[gLogCount], gLiveFrame);
    if (RecordingReleaseNow().passRule == PASS_WAITS_FOR_MOVING)
        AddRecordWaitingForMoving(run);
    else
        AddRecordDroppingLowBoost(*run);
    if (++run->frames % FRAMES_PER_LOOK != 1) return;
    SetStatusLine(STATUS_CONNECTION_LINE, PrintText("Logged: %d", gLogCount));
    plat::Sleep(0);
    run->keyState = CallEnterKeyState();
}

bool RecordingEnds(const RecordingRun& run, int silentPasses) {
    return silentPasses > SILENT_PASS_LIMIT || gLogCount > RecordingReleaseNow().recordLimit || run.keyState != 0 ||
           run.lowThrottleRun > PASS_LOW_THROTTLE_RECORDS;
}

// Passes of two receive attempts each, until Enter, 21 silent passes in a row, the
// record limit or, in a pass recording that waits for the vehicle, the end of the
// pass.
void RecordStream(int pass) {
    RecordingRun run{pass, 0, 0, false, 0};
    int silentPasses = 0;
    for (;;) {
        silentPasses++;
        for (int attempt = 0; attempt < 2; attempt++) {
            if (!ReceiveStreamFrame(LiveFrameSize())) continue;
            TakeFrame(&run);
            silentPasses = 0;
        }
        if (RecordingEnds(run, silentPasses)) return;
    }
}

// Starts the stream and records it; nothing is recorded when the request does not
// go out. Only Enter presses from the start of the stream on count.
void RecordFromUnit(int pass) {
    PurgeReceived();
    if (!SendCommand(CMD_START_STREAM, 0)) return;
    SetStatusLine(STATUS_ACTIVITY_LINE, "Logging. Press Enter.");
    CallEnterKeyState();
    PurgeReceived();
    RecordStream(pass);
}

// The identity request ends the stream; its reply is not looked at.
void EndStream() {
    PurgeReceived();
    SendCommand(CMD_IDENTIFY, 0);
    ReceiveReply(IdentityReleaseNow().replySize);
}

// The folder of "default.log": the logs folder of the dialogs, the "logs" folder
// beside the program, or none (the current directory).
int LogFolderPath(char* folder) {
    switch (RecordingReleaseNow().logFolder) {
    case LOG_FOLDER_PROGRAM_LOGS: return ProgramLogsFolder(folder);
    case LOG_FOLDER_CURRENT_DIRECTORY: folder[0] = '\0'; return 1;
    default: break;
    }
    int n = std::snprintf(folder, LOG_PATH_SIZE, "%s", CallLogsFolder());
    return n >= 0 && n < LOG_PATH_SIZE ? 1 : 0;
}

// "default.log" in its folder: a separator between them unless the folder ends with
// one; no folder is the current one. 0 when the path does not fit.
int LogFilePath(char* path) {
    char folder[LOG_PATH_SIZE];
    if (!LogFolderPath(folder)) return 0;
    size_t length = std::strlen(folder);
    bool separator = length > 0 && folder[length - 1] != plat::PATH_SEPARATOR;
    int n = std::snprintf(path, LOG_PATH_SIZE, "%s%s%s", folder, separator ? "/" : "", LOG_FILE_NAME);
    return n > 0 && n < LOG_PATH_SIZE ? 1 : 0;
}

// Why the recorded log was not written: "cannot write PATH: REASON".
char sNotSavedReason[WRITE_ERROR_SIZE];

// A log that was not written is told on the activity line, and why on standard
// error; the records stay in the buffer either way. 1 when it was written.
int WriteRecordedLog() {
    char path[LOG_PATH_SIZE];
    if (LogFilePath(path) && WriteLogFile(path)) return 1;
    if (LastWriteError()[0] != '\0')
        std::snprintf(sNotSavedReason, sizeof sNotSavedReason, "%s", LastWriteError());
    else
        std::snprintf(sNotSavedReason, sizeof sNotSavedReason, "cannot write %s: the logs folder's path is too long",
                      LOG_FILE_NAME);
    std::fprintf(stderr, "tarnwick: %s\n", sNotSavedReason);
    SetStatusLine(STATUS_ACTIVITY_LINE, "(default.log not saved)");
    return 0;
}

// Once the recording has ended and its log is shown: the file, the reason, and that
// the records can still be saved.
void ReportRecordedLogNotSaved() {
    char text[WRITE_ERROR_SIZE + 128];
    std::snprintf(text, sizeof text,
                  "The recorded log was not saved:\n%s\n\nThe records are still there: \"Save Log As...\" saves them.",
                  sNotSavedReason);
    CallMessageBox(text, "Error");
}

}  // namespace

void FillLogRecord(LogRecord* record, const LiveFrame& frame) {
    record->rpm = frame.rpm;
    record->speed = frame.speed;
    record->boost = static_cast<float>(RawToBar(frame.mapRaw));
    record->mafIn = static_cast<float>(RawToVolts(frame.mafInRaw));
    record->mafOut = static_cast<float>(RawToVolts(frame.mafOutRaw));
    record->throttle = ThrottlePercent(frame.throttleRaw);
    record->temperature = IatRawToCelsius(frame.iatRaw);
    record->afr = static_cast<float>(AfrFromRaw(frame.afrRaw));
    record->injDuty = frame.injDuty;
    record->wgDuty = frame.wgDuty;
    record->fuelCorr = frame.fuelCorr;
    record->knock = static_cast<float>(RawToVolts(frame.knockRaw));
    record->flags = RecordingReleaseNow().recordsFlags ? frame.switchStates | frame.reserved << 8 : 0;
    record->ecuLoad = -1;
    record->ecuIgnition = -1.0f;
}

// The link state is not touched. The idle link holds no port: the recording then
// opens the current one itself, so that a unit on it still streams, and lets it go
// again at the end. A port that does not open gives an empty log, and its
// "COM<n>: FAILED" stays on the activity line.
void RecordLiveLog(int pass) {
    const RecordingRelease& release = RecordingReleaseNow();
    gShowEcuLoad = 0;
    gShowEcuIgnition = 0;
    if (release.stopsTimers) CallKillTimers();
    plat::Sleep(STOP_PAUSE_MS);
    gLogCount = 0;
    gLogIsMdl = 0;
    bool ownPort = SerialReleaseNow().portPerExchange || !PortHeld();
    bool portOpen = !ownPort || OpenPort();
    if (portOpen) {
        RecordFromUnit(pass);
        EndStream();
    }
    if (ownPort) ClosePort();
    CallDropWindowMessages(release.droppedMessages);
    if (release.stopsTimers) CallSetTimers();
    int written = WriteRecordedLog();
    if (written && portOpen) SetStatusLine(STATUS_ACTIVITY_LINE, "");
    CallSwitchPage(PAGE_LOG_VIEWER);
    CallRedrawCurrentPage();
    if (!written) ReportRecordedLogNotSaved();
    gLogEndTime = plat::timeGetTime();
}
