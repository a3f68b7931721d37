// The live frame by release; see live_frame.h.
#include "link/live_frame.h"

#include <algorithm>
#include <cstring>

#include "link/link_releases.h"

int LiveFrameSize() {
    return LiveFrameReleaseNow().size;
}

void DecodeLiveFrame(const uint8_t* data, LiveFrame* frame) {
    const LiveFrameRelease& release = LiveFrameReleaseNow();
    *frame = LiveFrame{};
    std::memcpy(frame, data, static_cast<size_t>(std::min<int>(release.size, sizeof *frame)));
    if (!release.dutyWord) return;
    int16_t duty;
    std::memcpy(&duty, data + offsetof(LiveFrame, injDuty), sizeof duty);
    frame->injDuty = static_cast<uint8_t>(std::clamp<int>(duty, 0, UINT8_MAX));
    frame->wgDuty = 0;
}
