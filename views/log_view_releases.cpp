// The log viewer of each release; see log_view_releases.h.
#include "views/log_view_releases.h"

#include <iterator>

#include "logging/log_channels.h"
#include "resources/command_ids.h"

int gShowAcceleration = 0;
int gShowWheelHp = 0;

namespace {

const ViewerChannel kChannels601[] = {
    {&gShowRpm, ID_CHANNEL_RPM, PlotRpm},
    {&gShowBoost, ID_CHANNEL_BOOST, PlotBoost},
    {&gShowThrottle, ID_CHANNEL_THROTTLE, PlotThrottle},
    {&gShowMafIn, ID_CHANNEL_MAF_IN, PlotMafIn},
    {&gShowMafOut, ID_CHANNEL_MAF_OUT, PlotMafOut},
    {&gShowTemperature, ID_CHANNEL_TEMPERATURE, PlotTemperature},
    {&gShowAfr, ID_CHANNEL_AFR, PlotAfr},
    {&gShowSpeed, ID_CHANNEL_SPEED, PlotSpeed},
    {&gShowInjDuty, ID_CHANNEL_INJ_DUTY, PlotInjDuty},
    {&gShowWgDuty, ID_CHANNEL_WG_DUTY, PlotWgDuty},
    {&gShowInjPulse, ID_CHANNEL_INJ_PULSE, PlotInjPulse},
    {&gShowRpmPerSpeed, ID_CHANNEL_RPM_PER_SPEED, PlotRpmPerSpeed},
    {&gShowKnock, ID_CHANNEL_KNOCK, PlotKnock},
    {&gShowFuelCorr, ID_CHANNEL_FUEL_CORR, PlotFuelCorr},
    {&gShowEcuLoad, ID_CHANNEL_ECU_LOAD, PlotEcuLoad},
    {&gShowEcuIgnition, ID_CHANNEL_ECU_IGNITION, PlotEcuIgnition},
    {&gShowLsSwitches, ID_CHANNEL_LS_SWITCHES, nullptr},
};

// Release 5.03: no wastegate duty; the switched outputs drawn below the fuel correction.
const ViewerChannel kChannels503[] = {
    {&gShowRpm, ID_CHANNEL_RPM, PlotRpm},
    {&gShowBoost, ID_CHANNEL_BOOST, PlotBoost},
    {&gShowThrottle, ID_CHANNEL_THROTTLE, PlotThrottle},
    {&gShowMafIn, ID_CHANNEL_MAF_IN, PlotMafIn},
    {&gShowMafOut, ID_CHANNEL_MAF_OUT, PlotMafOut},
    {&gShowTemperature, ID_CHANNEL_TEMPERATURE, PlotTemperature},
    {&gShowAfr, ID_CHANNEL_AFR, PlotAfr},
    {&gShowSpeed, ID_CHANNEL_SPEED, PlotSpeed},
    {&gShowInjDuty, ID_CHANNEL_INJ_DUTY, PlotInjDuty},
    {&gShowInjPulse, ID_CHANNEL_INJ_PULSE, PlotInjPulse},
    {&gShowRpmPerSpeed, ID_CHANNEL_RPM_PER_SPEED, PlotRpmPerSpeed},
    {&gShowKnock, ID_CHANNEL_KNOCK, PlotKnock},
    {&gShowFuelCorr, ID_CHANNEL_FUEL_CORR, PlotFuelCorr},
    {&gShowLsSwitches, ID_CHANNEL_LS_SWITCHES, PlotLsSwitches},
    {&gShowEcuLoad, ID_CHANNEL_ECU_LOAD, PlotEcuLoad},
    {&gShowEcuIgnition, ID_CHANNEL_ECU_IGNITION, PlotEcuIgnition},
};

// Release 4.03: its own knock plot with the threshold line; no ECU channels.
const ViewerChannel kChannels403[] = {
    {&gShowRpm, ID_CHANNEL_RPM, PlotRpm},
    {&gShowBoost, ID_CHANNEL_BOOST, PlotBoost},
    {&gShowThrottle, ID_CHANNEL_THROTTLE, PlotThrottle},
    {&gShowMafIn, ID_CHANNEL_MAF_IN, PlotMafIn},
    {&gShowMafOut, ID_CHANNEL_MAF_OUT, PlotMafOut},
    {&gShowTemperature, ID_CHANNEL_TEMPERATURE, PlotTemperature},
    {&gShowAfr, ID_CHANNEL_AFR, PlotAfr},
    {&gShowSpeed, ID_CHANNEL_SPEED, PlotSpeed},
    {&gShowInjDuty, ID_CHANNEL_INJ_DUTY, PlotInjDuty},
    {&gShowInjPulse, ID_CHANNEL_INJ_PULSE, PlotInjPulse},
    {&gShowRpmPerSpeed, ID_CHANNEL_RPM_PER_SPEED, PlotRpmPerSpeed},
    {&gShowKnock, ID_CHANNEL_KNOCK, PlotKnockWithThresholds},
    {&gShowLsSwitches, ID_CHANNEL_LS_SWITCHES, PlotLsSwitches},
    {&gShowFuelCorr, ID_CHANNEL_FUEL_CORR, PlotFuelCorr},
};

// Releases 3.01 and 2.06: the two channels their reader derives in place of knock
// and the switched outputs.
const ViewerChannel kChannels301[] = {
    {&gShowRpm, ID_CHANNEL_RPM, PlotRpm},
    {&gShowBoost, ID_CHANNEL_BOOST, PlotBoost},
    {&gShowThrottle, ID_CHANNEL_THROTTLE, PlotThrottle},
    {&gShowMafIn, ID_CHANNEL_MAF_IN, PlotMafIn},
    {&gShowMafOut, ID_CHANNEL_MAF_OUT, PlotMafOut},
    {&gShowTemperature, ID_CHANNEL_TEMPERATURE, PlotTemperature},
    {&gShowAfr, ID_CHANNEL_AFR, PlotAfr},
    {&gShowSpeed, ID_CHANNEL_SPEED, PlotSpeed},
    {&gShowInjDuty, ID_CHANNEL_INJ_DUTY, PlotInjDuty},
    {&gShowInjPulse, ID_CHANNEL_INJ_PULSE, PlotInjPulse},
    {&gShowRpmPerSpeed, ID_CHANNEL_RPM_PER_SPEED, PlotRpmPerSpeed},
    {&gShowAcceleration, ID_CHANNEL_ACCELERATION, PlotAcceleration},
    {&gShowWheelHp, ID_CHANNEL_WHEEL_HP, PlotWheelHp},
    {&gShowFuelCorr, ID_CHANNEL_FUEL_CORR, PlotFuelCorr},
};

// 0x900000 and 0xFF0000 are dark and full blue (0x00BBGGRR).
const LogViewRelease kLogViewReleases[RELEASE_COUNT] = {
    {kChannels601, static_cast<int>(std::size(kChannels601)), 10, 0, LS_SWITCHES_FIVE_LINES, 0x900000},
    {kChannels503, static_cast<int>(std::size(kChannels503)), 30, 0, LS_SWITCHES_FIVE_LINES, 0x900000},
    {kChannels403, static_cast<int>(std::size(kChannels403)), 30, 1, LS_OUTPUTS_FOUR_BANDS, 0xFF0000},
    {kChannels301, static_cast<int>(std::size(kChannels301)), 30, 1, LS_SWITCHES_FIVE_LINES, 0x900000},
    {kChannels301, static_cast<int>(std::size(kChannels301)), 30, 1, LS_SWITCHES_FIVE_LINES, 0x900000},
};

}  // namespace

const LogViewRelease& LogViewReleaseNow() {
    return kLogViewReleases[ReleaseRow()];
}
