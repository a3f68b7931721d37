// The knock threshold between calibration points; see knock_threshold.h.
#include "model/knock_threshold.h"

#include "model/calibration.h"

namespace {

constexpr int RPM_PER_POINT = 500;
constexpr int LAST_POINT = KNOCK_POINTS - 1;
constexpr double kWeightScale = static_cast<double>(0.002f);  // 1/500 as a single-precision constant

}  // namespace

// (t[i] x (500 - r) + t[i+1] x r) x 0.002 with i = rpm / 500 and r its remainder. A
// negative speed would interpolate beyond the first point (and below -499 rpm read
// before the table); 10,000 rpm and above would read past the last one. Both are
// held at the nearest end point instead.
float KnockThresholdAtRpm(int rpm) {
    const int16_t* t = gSensors.knockCalibration;
    if (rpm < 0) return t[0];
    if (rpm >= LAST_POINT * RPM_PER_POINT) return t[LAST_POINT];
    int i = rpm / RPM_PER_POINT, r = rpm % RPM_PER_POINT;
    int weighted = t[i] * (RPM_PER_POINT - r) + t[i + 1] * r;
    return static_cast<float>(weighted * kWeightScale);
}
