// A clean log state for each test: an empty, zeroed buffer, the channel flags as
// at start-up, and a page-switch hook that records what the readers show.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "window_state/ui_hooks.h"
#include "logging/log_channels.h"
#include "logging/log_records.h"
#include "model/release.h"
#include "temp_dir.h"

inline int* const kChannelFlags[] = {
    &gShowRpm, &gShowBoost, &gShowThrottle, &gShowMafIn, &gShowMafOut, &gShowTemperature,
    &gShowAfr, &gShowSpeed, &gShowInjDuty, &gShowWgDuty, &gShowInjPulse, &gShowRpmPerSpeed,
    &gShowKnock, &gShowFuelCorr, &gShowEcuLoad, &gShowEcuIgnition, &gShowLsSwitches,
};
constexpr int CHANNEL_FLAG_COUNT = sizeof kChannelFlags / sizeof kChannelFlags[0];

// The records that tests/fixtures/logs/written*.log hold (each release's file its
// leading columns); the third one is wider than every column's width.
inline void StoreWrittenRecords() {
    gLogRecords[0] = {850,  0,    -0.62f, 1.05f, 1.2f, 0.0f, 25,    14.7f, 2.5f, 0.0f,
                      9.5f, 7.5f, 0.0f,   0.12f, 0,    12,   10.5f, 3.0f,  0.0f, 0};
    gLogRecords[1] = {3500, 87, 0.85f,  3.41f, 3.75f, 64.3f, -7,     11.8f, 55.5f, 33.3f,
                      0,    0,  -12.6f, 1.07f, 5,     140,   -2.25f, 0,     0.0f,  0};
    gLogRecords[2] = {123456, 1234, 12.345678f, 5.0f,  0.004f, 100.0f, 1000,     9.99f, 100.0f, 99.9f,
                      0,      0,    150.0f,     4.99f, 15,     -1,     123.456f, 0,     0.0f,   0};
    gLogCount = 3;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(gLogRecords, 0, sizeof gLogRecords);
        gLogCount = 0;
        gLogIsMdl = 0;
        for (int k = 0; k < CHANNEL_FLAG_COUNT; k++) savedFlags[k] = *kChannelFlags[k];
        switchCalls = 0;
        lastPage = 0;
        gSwitchPageHook = [](int page) {
            switchCalls++;
            lastPage = page;
        };
    }
    void TearDown() override {
        gRelease = RELEASE_601;
        gSwitchPageHook = nullptr;
        for (int k = 0; k < CHANNEL_FLAG_COUNT; k++) *kChannelFlags[k] = savedFlags[k];
    }
    std::string Fixture(const char* name) { return std::string(TARNWICK_FIXTURES "/logs/") + name; }
    // The magic line and the column header of a version "5.0" log, for files composed inline.
    std::string Head5() { return ReadWholeFile(Fixture("empty.log")); }

    static inline int switchCalls = 0;
    static inline int lastPage = 0;
    int savedFlags[CHANNEL_FLAG_COUNT] = {};
    TempDir dir;
};
