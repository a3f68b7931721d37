// Inside the stand-in unit: its state, shared by the answering thread and the
// calls of the test or the executable, and the protocol steps that act on it.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/serial/pty.h"
#include "tools/unit-sim/engine_model.h"
#include "tools/unit-sim/unit_sim.h"

namespace unitsim {

using Clock = std::chrono::steady_clock;

constexpr size_t REQUEST_LOG_LIMIT = 4096;

struct UnitSim::State {
    mutable std::mutex lock;  // guards everything below but the parser's fields
    Options options;
    plat::PtyMaster pty;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<bool> unplugRequested{false};
    bool running = false;
    bool unplugged = false;
    std::array<std::vector<uint8_t>, BLOCK_COUNT> images;
    std::deque<Request> requests;
    int answered = 0;
    int received = 0;  // requests logged since the start
    int handled = 0;   // of those, the ones whose reply, if any, has gone out in full
    FirmwareState firmware;
    bool streaming = false;
    Clock::time_point nextFrameAt;
    std::array<uint8_t, LIVE_FRAME_SIZE> lastFrame{};
    EngineModel engine;
    Clock::time_point engineTime;
    std::deque<std::vector<uint8_t>> replacements;
    std::vector<std::array<uint8_t, LIVE_FRAME_SIZE>> heldFrames;
    size_t nextHeldFrame = 0;
    int streamFrames = 0;  // sent since the stream's start

    // The request being gathered; the answering thread's alone.
    std::vector<uint8_t> pending;
    Clock::time_point firstByteAt, lastByteAt;
};

// The length of the request that starts 0x13 0x14 command.
size_t RequestLength(uint8_t command);

// The request in its parts, for the log.
Request DescribeRequest(const std::vector<uint8_t>& bytes);

// What the unit does with a request whose checksum is right; gives the reply's data
// bytes, or nothing for requests it does not answer. Called with the lock held.
std::optional<std::vector<uint8_t>> ActOnRequest(UnitSim::State& s, const Request& request);

// The next live frame of the engine. Called with the lock held.
std::vector<uint8_t> NextLiveFrame(UnitSim::State& s);

// 0x11 0x12, data, trailing byte (the sum of every byte before it).
std::vector<uint8_t> FrameReply(const std::vector<uint8_t>& data);

void InitFirmwareState(FirmwareState* firmware);

}  // namespace unitsim
