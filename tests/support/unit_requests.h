// The requests the stand-in unit received, by command.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/unit-sim/unit_sim.h"

// Counts the requests whose command byte matches, each repeat included; an empty list gives 0.
inline int CountCommand(const std::vector<unitsim::Request>& requests, uint8_t command) {
    int n = 0;
    for (const unitsim::Request& r : requests) n += r.command == command;
    return n;
}

// Gives one command per request, in the order given, repeats kept.
inline std::vector<uint8_t> CommandsOf(const std::vector<unitsim::Request>& requests) {
    std::vector<uint8_t> commands;
    for (const unitsim::Request& r : requests) commands.push_back(r.command);
    return commands;
}
