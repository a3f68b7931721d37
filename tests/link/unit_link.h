// The fixture of the link tests: the stand-in unit on a pseudo-terminal as COM1,
// the program's port open on it, and the model and link state at their start.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "window_state/status_lines.h"
#include "window_state/ui_hooks.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "link/serial_port.h"
#include "model/block_sums.h"
#include "model/calibration.h"
#include "program_state.h"
#include "tools/unit-sim/unit_sim.h"
#include "unit_requests.h"
#include "wait.h"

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

    // Waits until the unit has received count requests.
    std::vector<unitsim::Request> WaitForRequests(size_t count) {
        std::vector<unitsim::Request> requests;
        WaitUntil([&] { return (requests = sim_.Requests()).size() >= count; });
        return requests;
    }

    // The reply to the one request just sent, however late a loaded machine lets it
    // come: receives again, without asking again, until it is there. 1 or 0.
    int AwaitReply(int n) {
        return WaitUntil([n] { return ReceiveReply(n) == 1; }) ? 1 : 0;
    }

    // Waits until the unit is done with the given number of requests (counted from
    // its start), then empties the receive queue: a reply that came too late for its
    // receive is not left for the next one.
    void Settle(int requestsSent) {
        EXPECT_TRUE(WaitUntil([&] { return sim_.HandledCount() >= requestsSent; }));
        plat::PurgeComm(gComHandle, plat::PURGE_RXCLEAR);
    }

    std::vector<uint8_t> Buffer(int n) const { return std::vector<uint8_t>(gPacketBuffer, gPacketBuffer + n); }

    unitsim::UnitSim sim_;
};
