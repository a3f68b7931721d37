// The unit search and the connection tick; see connection_tick.h.
#include "link/connection_tick.h"

#include <algorithm>
#include <cstring>

#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "window_state/status_lines.h"
#include "window_state/ui_hooks.h"
#include "link/block_transfer.h"
#include "link/link_releases.h"
#include "link/link_state.h"
#include "link/live_frame.h"
#include "link/packets.h"
#include "link/serial_port.h"
#include "model/block_sums.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "platform/system/system.h"

void (*gAutomapStepHook)();

namespace {

constexpr int SEARCH_TICKS = 5;           // an identity attempt on every 5th tick
constexpr int POLL_TRIES = 3;
constexpr int EDIT_BOX_PAGE_TICKS = 10;   // page work on every 11th tick while typing
constexpr int UPLOAD_TICKS = 50;          // changed blocks go out on every 51st tick
constexpr uint32_t WRONG_VERSION_PAUSE = 1000;

void SetConnectionLine(const char* text) {
    SetStatusLine(STATUS_CONNECTION_LINE, text);
}

void ShowIdentity(const IdentityReply& id) {
    PrintText("K4T serial# %02d%02d%02d%02d%02d%02d%02d HW.Ver:%02d SW.Ver:%02d", id.serial[0], id.serial[1],
              id.serial[2], id.serial[3], id.serial[4], id.serial[5], id.serial[6], id.hwVersion, id.swVersion);
    CallSetTitleStatus(gTextBuffer);
}

// A failed attempt moves the search to the next found port; a wrap counts a pass.
void AdvanceSearch() {
    gPortSearchIndex += 1;
    if (gPortSearchIndex >= gFoundPortCount) {
        gPortSearchIndex = 0;
        gSearchRounds += 1;
    }
    gComPortNumber = gFoundPorts[gPortSearchIndex];
}

// Nothing is searched or polled until "Connect"; a port held meanwhile would keep
// the unit's device from coming back under its name.
void StopLink(const char* text) {
    gLinkIdle = 1;
    ClosePort();
    SetConnectionLine(text);
}

// 1 when a live frame came within three tries; gLiveFrame is zero otherwise.
int TryLiveFrame() {
    for (int tries = 0; tries < POLL_TRIES; tries++) {
        std::memset(&gLiveFrame, 0, sizeof gLiveFrame);
        gConnected = 0;
        if (SendCommand(CMD_READ_LIVE, 0) && ReceiveReply(LiveFrameSize())) {
            gConnected = 1;
            DecodeLiveFrame(gPacketBuffer, &gLiveFrame);
            return 1;
        }
    }
    return 0;
}

// One poll is one exchange; a port that does not open fails it.
int PollLiveFrame() {
    if (!BeginExchange()) {
        std::memset(&gLiveFrame, 0, sizeof gLiveFrame);
        gConnected = 0;
        return 0;
    }
    int polled = TryLiveFrame();
    EndExchange();
    return polled;
}

// The unit is taken by its model signature, or in the releases without one by the
// firmware version in byte 1 of the reply.
bool IsUnitTaken(const IdentityRelease& release) {
    if (release.checksSignature) return std::memcmp(gPacketBuffer, "K4T", 3) == 0;
    return gPacketBuffer[1] >= release.lowestVersion && gPacketBuffer[1] <= release.highestVersion;
}

// A unit taken has its identity shown (where the release does) and its blocks read,
// each block an exchange of its own where the release opens the port for each.
void AcceptUnit(const IdentityRelease& release) {
    gConnected = 1;
    if (release.showsIdentity) {
        IdentityReply id;
        std::memcpy(&id, gPacketBuffer, sizeof id);
        ShowIdentity(id);
    }
    EndExchange();
    DownloadAllBlocks();
}

void RefuseUnit(const IdentityRelease& release) {
    gConnected = 0;
    EndExchange();
    SetConnectionLine(release.wrongText);
    plat::Sleep(WRONG_VERSION_PAUSE);
}

// The live span into the grid selection, kept inside the 24 x 20 grid; with an
// axis of equal limits the rows stay as they were.
void TraceLiveSpan(int load, int lo, int hi) {
    int lowCol, highCol, lowRow, highRow;
    LiveSpanColumns(gLiveFrame.rpm, &lowCol, &highCol);
    gAnchorCol = std::clamp(lowCol, 0, MAP_COLS - 1);
    gCursorCol = std::clamp(highCol, 0, MAP_COLS - 1);
    if (!LiveSpanRows(load, lo, hi, &lowRow, &highRow)) return;
    gAnchorRow = std::clamp(lowRow, 0, MAP_ROWS - 1);
    gCursorRow = std::clamp(highRow, 0, MAP_ROWS - 1);
}

void MarkSpanCorners() {
    MarkVisitedCell(gCursorRow, gCursorCol);
    MarkVisitedCell(gCursorRow, gAnchorCol);
    MarkVisitedCell(gAnchorRow, gCursorCol);
    MarkVisitedCell(gAnchorRow, gAnchorCol);
}

void DoPageWork() {
    switch (gCurrentPage) {
    case PAGE_MAF_EMULATION:
        if (gTraceOn) {
            TraceLiveSpan(gLiveFrame.mapRaw, gHeader.MAP_LO, gHeader.MAP_HI);
            if (gAutomapOn && gAutomapStepHook) gAutomapStepHook();
        }
        CallRedrawCurrentPage();
        break;
    case PAGE_FUEL_CORRECTION:
        if (gTraceOn) {
            if (gHeader.FLM_LOAD != 0)
                TraceLiveSpan(gLiveFrame.mapRaw, gHeader.MAP_LO, gHeader.MAP_HI);
            else
                TraceLiveSpan(gLiveFrame.throttleRaw, gHeader.THROTTLE_LO, gHeader.THROTTLE_HI);
        }
        CallRedrawCurrentPage();
        break;
    case PAGE_TEMP_CORRECTION:
        CallRedrawCurrentPage();
        break;
    default:
        break;
    }
    if (gTraceOn) MarkSpanCorners();
}

void PageWorkStep() {
    gPageTickCount += 1;
    if (gEditBoxOpen && gPageTickCount <= EDIT_BOX_PAGE_TICKS) return;
    gPageTickCount = 0;
    DoPageWork();
}

void PeriodicUpload() {
    if (gAutomapOn || !gConnected) return;
    gUploadTickCount += 1;
    if (gUploadTickCount <= UPLOAD_TICKS) return;
    gUploadTickCount = 0;
    UploadChangedBlocks();
}

// 1 when the search has a connected unit for this tick to serve.
int SearchStep() {
    gSearchCountdown -= 1;
    if (gSearchCountdown > 0) return 0;
    IdentifyDevice();
    if (gConnected) return 1;
    gSearchCountdown = SEARCH_TICKS;
    if (gSearchRounds > 0) StopLink("Not connected");
    return 0;
}

}  // namespace

