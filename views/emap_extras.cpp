// What the e-map and fuel-correction editors add to the grid family: the live
// markers of engine speed and load, the Trace and automapping buttons, and the two
// section graphs under the e-map grid (the cursor row over engine speed and the
// cursor column over load, both in volts).
#include "window_state/page_state.h"
#include "window_state/ui_hooks.h"
#include "link/packets.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "views/drawing.h"
#include "views/grid_editors.h"
#include "views/grid_family.h"
#include "views/palette.h"

namespace {

constexpr plat::Colorref RED = 0x0000FF;
constexpr plat::Colorref GREY = 0x808080;
constexpr uint32_t CENTRED = plat::TA_CENTER | plat::TA_TOP;
constexpr uint32_t RIGHT_ALIGNED = plat::TA_RIGHT | plat::TA_TOP;

// 106 pixels for 0..5 V; a single-precision constant.
constexpr double kGraphPixelsPerVolt = static_cast<double>(21.2f);
// The graphs' area starts this far below the grid.
constexpr int kGraphsTop = 25;
// The volt lines' distances below the graph top, in fifths of a pixel, for 0 V
// (the bottom line) up to 5 V (the top line).
constexpr int kVoltLineFifths[] = {530, 424, 318, 212, 106, 0};

// The marker's text top at the low limit of the load axis: 9 pixels above the
// middle of row 0.
int LoadMarkerBase(const GridLayout& grid) {
    return grid.height - grid.height / 48 - 9;
}

// An axis with equal limits has no scale: its marker stands at the low limit, as a
// load fraction of 0 puts it, rather than divide by zero.
int MapLoadMarkerTop(const GridLayout& grid) {
    int span = gHeader.MAP_HI - gHeader.MAP_LO;
    if (span == 0) return LoadMarkerBase(grid);
    return LoadMarkerBase(grid) - (gLiveFrame.mapRaw - gHeader.MAP_LO) * (23 * grid.height / 24) / span;
}

float LoadFraction(int value, int lo, int hi) {
    if (hi == lo) return 0.0f;
    return static_cast<float>(static_cast<double>(value - lo) / static_cast<double>(hi - lo));
}

// FLM_LOAD 0 is the throttle, 1 the MAP sensor; any other value gives fraction 0.
int FuelLoadMarkerTop(const GridLayout& grid) {
    float f = 0.0f;
    if (gHeader.FLM_LOAD == 0)
        f = LoadFraction(gLiveFrame.throttleRaw, gHeader.THROTTLE_LO, gHeader.THROTTLE_HI);
    else if (gHeader.FLM_LOAD == 1)
        f = LoadFraction(gLiveFrame.mapRaw, gHeader.MAP_LO, gHeader.MAP_HI);
    return TruncateToInt(static_cast<double>(LoadMarkerBase(grid)) -
                         static_cast<double>(23 * grid.height / 24) * static_cast<double>(f));
}

// A stray cursor outside the map reads as an empty cell rather than past the table.
int EMapCell(int row, int column) {
    if (row < 0 || row >= MAP_ROWS || column < 0 || column >= MAP_COLS) return 0;
    return gEMap[row * MAP_COLS + column];
}

int GraphY(const GridLayout& grid, int count) {
    return grid.height + 132 - TruncateToInt(RawToVolts(count) * kGraphPixelsPerVolt);
}

// The six volt lines across a graph from x to x + gw.
void PaintVoltLines(PaintState* paint, const GridLayout& grid, int x, int gw) {
    for (int fifths : kVoltLineFifths) {
        int y = grid.height + 26 + fifths / 5;
        DrawLineClipped(paint->dc, x, y, x + gw, y);
    }
}

void PaintVoltLabels(PaintState* paint, const GridLayout& grid) {
    UseTextAlign(paint, RIGHT_ALIGNED);
    for (int volts = 0; volts <= 5; volts++) {
        int y = grid.height + 26 + kVoltLineFifths[volts] / 5;
        DrawTextAt(paint->dc, 54, y - 5, PrintText("%d", volts));
    }
}

void PaintCursorMark(PaintState* paint, int x, int y) {
    UseBrush(paint, gBrushYellow);
    plat::PatBlt(paint->dc, x - 1, y - 1, 3, 3, plat::PATCOPY);
    UseBrush(paint, gBrushPanel);
}

// A segment between two selected points is white, every other one black.
void PaintSegment(PaintState* paint, bool selected, int x1, int y1, int x2, int y2) {
    UsePen(paint, selected ? gPenWhite : gPenBlack);
    DrawLineClipped(paint->dc, x1, y1, x2, y2);
}

// Left: the cursor row over engine speed, 0..10000 rpm.
void PaintRowSection(PaintState* paint, const GridLayout& grid, int gw) {
    UsePen(paint, gPenGrid);
    UseTextAlign(paint, CENTRED);
    for (int k = 0; k <= 10; k++) {
        int x = k * gw / 10 + GRID_LEFT;
        DrawLineClipped(paint->dc, x, grid.height + 26, x, grid.height + 132);
        DrawTextAt(paint->dc, x, grid.height + 136, PrintText("%d", k));
    }
    PaintVoltLines(paint, grid, GRID_LEFT, gw);
    PaintVoltLabels(paint, grid);
    int lastX = 0, lastY = 0;
    for (int c = 0; c < GRID_COLUMNS; c++) {
        int x = (c + 1) * gw / 20 + GRID_LEFT, y = GraphY(grid, EMapCell(gCursorRow, c));
        if (c > 0) PaintSegment(paint, gSelFirstCol < c && c <= gSelLastCol, lastX, lastY, x, y);
        lastX = x;
        lastY = y;
    }
    PaintCursorMark(paint, (gCursorCol + 1) * gw / 20 + GRID_LEFT, GraphY(grid, EMapCell(gCursorRow, gCursorCol)));
}

// Right: the cursor column over load, MAP_LO..MAP_HI.
void PaintColumnSection(PaintState* paint, const GridLayout& grid, int gw) {
    int x2 = gw + 90;
    UsePen(paint, gPenGrid);
    UseTextAlign(paint, CENTRED);
    for (int k = 0; k <= 10; k++) {
        int x = k * gw / 10 + x2;
        DrawLineClipped(paint->dc, x, grid.height + 26, x, grid.height + 132);
        DrawTextAt(paint->dc, x, grid.height + 136,
                   FormatMapValue(gHeader.MAP_LO + (gHeader.MAP_HI - gHeader.MAP_LO) * k / 10));
    }
    PaintVoltLines(paint, grid, x2, gw);
    int lastX = 0, lastY = 0;
    for (int r = 0; r < MAP_ROWS; r++) {
        int x = r * gw / 23 + x2, y = GraphY(grid, EMapCell(r, gCursorCol));
        if (r > 0) PaintSegment(paint, gSelFirstRow < r && r <= gSelLastRow, lastX, lastY, x, y);
        lastX = x;
        lastY = y;
    }
    PaintCursorMark(paint, gCursorRow * gw / 23 + x2, GraphY(grid, EMapCell(gCursorRow, gCursorCol)));
}

void ShrinkSelectionToCursor() {
    gAnchorCol = gCursorCol;
    gAnchorRow = gCursorRow;
}

// Switching trace on in the e-map clears the visited marks; in the fuel-correction
// map it keeps them. Switching it off leaves the cursor cell selected.
void ToggleTrace(plat::Hwnd button, bool clearMarks) {
    CallFocusMainWindow();
    gTraceOn = 1 - gTraceOn;
    if (gTraceOn == 1) {
        if (clearMarks) ClearVisitedCells();
    } else {
        ShrinkSelectionToCursor();
    }
    plat::SendMessage(button, plat::BM_SETSTATE, gTraceOn == 1 ? 1 : 0, 0);
}

// Automapping implies trace. The automapping grids keep what earlier automapping
// in this run gathered.
void ToggleAutomap() {
    CallFocusMainWindow();
    gAutomapOn = 1 - gAutomapOn;
    gTraceOn = gAutomapOn;
    if (gAutomapOn == 1)
        ClearVisitedCells();
    else
        ShrinkSelectionToCursor();
    CallUpdateAutomapButtons();
}

}  // namespace

