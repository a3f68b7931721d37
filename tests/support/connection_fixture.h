// The fixture of the tests that drive the connection tick against stand-in units on
// pseudo-terminals: the program's start and reset operations, and steps that hold on
// a loaded machine.
//
// A loaded machine can hold a unit back past the receiver's 20 ms. The steps then
// let the program do what it does about it (try again, search again) and the tests
// assert what the behaviour fixes: orders, counts and outcomes, never how fast.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "window_state/page_state.h"
#include "link/connection_tick.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "link/serial_port.h"
#include "link_events.h"
#include "live_frame_bytes.h"
#include "program_state.h"
#include "quiet_unit.h"
#include "serial_ports.h"
#include "tools/unit-sim/unit_sim.h"
#include "unit_requests.h"
#include "wait.h"

class ConnectionTest : public ::testing::Test {
protected:
    // The model, the link and the pages as the program starts them.
    void SetUp() override {
        ResetProgramState();
        ResetPageState();
        events_.Clear();
    }
    void TearDown() override {
        ClosePort();
        ForgetSerialPorts();
    }

    // Identity attempts on the one port of the unit until `done` holds after one. A
    // reply that missed its receive fails the attempt and, one port being a full
    // pass, sends the link idle: the unit is waited out, then "Connect" is pressed.
    template <typename Done>
    void AttemptUntil(unitsim::UnitSim& unit, Done done) {
        EXPECT_TRUE(WaitUntil([&] {
            if (gLinkIdle) {
                WaitOutUnit(unit, gComPortNumber);
                ConnectLink();
            }
            ConnectionTick();
            return done();
        }));
    }
    void ConnectTo(unitsim::UnitSim& unit) {
        AttemptUntil(unit, [] { return gConnected == 1; });
        ASSERT_EQ(gConnected, 1);
    }
    // Starts the unit and connects to it as COM1, the only port, as the program
    // starts its search.
    void Connect(unitsim::UnitSim& unit) {
        ASSERT_TRUE(unit.Start());
        PointSerialPorts({{1, unit.DevicePath()}});
        StartPortSearch();
        ConnectTo(unit);
    }

    // A loaded machine can hold the unit back past all three tries of a poll, and
    // the link goes idle. The steps of a test that need the link throughout are
    // made again then, once connected again: false from a step says so.
    bool StillConnected(unitsim::UnitSim& unit) {
        if (!gLinkIdle) return true;
        ConnectTo(unit);
        return false;
    }
    bool TicksStayConnected(unitsim::UnitSim& unit, int n) {
        for (int i = 0; i < n; i++) {
            ConnectionTick();
            if (!StillConnected(unit)) return false;
        }
        return true;
    }
    template <typename Step>
    void UntilConnectedThroughout(Step step) {
        EXPECT_TRUE(WaitUntil(step, 4 * EVENT_DEADLINE_MS));
    }

    // Ticks, each after `before`, until the polled frame is the one the unit now
    // holds; every later poll brings that one too, since replies come in order.
    template <typename Before>
    void TickUntilFrame(unitsim::UnitSim& unit, const std::array<uint8_t, 24>& frame, Before before) {
        EXPECT_TRUE(WaitUntil([&] {
            before();
            ConnectionTick();
            return StillConnected(unit) && LiveFrameBytes(gLiveFrame) == frame;
        }));
    }
    void TickUntilFrame(unitsim::UnitSim& unit, const std::array<uint8_t, 24>& frame) {
        TickUntilFrame(unit, frame, [] {});
    }

    LinkEvents events_;
};
