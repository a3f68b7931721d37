// The log buffer: one log of at most LOG_CAPACITY samples in a fixed global array,
// with the count of valid records and where the log came from.
#pragma once

#include <cstddef>
#include <cstdint>

// One logged sample. Every field is 32 bits wide and the order is fixed: the
// readers, the recorder, the plots and the map operations all use these fields.
struct LogRecord {
    int32_t rpm;          // engine speed, rpm
    int32_t speed;        // vehicle speed, km/h
    float boost;          // manifold gauge pressure, bar
    float mafIn;          // MAF input signal, volts (air flow after a .mdl read)
    float mafOut;         // synthesised MAF output signal, volts
    float throttle;       // throttle opening, percent
    int32_t temperature;  // intake-air temperature, deg C (ignition angle after a .mdl read)
    float afr;            // air-fuel ratio
    float injDuty;        // injector duty, percent
    float wgDuty;         // wastegate solenoid duty, percent
    float injPulse;       // injector pulse, ms: the Inj.Pulse plot computes it; never in a file
    float rpmPerSpeed;    // smoothed rpm per km/h: the RPM/Speed plot computes it; never in a file
    float fuelCorr;       // fuel correction, percent (load after a .mdl read)
    float knock;          // knock sensor signal, volts
    int32_t flags;        // switched-output states, bit 0 = output A .. bit 3 = output D
    int32_t ecuLoad;      // ECU load
    float ecuIgnition;    // ECU ignition angle, degrees
    float scratch;        // work value of the RPM/Speed plot, no meaning between operations
    // Channels the log reader of releases 3.01 and 2.06 derives; 0 in the others.
    float acceleration;  // mean acceleration over 64 records, m/s2
    int32_t wheelHp;     // wheel power, hp, mean over 8 records
};

static_assert(sizeof(float) == 4, "log fields are 32 bits");
static_assert(sizeof(LogRecord) == 20 * 4, "twenty 32-bit fields, no padding");
static_assert(offsetof(LogRecord, rpm) == 0 && offsetof(LogRecord, speed) == 4 && offsetof(LogRecord, boost) == 8 &&
                  offsetof(LogRecord, mafIn) == 12 && offsetof(LogRecord, mafOut) == 16 &&
                  offsetof(LogRecord, throttle) == 20 && offsetof(LogRecord, temperature) == 24 &&
                  offsetof(LogRecord, afr) == 28 && offsetof(LogRecord, injDuty) == 32 &&
                  offsetof(LogRecord, wgDuty) == 36 && offsetof(LogRecord, injPulse) == 40 &&
                  offsetof(LogRecord, rpmPerSpeed) == 44 && offsetof(LogRecord, fuelCorr) == 48 &&
                  offsetof(LogRecord, knock) == 52 && offsetof(LogRecord, flags) == 56 &&
                  offsetof(LogRecord, ecuLoad) == 60 && offsetof(LogRecord, ecuIgnition) == 64 &&
                  offsetof(LogRecord, scratch) == 68 && offsetof(LogRecord, acceleration) == 72 &&
                  offsetof(LogRecord, wheelHp) == 76,
              "fields in their fixed order");

constexpr int LOG_CAPACITY = 60000;

// Records 0..gLogCount-1 are the log, in time order; the slots behind them keep
// whatever an earlier, longer log left there. All zero at start-up.
extern LogRecord gLogRecords[LOG_CAPACITY];
// Number of valid records, 0..LOG_CAPACITY.
extern int gLogCount;
// 1 after a .mdl file was read, 0 after a .log file (0 at start-up).
extern int gLogIsMdl;
