// A small engine for the stand-in unit: a drive cycle of idle, full throttle, lift
// and cruise, with engine speed and manifold pressure following the throttle with
// some lag, turned into the 24 bytes of a live frame.
#pragma once

#include <cstdint>

namespace unitsim {

constexpr int LIVE_FRAME_SIZE = 24;

struct EngineModel {
    double seconds = 2;     // time along the drive cycle: starts as the first pull begins
    double throttle = 0;    // percent
    double rpm = 850;
    double mapKpa = 30;     // absolute manifold pressure
};

// Moves the engine on by dt seconds (at most half a second at a time).
void StepEngine(EngineModel* engine, double dt);

// The live frame of the engine as it stands. The two maps are the unit's own
// images (little-endian words, row-major, 24 rows by 20 columns): the MAF output
// follows the e-map cell under the engine, the fuel correction the fuel map's.
void ComposeLiveFrame(const EngineModel& engine, const uint8_t* emap, const uint8_t* fmap,
                      uint8_t frame[LIVE_FRAME_SIZE]);

}  // namespace unitsim
