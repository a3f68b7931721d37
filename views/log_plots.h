// The log viewer's channel plots: sixteen members of one family, one per log field
// the viewer can show. Each draws, inside the rectangle it is given, a framed chart
// of its field over every record of the log: six labelled horizontal grid lines,
// vertical grid lines on the time axis, the curve (one segment per record), a
// caption with the channel's name or its value at the viewer's cursor, and the
// selection band inverted over it all.
//
// Called by the log viewer only, with a log of more than 10 records, on a surface
// that has gFontSmall and gBrushWhite selected and a transparent text background.
// A plot leaves gPenBlack selected, left-and-top text alignment and black text.
// PlotInjPulse and PlotRpmPerSpeed first compute their field into every record.
#pragma once

#include "platform/gdi/gdi.h"

// plot(surface, left, top, width, height)
using LogPlot = void (*)(plat::Hdc surface, int x, int y, int w, int h);

void PlotRpm(plat::Hdc surface, int x, int y, int w, int h);
void PlotBoost(plat::Hdc surface, int x, int y, int w, int h);
void PlotThrottle(plat::Hdc surface, int x, int y, int w, int h);
void PlotMafIn(plat::Hdc surface, int x, int y, int w, int h);
void PlotMafOut(plat::Hdc surface, int x, int y, int w, int h);
void PlotTemperature(plat::Hdc surface, int x, int y, int w, int h);
void PlotAfr(plat::Hdc surface, int x, int y, int w, int h);
void PlotSpeed(plat::Hdc surface, int x, int y, int w, int h);
void PlotInjDuty(plat::Hdc surface, int x, int y, int w, int h);
void PlotWgDuty(plat::Hdc surface, int x, int y, int w, int h);
void PlotInjPulse(plat::Hdc surface, int x, int y, int w, int h);
void PlotRpmPerSpeed(plat::Hdc surface, int x, int y, int w, int h);
void PlotKnock(plat::Hdc surface, int x, int y, int w, int h);
void PlotFuelCorr(plat::Hdc surface, int x, int y, int w, int h);
void PlotEcuLoad(plat::Hdc surface, int x, int y, int w, int h);
void PlotEcuIgnition(plat::Hdc surface, int x, int y, int w, int h);

// Plots of the earlier releases.
// The switched outputs' states from the low four bits of `flags`, one bar per output
// and record, without scale, curve or caption; the release's form ("LS Switches" of
// 5.03 or "LS Outputs" of 4.03) says where lines, labels and bars lie.
void PlotLsSwitches(plat::Hdc surface, int x, int y, int w, int h);
// Release 4.03's knock plot: a scale with room for the data and the thresholds, and
// the knock threshold at each column's engine speed drawn in red under the curve.
void PlotKnockWithThresholds(plat::Hdc surface, int x, int y, int w, int h);
// Releases 3.01 and 2.06: the derived acceleration and wheel power.
void PlotAcceleration(plat::Hdc surface, int x, int y, int w, int h);
void PlotWheelHp(plat::Hdc surface, int x, int y, int w, int h);
