// Waiting out the stand-in unit on the program's open port between two steps of a
// test, so that the requests of each step are known exactly and no late reply is
// left for the next one.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "link/packets.h"
#include "link/serial_port.h"
#include "tools/unit-sim/unit_sim.h"
#include "wait.h"

// A command the unit does not know: it logs it and answers nothing.
constexpr uint8_t QUIET_MARKER = 0x7E;

// Sends the marker and waits until the unit is done with every request before it,
// then empties the program's receive queue; gives the requests the unit logged since
// it was last asked, the marker left out.
inline std::vector<unitsim::Request> Quiet(unitsim::UnitSim& unit) {
    EXPECT_EQ(SendCommand(QUIET_MARKER, 0), 1);
    EXPECT_TRUE(WaitUntil([&] {
        std::vector<unitsim::Request> requests = unit.Requests();
        return !requests.empty() && requests.back().command == QUIET_MARKER &&
               unit.HandledCount() == unit.ReceivedCount();
    }));
    plat::PurgeComm(gComHandle, plat::PURGE_RXCLEAR);
    std::vector<unitsim::Request> requests = unit.TakeRequests();
    if (!requests.empty() && requests.back().command == QUIET_MARKER) requests.pop_back();
    return requests;
}
