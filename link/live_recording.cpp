// The live log recording; see live_recording.h.
#include "link/live_recording.h"

#include <cstdio>
#include <cstring>

#include "app/services/page_numbers.h"
#include "app/services/status_lines.h"
#include "app/services/ui_hooks.h"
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

bool PortHeld() {
    return gComHandle != 0 && gComHandle != plat::INVALID_HANDLE_VALUE;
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

// The pass recording overwrites a low-pressure record with the next frame once the
// first ones are in; exactly the floor is kept.
bool KeepRecord(int pass, const LogRecord& record) {
    return !(pass && record.boost < PASS_BOOST_FLOOR && gLogCount > PASS_KEPT_RECORDS);
}

// Takes one streamed frame into the log; gives the Enter key's state on every 16th
// frame, else the state remembered before.
int TakeFrame(int pass, int frames, int keyState) {
    std::memcpy(&gLiveFrame, gPacketBuffer, sizeof gLiveFrame);
    FillLogRecord(&gLogRecords[gLogCount], gLiveFrame);
    if (KeepRecord(pass, gLogRecords[gLogCount])) gLogCount++;
    if (frames % FRAMES_PER_LOOK != 1) return keyState;
    SetStatusLine(STATUS_CONNECTION_LINE, PrintText("Logged: %d", gLogCount));
    plat::Sleep(0);
    return CallEnterKeyState();
}

// Passes of two receive attempts each, until Enter, 21 silent passes in a row or the
// record limit.
void RecordStream(int pass) {
    int silentPasses = 0, frames = 0, keyState = 0;
    for (;;) {
        silentPasses++;
        for (int attempt = 0; attempt < 2; attempt++) {
            if (!ReceiveStreamFrame(sizeof(LiveFrame))) continue;
            keyState = TakeFrame(pass, ++frames, keyState);
            silentPasses = 0;
        }
        if (silentPasses > SILENT_PASS_LIMIT || gLogCount > RECORDING_LIMIT || keyState != 0) return;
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
    ReceiveReply(sizeof(IdentityReply));
}

// "default.log" in the logs folder: a separator between them unless the folder ends
// with one; no folder is the current one. 0 when the path does not fit.
int LogFilePath(char* path) {
    const char* folder = CallLogsFolder();
    size_t length = std::strlen(folder);
    bool separator = length > 0 && folder[length - 1] != plat::PATH_SEPARATOR;
    int n = std::snprintf(path, LOG_PATH_SIZE, "%s%s%s", folder, separator ? "/" : "", LOG_FILE_NAME);
    return n > 0 && n < LOG_PATH_SIZE ? 1 : 0;
}

// A log that was not written is told on the activity line, and why on standard
// error; the records stay in the buffer either way. 1 when it was written.
int WriteRecordedLog() {
    char path[LOG_PATH_SIZE];
    if (LogFilePath(path) && WriteLogFile(path)) return 1;
    if (LastWriteError()[0] != '\0')
        std::fprintf(stderr, "tarnwick: %s\n", LastWriteError());
    else
        std::fprintf(stderr, "tarnwick: cannot write %s: the logs folder's path is too long\n", LOG_FILE_NAME);
    SetStatusLine(STATUS_ACTIVITY_LINE, "(default.log not saved)");
    return 0;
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
    record->flags = frame.switchStates | frame.reserved << 8;
    record->ecuLoad = -1;
    record->ecuIgnition = -1.0f;
}

// The link state is not touched. The idle link holds no port: the recording then
// opens the current one itself, so that a unit on it still streams, and lets it go
// again at the end. A port that does not open gives an empty log, and its
// "COM<n>: FAILED" stays on the activity line.
void RecordLiveLog(int pass) {
    gShowEcuLoad = 0;
    gShowEcuIgnition = 0;
    CallKillTimers();
    plat::Sleep(STOP_PAUSE_MS);
    gLogCount = 0;
    gLogIsMdl = 0;
    bool ownPort = !PortHeld();
    bool portOpen = !ownPort || OpenPort();
    if (portOpen) {
        RecordFromUnit(pass);
        EndStream();
    }
    if (ownPort) ClosePort();
    CallSetTimers();
    if (WriteRecordedLog() && portOpen) SetStatusLine(STATUS_ACTIVITY_LINE, "");
    CallSwitchPage(PAGE_LOG_VIEWER);
    CallRedrawCurrentPage();
    gLogEndTime = plat::timeGetTime();
}
