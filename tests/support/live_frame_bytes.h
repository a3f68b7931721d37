// The 24 data bytes of a release 6.01 live frame, composed from the frame's fields
// as the unit lays them out: 16-bit words little-endian, the injector duty one
// unsigned byte at 18 and the wastegate duty one signed byte at 19.
#pragma once

#include <array>
#include <cstdint>

#include "link/packets.h"

inline std::array<uint8_t, 24> LiveFrameBytes(const LiveFrame& f) {
    std::array<uint8_t, 24> bytes{};
    auto put = [&bytes](int at, int16_t word) {
        bytes[at] = static_cast<uint8_t>(word & 0xFF);
        bytes[at + 1] = static_cast<uint8_t>((word >> 8) & 0xFF);
    };
    bytes[0] = f.switchStates;
    bytes[1] = f.reserved;
    put(2, f.rpm);
    put(4, f.speed);
    put(6, f.mapRaw);
    put(8, f.mafInRaw);
    put(10, f.mafOutRaw);
    put(12, f.throttleRaw);
    put(14, f.iatRaw);
    put(16, f.afrRaw);
    bytes[18] = static_cast<uint8_t>(f.injDuty & 0xFF);
    bytes[19] = static_cast<uint8_t>(f.wgDuty);
    put(20, f.fuelCorr);
    put(22, f.knockRaw);
    return bytes;
}
