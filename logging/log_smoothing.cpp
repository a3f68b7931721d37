// Smoothing after a .log read; see log_smoothing.h.
#include "logging/log_smoothing.h"

#include "logging/log_records.h"

namespace {

// The factor is the single-precision constant, widened; the sum and product are
// formed in double and the result stored as float.
constexpr double kThird = static_cast<double>(0.33333334f);

void AverageField(float LogRecord::* field, int count) {
    for (int i = 3; i <= count - 3; i++) {
        double sum = static_cast<double>(gLogRecords[i + 1].*field) + gLogRecords[i - 1].*field +
                     gLogRecords[i].*field;
        gLogRecords[i].*field = static_cast<float>(sum * kThird);
    }
}

int ClampCount(int count) { return count < 0 ? 0 : (count > LOG_CAPACITY ? LOG_CAPACITY : count); }

}  // namespace

void SmoothLogSpeeds(int count) {
    count = ClampCount(count);
    if (count < 7) return;
    // The speeds as read of the three records before i, record j in slot j % 3;
    // the records from i on are not yet replaced.
    int asRead[3] = {gLogRecords[0].speed, gLogRecords[1].speed, gLogRecords[2].speed};
    for (int i = 3; i <= count - 4; i++) {
        int own = gLogRecords[i].speed;
        // 64-bit sum: speeds near the 32-bit limits must not overflow.
        long long sum = static_cast<long long>(asRead[i % 3]) + 2LL * asRead[(i - 1) % 3] + own +
                        gLogRecords[i + 3].speed;
        asRead[i % 3] = own;
        gLogRecords[i].speed = static_cast<int>(sum / 5);
    }
}

void AverageLogThreePoints(int count) {
    count = ClampCount(count);
    AverageField(&LogRecord::boost, count);
    AverageField(&LogRecord::injDuty, count);
    AverageField(&LogRecord::ecuIgnition, count);
}

void AverageLogBoost(int count) {
    AverageField(&LogRecord::boost, ClampCount(count));
}

void SmoothLogSpeedsAndBoost(int count) {
    SmoothLogSpeeds(count);
    AverageLogBoost(count);
}

void SmoothLog(int count) {
    SmoothLogSpeeds(count);
    AverageLogThreePoints(count);
}
