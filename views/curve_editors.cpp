// The curve windows' table, their paint and their clicks; see curve_editors.h.
//
// The plot spans x = 50 .. 50 + W and y = 0 (top) .. H (bottom), with W the client
// width less 71 and H the client height less 55 (the knock window and the upper
// windows) or less 31 (the lower windows). Pixel arithmetic is integer: products
// first, divisions truncating toward zero.
//
// A paint covers the whole client area with the panel grey before it draws, so no
// trace of an earlier curve, marker or caption stays when the page is redrawn
// without an erase (the program's own redraws never ask for one).
#include "views/curve_editors.h"

#include <algorithm>

#include "window_state/page_state.h"
#include "window_state/ui_hooks.h"
#include "link/packets.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "views/drawing.h"
#include "views/paint_state.h"
#include "views/palette.h"

namespace {

constexpr plat::Colorref BLACK = 0x000000;
constexpr plat::Colorref LIGHT_LABEL = 0x606060;
constexpr plat::Colorref GREY = 0x808080;
constexpr plat::Colorref WHITE = 0xFFFFFF;
constexpr plat::Colorref RED = 0x0000FF;
constexpr uint32_t CENTRED = plat::TA_CENTER | plat::TA_TOP;
constexpr uint32_t RIGHT_ALIGNED = plat::TA_RIGHT | plat::TA_TOP;

constexpr int PLOT_LEFT = 50;
constexpr int PLOT_RIGHT_MARGIN = 71;  // client width less the plot width

// Volts of every second point of a 33-point curve (a vertical line), and of one
// point; exact in single precision too.
constexpr double kVoltsPerLine = 0.3125;
constexpr double kVoltsPerPoint = 0.15625;
// Percent of the full air flow 32768 per unit of flow: 100 / 32768.
constexpr double kPercentPerFlow = 0.0030517578125;

enum CurveKind { CURVE_KNOCK, CURVE_IAT_CALIBRATION, CURVE_IAT_CORRECTION, CURVE_MAF_CALIBRATION, CURVE_MAF_REVERSE };

// When a window shows the selection and the cursor square; its title (and caption)
// is white exactly then, grey otherwise.
enum CurveMarks { MARKS_ALWAYS, MARKS_WHILE_CALIBRATION_ACTIVE, MARKS_WHILE_CORRECTION_ACTIVE, MARKS_NEVER };

struct CurveWindow {
    CurveKind kind;
    int marginBelow;  // the client height less the plot height
    int points;       // N
    int columns;      // n: vertical lines 0..n
    int rows;         // m: horizontal lines 0..m
    CurveMarks marks;
    bool liveMarker;     // the live intake-air temperature count under the plot
    bool alternateGrid;  // odd lines and labels in the lighter grid colour
    const char* title;
};

const CurveWindow kKnockWindow = {CURVE_KNOCK, 55, KNOCK_POINTS, 20, 20, MARKS_ALWAYS, false, true, "Knock,V"};
const CurveWindow kIatCalibrationWindow = {CURVE_IAT_CALIBRATION,          55,   IAT_POINTS, 16,      10,
                                           MARKS_WHILE_CALIBRATION_ACTIVE, true, false,      "Temp,C"};
const CurveWindow kIatCorrectionWindow = {
    CURVE_IAT_CORRECTION, 31, IAT_POINTS, 16, 10, MARKS_WHILE_CORRECTION_ACTIVE, true, false, "Fuel correction %"};
const CurveWindow kMafCalibrationWindow = {CURVE_MAF_CALIBRATION, 55,    MAF_POINTS, 16,         10,
                                           MARKS_ALWAYS,          false, false,      "Airflow,%"};
const CurveWindow kMafReverseWindow = {CURVE_MAF_REVERSE, 31, MAF_REVERSE_POINTS, 16, 10, MARKS_NEVER, false, false,
                                       "MAF Voltage"};

struct Plot {
    int clientWidth, clientHeight;
    int width, height;  // W and H
};

// The vertical scale: a value v stands at H - (v - base) x H / span.
struct Scale {
    int base, span;
};

Plot PlotOf(plat::Hwnd hwnd, const CurveWindow& window) {
    plat::Rect client{};
    plat::GetClientRect(hwnd, &client);
    return Plot{client.right, client.bottom, client.right - PLOT_RIGHT_MARGIN, client.bottom - window.marginBelow};
}

// The windows are built larger than their margins; a smaller one has no plot and
// paints nothing rather than divide by a zero size.
bool HasPlot(const Plot& plot) {
    return plot.width > 0 && plot.height > 0;
}

bool ShowsMarks(const CurveWindow& window) {
    switch (window.marks) {
    case MARKS_ALWAYS: return true;
    case MARKS_WHILE_CALIBRATION_ACTIVE: return gActiveTempCurve == 0;
    case MARKS_WHILE_CORRECTION_ACTIVE: return gActiveTempCurve != 0;
    case MARKS_NEVER: return false;
    }
    return false;
}

int CurveValue(CurveKind kind, int point) {
    switch (kind) {
    case CURVE_KNOCK: return gSensors.knockCalibration[point];
    case CURVE_IAT_CALIBRATION: return gSensors.iatCalibration[point];
    case CURVE_IAT_CORRECTION: return gSensors.iatCorrection[point];
    case CURVE_MAF_CALIBRATION: return gSensors.mafCalibration[point];  // unsigned
    case CURVE_MAF_REVERSE: return gSensors.mafReverse[point];          // unsigned
    }
    return 0;
}

// The IAT calibration is scaled from its smallest to its largest point. When all
// points are equal that span is empty: the scale then runs 5 degrees either side
// of the one temperature, so the flat curve lies on the middle line.
Scale IatCalibrationScale() {
    if (gIatCalMax == gIatCalMin) return Scale{gIatCalMin - 5, 10};
    return Scale{gIatCalMin, gIatCalMax - gIatCalMin};
}

Scale ScaleOf(CurveKind kind) {
    switch (kind) {
    case CURVE_KNOCK: return Scale{0, 4096};
    case CURVE_IAT_CALIBRATION: return IatCalibrationScale();
    case CURVE_IAT_CORRECTION: return Scale{-50, 100};
    case CURVE_MAF_CALIBRATION: return Scale{0, 32768};
    case CURVE_MAF_REVERSE: return Scale{0, 4096};
    }
    return Scale{0, 1};
}

const char* ColumnLabel(CurveKind kind, int k) {
    switch (kind) {
    case CURVE_KNOCK: return PrintText("%d", 500 * k);
    case CURVE_IAT_CALIBRATION:
    case CURVE_MAF_CALIBRATION: return PrintText("%.2f", k * kVoltsPerLine);
    case CURVE_IAT_CORRECTION: return PrintText("%d", gSensors.iatCalibration[2 * k]);
    case CURVE_MAF_REVERSE: return PrintText("%d", 100 * k / 16);
    }
    return "";
}

const char* RowLabel(CurveKind kind, const Scale& scale, int i) {
    switch (kind) {
    case CURVE_KNOCK: return PrintText("%1.1f", i * 0.25);
    case CURVE_IAT_CALIBRATION: return PrintText("%d", scale.base + i * scale.span / 10);
    case CURVE_IAT_CORRECTION: return PrintText("%d", 10 * i - 50);
    case CURVE_MAF_CALIBRATION: return PrintText("%d", 10 * i);
    case CURVE_MAF_REVERSE: return PrintText("%1.1f", i * 0.5);
    }
    return "";
}

// The caption of cursor point p, or none.
const char* Caption(CurveKind kind, int p) {
    const SensorsBlock& s = gSensors;
    switch (kind) {
    case CURVE_KNOCK: return PrintText("Knock %1.2fV", RawToVolts(s.knockCalibration[p]));
    case CURVE_IAT_CALIBRATION: return PrintText("Temperature %dC @%1.2fV", s.iatCalibration[p], p * kVoltsPerPoint);
    case CURVE_IAT_CORRECTION: return PrintText("Correction %d%% @%dC", s.iatCorrection[p], s.iatCalibration[p]);
    case CURVE_MAF_CALIBRATION:
        return PrintText("Airflow %1.2f%% @%1.2fV", s.mafCalibration[p] * kPercentPerFlow, p * kVoltsPerPoint);
    case CURVE_MAF_REVERSE: return nullptr;
    }
    return nullptr;
}

// The knock window draws every second line and label lighter.
void UseGridColours(PaintState* paint, const CurveWindow& window, int line) {
    bool light = window.alternateGrid && line % 2 != 0;
    UsePen(paint, light ? gPenGridLight : gPenGrid);
    UseTextColor(paint, light ? LIGHT_LABEL : BLACK);
}

// Lines k = 0..n at 50 + k x W / n; each label right-aligned 8 pixels right of its
// line, 6 below the plot.
void PaintColumns(PaintState* paint, const CurveWindow& window, const Plot& plot) {
    for (int k = 0; k <= window.columns; k++) {
        int x = PLOT_LEFT + k * plot.width / window.columns;
        UseGridColours(paint, window, k);
        DrawLineClipped(paint->dc, x, 0, x, plot.height);
        DrawTextAt(paint->dc, x + 8, plot.height + 6, ColumnLabel(window.kind, k));
    }
}

// Lines i = 0..m from the bottom up; each label right-aligned on x 44, its top a
// little above its line, the labels spread over H - 8.
void PaintRows(PaintState* paint, const CurveWindow& window, const Plot& plot, const Scale& scale) {
    int m = window.rows, h = plot.height;
    for (int i = 0; i <= m; i++) {
        int y = (m * h - i * h) / m;
        UseGridColours(paint, window, i);
        DrawLineClipped(paint->dc, PLOT_LEFT, y, PLOT_LEFT + plot.width, y);
        DrawTextAt(paint->dc, 44, (m * (h - 8) - i * (h - 8)) / m - 3, RowLabel(window.kind, scale, i));
    }
}

// The cursor point and the selected range kept to the window's points. The cursor
// is shared with the 33-point curves, so on the knock curve's 21 points a bound
// left past the last point stands for the last point, as it does for the keys.
struct CurvePoints {
    int cursor, first, last;
};

CurvePoints PointsOnCurve(const CurveWindow& window) {
    int lastPoint = window.points - 1;
    return CurvePoints{std::clamp(gCurvePos, 0, lastPoint), std::clamp(gCurveSelFirst, 0, lastPoint),
                       std::clamp(gCurveSelLast, 0, lastPoint)};
}

struct Position {
    int x, y;
};

// The segments inside the selection white when the window shows it, the others
// black; gives where the cursor point lies.
Position PaintCurve(PaintState* paint, const CurveWindow& window, const Plot& plot, const Scale& scale,
                    const CurvePoints& points) {
    bool marks = ShowsMarks(window);
    Position cursor{0, 0}, last{0, 0};
    for (int j = 0; j < window.points; j++) {
        int x = PLOT_LEFT + j * plot.width / (window.points - 1);
        int y = plot.height - (CurveValue(window.kind, j) - scale.base) * plot.height / scale.span;
        if (j > 0) {
            UsePen(paint, marks && points.first < j && j <= points.last ? gPenWhite : gPenBlack);
            DrawLineClipped(paint->dc, last.x, last.y, x, y);
        }
        if (j == points.cursor) cursor = Position{x, y};
        last = Position{x, y};
    }
    return cursor;
}

// "^" under the plot at the live count, 0..4096 across it, drawn twice one pixel
// apart.
void PaintLiveMarker(PaintState* paint, const Plot& plot) {
    UseTextAlign(paint, CENTRED);
    UseTextColor(paint, RED);
    int x = PLOT_LEFT + gLiveFrame.iatRaw * plot.width / 4096;
    DrawTextAt(paint->dc, x, plot.height - 4, "^");
    DrawTextAt(paint->dc, x + 1, plot.height - 4, "^");
}

void PaintCursorSquare(PaintState* paint, const Position& cursor) {
    UseBrush(paint, gBrushYellow);
    plat::PatBlt(paint->dc, cursor.x - 2, cursor.y - 2, 5, 5, plat::PATCOPY);
    UseBrush(paint, gBrushPanel);
}

void PaintTitleAndCaption(PaintState* paint, const CurveWindow& window, const Plot& plot, int cursorPoint) {
    UseTextColor(paint, ShowsMarks(window) ? WHITE : GREY);
    UseFont(paint, gFontVertical);
    UseTextAlign(paint, CENTRED);
    DrawTextAt(paint->dc, 0, plot.height / 2, window.title);
    const char* caption = Caption(window.kind, cursorPoint);
    if (caption == nullptr) return;
    UseFont(paint, gFontSmall);
    UseTextAlign(paint, RIGHT_ALIGNED);
    DrawTextAt(paint->dc, plot.width + 30, 4, caption);
}

void PaintCurveWindow(PaintState* paint, const CurveWindow& window, const Plot& plot) {
    plat::SetBkMode(paint->dc, plat::TRANSPARENT);
    UsePen(paint, gPenGrid);
    UseBrush(paint, gBrushPanel);
    plat::PatBlt(paint->dc, 0, 0, plot.clientWidth, plot.clientHeight, plat::PATCOPY);
    UseFont(paint, gFontSmall);
    UseTextAlign(paint, RIGHT_ALIGNED);
    Scale scale = ScaleOf(window.kind);
    PaintColumns(paint, window, plot);
    PaintRows(paint, window, plot, scale);
    UsePen(paint, gPenBlack);
    CurvePoints points = PointsOnCurve(window);
    Position cursor = PaintCurve(paint, window, plot, scale, points);
    if (window.liveMarker) PaintLiveMarker(paint, plot);
    if (ShowsMarks(window)) PaintCursorSquare(paint, cursor);
    PaintTitleAndCaption(paint, window, plot, points.cursor);
}

void OnPaint(plat::Hwnd hwnd, const CurveWindow& window) {
    NormalizeSelection();
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    Plot plot = PlotOf(hwnd, window);
    if (HasPlot(plot)) {
        PaintState paint{ps.dc};
        PaintCurveWindow(&paint, window, plot);
    }
    plat::EndPaint(hwnd, &ps);
}

// 1 when the window takes the click: the knock window redraws the page, the
// temperature windows first make their curve the one the keys edit. The click
// moves no cursor and takes no focus.
int OnLeftButtonDown(const CurveWindow& window) {
    switch (window.kind) {
    case CURVE_KNOCK: break;
    case CURVE_IAT_CALIBRATION: gActiveTempCurve = 0; break;
    case CURVE_IAT_CORRECTION: gActiveTempCurve = 1; break;
    default: return 0;
    }
    CallRedrawCurrentPage();
    return 1;
}

intptr_t CurveWindowProc(const CurveWindow& window, plat::Hwnd hwnd, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) {
    switch (message) {
    case plat::WM_PAINT: OnPaint(hwnd, window); return 0;
    case plat::WM_LBUTTONDOWN:
        if (OnLeftButtonDown(window)) return 0;
        break;
    default: break;
    }
    return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

intptr_t KnockCalibrationWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return CurveWindowProc(kKnockWindow, hwnd, message, wParam, lParam);
}

intptr_t TempCalibrationWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return CurveWindowProc(kIatCalibrationWindow, hwnd, message, wParam, lParam);
}

intptr_t TempCorrectionWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return CurveWindowProc(kIatCorrectionWindow, hwnd, message, wParam, lParam);
}

intptr_t MafCalibrationWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return CurveWindowProc(kMafCalibrationWindow, hwnd, message, wParam, lParam);
}

intptr_t MafReverseWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return CurveWindowProc(kMafReverseWindow, hwnd, message, wParam, lParam);
}
