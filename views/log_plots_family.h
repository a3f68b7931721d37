// The family the sixteen log plots share: one member row says which field a plot
// shows, how its scale is found, how a value becomes a pixel height, how its six
// labels read and what its caption says; one routine draws every member from its row.
#pragma once

#include <cstdint>

#include "logging/log_records.h"
#include "platform/gdi/gdi.h"

// How a member finds the two ends of its scale.
enum PlotScaleRule : uint8_t {
    SCALE_FIXED,               // fixedBottom .. fixedTop
    SCALE_STEP_ABOVE_LARGEST,  // 0 .. the next multiple of scaleStep strictly above the largest value
    SCALE_FIFTHS_AROUND,       // floor(5 x least) x 0.2 .. floor(5 x largest) x 0.2 + 0.2
    SCALE_ZERO_OR_LEAST,       // the smaller of 0 and the least value .. the largest value
    SCALE_ONE_OR_LARGEST,      // 0 .. the largest of 1.0 and every value
    SCALE_KNOCK_THRESHOLDS,    // 0 .. the largest of 5.0, every value and the largest knock threshold in volts
};

// How a value becomes a pixel height before it is kept to 0..h.
enum PlotPixelRule : uint8_t {
    PIXEL_INT_RATIO,     // ((v - bottom) x h) / (top - bottom), integers
    PIXEL_FLOAT_FACTOR,  // (v - fixedBottom) x h x factor
    PIXEL_FLOAT_RATIO,   // (v - bottom) x h / (top - bottom)
};

// What the label of grid line k (0..5) shows.
enum PlotLabelRule : uint8_t {
    LABEL_FIFTHS_OF_FULL,   // the integer (k x top) / 5
    LABEL_STEPS,            // labelBase + labelStep x k
    LABEL_FIFTHS_OF_RANGE,  // bottom + k x (top - bottom) x 0.2
};

// The argument a format takes: an int or a double.
enum PlotArg : uint8_t { ARG_INT, ARG_DOUBLE };

struct PlotScale;

struct LogPlotMember {
    int32_t LogRecord::*intField = nullptr;  // the field, one of the two
    float LogRecord::*floatField = nullptr;
    void (*derive)(int count) = nullptr;  // computes the field into every record first; or none
    PlotScaleRule scale = SCALE_FIXED;
    double fixedBottom = 0, fixedTop = 0;  // SCALE_FIXED; fixedBottom is also PIXEL_FLOAT_FACTOR's offset
    int scaleStep = 0;                     // SCALE_STEP_ABOVE_LARGEST
    PlotPixelRule pixel = PIXEL_INT_RATIO;
    double factor = 0;  // PIXEL_FLOAT_FACTOR: a single-precision constant, widened
    PlotLabelRule labels = LABEL_STEPS;
    const char* labelFormat = "";
    PlotArg labelArg = ARG_DOUBLE;
    double labelBase = 0, labelStep = 0;  // LABEL_STEPS
    int labelAboveLine = 0;               // 0: labels spread over the plot; else their tops this far above their lines
    const char* name = "";                // the caption without read-out
    const char* mdlName = "";             // the same for a .mdl log
    const char* readout = "";             // the caption's format for the cursor's record
    const char* mdlReadout = "";          // the same for a .mdl log
    double mdlReadoutFactor = 1.0;        // the .mdl read-out shows the value times this (a single-precision constant)
    // Drawn in the grid pen's place after the grids, before the curve; or none.
    void (*overlay)(plat::Hdc surface, int x, int y, int w, int h, const PlotScale& scale, int count) = nullptr;
};

// The two ends of a member's scale: integers for the integer fields, the stored
// single-precision values (widened) for the others.
struct PlotScale {
    int64_t intBottom, intTop;
    double bottom, top;
};

// Draws the member's plot; see views/log_plots.h.
void DrawLogPlot(const LogPlotMember& member, plat::Hdc surface, int x, int y, int w, int h);

// The member's scale over records 0..count-1 (count > 0), after its field is derived.
PlotScale FindPlotScale(const LogPlotMember& member, int count);

// The parts every plot shares, for the plots drawn by routines of their own: the
// vertical grid on the time axis and the selection band.
void DrawLogTimeGrid(plat::Hdc surface, int x, int y, int w, int h, int count);

// The time axis' grid step in records for a log of that many records: 100 up to
// 1,500, 200 up to 3,000, else 500. The viewer's time labels share it.
int LogGridStep(int count);
void DrawLogSelectionBand(plat::Hdc surface, int x, int y, int h);

// The derived channels, computed into every record 0..count-1.
void DeriveInjectorPulse(int count);
void DeriveRpmPerSpeed(int count);

// The conversion a format takes, checked at compile time against the argument given:
// one conversion, 'd' for an int and 'f' for a double.
constexpr bool FormatTakes(const char* format, PlotArg arg) {
    int conversions = 0;
    char last = 0;
    for (const char* p = format; *p; p++) {
        if (*p != '%') continue;
        p++;
        if (*p == '%') continue;
        while (*p == '.' || (*p >= '0' && *p <= '9')) p++;
        conversions++;
        last = *p;
        if (!*p) break;
    }
    return conversions == 1 && last == (arg == ARG_INT ? 'd' : 'f');
}
