// Knock calibration from the log and the crop; see log_operations.h.
#include "logging/log_operations.h"

#include <cstring>

#include "window_state/page_numbers.h"
#include "window_state/ui_hooks.h"
#include "logging/log_records.h"
#include "logging/log_view_state.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "model/release.h"

namespace {

constexpr int KNOCK_BIN_RPM = 500;
// 1.1 as a single-precision constant; the product is rounded to single precision.
constexpr double kKnockMargin = static_cast<double>(1.1f);
// 1.3 as a single-precision constant, applied to the count.
constexpr double kKnockMargin403 = static_cast<double>(1.3f);

// The count a logged knock signal gives, with its margin.
int KnockCountWithMargin(float knock) {
    return VoltsToRaw(static_cast<float>(knock * kKnockMargin));
}

int KnockCountWithMargin403(float knock) {
    return TruncateToInt(VoltsToRaw(knock) * kKnockMargin403);
}

// How each release turns a record into a threshold: the count with its margin, and
// what is added to the rpm before it is divided into 500-rpm bins (250: the nearest
// bin point). Releases 3.01 and 2.06 have no such command; their rows are 6.01's.
struct KnockFromLog {
    int (*countOf)(float knock);
    int rpmOffset;
};

const KnockFromLog kKnockFromLog[RELEASE_COUNT] = {
    {.countOf = KnockCountWithMargin, .rpmOffset = 0},       // 6.01
    {.countOf = KnockCountWithMargin, .rpmOffset = 0},       // 5.03
    {.countOf = KnockCountWithMargin403, .rpmOffset = 250},  // 4.03
    {.countOf = KnockCountWithMargin, .rpmOffset = 0},       // 3.01
    {.countOf = KnockCountWithMargin, .rpmOffset = 0},       // 2.06
};

const KnockFromLog& KnockFromLogNow() {
    return kKnockFromLog[ReleaseRow()];
}

void ClearKnockThresholds() {
    std::memset(gSensors.knockCalibration, 0, sizeof gSensors.knockCalibration);
    gSensors.reserved3[0] = 0;
}

// A record outside the 21 bins (10,500 rpm or more, -500 or less in 6.01) counts
// nowhere.
void RaiseKnockThreshold(const KnockFromLog& way, const LogRecord& record) {
    int bin = static_cast<int>((static_cast<long long>(record.rpm) + way.rpmOffset) / KNOCK_BIN_RPM);
    if (bin < 0 || bin >= KNOCK_POINTS) return;
    int count = way.countOf(record.knock);
    if (gSensors.knockCalibration[bin] < count) gSensors.knockCalibration[bin] = Low16(count);
}

}  // namespace

void CalibrateKnockFromLog() {
    if (gLogCount == 0) return;
    ClearKnockThresholds();
    const KnockFromLog& way = KnockFromLogNow();
    for (int i = 0; i < gLogCount; i++) RaiseKnockThreshold(way, gLogRecords[i]);
    CallSwitchPage(PAGE_KNOCK_CALIBRATION);
}

// The view state is derived whenever the viewer handles a message; a selection
// older than the log now held (a shorter log read since) would move records from
// behind the count, so it changes nothing.
void CropLogToSelection() {
    if (gLogCount == 0 || gLogSelLast == 0) return;
    if (gLogSelFirst < 0 || gLogSelFirst > gLogSelLast || gLogSelLast >= gLogCount) return;
    gLogCount = gLogSelLast - gLogSelFirst + 1;
    std::memmove(gLogRecords, gLogRecords + gLogSelFirst, sizeof(LogRecord) * gLogCount);
    ClearLogViewState();
    CallRedrawCurrentPage();
}
