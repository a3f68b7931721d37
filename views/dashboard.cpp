// The dashboard's window procedure and its nine gauges; see dashboard.h.
#include "views/dashboard.h"

#include <algorithm>

#include "window_state/page_state.h"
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

// The faces depend on the table alone: worked out at the first paint, kept, and
// drawn once into a bitmap of their own, from which a paint takes back the face
// under a needle that moved.
GaugeFace sFaces[DASH_GAUGES];
bool sFacesBuilt = false;
plat::Hdc sFaceDc = nullptr;
// A needle's pixels lie within this of its line (the 3-pixel pen's round ends).
constexpr int kNeedleReach = 3;

// What the window's image holds since the dashboard's last paint: each gauge's face
// with the needle to its remembered end, and around the gauges the white of the last
// clearing when clearedAround. True while the image holds exactly what the paints
// drew (its change count unchanged) and the last paint reached the whole window.
struct ShownGauges {
    plat::Hwnd hwnd = nullptr;
    uint32_t imageChanges = 0;
    bool whole = false;
    bool clearedAround = false;
    int needle[DASH_GAUGES] = {};  // 0: no needle drawn
    GaugePoint end[DASH_GAUGES] = {};
};
ShownGauges sShown;

// The paint's own state, in which the faces are drawn wherever they are drawn.
void StartFacePaint(PaintState* paint) {
    UseFont(paint, gFontSmall);
    UseBrush(paint, gBrushWhite);
    plat::SetBkMode(paint->dc, plat::TRANSPARENT);
    UseTextAlign(paint, CENTRED);
    UseTextColor(paint, BLACK);
}

// No gauge draws into another's rectangle: each draws within its own, widened by the
// dial pen's half width. The faces are then kept apart when the rectangles lie farther
// apart than that.
bool GaugesLieApart() {
    for (int a = 0; a < DASH_GAUGES; a++)
        for (int b = a + 1; b < DASH_GAUGES; b++) {
            const DashGauge& p = kGauges[a];
            const DashGauge& q = kGauges[b];
            if (p.left < q.left + q.width + 2 && q.left < p.left + p.width + 2 && p.top < q.top + q.height + 2 &&
                q.top < p.top + p.height + 2)
                return false;
        }
    return true;
}

// A bitmap of the faces as a paint draws them; none when they do not lie apart or
// when the bitmap cannot be had.
void KeepFaces() {
    int right = 0, bottom = 0;
    for (const DashGauge& g : kGauges) {
        right = std::max(right, g.left + g.width);
        bottom = std::max(bottom, g.top + g.height);
    }
    if (!GaugesLieApart()) return;
    sFaceDc = plat::CreateCompatibleDC(nullptr);
    plat::SelectObject(sFaceDc, plat::CreateCompatibleBitmap(sFaceDc, right, bottom));
    PaintState paint{sFaceDc};
    StartFacePaint(&paint);
    for (const GaugeFace& face : sFaces) PaintGaugeFace(&paint, face);
}

void BuildFaces() {
    for (int k = 0; k < DASH_GAUGES; k++) {
        const DashGauge& g = kGauges[k];
        BuildGaugeFace(&sFaces[k], g.left, g.top, g.width, g.height, g.min, g.max, g.name, g.kind, g.divisions);
    }
    KeepFaces();
    sFacesBuilt = true;
}

bool CoversClient(plat::Hwnd hwnd, const plat::PaintStruct& ps) {
    plat::Rect client;
    plat::GetClientRect(hwnd, &client);
    return ps.paint.left <= 0 && ps.paint.top <= 0 && ps.paint.right >= client.right &&
           ps.paint.bottom >= client.bottom;
}

// Whether the window holds the last paint's gauges, whole, so that this paint, which
// reaches the whole window too, may draw only what changed.
bool PaintsOverShownGauges(plat::Hwnd hwnd, const plat::PaintStruct& ps) {
    return sFaceDc != nullptr && sShown.whole && sShown.hwnd == hwnd &&
           sShown.imageChanges == plat::GetImageChangeCount(hwnd) && CoversClient(hwnd, ps);
}

// The rectangle around the needle drawn to the end, when it lies within the face's
// rectangle (the only part of the window the bitmap of faces stands for).
bool NeedleArea(const GaugeFace& face, GaugePoint end, plat::Rect* area) {
    *area = plat::Rect{std::min(face.centre.x, end.x) - kNeedleReach, std::min(face.centre.y, end.y) - kNeedleReach,
                       std::max(face.centre.x, end.x) + kNeedleReach + 1,
                       std::max(face.centre.y, end.y) + kNeedleReach + 1};
    return area->left >= face.left && area->top >= face.top && area->right <= face.left + face.width &&
           area->bottom <= face.top + face.height;
}

// Over the gauge as the last paint left it, the picture the whole gauge's paint
// would give: the old needle's area taken back from the kept face, then the new
// needle. A gauge whose needle stays where it was is left as it is.
bool RepaintNeedle(PaintState* paint, int k, int needle, GaugePoint end) {
    const GaugeFace& face = sFaces[k];
    if (needle == sShown.needle[k] && (needle == 0 || (end.x == sShown.end[k].x && end.y == sShown.end[k].y)))
        return true;
    plat::Rect old{};
    if (sShown.needle[k] != 0 && !NeedleArea(face, sShown.end[k], &old)) return false;
    plat::BitBlt(paint->dc, old.left, old.top, old.right - old.left, old.bottom - old.top, sFaceDc, old.left, old.top,
                 plat::SRCCOPY);
    if (needle != 0) DrawNeedle(paint, face, end);
    return true;
}

void PaintGaugeNow(PaintState* paint, int k, bool overShown) {
    GaugePoint end{};
    const int needle = NeedleEnd(sFaces[k], kGauges[k].value(gLiveFrame), &end);
    if (!overShown || !RepaintNeedle(paint, k, needle, end)) {
        PaintGaugeFace(paint, sFaces[k]);
        if (needle != 0) DrawNeedle(paint, sFaces[k], end);
    }
    sShown.needle[k] = needle;
    sShown.end[k] = end;
}

void OnPaint(plat::Hwnd hwnd) {
    if (!sFacesBuilt) BuildFaces();
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    PaintState paint{ps.dc};
    StartFacePaint(&paint);
    // While the erase counter is above zero every paint clears the window first; over
    // a picture whose last clearing is still there, that clearing would change nothing
    // but what the gauges then draw again.
    const bool cleared = gEraseCount > 0;
    const bool overShown = PaintsOverShownGauges(hwnd, ps) && (!cleared || sShown.clearedAround);
    if (cleared && !overShown) plat::FillRect(ps.dc, &kClearedArea, gBrushWhite);
    for (int k = 0; k < DASH_GAUGES; k++) PaintGaugeNow(&paint, k, overShown);
    plat::EndPaint(hwnd, &ps);
    if (!overShown) sShown.clearedAround = cleared;
    sShown.hwnd = hwnd;
    sShown.imageChanges = plat::GetImageChangeCount(hwnd);
    sShown.whole = CoversClient(hwnd, ps);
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