namespace {

int RpmMarkerX(const GridLayout& grid) {
    return (gLiveFrame.rpm - 250) * grid.width / 10000 + GRID_LEFT;
}

int LoadMarkerTop(GridKind kind, const GridLayout& grid) {
    return kind == GRID_MAP ? MapLoadMarkerTop(grid) : FuelLoadMarkerTop(grid);
}

}  // namespace

// "^" at the engine speed on the column axis, drawn twice one pixel apart; ">"
// beside the load, drawn three times. Within the axes both lie in the strips the
// paint filled first, so an old marker is covered before the new one is drawn;
// beyond them the paint clears the box the old marker took.
void PaintLiveMarkers(PaintState* paint, GridKind kind, const GridLayout& grid) {
    UseFont(paint, gFontSmall);
    UseTextColor(paint, RED);
    UseTextAlign(paint, CENTRED);
    int x = RpmMarkerX(grid);
    DrawTextAt(paint->dc, x, grid.height - 4, "^");
    DrawTextAt(paint->dc, x + 1, grid.height - 4, "^");
    UseTextAlign(paint, RIGHT_ALIGNED);
    int y = LoadMarkerTop(kind, grid);
    for (int right = 61; right <= 63; right++) DrawTextAt(paint->dc, right, y, ">");
}

