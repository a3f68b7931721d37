// Derived channels of the 3.01 and 2.06 log reader; see log_derived_channels.h.
#include "logging/log_derived_channels.h"

#include "logging/log_records.h"
#include "logging/log_smoothing.h"
#include "model/conversions.h"

namespace {

// Every expression is formed in double precision; the constants written as floats
// are the program's single-precision values, the others double.
constexpr double KMH_TO_MS = 0.2777777777777778;
constexpr double QUARTER = 0.25;
constexpr int ACCEL_LAG = 32;     // records between the two speeds of a sample
constexpr int ACCEL_WINDOW = 64;  // samples a[i-32] .. a[i+31] in one mean
constexpr double ACCEL_MEAN = 0.015625;
constexpr int POWER_WINDOW = 8;  // powers W[i-4] .. W[i+3] in one mean
constexpr int POWER_HALF = POWER_WINDOW / 2;
constexpr double POWER_MEAN = 0.125;
constexpr double kMass = static_cast<double>(1500.0f);
constexpr double kRolling = static_cast<double>(0.013f);
constexpr double kDragArea = static_cast<double>(0.65f);
constexpr double kGravity = 9.8;
constexpr double kRollingPerSpeed = static_cast<double>(0.0074074073f);
constexpr double kAirPerCubedKmh = 0.013035090463527818;
constexpr double kKilowattsPerWatt = static_cast<double>(0.00136f);
constexpr double kWheelFactor = 1.1764705882352942;

int ClampCount(int count) {
    return count < 0 ? 0 : (count > LOG_CAPACITY ? LOG_CAPACITY : count);
}

// The speed difference is taken in 64 bits: speeds near the int limits must not overflow.
double AccelerationSample(int i) {
    if (i < ACCEL_LAG) return 0.0;
    long long change = static_cast<long long>(gLogRecords[i].speed) - gLogRecords[i - ACCEL_LAG].speed;
    return static_cast<double>(change) * 3 * KMH_TO_MS;
}

double WheelPower(const LogRecord& r) {
    double b = r.speed;
    double v = b * KMH_TO_MS;
    double p = (kMass * kRolling * kGravity * (1 + v * kRollingPerSpeed) + kMass * r.acceleration) * v +
               kDragArea * b * b * b * kAirPerCubedKmh;
    return p * kKilowattsPerWatt * kWheelFactor;
}

}  // namespace

void MeanLogThrottle(int count) {
    count = ClampCount(count);
    // Downward, so the three records before i still hold their values as read.
    for (int i = count - 1; i >= 0; i--) {
        double sum = gLogRecords[i].throttle;
        for (int back = 1; back <= 3; back++) sum += i - back >= 0 ? gLogRecords[i - back].throttle : 0.0f;
        gLogRecords[i].throttle = static_cast<float>(sum * QUARTER);
    }
}

void DeriveLogAcceleration(int count) {
    count = ClampCount(count);
    double samples[ACCEL_WINDOW];  // a[k] in slot k % 64, a[i-32] .. a[i+31] for record i
    for (int k = 0; k < ACCEL_WINDOW - 1 && k < count; k++) samples[k] = AccelerationSample(k);
    for (int i = 0; i < count; i++) {
        gLogRecords[i].acceleration = 0.0f;
        if (i < ACCEL_LAG || i > count - ACCEL_LAG) continue;
        samples[(i + ACCEL_LAG - 1) % ACCEL_WINDOW] = AccelerationSample(i + ACCEL_LAG - 1);
        double sum = 0.0;
        for (int k = i - ACCEL_LAG; k < i + ACCEL_LAG; k++) sum += samples[k % ACCEL_WINDOW];
        gLogRecords[i].acceleration = static_cast<float>(sum * ACCEL_MEAN);
    }
}

void DeriveLogWheelHp(int count) {
    count = ClampCount(count);
    double powers[POWER_WINDOW];  // W[k] in slot k % 8, W[i-4] .. W[i+3] for record i
    for (int k = 0; k < POWER_WINDOW - 1 && k < count; k++) powers[k] = WheelPower(gLogRecords[k]);
    for (int i = 0; i < count; i++) {
        gLogRecords[i].wheelHp = 0;
        if (i < POWER_HALF || i > count - POWER_HALF) continue;
        powers[(i + POWER_HALF - 1) % POWER_WINDOW] = WheelPower(gLogRecords[i + POWER_HALF - 1]);
        double sum = 0.0;
        for (int k = i - POWER_HALF; k < i + POWER_HALF; k++) sum += powers[k % POWER_WINDOW];
        gLogRecords[i].wheelHp = TruncateToInt(sum * POWER_MEAN);
    }
}

void DeriveLogChannels(int count) {
    MeanLogThrottle(count);
    SmoothLogSpeeds(count);
    DeriveLogAcceleration(count);
    DeriveLogWheelHp(count);
}
