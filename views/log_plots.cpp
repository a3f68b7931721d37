// The sixteen log plots, one member row each, in the viewer's order from top to
// bottom; see log_plots.h. The factors are single-precision constants, widened.
#include "views/log_plots.h"

#include "model/knock_threshold.h"
#include "platform/gdi/painting.h"
#include "views/log_plots_family.h"
#include "views/palette.h"

namespace {

// Widens a float literal so the stored double is the single-precision value: 0.1f becomes
// 0.100000001490116, not 0.1.
constexpr double F(float value) {
    return static_cast<double>(value);
}

// The caption's name and read-out, the same for both kinds of log.
constexpr void SetCaption(LogPlotMember* m, const char* name, const char* readout) {
    // The chained assignments give both log kinds the same caption, so a member not passed through
    // WithMdlCaption reads alike for either.
    m->name = m->mdlName = name;
    m->readout = m->mdlReadout = readout;
}

// A fixed range drawn as (v - bottom) x h x factor, labelled in steps.
constexpr LogPlotMember FactorMember(float LogRecord::*field, double bottom, double top, float factor,
                                     const char* labelFormat, double labelBase, double labelStep, const char* name,
                                     const char* readout) {
    // Fields not set here keep LogPlotMember's defaults: no derive, no overlay, labelAboveLine 0
    // and mdlReadoutFactor 1.0.
    LogPlotMember m;
    m.floatField = field;
    m.fixedBottom = bottom;
    m.fixedTop = top;
    m.pixel = PIXEL_FLOAT_FACTOR;
    m.factor = F(factor);
    m.labels = LABEL_STEPS;
    m.labelFormat = labelFormat;
    m.labelBase = labelBase;
    m.labelStep = labelStep;
    SetCaption(&m, name, readout);
    return m;
}

// A range found in the data, drawn as (v - bottom) x h / (top - bottom), labelled in
// fifths of the range.
constexpr LogPlotMember RangeMember(float LogRecord::*field, void (*derive)(int), PlotScaleRule scale,
                                    const char* labelFormat, const char* name, const char* readout) {
    // The ends come from FindPlotScale at draw time, so fixedBottom and fixedTop stay 0 and
    // labelArg stays ARG_DOUBLE.
    LogPlotMember m;
    m.floatField = field;
    m.derive = derive;
    m.scale = scale;
    m.pixel = PIXEL_FLOAT_RATIO;
    m.labels = LABEL_FIFTHS_OF_RANGE;
    m.labelFormat = labelFormat;
    SetCaption(&m, name, readout);
    return m;
}

// An integer field drawn as ((v - bottom) x h) / (top - bottom) in integers.
constexpr LogPlotMember IntMember(int32_t LogRecord::*field, PlotScaleRule scale, double bottom, double top, int step,
                                  PlotLabelRule labels, const char* labelFormat, PlotArg labelArg, double labelBase,
                                  double labelStep, const char* name, const char* readout) {
    // bottom and top matter only for SCALE_FIXED; the step-scaled members pass 0, 0 and a step
    // instead.
    LogPlotMember m;
    m.intField = field;
    m.scale = scale;
    m.fixedBottom = bottom;
    m.fixedTop = top;
    m.scaleStep = step;
    m.pixel = PIXEL_INT_RATIO;
    m.labels = labels;
    m.labelFormat = labelFormat;
    m.labelArg = labelArg;
    m.labelBase = labelBase;
    m.labelStep = labelStep;
    SetCaption(&m, name, readout);
    return m;
}

// Replaces only the .mdl caption, keeping the field and scale, so one row serves both log kinds.
constexpr LogPlotMember WithMdlCaption(LogPlotMember member, const char* name, const char* readout,
                                       double readoutFactor = 1.0) {
    member.mdlName = name;
    member.mdlReadout = readout;
    member.mdlReadoutFactor = readoutFactor;
    return member;
}

constexpr LogPlotMember WithLabelsAboveLines(LogPlotMember member, int pixels) {
    member.labelAboveLine = pixels;
    return member;
}

constexpr LogPlotMember kRpm = IntMember(&LogRecord::rpm, SCALE_STEP_ABOVE_LARGEST, 0, 0, 100, LABEL_FIFTHS_OF_FULL,
                                         "%.1f", ARG_DOUBLE, 0, 0, "RPM", "RPM: %d");
constexpr LogPlotMember kBoost =
    RangeMember(&LogRecord::boost, nullptr, SCALE_FIFTHS_AROUND, "%.2f", "Boost", "Boost: %1.2f");
constexpr LogPlotMember kThrottle =
    FactorMember(&LogRecord::throttle, 0, 100, 0.01f, "%.1f", 0, 20, "Throttle,%", "Throttle: %1.1f");
// The same MAFIn field, captioned AirFlow when the log is a .mdl one.
constexpr LogPlotMember kMafIn = WithMdlCaption(
    FactorMember(&LogRecord::mafIn, 0, 5, 0.2f, "%.1f", 0, 1, "MAFIn,V", "MAFIn: %1.2f"), "AirFlow", "AirFlow: %1.2f");
constexpr LogPlotMember kMafOut =
    FactorMember(&LogRecord::mafOut, 0, 5, 0.2f, "%.1f", 0, 1, "MAFOut,V", "MAFOut: %1.2f");
constexpr LogPlotMember kTemperature =
    WithMdlCaption(IntMember(&LogRecord::temperature, SCALE_FIXED, -40, 120, 0, LABEL_STEPS, "%d", ARG_INT, -40, 32,
                             "Temperature,C", "Temperature: %d"),
                   "Ignition,C", "Ignition: %d");
// Each label's top sits 6 pixels above its own line instead of being spread over the shortened
// label scale.
constexpr LogPlotMember kAfr =
    WithLabelsAboveLines(FactorMember(&LogRecord::afr, 8, 18, 0.1f, "%.1f", 8, 2, "AFR", "AFR: %1.1f"), 6);
constexpr LogPlotMember kSpeed = IntMember(&LogRecord::speed, SCALE_STEP_ABOVE_LARGEST, 0, 0, 10, LABEL_FIFTHS_OF_FULL,
                                           "%d", ARG_INT, 0, 0, "Speed kmph", "Speed: %d");
constexpr LogPlotMember kInjDuty =
    FactorMember(&LogRecord::injDuty, 0, 100, 0.01f, "%.1f", 0, 20, "Inj.Duty,%", "Inj.Duty: %1.1f");
constexpr LogPlotMember kWgDuty =
    FactorMember(&LogRecord::wgDuty, 0, 100, 0.01f, "%.1f", 0, 20, "WG.Duty,%", "WG.Duty: %1.1f");
// DrawLogPlot runs the derive step before FindPlotScale, so the scale sees the freshly computed
// pulses.
constexpr LogPlotMember kInjPulse = RangeMember(&LogRecord::injPulse, DeriveInjectorPulse, SCALE_ONE_OR_LARGEST, "%.1f",
                                                "Inj.Pulse,mSec", "Inj.Pulse: %1.3f");
constexpr LogPlotMember kRpmPerSpeed =
    RangeMember(&LogRecord::rpmPerSpeed, DeriveRpmPerSpeed, SCALE_ZERO_OR_LEAST, "%.2f", "R/S", "R/S: %1.1f");
constexpr LogPlotMember kKnock = FactorMember(&LogRecord::knock, 0, 5, 0.2f, "%.1f", 0, 1, "Knock,V", "Knock: %1.2f");
// The .mdl read-out scales by 0.01f widened, so a stored 250 reads about "Load: 2.50".
constexpr LogPlotMember kFuelCorr = WithMdlCaption(
    RangeMember(&LogRecord::fuelCorr, nullptr, SCALE_ZERO_OR_LEAST, "%.2f", "FUEL Corr", "FUEL Corr: %1.1f"), "Load",
    "Load: %1.2f", F(0.01f));
constexpr LogPlotMember kEcuLoad = IntMember(&LogRecord::ecuLoad, SCALE_FIXED, 0, 200, 0, LABEL_STEPS, "%d", ARG_INT, 0,
                                             40, "ECU LOAD", "ECU LOAD: %d");
// The factor is about 1/45, so a value of 45 lands near the top edge; the labels run 0, 9, ... 45.
constexpr LogPlotMember kEcuIgnition =
    FactorMember(&LogRecord::ecuIgnition, 0, 45, 0.022222223f, "%1.0f", 0, 9, "ECU Ignition", "ECU Ignition: %2.2f");

// Release 4.03's knock threshold under the curve: from the bottom-left corner, for
// each pixel column the threshold at the engine speed of the record under it, as
// volts at 5/4096 V a count, kept inside the plot.
void DrawKnockThresholdLine(plat::Hdc dc, int x, int y, int w, int h, const PlotScale& scale, int count) {
    // A dyadic fraction, so the constant has an exact double value.
    constexpr double kVoltsPerCount = 0.001220703125;  // 5/4096, exact
    // DrawLogPlot clears its remembered pen after this overlay, so the blue curve pen is selected
    // again.
    plat::SelectObject(dc, gPenThreshold);
    // Starting at the bottom-left corner makes the first LineTo rise from the corner to column 0's
    // threshold.
    plat::MoveToEx(dc, x, y + h, nullptr);
    for (int p = 0; p < w; p++) {
        // Maps column p to a record; p < w keeps j below count. The 64-bit product cannot
        // overflow: count 3000, w 600, p 599 gives j = 2995.
        int j = static_cast<int>(static_cast<int64_t>(count) * p / w);
        // Threshold counts times 5/4096 give volts, scaled to pixels by h / top: 2048 counts at h
        // 100, top 5.0 give 2048 x 100 x 5/4096 / 5 = 50 pixels.
        double volts = KnockThresholdAtRpm(gLogRecords[j].rpm) * static_cast<double>(h) * kVoltsPerCount / scale.top;
        // Clamps to 0..h: at or above h gives h, zero, negative or NaN gives 0, and anything else
        // truncates.
        int py = volts >= static_cast<double>(h) ? h : (volts > 0.0 ? static_cast<int>(volts) : 0);
        plat::LineTo(dc, x + p, y + h - py);
    }
}

// Only DrawLogPlot calls the overlay, after both grids and before the curve, so the curve lies on
// top.
constexpr LogPlotMember WithOverlay(LogPlotMember member, decltype(LogPlotMember::overlay) overlay) {
    member.overlay = overlay;
    return member;
}

// Reads the same knock field as kKnock but takes its range from the data and the thresholds
// instead of a fixed 0..5.
constexpr LogPlotMember kKnockWithThresholds =
    WithOverlay(RangeMember(&LogRecord::knock, nullptr, SCALE_KNOCK_THRESHOLDS, "%.1f", "Knock,V", "Knock: %1.2f"),
                DrawKnockThresholdLine);
constexpr LogPlotMember kAcceleration =
    RangeMember(&LogRecord::acceleration, nullptr, SCALE_ONE_OR_LARGEST, "%.2f", "Accel,g", "Accel: %1.2f");
constexpr LogPlotMember kWheelHp = IntMember(&LogRecord::wheelHp, SCALE_STEP_ABOVE_LARGEST, 0, 0, 10,
                                             LABEL_FIFTHS_OF_FULL, "%d", ARG_INT, 0, 0, "WHP", "WHP: %d");

// Every format takes the argument it is given.
constexpr bool FormatsMatch(const LogPlotMember& m) {
    // Int fields go to printf as int and need %d; float fields are promoted to double and need %f.
    PlotArg value = m.intField != nullptr ? ARG_INT : ARG_DOUBLE;
    // Exactly one field pointer must be set, and an int field must keep factor 1.0, because
    // CaptionText prints int fields without multiplying.
    return FormatTakes(m.labelFormat, m.labelArg) && FormatTakes(m.readout, value) &&
           FormatTakes(m.mdlReadout, value) && (m.intField == nullptr) != (m.floatField == nullptr) &&
           (m.intField == nullptr || m.mdlReadoutFactor == 1.0);
}
// All nineteen members are checked at compile time; a new member must be added to this list to be
// checked.
static_assert(FormatsMatch(kRpm) && FormatsMatch(kBoost) && FormatsMatch(kThrottle) && FormatsMatch(kMafIn) &&
              FormatsMatch(kMafOut) && FormatsMatch(kTemperature) && FormatsMatch(kAfr) && FormatsMatch(kSpeed) &&
              FormatsMatch(kInjDuty) && FormatsMatch(kWgDuty) && FormatsMatch(kInjPulse) &&
              FormatsMatch(kRpmPerSpeed) && FormatsMatch(kKnock) && FormatsMatch(kFuelCorr) && FormatsMatch(kEcuLoad) &&
              FormatsMatch(kEcuIgnition) && FormatsMatch(kKnockWithThresholds) && FormatsMatch(kAcceleration) &&
              FormatsMatch(kWheelHp));

}  // namespace

