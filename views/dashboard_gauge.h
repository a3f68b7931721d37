// One dial gauge of the dashboard. Its face (the dial, the ticks, the labels and the
// name) depends only on its rectangle and scale, so it is worked out once into a
// GaugeFace; a paint then fills the rectangle, draws the face and the needle of the
// value. Angles run from straight down, clockwise on the screen: the dial covers 30
// to 330 degrees over the top, leaving a 60-degree gap at the bottom.
#pragma once

#include "views/paint_state.h"

// The dial is a polyline through 51 points, t = 0, 0.02 .. 1.0.
constexpr int GAUGE_DIAL_POINTS = 51;
// The finest scale a face holds; one with more divisions is drawn without ticks and
// labels (no gauge of the dashboard has more than 14).
constexpr int GAUGE_MAX_DIVISIONS = 100;
// Room for any "%1.1f" of a single-precision scale, sign and terminator included.
constexpr int GAUGE_LABEL_SIZE = 48;

struct GaugePoint {
    int x, y;
};

struct GaugeFace {
    int left, top, width, height;
    GaugePoint centre;
    int radius;  // width / 2
    float min, max;
    const char* name;
    GaugePoint nameAt;
    GaugePoint dial[GAUGE_DIAL_POINTS];
    int ticks;  // divisions + 1, or 0 when the scale has none
    GaugePoint tickOuter[GAUGE_MAX_DIVISIONS + 1];
    GaugePoint tickInner[GAUGE_MAX_DIVISIONS + 1];
    GaugePoint labelAt[GAUGE_MAX_DIVISIONS + 1];
    char labels[GAUGE_MAX_DIVISIONS + 1][GAUGE_LABEL_SIZE];
};

// kind 'i' prints the labels with "%d" after truncation, any other with "%1.1f";
// divisions is the number of intervals between ticks. The name is kept, not copied.
void BuildGaugeFace(GaugeFace* face, int left, int top, int width, int height, float min, float max, const char* name,
                    char kind, int divisions);

// Fills the rectangle with the selected brush, then the dial, the name, the ticks
// and the labels with gPenDial in the selected font, alignment and text colour, and
// the needle with gPenNeedle. The value is not clamped: outside the scale the needle
// turns into the gap, far outside to any angle.
void PaintGauge(PaintState* paint, const GaugeFace& face, float value);
