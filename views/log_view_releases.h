// What the log viewer of each release stacks and how its plots differ: the channels
// in their stacking order with the command that toggles each, the speed above which
// the RPM/Speed plot takes its ratio and whether as an integer quotient, and the form
// of the switched-output plot. One row per release, indexed by gRelease.
#pragma once

#include <cstdint>

#include "model/release.h"
#include "platform/gdi/gdi.h"
#include "views/log_plots.h"

struct ViewerChannel {
    int* flag;
    uint16_t command;
    LogPlot plot;  // none for a channel nothing draws (6.01's "LS Switches")
};

// The switched-output plot's two forms.
enum LsSwitchesForm {
    LS_SWITCHES_FIVE_LINES,  // 5.03 "LS Switches": four lines at fifths, 7-pixel bars on them
    LS_OUTPUTS_FOUR_BANDS,   // 4.03 "LS Outputs": four bands, a bar h/8 high in the middle of each
};

struct LogViewRelease {
    const ViewerChannel* channels;  // in stacking order, top to bottom
    int channelCount;
    int rpmPerSpeedAbove;    // km/h: the ratio is taken only above this speed
    int integerRpmPerSpeed;  // 1: rpm / speed as the integer quotient
    LsSwitchesForm lsForm;
    plat::Colorref switchBarColour;  // gBrushSwitchBar's colour
};

const LogViewRelease& LogViewReleaseNow();

// The channels of releases 3.01 and 2.06 that their log reader derives (0 hidden,
// 1 shown; hidden at start-up).
extern int gShowAcceleration;
extern int gShowWheelHp;
