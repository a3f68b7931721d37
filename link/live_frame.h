// The live frame as each release's unit sends it, turned into the one LiveFrame
// every view reads.
#pragma once

#include <cstdint>

#include "link/packets.h"

// Data bytes of the release's live frame, polled or streamed: 24, or 22 where the
// unit sends no knock count.
int LiveFrameSize();

// The frame's data bytes into frame. Where bytes 18-19 are one signed 16-bit
// injector duty, the duty goes into injDuty as sent and wgDuty is 0; a frame
// without the knock count leaves knockRaw 0.
void DecodeLiveFrame(const uint8_t* data, LiveFrame* frame);
