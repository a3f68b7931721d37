// The live frame by release; see live_frame.h.
#include "link/live_frame.h"

#include <cstring>

#include "link/link_releases.h"

namespace {

// The wire offsets of the fields after the bytes copied as they come.
constexpr int WIRE_INJ_DUTY = 18, WIRE_WG_DUTY = 19, WIRE_FUEL_CORR = 20, WIRE_KNOCK = 22;

int16_t WordAt(const uint8_t* data, int offset) {
    int16_t word;
    std::memcpy(&word, data + offset, sizeof word);
    return word;
}

}  // namespace

int LiveFrameSize() {
    return LiveFrameReleaseNow().size;
}

void DecodeLiveFrame(const uint8_t* data, LiveFrame* frame) {
    const LiveFrameRelease& release = LiveFrameReleaseNow();
    *frame = LiveFrame{};
    std::memcpy(frame, data, LIVE_FRAME_AS_SENT);
    if (release.dutyWord) {
        frame->injDuty = WordAt(data, WIRE_INJ_DUTY);
    } else {
        frame->injDuty = data[WIRE_INJ_DUTY];
        frame->wgDuty = static_cast<int8_t>(data[WIRE_WG_DUTY]);
    }
    frame->fuelCorr = WordAt(data, WIRE_FUEL_CORR);
    if (release.size > WIRE_KNOCK) frame->knockRaw = WordAt(data, WIRE_KNOCK);
}
