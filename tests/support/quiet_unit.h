// Waiting out the stand-in unit on the program's port between two steps of a test,
// so that the requests of each step are known exactly and no late reply is left for
// the next one.
//
// Requests and replies each keep their order on the pseudo-terminal, but a loaded
// machine can leave a request unread by the unit for a long while after the program
// sent it: only a marker sent behind it tells that the unit has it. Once the unit is
// done with everything before the marker, every reply is in the port's receive
// queue, and emptying that queue (as the program does whenever it opens the port)
// leaves nothing to come late.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "link/packets.h"
#include "link/serial_port.h"
#include "tools/unit-sim/unit_sim.h"
#include "wait.h"

// A command the unit does not know: it logs it and answers nothing.
constexpr uint8_t QUIET_MARKER = 0x7E;

// Waits until the unit has logged the marker and is done with every request before it.
inline void WaitForMarker(unitsim::UnitSim& unit) {
    EXPECT_TRUE(WaitUntil([&] {
        std::vector<unitsim::Request> requests = unit.Requests();
        return !requests.empty() && requests.back().command == QUIET_MARKER &&
               unit.HandledCount() == unit.ReceivedCount();
    }));
}

// Sends the marker on the program's open port and waits the unit out, then empties
// the program's receive queue; gives the requests the unit logged since it was last
// asked, the marker left out.
inline std::vector<unitsim::Request> Quiet(unitsim::UnitSim& unit) {
    EXPECT_EQ(SendCommand(QUIET_MARKER, 0), 1);
    WaitForMarker(unit);
    plat::PurgeComm(gComHandle, plat::PURGE_RXCLEAR);
    std::vector<unitsim::Request> requests = unit.TakeRequests();
    if (!requests.empty() && requests.back().command == QUIET_MARKER) requests.pop_back();
    return requests;
}

// The same while the program holds no port, as an idle link leaves it: the marker
// goes out on a handle of the test's own on COM<port>, closed again before the
// program opens the port once more. The unit's log keeps the marker. Nothing is
// sent when the port does not open (an unplugged unit).
inline void WaitOutUnit(unitsim::UnitSim& unit, int port) {
    ASSERT_EQ(gComHandle, 0) << "the program holds the port";
    plat::Handle handle = plat::CreateFile(("COM" + std::to_string(port)).c_str());
    if (handle == plat::INVALID_HANDLE_VALUE) return;
    const uint8_t marker[] = {REQUEST_PREFIX_1, REQUEST_PREFIX_2, QUIET_MARKER, 0,
                              static_cast<uint8_t>(REQUEST_PREFIX_1 + REQUEST_PREFIX_2 + QUIET_MARKER)};
    uint32_t written = 0;
    plat::WriteFile(handle, marker, sizeof marker, &written);
    EXPECT_EQ(written, sizeof marker);
    if (written == sizeof marker) WaitForMarker(unit);
    plat::CloseHandle(handle);
}
