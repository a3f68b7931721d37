// The dashboard's window procedure and its nine gauges; see dashboard.h.
#include "views/dashboard.h"

#include "app/services/page_state.h"
#include "link/packets.h"
#include "model/conversions.h"
#include "platform/gdi/painting.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "views/dashboard_gauge.h"
#include "views/palette.h"

namespace {

constexpr plat::Colorref BLACK = 0x000000;
constexpr uint32_t CENTRED = plat::TA_CENTER | plat::TA_TOP;
// The paint clears this much while the erase counter is above zero.
constexpr plat::Rect kClearedArea = {0, 0, 1000, 1000};

// Every value reaches its gauge in single precision; the percentages and degrees
// are whole numbers first.
float Rpm(const LiveFrame& f) {
    return static_cast<float>(f.rpm * 0.001);
}
float Boost(const LiveFrame& f) {
    return static_cast<float>(RawToBar(f.mapRaw));
}
float Afr(const LiveFrame& f) {
    return static_cast<float>(AfrFromRaw(f.afrRaw));
}
float MafIn(const LiveFrame& f) {
    return static_cast<float>(RawToVolts(f.mafInRaw));
}
float MafOut(const LiveFrame& f) {
    return static_cast<float>(RawToVolts(f.mafOutRaw));
}
float Iat(const LiveFrame& f) {
    return static_cast<float>(IatRawToCelsius(f.iatRaw));
}
float Throttle(const LiveFrame& f) {
    return static_cast<float>(ThrottleRawToPercent(f.throttleRaw));
}
float Speed(const LiveFrame& f) {
    return static_cast<float>(f.speed);
}
float InjectorDuty(const LiveFrame& f) {
    return static_cast<float>(f.injDuty);
}

struct DashGauge {
    const char* name;
    int left, top, width, height;
    float (*value)(const LiveFrame&);
    float min, max;
    char kind;
    int divisions;
};

// The nine gauges in painting order: name, rectangle, value, scale, label kind and
// the intervals between ticks.
const DashGauge kGauges[] = {
    {"RPM", 30, 20, 220, 220, Rpm, 0.0f, 10.0f, 'i', 10},
    {"Boost", 280, 20, 220, 220, Boost, -0.8f, 2.0f, 'f', 14},
    {"AFR", 530, 20, 220, 220, Afr, 8.0f, 20.0f, 'f', 12},
    {"MAFIn", 30, 270, 160, 160, MafIn, 0.0f, 5.0f, 'f', 10},
    {"MAFOut", 225, 270, 160, 160, MafOut, 0.0f, 5.0f, 'f', 10},
    {"IAT", 420, 270, 160, 160, Iat, -40.0f, 120.0f, 'i', 10},
    {"Throttle", 615, 270, 160, 160, Throttle, 0.0f, 100.0f, 'i', 10},
    {"Speed", 160, 460, 200, 200, Speed, 0.0f, 250.0f, 'i', 10},
    {"Duty %", 410, 460, 200, 200, InjectorDuty, 0.0f, 100.0f, 'f', 10},
};
constexpr int DASH_GAUGES = sizeof kGauges / sizeof kGauges[0];

// The faces depend on the table alone: worked out at the first paint, kept.
GaugeFace sFaces[DASH_GAUGES];
bool sFacesBuilt = false;

void BuildFaces() {
    for (int k = 0; k < DASH_GAUGES; k++) {
        const DashGauge& g = kGauges[k];
        BuildGaugeFace(&sFaces[k], g.left, g.top, g.width, g.height, g.min, g.max, g.name, g.kind, g.divisions);
    }
    sFacesBuilt = true;
}

void OnPaint(plat::Hwnd hwnd) {
    if (!sFacesBuilt) BuildFaces();
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    PaintState paint{ps.dc};
    UseFont(&paint, gFontSmall);
    UseBrush(&paint, gBrushWhite);
    plat::SetBkMode(ps.dc, plat::TRANSPARENT);
    UseTextAlign(&paint, CENTRED);
    UseTextColor(&paint, BLACK);
    if (gEraseCount > 0) plat::FillRect(ps.dc, &kClearedArea, gBrushWhite);
    for (int k = 0; k < DASH_GAUGES; k++) PaintGauge(&paint, sFaces[k], kGauges[k].value(gLiveFrame));
    plat::EndPaint(hwnd, &ps);
}

// Each gauge paints over its own rectangle; only while the erase counter is above
// zero does the class background clear the window, one erase per count.
intptr_t OnEraseBackground(plat::Hwnd hwnd, uintptr_t wParam, intptr_t lParam) {
    if (gEraseCount <= 0) return 1;
    gEraseCount -= 1;
    return plat::DefWindowProc(hwnd, plat::WM_ERASEBKGND, wParam, lParam);
}

}  // namespace

intptr_t DashViewerWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case plat::WM_PAINT: OnPaint(hwnd); return 0;
    case plat::WM_ERASEBKGND: return OnEraseBackground(hwnd, wParam, lParam);
    default: return plat::DefWindowProc(hwnd, message, wParam, lParam);
    }
}
