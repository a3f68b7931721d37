// The stand-in unit's engine; see engine_model.h.
#include "tools/unit-sim/engine_model.h"

#include <algorithm>
#include <cmath>

namespace unitsim {

namespace {

// The cycle length is the sum of ThrottleAt's segments, 2 + 3 + 2 + 1 + 4 = 12 s; the map size
// matches the 24-row, 20-column images ComposeLiveFrame reads.
constexpr double kCycleSeconds = 12;
constexpr int kMapCols = 20, kMapRows = 24;

// Throttle along the cycle: 2 s idle, 3 s up to full, 2 s full, 1 s lift, 4 s cruise.
double ThrottleAt(double t) {
    // seconds only grows, so the time is folded into one cycle: t = 14 plays as t = 2.
    t = std::fmod(t, kCycleSeconds);
    if (t < 2) return 0;
    if (t < 5) return (t - 2) / 3 * 100;
    if (t < 7) return 100;
    if (t < 8) return 100 - (t - 7) * 90;
    return 25;
}

double Follow(double value, double target, double dt, double lagSeconds) {
    // First-order lag: each step closes the fraction 1 - e^(-dt/lag) of the gap, so a step as long
    // as the lag closes about 63% of it.
    return value + (target - value) * (1 - std::exp(-dt / lagSeconds));
}

int Clamp(double value, int lo, int hi) {
    return static_cast<int>(std::clamp(value, static_cast<double>(lo), static_cast<double>(hi)));
}

int16_t MapWord(const uint8_t* image, int row, int col) {
    int cell = row * kMapCols + col;
    return static_cast<int16_t>(image[2 * cell] | image[2 * cell + 1] << 8);
}

void PutWord(uint8_t* frame, int at, int value) {
    frame[at] = static_cast<uint8_t>(value & 0xFF);
    frame[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// A MAP sensor of 0.5..4.5 V over 20..250 kPa.
int MapCount(double kpa) {
    return Clamp(410 + (kpa - 20) / 230 * 3276, 0, 4095);
}

}  // namespace

void StepEngine(EngineModel* engine, double dt) {
    // Negative steps count as none, and a long gap between calls moves the engine by at most half
    // a second.
    dt = std::clamp(dt, 0.0, 0.5);
    engine->seconds += dt;
    engine->throttle = ThrottleAt(engine->seconds);
    // Targets run from 850 rpm and 30 kPa at zero throttle to 6850 rpm and 180 kPa at full
    // throttle.
    engine->rpm = Follow(engine->rpm, 850 + engine->throttle * 60, dt, 0.8);
    engine->mapKpa = Follow(engine->mapKpa, 30 + engine->throttle * 1.5, dt, 0.3);
}

void ComposeLiveFrame(const EngineModel& e, const uint8_t* emap, const uint8_t* fmap, uint8_t frame[LIVE_FRAME_SIZE]) {
    int mapRaw = MapCount(e.mapKpa);
    // Clamp truncates toward zero: 850 rpm gives 0.7, column 0; 6850 rpm gives 12.7, column 12.
    int col = Clamp(e.rpm / 500 - 1, 0, kMapCols - 1);
    // At 180 kPa the count is 2688, so the row is 2688 * 24 / 4096 = 15.75, row 15.
    int row = Clamp(mapRaw * kMapRows / 4096.0, 0, kMapRows - 1);
    int mafIn = Clamp(300 + e.rpm * e.mapKpa / 350, 0, 4095);
    frame[0] = static_cast<uint8_t>((e.rpm > 3000) | (e.mapKpa > 120) << 1 | (e.throttle > 80) << 2);
    frame[1] = 0;
    PutWord(frame, 2, Clamp(e.rpm, 0, 20000));
    PutWord(frame, 4, Clamp(e.rpm * 0.025, 0, 400));
    PutWord(frame, 6, mapRaw);
    PutWord(frame, 8, mafIn);
    PutWord(frame, 10, Clamp(mafIn + MapWord(emap, row, col), 0, 4095));
    PutWord(frame, 12, Clamp(410 + e.throttle * 32.76, 0, 4095));
    PutWord(frame, 14, Clamp(1500 + 100 * std::sin(e.seconds / 30), 0, 4095));
    PutWord(frame, 16, Clamp(2048 - e.throttle * 8, 0, 4095));
    frame[18] = static_cast<uint8_t>(Clamp(e.rpm * e.mapKpa / 12600, 0, 100));
    // Below 100 kPa the field is -5, sent through the int8_t cast as the byte 251.
    frame[19] = static_cast<uint8_t>(static_cast<int8_t>(Clamp(e.mapKpa > 100 ? (e.mapKpa - 100) / 2 : -5, -100, 100)));
    PutWord(frame, 20, MapWord(fmap, row, col) / 128 - 100);
    PutWord(frame, 22, Clamp(100 + (e.rpm > 5000 ? 40 * std::sin(e.seconds * 37) : 0), 0, 4095));
}

}  // namespace unitsim
