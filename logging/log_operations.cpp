// Knock calibration from the log and the crop; see log_operations.h.
#include "logging/log_operations.h"

#include <cstring>

#include "app/services/page_numbers.h"
#include "app/services/ui_hooks.h"
#include "logging/log_records.h"
#include "logging/log_view_state.h"
#include "model/calibration.h"
#include "model/conversions.h"

namespace {

constexpr int KNOCK_BIN_RPM = 500;
// 1.1 as a single-precision constant; the product is rounded to single precision.
constexpr double kKnockMargin = static_cast<double>(1.1f);

void ClearKnockThresholds() {
    std::memset(gSensors.knockCalibration, 0, sizeof gSensors.knockCalibration);
    gSensors.reserved3[0] = 0;
}

// A record outside the 21 bins (10,500 rpm or more, -500 or less) counts nowhere.
void RaiseKnockThreshold(const LogRecord& record) {
    int bin = record.rpm / KNOCK_BIN_RPM;
    if (bin < 0 || bin >= KNOCK_POINTS) return;
    int count = VoltsToRaw(static_cast<float>(record.knock * kKnockMargin));
    if (gSensors.knockCalibration[bin] < count) gSensors.knockCalibration[bin] = Low16(count);
}

}  // namespace

void CalibrateKnockFromLog() {
    if (gLogCount == 0) return;
    ClearKnockThresholds();
    for (int i = 0; i < gLogCount; i++) RaiseKnockThreshold(gLogRecords[i]);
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
