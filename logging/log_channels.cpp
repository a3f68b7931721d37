// The log viewer's channel flags with their start-up values; see log_channels.h.
#include "logging/log_channels.h"

// Start-up channel flags: rpm, boost, AFR, injector duty and knock are shown, the other twelve
// hidden, until the viewer toggles them or ShowMdlChannels overwrites them.
int gShowRpm = 1;
int gShowBoost = 1;
int gShowThrottle = 0;
int gShowMafIn = 0;
int gShowMafOut = 0;
int gShowTemperature = 0;
int gShowAfr = 1;
int gShowSpeed = 0;
int gShowInjDuty = 1;
int gShowWgDuty = 0;
int gShowInjPulse = 0;
int gShowRpmPerSpeed = 0;
int gShowKnock = 1;
int gShowFuelCorr = 0;
int gShowEcuLoad = 0;
int gShowEcuIgnition = 0;
int gShowLsSwitches = 0;

// Sets all seventeen flags: rpm, boost, MAF in, throttle, temperature and fuel correction to 1,
// the other eleven to 0, so no earlier toggle survives.
void ShowMdlChannels() {
    gShowRpm = 1;
    gShowBoost = 1;
    gShowMafIn = 1;
    gShowThrottle = 1;
    gShowTemperature = 1;
    gShowFuelCorr = 1;
    gShowMafOut = 0;
    gShowAfr = 0;
    gShowSpeed = 0;
    gShowInjDuty = 0;
    gShowInjPulse = 0;
    gShowRpmPerSpeed = 0;
    gShowKnock = 0;
    gShowLsSwitches = 0;
    gShowEcuLoad = 0;
    gShowEcuIgnition = 0;
    gShowWgDuty = 0;
}
