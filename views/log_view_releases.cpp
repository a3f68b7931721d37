// The log viewer of each release; see log_view_releases.h.
#include "views/log_view_releases.h"

#include "logging/log_channels.h"
#include "resources/command_ids.h"

// Both flags are reached only through the rows of kChannels301, which the 3.01 and 2.06 rows
// share, so showing either channel under one of those releases leaves it shown under the other. No
// other release's table names them, so under those releases their toggle commands find no row and
// ToggleChannel gives 0, passing the command on to DefWindowProc.
int gShowAcceleration = 0;
int gShowWheelHp = 0;

namespace {

// Release 6.01's stacking order, top to bottom, which VisiblePlots, the menu's check marks and
// ToggleChannel each walk in turn. Each command appears once, so a toggle flips exactly one flag.
// Of the 17 rows, 16 carry a plot, exactly MAX_PLOTS in the viewer; with every channel shown, a
// further plotted row would be dropped from the stack by VisiblePlots' cap. The last row has no
// plot, yet ToggleChannel still flips gShowLsSwitches; since every table points at that same flag,
// the state carries over to 5.03 and 4.03, which draw it.
const ViewerChannel kChannels601[] = {
    {.flag = &gShowRpm, .command = ID_CHANNEL_RPM, .plot = PlotRpm},
    {.flag = &gShowBoost, .command = ID_CHANNEL_BOOST, .plot = PlotBoost},
    {.flag = &gShowThrottle, .command = ID_CHANNEL_THROTTLE, .plot = PlotThrottle},
    {.flag = &gShowMafIn, .command = ID_CHANNEL_MAF_IN, .plot = PlotMafIn},
    {.flag = &gShowMafOut, .command = ID_CHANNEL_MAF_OUT, .plot = PlotMafOut},
    {.flag = &gShowTemperature, .command = ID_CHANNEL_TEMPERATURE, .plot = PlotTemperature},
    {.flag = &gShowAfr, .command = ID_CHANNEL_AFR, .plot = PlotAfr},
    {.flag = &gShowSpeed, .command = ID_CHANNEL_SPEED, .plot = PlotSpeed},
    {.flag = &gShowInjDuty, .command = ID_CHANNEL_INJ_DUTY, .plot = PlotInjDuty},
    {.flag = &gShowWgDuty, .command = ID_CHANNEL_WG_DUTY, .plot = PlotWgDuty},
    {.flag = &gShowInjPulse, .command = ID_CHANNEL_INJ_PULSE, .plot = PlotInjPulse},
    {.flag = &gShowRpmPerSpeed, .command = ID_CHANNEL_RPM_PER_SPEED, .plot = PlotRpmPerSpeed},
    {.flag = &gShowKnock, .command = ID_CHANNEL_KNOCK, .plot = PlotKnock},
    {.flag = &gShowFuelCorr, .command = ID_CHANNEL_FUEL_CORR, .plot = PlotFuelCorr},
    {.flag = &gShowEcuLoad, .command = ID_CHANNEL_ECU_LOAD, .plot = PlotEcuLoad},
    {.flag = &gShowEcuIgnition, .command = ID_CHANNEL_ECU_IGNITION, .plot = PlotEcuIgnition},
    {.flag = &gShowLsSwitches, .command = ID_CHANNEL_LS_SWITCHES, .plot = nullptr},
};

// Release 5.03: no wastegate duty; the switched outputs drawn below the fuel correction.
const ViewerChannel kChannels503[] = {
    {.flag = &gShowRpm, .command = ID_CHANNEL_RPM, .plot = PlotRpm},
    {.flag = &gShowBoost, .command = ID_CHANNEL_BOOST, .plot = PlotBoost},
    {.flag = &gShowThrottle, .command = ID_CHANNEL_THROTTLE, .plot = PlotThrottle},
    {.flag = &gShowMafIn, .command = ID_CHANNEL_MAF_IN, .plot = PlotMafIn},
    {.flag = &gShowMafOut, .command = ID_CHANNEL_MAF_OUT, .plot = PlotMafOut},
    {.flag = &gShowTemperature, .command = ID_CHANNEL_TEMPERATURE, .plot = PlotTemperature},
    {.flag = &gShowAfr, .command = ID_CHANNEL_AFR, .plot = PlotAfr},
    {.flag = &gShowSpeed, .command = ID_CHANNEL_SPEED, .plot = PlotSpeed},
    {.flag = &gShowInjDuty, .command = ID_CHANNEL_INJ_DUTY, .plot = PlotInjDuty},
    {.flag = &gShowInjPulse, .command = ID_CHANNEL_INJ_PULSE, .plot = PlotInjPulse},
    {.flag = &gShowRpmPerSpeed, .command = ID_CHANNEL_RPM_PER_SPEED, .plot = PlotRpmPerSpeed},
    {.flag = &gShowKnock, .command = ID_CHANNEL_KNOCK, .plot = PlotKnock},
    {.flag = &gShowFuelCorr, .command = ID_CHANNEL_FUEL_CORR, .plot = PlotFuelCorr},
    {.flag = &gShowLsSwitches, .command = ID_CHANNEL_LS_SWITCHES, .plot = PlotLsSwitches},
    {.flag = &gShowEcuLoad, .command = ID_CHANNEL_ECU_LOAD, .plot = PlotEcuLoad},
    {.flag = &gShowEcuIgnition, .command = ID_CHANNEL_ECU_IGNITION, .plot = PlotEcuIgnition},
};

// Release 4.03: its own knock plot with the threshold line; no ECU channels.
const ViewerChannel kChannels403[] = {
    {.flag = &gShowRpm, .command = ID_CHANNEL_RPM, .plot = PlotRpm},
    {.flag = &gShowBoost, .command = ID_CHANNEL_BOOST, .plot = PlotBoost},
    {.flag = &gShowThrottle, .command = ID_CHANNEL_THROTTLE, .plot = PlotThrottle},
    {.flag = &gShowMafIn, .command = ID_CHANNEL_MAF_IN, .plot = PlotMafIn},
    {.flag = &gShowMafOut, .command = ID_CHANNEL_MAF_OUT, .plot = PlotMafOut},
    {.flag = &gShowTemperature, .command = ID_CHANNEL_TEMPERATURE, .plot = PlotTemperature},
    {.flag = &gShowAfr, .command = ID_CHANNEL_AFR, .plot = PlotAfr},
    {.flag = &gShowSpeed, .command = ID_CHANNEL_SPEED, .plot = PlotSpeed},
    {.flag = &gShowInjDuty, .command = ID_CHANNEL_INJ_DUTY, .plot = PlotInjDuty},
    {.flag = &gShowInjPulse, .command = ID_CHANNEL_INJ_PULSE, .plot = PlotInjPulse},
    {.flag = &gShowRpmPerSpeed, .command = ID_CHANNEL_RPM_PER_SPEED, .plot = PlotRpmPerSpeed},
    {.flag = &gShowKnock, .command = ID_CHANNEL_KNOCK, .plot = PlotKnockWithThresholds},
    {.flag = &gShowLsSwitches, .command = ID_CHANNEL_LS_SWITCHES, .plot = PlotLsSwitches},
    {.flag = &gShowFuelCorr, .command = ID_CHANNEL_FUEL_CORR, .plot = PlotFuelCorr},
};

// Releases 3.01 and 2.06: the two channels their reader derives in place of knock
// and the switched outputs.
const ViewerChannel kChannels301[] = {
    {.flag = &gShowRpm, .command = ID_CHANNEL_RPM, .plot = PlotRpm},
    {.flag = &gShowBoost, .command = ID_CHANNEL_BOOST, .plot = PlotBoost},
    {.flag = &gShowThrottle, .command = ID_CHANNEL_THROTTLE, .plot = PlotThrottle},
    {.flag = &gShowMafIn, .command = ID_CHANNEL_MAF_IN, .plot = PlotMafIn},
    {.flag = &gShowMafOut, .command = ID_CHANNEL_MAF_OUT, .plot = PlotMafOut},
    {.flag = &gShowTemperature, .command = ID_CHANNEL_TEMPERATURE, .plot = PlotTemperature},
    {.flag = &gShowAfr, .command = ID_CHANNEL_AFR, .plot = PlotAfr},
    {.flag = &gShowSpeed, .command = ID_CHANNEL_SPEED, .plot = PlotSpeed},
    {.flag = &gShowInjDuty, .command = ID_CHANNEL_INJ_DUTY, .plot = PlotInjDuty},
    {.flag = &gShowInjPulse, .command = ID_CHANNEL_INJ_PULSE, .plot = PlotInjPulse},
    {.flag = &gShowRpmPerSpeed, .command = ID_CHANNEL_RPM_PER_SPEED, .plot = PlotRpmPerSpeed},
    {.flag = &gShowAcceleration, .command = ID_CHANNEL_ACCELERATION, .plot = PlotAcceleration},
    {.flag = &gShowWheelHp, .command = ID_CHANNEL_WHEEL_HP, .plot = PlotWheelHp},
    {.flag = &gShowFuelCorr, .command = ID_CHANNEL_FUEL_CORR, .plot = PlotFuelCorr},
};

// 0x900000 and 0xFF0000 are dark and full blue (0x00BBGGRR).
const LogViewRelease kLogViewReleases[RELEASE_COUNT] = {
    // 6.01
    {.channels = kChannels601,
     .channelCount = RowCount(kChannels601),
     .rpmPerSpeedAbove = 10,
     .integerRpmPerSpeed = 0,
     .lsForm = LS_SWITCHES_FIVE_LINES,
     .switchBarColour = 0x900000},
    // 5.03
    {.channels = kChannels503,
     .channelCount = RowCount(kChannels503),
     .rpmPerSpeedAbove = 30,
     .integerRpmPerSpeed = 0,
     .lsForm = LS_SWITCHES_FIVE_LINES,
     .switchBarColour = 0x900000},
    // 4.03
    {.channels = kChannels403,
     .channelCount = RowCount(kChannels403),
     .rpmPerSpeedAbove = 30,
     .integerRpmPerSpeed = 1,
     .lsForm = LS_OUTPUTS_FOUR_BANDS,
     .switchBarColour = 0xFF0000},
    // 3.01
    {.channels = kChannels301,
     .channelCount = RowCount(kChannels301),
     .rpmPerSpeedAbove = 30,
     .integerRpmPerSpeed = 1,
     .lsForm = LS_SWITCHES_FIVE_LINES,
     .switchBarColour = 0x900000},
    // 2.06
    {.channels = kChannels301,
     .channelCount = RowCount(kChannels301),
     .rpmPerSpeedAbove = 30,
     .integerRpmPerSpeed = 1,
     .lsForm = LS_SWITCHES_FIVE_LINES,
     .switchBarColour = 0x900000},
};

}  // namespace

// Looks up the chosen release's row at each call rather than keeping it, so the viewer's paint,
// menu and toggles follow a change of release from their next message on. The rows of
// kLogViewReleases run 6.01, 5.03, 4.03, 3.01, 2.06, and ReleaseRow()'s value is used as the index
// with no range check, so it must lie in 0..RELEASE_COUNT-1 and count in that order.
const LogViewRelease& LogViewReleaseNow() {
    // The reference is to a constant table with static storage, so callers may keep it. Among the
    // rows, 6.01 alone takes the RPM/Speed ratio above 10 km/h and the others above 30; 4.03 alone
    // uses the four-band form with full blue bars; the 3.01 and 2.06 rows are identical.
    return kLogViewReleases[ReleaseRow()];
}
