// A clean log state for each test: an empty, zeroed buffer, the channel flags as
// at start-up, and a page-switch hook that records what the readers show.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/services/ui_hooks.h"
#include "logging/log_channels.h"
#include "logging/log_records.h"
#include "temp_dir.h"

inline int* const kChannelFlags[] = {
    &gShowRpm, &gShowBoost, &gShowThrottle, &gShowMafIn, &gShowMafOut, &gShowTemperature,
    &gShowAfr, &gShowSpeed, &gShowInjDuty, &gShowWgDuty, &gShowInjPulse, &gShowRpmPerSpeed,
    &gShowKnock, &gShowFuelCorr, &gShowEcuLoad, &gShowEcuIgnition, &gShowLsSwitches,
};
constexpr int CHANNEL_FLAG_COUNT = sizeof kChannelFlags / sizeof kChannelFlags[0];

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
