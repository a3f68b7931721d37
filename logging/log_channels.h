// The log viewer's channel flags: which channels the viewer stacks (1 shown, 0
// hidden). They live beside the log readers because the .mdl reader sets them and
// the viewer toggles and reads them.
#pragma once

extern int gShowRpm;
extern int gShowBoost;
extern int gShowThrottle;
extern int gShowMafIn;
extern int gShowMafOut;
extern int gShowTemperature;
extern int gShowAfr;
extern int gShowSpeed;
extern int gShowInjDuty;
extern int gShowWgDuty;
extern int gShowInjPulse;
extern int gShowRpmPerSpeed;
extern int gShowKnock;
extern int gShowFuelCorr;
extern int gShowEcuLoad;
extern int gShowEcuIgnition;
// Toggled and set like the others, but no plot draws it.
extern int gShowLsSwitches;

// Shows exactly the six channels a .mdl log carries (rpm, boost, air flow,
// throttle, ignition, load) and hides every other.
void ShowMdlChannels();
