// The link's tables by release; see link_releases.h. Rows in the order of Release:
// 6.01, 5.03, 4.03, 3.01, 2.06.
#include "link/link_releases.h"

#include "link/live_recording.h"
#include "model/release.h"

namespace {

// Every one of the five timeouts the same number of milliseconds.
constexpr plat::COMMTIMEOUTS AllTimeouts(uint32_t ms) {
    // All five fields get the same ms; since the function is constexpr, the results can initialize
    // the constant tables below before the program runs.
    return {.ReadIntervalTimeout = ms,
            .ReadTotalTimeoutMultiplier = ms,
            .ReadTotalTimeoutConstant = ms,
            .WriteTotalTimeoutMultiplier = ms,
            .WriteTotalTimeoutConstant = ms};
}

// 2 ms is used by the 6.01 and 5.03 rows, 20 ms by 4.03, 3.01 and 2.06; each open of the port
// applies the row's pair.
constexpr plat::COMMTIMEOUTS TIMEOUTS_2_MS = AllTimeouts(2);
constexpr plat::COMMTIMEOUTS TIMEOUTS_20_MS = AllTimeouts(20);

// The rows must keep the order of ReleaseRow's results. The literal "\\\\.\\COM%d" holds
// \\.\COM%d, so port 12 is opened as \\.\COM12 under 6.01 and 5.03 and as COM12 under the older
// rows. Those two rows match: a quiet scan, queue sizes requested and the port held between
// identity attempts. The three older rows take the first port found and open the port for each
// exchange, and only 3.01 stops its scan at COM8.
const SerialRelease kSerialReleases[RELEASE_COUNT] = {
    // 6.01
    {.portName = "\\\\.\\COM%d",
     .setsQueueSizes = true,
     .timeouts = TIMEOUTS_2_MS,
     .scanQuiet = true,
     .scannedPorts = 16,
     .scanTakesFirstFound = false,
     .portPerExchange = false},
    // 5.03
    {.portName = "\\\\.\\COM%d",
     .setsQueueSizes = true,
     .timeouts = TIMEOUTS_2_MS,
     .scanQuiet = true,
     .scannedPorts = 16,
     .scanTakesFirstFound = false,
     .portPerExchange = false},
    // 4.03
    {.portName = "COM%d",
     .setsQueueSizes = false,
     .timeouts = TIMEOUTS_20_MS,
     .scanQuiet = false,
     .scannedPorts = 16,
     .scanTakesFirstFound = true,
     .portPerExchange = true},
    // 3.01
    {.portName = "COM%d",
     .setsQueueSizes = false,
     .timeouts = TIMEOUTS_20_MS,
     .scanQuiet = false,
     .scannedPorts = 8,
     .scanTakesFirstFound = true,
     .portPerExchange = true},
    // 2.06
    {.portName = "COM%d",
     .setsQueueSizes = false,
     .timeouts = TIMEOUTS_20_MS,
     .scanQuiet = false,
     .scannedPorts = 16,
     .scanTakesFirstFound = true,
     .portPerExchange = true},
};

// 6.01 takes the unit by its signature and reads no version.
const IdentityRelease kIdentityReleases[RELEASE_COUNT] = {
    // 6.01
    {.replySize = 12,
     .checksSignature = true,
     .lowestVersion = 0,
     .highestVersion = 0,
     .wrongText = "Wrong HW/SW version",
     .showsIdentity = true},
    // 5.03
    {.replySize = 2,
     .checksSignature = false,
     .lowestVersion = 7,
     .highestVersion = 7,
     .wrongText = "Wrong F.W. version",
     .showsIdentity = false},
    // 4.03
    {.replySize = 2,
     .checksSignature = false,
     .lowestVersion = 7,
     .highestVersion = 7,
     .wrongText = "Wrong F.W. version",
     .showsIdentity = false},
    // 3.01
    {.replySize = 2,
     .checksSignature = false,
     .lowestVersion = 5,
     .highestVersion = 6,
     .wrongText = "Wrong F.W. version",
     .showsIdentity = false},
    // 2.06
    {.replySize = 2,
     .checksSignature = false,
     .lowestVersion = 4,
     .highestVersion = 5,
     .wrongText = "Wrong F.W. version",
     .showsIdentity = false},
};

// DecodeLiveFrame reads the knock count only when the size is above 22, so the 22-byte rows leave
// knockRaw 0. Only 6.01 reads byte 18 as an unsigned injector duty and byte 19 as a signed
// wastegate duty, instead of one 16-bit duty.
const LiveFrameRelease kLiveFrameReleases[RELEASE_COUNT] = {
    {.size = 24, .dutyWord = false},  // 6.01
    {.size = 24, .dutyWord = true},   // 5.03
    {.size = 24, .dutyWord = true},   // 4.03
    {.size = 22, .dutyWord = true},   // 3.01
    {.size = 22, .dutyWord = true},   // 2.06
};

// 3.01 and 2.06 offer the seven choices "1/2" .. "8".
const BlockRelease kBlockReleases[RELEASE_COUNT] = {
    {.methMap = METH_MAP_SENT, .pulseChoices = 11},      // 6.01
    {.methMap = METH_MAP_SENT, .pulseChoices = 11},      // 5.03
    {.methMap = METH_MAP_SENT, .pulseChoices = 11},      // 4.03
    {.methMap = METH_MAP_STEP_ONLY, .pulseChoices = 7},  // 3.01
    {.methMap = METH_MAP_NONE, .pulseChoices = 7},       // 2.06
};

// Only 6.01 stops both timers while recording, and only 5.03 drops 9 window messages after the
// stream. 6.01 and 5.03 use RECORDING_LIMIT, drop low-boost records and write to the dialogs' logs
// folder. 3.01 and 2.06 record flags as 0 and write to the current directory.
const RecordingRelease kRecordingReleases[RELEASE_COUNT] = {
    // 6.01
    {.recordLimit = RECORDING_LIMIT,
     .recordsFlags = true,
     .passRule = PASS_DROPS_LOW_BOOST,
     .stopsTimers = true,
     .droppedMessages = 0,
     .logFolder = LOG_FOLDER_CURRENT_LOGS},
    // 5.03
    {.recordLimit = RECORDING_LIMIT,
     .recordsFlags = true,
     .passRule = PASS_DROPS_LOW_BOOST,
     .stopsTimers = false,
     .droppedMessages = 9,
     .logFolder = LOG_FOLDER_CURRENT_LOGS},
    // 4.03
    {.recordLimit = LONG_RECORDING_LIMIT,
     .recordsFlags = true,
     .passRule = PASS_WAITS_FOR_MOVING,
     .stopsTimers = false,
     .droppedMessages = 0,
     .logFolder = LOG_FOLDER_PROGRAM_LOGS},
    // 3.01
    {.recordLimit = LONG_RECORDING_LIMIT,
     .recordsFlags = false,
     .passRule = PASS_WAITS_FOR_MOVING,
     .stopsTimers = false,
     .droppedMessages = 0,
     .logFolder = LOG_FOLDER_CURRENT_DIRECTORY},
    // 2.06
    {.recordLimit = LONG_RECORDING_LIMIT,
     .recordsFlags = false,
     .passRule = PASS_WAITS_FOR_MOVING,
     .stopsTimers = false,
     .droppedMessages = 0,
     .logFolder = LOG_FOLDER_CURRENT_DIRECTORY},
};

}  // namespace

// Each accessor indexes its table by ReleaseRow(), which must lie in 0..RELEASE_COUNT-1. The
// reference points into a namespace-scope const table, so it stays valid for the whole run, and
// the next call follows any change of release.
const SerialRelease& SerialReleaseNow() {
    return kSerialReleases[ReleaseRow()];
}

const IdentityRelease& IdentityReleaseNow() {
    return kIdentityReleases[ReleaseRow()];
}

const LiveFrameRelease& LiveFrameReleaseNow() {
    return kLiveFrameReleases[ReleaseRow()];
}

const BlockRelease& BlockReleaseNow() {
    return kBlockReleases[ReleaseRow()];
}

const RecordingRelease& RecordingReleaseNow() {
    return kRecordingReleases[ReleaseRow()];
}
