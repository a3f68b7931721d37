// Waiting in tests for what another thread or the program brings about: a generous
// deadline, so that a slow, loaded machine makes a test slower but never fails it.
#pragma once

#include <chrono>
#include <thread>

using Clock = std::chrono::steady_clock;

// Far longer than anything waited for takes on an idle machine.
constexpr int EVENT_DEADLINE_MS = 5000;

inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Checks the condition until it holds or the deadline has passed; gives whether it held.
template <typename Condition>
bool WaitUntil(Condition condition, int deadlineMs = EVENT_DEADLINE_MS) {
    Clock::time_point start = Clock::now();
    while (!condition()) {
        if (MsSince(start) > deadlineMs) return condition();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}