// The glyphs' cells, widened by a margin for ink that reaches past its cell.
void LiveMarkerBoxes(PaintState* paint, GridKind kind, const GridLayout& grid, plat::Rect boxes[2]) {
    constexpr int kMargin = 3;
    UseFont(paint, gFontSmall);
    plat::Point caret{}, arrow{};
    plat::GetTextExtentPoint(paint->dc, "^", 1, &caret);
    plat::GetTextExtentPoint(paint->dc, ">", 1, &arrow);
    int x = RpmMarkerX(grid), top = grid.height - 4;
    boxes[0] = {x - caret.x / 2 - kMargin, top - kMargin, x + 1 + caret.x - caret.x / 2 + kMargin,
                top + caret.y + kMargin};
    int y = LoadMarkerTop(kind, grid);
    boxes[1] = {61 - arrow.x - kMargin, y - kMargin, 63 + kMargin, y + arrow.y + kMargin};
}

namespace {

SectionGraphInputs SectionGraphInputsNow() {
    SectionGraphInputs in{gCursorRow,  gCursorCol,     gSelFirstCol,   gSelLastCol,       gSelFirstRow,
                          gSelLastRow, gHeader.MAP_LO, gHeader.MAP_HI, gHeader.MAP_UNITS, {},
                          {}};
    for (int c = 0; c < GRID_COLUMNS; c++) in.row[c] = static_cast<int16_t>(EMapCell(gCursorRow, c));
    for (int r = 0; r < MAP_ROWS; r++) in.column[r] = static_cast<int16_t>(EMapCell(r, gCursorCol));
    return in;
}

// The load marker of a reading below the axis' low limit lands under the grid, where
// the graphs' fill covers it; its old box, cleared by this paint, and its new one
// must both lie above the graphs for them to be left as they are.
bool LoadMarkerClearOfGraphs(const GridLayout& grid, const GridCellMemory& memory, const plat::Rect& loadMarker) {
    return memory.markers[1].bottom <= grid.height + kGraphsTop && loadMarker.bottom <= grid.height + kGraphsTop;
}

}  // namespace

void PaintSectionGraphs(PaintState* paint, const GridLayout& grid, GridCellMemory* memory,
                        const plat::Rect& loadMarker) {
    const SectionGraphInputs inputs = SectionGraphInputsNow();
    if (memory->valid && memory->graphs == inputs && LoadMarkerClearOfGraphs(grid, *memory, loadMarker)) return;
    memory->graphs = inputs;
    int gw = grid.width / 2 - 20;
    UseTextColor(paint, GREY);
    UseFont(paint, gFontSmall);
    UseBrush(paint, gBrushPanel);
    plat::PatBlt(paint->dc, 50, grid.height + kGraphsTop, grid.width + 2, 109, plat::PATCOPY);
    PaintRowSection(paint, grid, gw);
    PaintColumnSection(paint, grid, gw);
}

int OnEditorButton(GridKind kind, plat::Hwnd button) {
    if (kind == GRID_MAP && button == gMapTraceButton) {
        ToggleTrace(gMapTraceButton, true);
    } else if (kind == GRID_MAP && button == gAutomapButton) {
        ToggleAutomap();
    } else if (kind == GRID_MAF && button == gFuelTraceButton) {
        ToggleTrace(gFuelTraceButton, false);
    } else {
        return 0;
    }
    return 1;
}
