// The link's tables by release; see link_releases.h. Rows in the order of Release:
// 6.01, 5.03, 4.03, 3.01, 2.06.
#include "link/link_releases.h"

#include "link/live_recording.h"
#include "model/release.h"

namespace {

constexpr plat::COMMTIMEOUTS TIMEOUTS_2_MS = {2, 2, 2, 2, 2};
constexpr plat::COMMTIMEOUTS TIMEOUTS_20_MS = {20, 20, 20, 20, 20};

const SerialRelease kSerialReleases[RELEASE_COUNT] = {
    {"\\\\.\\COM%d", true, TIMEOUTS_2_MS, true, 16, false, false},
    {"\\\\.\\COM%d", true, TIMEOUTS_2_MS, true, 16, false, false},
    {"COM%d", false, TIMEOUTS_20_MS, false, 16, true, true},
    {"COM%d", false, TIMEOUTS_20_MS, false, 8, true, true},
    {"COM%d", false, TIMEOUTS_20_MS, false, 16, true, true},
};

const IdentityRelease kIdentityReleases[RELEASE_COUNT] = {
    {12, true, 0, 0, "Wrong HW/SW version", true}, {2, false, 7, 7, "Wrong F.W. version", false},
    {2, false, 7, 7, "Wrong F.W. version", false}, {2, false, 5, 6, "Wrong F.W. version", false},
    {2, false, 4, 5, "Wrong F.W. version", false},
};

const LiveFrameRelease kLiveFrameReleases[RELEASE_COUNT] = {
    {24, false}, {24, true}, {24, true}, {22, true}, {22, true},
};

// 3.01 and 2.06 offer the seven choices "1/2" .. "8".
const BlockRelease kBlockReleases[RELEASE_COUNT] = {
    {.methMap = METH_MAP_SENT, .pulseChoices = 11},
    {.methMap = METH_MAP_SENT, .pulseChoices = 11},
    {.methMap = METH_MAP_SENT, .pulseChoices = 11},
    {.methMap = METH_MAP_STEP_ONLY, .pulseChoices = 7},
    {.methMap = METH_MAP_NONE, .pulseChoices = 7},
};

const RecordingRelease kRecordingReleases[RELEASE_COUNT] = {
    {RECORDING_LIMIT, true, PASS_DROPS_LOW_BOOST, true, 0, LOG_FOLDER_CURRENT_LOGS},
    {RECORDING_LIMIT, true, PASS_DROPS_LOW_BOOST, false, 9, LOG_FOLDER_CURRENT_LOGS},
    {LONG_RECORDING_LIMIT, true, PASS_WAITS_FOR_MOVING, false, 0, LOG_FOLDER_PROGRAM_LOGS},
    {LONG_RECORDING_LIMIT, false, PASS_WAITS_FOR_MOVING, false, 0, LOG_FOLDER_CURRENT_DIRECTORY},
    {LONG_RECORDING_LIMIT, false, PASS_WAITS_FOR_MOVING, false, 0, LOG_FOLDER_CURRENT_DIRECTORY},
};

}  // namespace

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
