// A dial gauge: its face worked out once, its paint; see dashboard_gauge.h.
#include "views/dashboard_gauge.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/conversions.h"
#include "views/dashboard.h"
#include "views/drawing.h"
#include "views/palette.h"

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr double kDialStart = 30.0;  // degrees from straight down
constexpr double kDialSweep = 300.0;
constexpr double kDialStep = 0.02;
constexpr int kTickLength = 10;
constexpr int kLabelInset = 20;
constexpr int kLabelRaise = 6;
constexpr int kNeedleInset = 4;

// A coordinate truncated toward zero as its exact value would be. Where that value
// is whole (the sines and cosines of multiples of 30 degrees, where most ticks lie)
// the double falls a last bit short or over at random; the slack keeps such a point
// on its pixel and is far below any other fraction a point can have.
constexpr double kSlack = 1e-9;

int Pixel(double v) {
    return TruncateToInt(v >= 0 ? v + kSlack : v - kSlack);
}

// The point at that angle and radius: (cx - R sin a, cy + R cos a).
GaugePoint PointAt(GaugePoint centre, int radius, double degrees) {
    double a = degrees * kRadiansPerDegree;
    return GaugePoint{Pixel(centre.x - radius * std::sin(a)), Pixel(centre.y + radius * std::cos(a))};
}

double ScaleAngle(double fraction) {
    return fraction * kDialSweep + kDialStart;
}

void BuildDial(GaugeFace* face) {
    for (int i = 0; i < GAUGE_DIAL_POINTS; i++)
        face->dial[i] = PointAt(face->centre, face->radius, ScaleAngle(i * kDialStep));
}

// A label that rounds to zero prints as "0.0": the scale's zero mark is no negative
// number, although (max - min) x i / divisions + min can land a hair below zero.
void PrintLabel(char* out, double value, char kind) {
    if (kind == 'i') {
        std::snprintf(out, GAUGE_LABEL_SIZE, "%d", TruncateToInt(value));
        return;
    }
    std::snprintf(out, GAUGE_LABEL_SIZE, "%1.1f", value);
    if (std::strcmp(out, "-0.0") == 0) std::memmove(out, out + 1, sizeof "0.0");
}

// divisions 0 leaves the angle of its one tick undefined (0 / 0): no scale is drawn.
void BuildScale(GaugeFace* face, char kind, int divisions) {
    face->ticks = divisions > 0 && divisions <= GAUGE_MAX_DIVISIONS ? divisions + 1 : 0;
    int m = face->radius;
    for (int i = 0; i < face->ticks; i++) {
        double a = ScaleAngle(static_cast<double>(i) / divisions);
        face->tickOuter[i] = PointAt(face->centre, m, a);
        face->tickInner[i] = PointAt(face->centre, m - kTickLength, a);
        GaugePoint label = PointAt(face->centre, m - kLabelInset, a);
        face->labelAt[i] = GaugePoint{label.x, label.y - kLabelRaise};
        double max = face->max, min = face->min;
        PrintLabel(face->labels[i], (max - min) * i / divisions + min, kind);
    }
}

void DrawDial(plat::Hdc dc, const GaugeFace& face) {
    plat::MoveToEx(dc, face.dial[0].x, face.dial[0].y, nullptr);
    for (int i = 1; i < GAUGE_DIAL_POINTS; i++) plat::LineTo(dc, face.dial[i].x, face.dial[i].y);
}

void DrawScale(plat::Hdc dc, const GaugeFace& face) {
    for (int i = 0; i < face.ticks; i++) {
        DrawLineClipped(dc, face.tickOuter[i].x, face.tickOuter[i].y, face.tickInner[i].x, face.tickInner[i].y);
        DrawTextAt(dc, face.labelAt[i].x, face.labelAt[i].y, face.labels[i]);
    }
}

// A scale with equal ends, or an infinite value, gives no angle: no needle then.
void DrawNeedle(plat::Hdc dc, const GaugeFace& face, float value) {
    double min = face.min, max = face.max;
    double a = ScaleAngle((value - min) / (max - min));
    if (!std::isfinite(a)) return;
    GaugePoint end = PointAt(face.centre, face.radius - kNeedleInset, a);
    DrawLineClipped(dc, face.centre.x, face.centre.y, end.x, end.y);
}

}  // namespace

void BuildGaugeFace(GaugeFace* face, int left, int top, int width, int height, float min, float max, const char* name,
                    char kind, int divisions) {
    face->left = left;
    face->top = top;
    face->width = width;
    face->height = height;
    face->radius = width / 2;
    face->centre = GaugePoint{left + face->radius, top + height / 2};
    face->min = min;
    face->max = max;
    face->name = name;
    face->nameAt = GaugePoint{face->centre.x, face->centre.y + height / 6 - 10};
    BuildDial(face);
    BuildScale(face, kind, divisions);
}

void PaintGauge(PaintState* paint, const GaugeFace& face, float value) {
    plat::PatBlt(paint->dc, face.left, face.top, face.width, face.height, plat::PATCOPY);
    UsePen(paint, gPenDial);
    DrawDial(paint->dc, face);
    DrawTextAt(paint->dc, face.nameAt.x, face.nameAt.y, face.name);
    DrawScale(paint->dc, face);
    UsePen(paint, gPenNeedle);
    DrawNeedle(paint->dc, face, value);
}

// Not on the dashboard's own path, which keeps its nine faces: a face of its own on
// the stack, painted once.
void DrawGauge(plat::Hdc dc, int left, int top, int width, int height, float value, float min, float max,
               const char* name, char kind, int divisions) {
    GaugeFace face;
    BuildGaugeFace(&face, left, top, width, height, min, max, name, kind, divisions);
    PaintState paint{dc};
    PaintGauge(&paint, face, value);
}