// Each public plot hands its fixed member row to DrawLogPlot, which does all selection, scaling
// and drawing.
void PlotRpm(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kRpm, s, x, y, w, h);
}
void PlotBoost(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kBoost, s, x, y, w, h);
}
void PlotThrottle(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kThrottle, s, x, y, w, h);
}
void PlotMafIn(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kMafIn, s, x, y, w, h);
}
void PlotMafOut(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kMafOut, s, x, y, w, h);
}
void PlotTemperature(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kTemperature, s, x, y, w, h);
}
void PlotAfr(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kAfr, s, x, y, w, h);
}
void PlotSpeed(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kSpeed, s, x, y, w, h);
}
void PlotInjDuty(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kInjDuty, s, x, y, w, h);
}
void PlotWgDuty(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kWgDuty, s, x, y, w, h);
}
void PlotInjPulse(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kInjPulse, s, x, y, w, h);
}
void PlotRpmPerSpeed(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kRpmPerSpeed, s, x, y, w, h);
}
void PlotKnock(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kKnock, s, x, y, w, h);
}
void PlotFuelCorr(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kFuelCorr, s, x, y, w, h);
}
void PlotEcuLoad(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kEcuLoad, s, x, y, w, h);
}
void PlotEcuIgnition(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kEcuIgnition, s, x, y, w, h);
}

// This plot's row carries the threshold overlay; the others draw no overlay.
void PlotKnockWithThresholds(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kKnockWithThresholds, s, x, y, w, h);
}
void PlotAcceleration(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kAcceleration, s, x, y, w, h);
}
void PlotWheelHp(plat::Hdc s, int x, int y, int w, int h) {
    DrawLogPlot(kWheelHp, s, x, y, w, h);
}
