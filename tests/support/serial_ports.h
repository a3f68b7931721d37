// Pointing the program's COM ports at test devices: every port but the ones given
// is shut out (an empty TARNWICK_COM<n>), so the machine's own devices stay out.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

constexpr int LAST_TEST_PORT = 16;

inline void PointSerialPorts(const std::vector<std::pair<int, std::string>>& ports) {
    for (int n = 0; n <= LAST_TEST_PORT; n++) setenv(("TARNWICK_COM" + std::to_string(n)).c_str(), "", 1);
    for (const auto& [n, path] : ports) setenv(("TARNWICK_COM" + std::to_string(n)).c_str(), path.c_str(), 1);
}

// Back to the fixed table of devices.
inline void ForgetSerialPorts() {
    for (int n = 0; n <= LAST_TEST_PORT; n++) unsetenv(("TARNWICK_COM" + std::to_string(n)).c_str());
}
