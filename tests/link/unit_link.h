// The fixture of the link tests: the stand-in unit on a pseudo-terminal as COM1,
// the program's port open on it, and the model and link state at their start.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/services/status_lines.h"
#include "app/services/ui_hooks.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "link/serial_port.h"
#include "model/block_sums.h"
#include "model/calibration.h"
#include "tools/unit-sim/unit_sim.h"

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline void ResetProgramState() {
    ClosePort();
    ClearCalibration();
    StoreStartupValues();
    ComputeBlockSums();
    gHeaderSentSum = gEMapSentSum = gFMapSentSum = gMethMapSentSum = gBoostMapSentSum = gSensorsSentSum = 0;
    gConnected = 0;
    gComPortNumber = 1;
    InitCommTimeouts();
    SetStatusLine(STATUS_ACTIVITY_LINE, "");
    SetStatusLine(STATUS_CONNECTION_LINE, "");
    gFillSettingPagesHook = nullptr;
}

class UnitLink : public ::testing::Test {
protected:
    explicit UnitLink(const unitsim::Options& options = unitsim::Options{}) : sim_(options) {}

    void SetUp() override {
        ResetProgramState();
        ASSERT_TRUE(sim_.Start());
        setenv("TARNWICK_COM1", sim_.DevicePath(), 1);
        ASSERT_EQ(OpenPort(), 1);
    }
    void TearDown() override {
        ClosePort();
        sim_.Stop();
        unsetenv("TARNWICK_COM1");
    }

    // Bytes waiting in the program's receive queue.
    uint32_t Queued() {
        plat::COMSTAT stat{};
        plat::ClearCommError(gComHandle, nullptr, &stat);
        return stat.cbInQue;
    }

    // Waits (at most a second) until the unit has received count requests.
    std::vector<unitsim::Request> WaitForRequests(size_t count) {
        Clock::time_point start = Clock::now();
        std::vector<unitsim::Request> requests = sim_.Requests();
        while (requests.size() < count && MsSince(start) < 1000) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            requests = sim_.Requests();
        }
        return requests;
    }

    std::vector<uint8_t> Buffer(int n) const { return std::vector<uint8_t>(gPacketBuffer, gPacketBuffer + n); }

    unitsim::UnitSim sim_;
};