void LiveSpanColumns(int rpm, int* lowCol, int* highCol) {
    *lowCol = std::max(0, (rpm - 375) / 500);
    *highCol = std::max(0, (rpm - 125) / 500);
}

int LiveSpanRows(int load, int lo, int hi, int* lowRow, int* highRow) {
    long long r = hi - lo;
    if (r == 0) return 0;
    long long offset = load - static_cast<long long>(lo);
    *lowRow = static_cast<int>((r / 96 + offset) * 23 / r);
    *highRow = static_cast<int>((3 * r / 96 + offset) * 23 / r);
    return 1;
}

void StartPortSearch() {
    ScanComPorts();
    gPortSearchIndex = 0;
    if (!SerialReleaseNow().scanTakesFirstFound) gComPortNumber = gFoundPorts[0];
}

void IdentifyDevice() {
    ClosePort();
    gHeaderSentSum = SENT_SUM_INVALID;
    gEMapSentSum = SENT_SUM_INVALID;
    gFMapSentSum = SENT_SUM_INVALID;
    SetConnectionLine(PrintText("Search COM%d...", gComPortNumber));
    gConnected = 0;
    if (!OpenPort()) return;
    const IdentityRelease& release = IdentityReleaseNow();
    if (SendCommand(CMD_IDENTIFY, 0) && ReceiveReply(release.replySize)) {
        if (IsUnitTaken(release))
            AcceptUnit(release);
        else
            RefuseUnit(release);
    } else {
        EndExchange();
    }
    if (gConnected)
        gSearchRounds = 0;
    else
        AdvanceSearch();
    SetConnectionLine("");
}

void ConnectionTick() {
    CallEnableConnectButton(gLinkIdle);
    if (gLinkIdle) return;
    if (!gConnected && !SearchStep()) return;
    gSearchCountdown = 0;
    gSearchRounds = 0;
    if (!PollLiveFrame()) StopLink("Disconnected");
    CallRefreshLivePanel();
    PageWorkStep();
    PeriodicUpload();
}

void ConnectLink() {
    gLinkIdle = 0;
    gSearchCountdown = 0;
    gSearchRounds = 0;
}
