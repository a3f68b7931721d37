// The grid editors' paint: the strips the live markers sit in, the axis title, the
// column and row lines with their labels, then the cells with their colours. The
// window is painted directly and never cleared: grid lines, labels and titles fall
// on the same pixels at every paint, and what changes lies in a box or strip that
// is filled first. Over a remembered picture (GridCellMemory) only the boxes the
// live markers left and now take are painted again, every step there in its order
// over the class background, and then the cells whose value or colour changed.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "window_state/page_state.h"
#include "link/automap.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "views/drawing.h"
#include "views/grid_family.h"
#include "views/palette.h"

namespace {

constexpr plat::Colorref BLACK = 0x000000;
constexpr plat::Colorref GREY = 0x808080;
constexpr plat::Colorref YELLOW = 0x00FFFF;
constexpr plat::Colorref WHITE = 0xFFFFFF;
constexpr uint32_t CENTRED = plat::TA_CENTER | plat::TA_TOP;
constexpr uint32_t RIGHT_ALIGNED = plat::TA_RIGHT | plat::TA_TOP;

// 5/4095 as a single-precision constant; the e-map's cell texts are not limited to 5 V.
constexpr double kVoltsPerCount = static_cast<double>(0.0012210013f);

void PaintBoostTitle(PaintState* paint, const GridLayout& grid) {
    UseFont(paint, gFontTitle);
    UseTextColor(paint, GREY);
    UseTextAlign(paint, CENTRED);
    DrawTextAt(paint->dc, grid.width / 2 + GRID_LEFT, grid.height + 30, "WG Duty map");
}

// The margin left of the grid, where the load marker sits, and the band around the
// grid's bottom line, where the rpm marker sits.
void FillMarkerStrips(PaintState* paint, const GridMember& member, const GridLayout& grid) {
    plat::PatBlt(paint->dc, member.leftStripX, 0, member.leftStripWidth, grid.height + member.leftStripExtra,
                 plat::PATCOPY);
    plat::PatBlt(paint->dc, 30, grid.height - 4, grid.width + 40, member.bottomStripHeight, plat::PATCOPY);
}

const char* MapAxisTitle() {
    switch (gHeader.MAP_UNITS) {
    case 0: return "MAP Voltage";
    case 1: return "MAP Pressure, Bar";
    case 2: return "MAP Pressure, PSi";
    default: return nullptr;
    }
}

const char* AxisTitle(const GridMember& member) {
    switch (member.kind) {
    case GRID_MAP: return MapAxisTitle();
    case GRID_MAF:
        if (gHeader.FLM_LOAD == 0) return "Throttle %";
        return gHeader.FLM_LOAD == 1 ? MapAxisTitle() : nullptr;
    case GRID_METH: return "MAP Pressure, Bar";
    case GRID_BOOST: return "Throttle";
    }
    return nullptr;
}

void PaintAxisTitle(PaintState* paint, const GridMember& member, const GridLayout& grid) {
    const char* title = AxisTitle(member);
    if (title == nullptr) return;
    UseFont(paint, gFontVertical);
    UseTextColor(paint, GREY);
    UseTextAlign(paint, CENTRED);
    DrawTextAt(paint->dc, member.kind == GRID_BOOST ? 10 : 0, grid.height / 2, title);
}

bool Overlap(const plat::Rect& a, const plat::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool SameRect(const plat::Rect& a, const plat::Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The part of a horizontal or vertical grid line inside the rectangle; the line's
// pixels there are exactly the pixels the whole line has there.
void DrawLinePartIn(plat::Hdc dc, const plat::Rect& r, int x1, int y1, int x2, int y2) {
    if (x1 == x2) {
        if (x1 < r.left || x1 >= r.right) return;
        int top = std::max(y1, r.top), bottom = std::min(y2, r.bottom);
        if (top < bottom) DrawLineClipped(dc, x1, top, x1, bottom);
    } else {
        if (y1 < r.top || y1 >= r.bottom) return;
        int left = std::max(x1, r.left), right = std::min(x2, r.right);
        if (left < right) DrawLineClipped(dc, left, y1, right, y1);
    }
}

// A grid line, drawn whole, or only inside the box being painted again.
void DrawGridLine(PaintState* paint, const plat::Rect* only, int x1, int y1, int x2, int y2) {
    if (only == nullptr) {
        DrawLineClipped(paint->dc, x1, y1, x2, y2);
    } else {
        DrawLinePartIn(paint->dc, *only, x1, y1, x2, y2);
    }
}

// Whether a label with its reference point there is drawn: always, or when the area
// its glyphs lie in reaches into the box being painted again (the context's clip
// then cuts it to the box).
constexpr int kLabelReach = 48;
bool LabelReaches(const plat::Rect* only, int x, int y) {
    return only == nullptr || Overlap(*only, {x - kLabelReach, y - 4, x + kLabelReach, y + 24});
}

void PaintColumns(PaintState* paint, const GridLayout& grid, const plat::Rect* only) {
    UseFont(paint, gFontSmall);
    UseTextColor(paint, BLACK);
    UseTextAlign(paint, CENTRED);
    for (int k = 0; k <= GRID_COLUMNS; k++) {
        int x = k * grid.width / GRID_COLUMNS + GRID_LEFT;
        DrawGridLine(paint, only, x, 0, x, grid.height);
    }
    for (int k = 0; k < GRID_COLUMNS; k++) {
        int x = (2 * k + 1) * grid.width / 40 + GRID_LEFT, y = grid.height + 6;
        if (LabelReaches(only, x, y)) DrawTextAt(paint->dc, x, y, PrintText("%d", 500 * (k + 1)));
    }
}

const char* MapRowLabel(int row) {
    return FormatMapValue(gHeader.MAP_LO + (gHeader.MAP_HI - gHeader.MAP_LO) * row / 23);
}

// The fuel-correction grid's rows follow the throttle with FLM_LOAD 0 and the MAP
// sensor otherwise: with a value the Parameters page does not offer, the connection
// tick traces the MAP axis, so the labels name the MAP rows (the axis title is left
// out, as the value names no axis).
const char* RowLabel(const GridMember& member, int row) {
    switch (member.kind) {
    case GRID_MAP: return MapRowLabel(row);
    case GRID_MAF: return gHeader.FLM_LOAD == 0 ? PrintText("%d", row * 100 / 23) : MapRowLabel(row);
    case GRID_METH:
        return FormatMapValue(gHeader.methBarLoRaw + (gHeader.methBarHiRaw - gHeader.methBarLoRaw) * row / 11);
    case GRID_BOOST: return PrintText("%d", row * 100 / 11);
    }
    return "";
}

void PaintRows(PaintState* paint, const GridMember& member, const GridLayout& grid, const plat::Rect* only) {
    UseTextAlign(paint, RIGHT_ALIGNED);
    for (int j = 0; j <= grid.rows; j++) {
        int y = j * grid.height / grid.rows;
        DrawGridLine(paint, only, GRID_LEFT, y, grid.width + GRID_LEFT, y);
    }
    for (int row = 0; row < grid.rows; row++) {
        int y = GridRowTop(grid, row) + 4;
        if (LabelReaches(only, 54, y)) DrawTextAt(paint->dc, 54, y, RowLabel(member, row));
    }
}

// Each rule that applies replaces the colour before it.
plat::Colorref CellColour(const GridMember& member, int row, int column, int value) {
    plat::Colorref colour = BLACK;
    if (value == 0) colour = GREY;
    if (member.Has(GRID_AUTOMAP_BLACK) && gAutomapCount[row * AUTOMAP_GRID_SIZE + column] != 0) colour = BLACK;
    if (member.Has(GRID_VISITED_YELLOW) && gVisitedGrid[row * VISITED_GRID_SIZE + column] != 0) colour = YELLOW;
    if (gSelFirstCol <= column && column <= gSelLastCol && gSelFirstRow <= row && row <= gSelLastRow) colour = WHITE;
    return colour;
}

const char* CellText(const GridMember& member, int value) {
    if (member.kind == GRID_MAP) return PrintText("%.2f", value * kVoltsPerCount);
    return PrintText("%3d", value);
}

// A cell's box: 30 pixels wide, ending one pixel right of the text's right end.
plat::Rect CellBox(const GridMember& member, const GridLayout& grid, int row, int column) {
    int x = (column + 1) * grid.width / GRID_COLUMNS + 55;
    int top = GridRowTop(grid, row) + member.textDown - member.boxUp;
    return plat::Rect{x - 28, top, x + 2, top + member.boxHeight};
}

void DrawCell(PaintState* paint, const GridMember& member, const plat::Rect& box, int16_t value,
              plat::Colorref colour) {
    UseTextColor(paint, colour);
    plat::PatBlt(paint->dc, box.left, box.top, box.right - box.left, box.bottom - box.top, plat::PATCOPY);
    DrawTextAt(paint->dc, box.right - 2, box.top + member.boxUp, CellText(member, value));
}

// Row 0 first, column 0 first within a row; each text right-aligned five pixels left
// of its column's right line, over its box filled first. With a box being painted
// again, only the cells reaching into it; otherwise every cell but those the memory
// holds as they would be drawn. The memory takes what was drawn.
void PaintCells(PaintState* paint, const GridMember& member, const GridLayout& grid, GridCellMemory* cells,
                const plat::Rect* only) {
    UseFont(paint, gFontSmall);
    UseTextAlign(paint, RIGHT_ALIGNED);
    for (int row = 0; row < grid.rows; row++) {
        if (only != nullptr && !Overlap(CellBox(member, grid, row, 0), {INT32_MIN, only->top, INT32_MAX, only->bottom}))
            continue;
        for (int column = 0; column < GRID_COLUMNS; column++) {
            int index = row * MAP_COLS + column;
            int16_t value = member.table[index];
            if (only != nullptr) {
                plat::Rect box = CellBox(member, grid, row, column);
                if (Overlap(box, *only)) DrawCell(paint, member, box, value, CellColour(member, row, column, value));
                continue;
            }
            plat::Colorref colour = CellColour(member, row, column, value);
            if (cells->valid && cells->value[index] == value && cells->colour[index] == colour) continue;
            cells->value[index] = value;
            cells->colour[index] = colour;
            DrawCell(paint, member, CellBox(member, grid, row, column), value, colour);
        }
    }
}

GridLabelInputs LabelInputsNow() {
    return GridLabelInputs{gHeader.MAP_LO,   gHeader.MAP_HI,       gHeader.MAP_UNITS,
                           gHeader.FLM_LOAD, gHeader.methBarLoRaw, gHeader.methBarHiRaw};
}

// The paint's steps up to the cells, everywhere or only inside a box (the context
// clipped to it): there they draw exactly what they draw in a paint of everything.
void PaintFrame(PaintState* paint, const GridMember& member, const GridLayout& grid, const plat::Rect* only) {
    if (member.kind == GRID_BOOST) PaintBoostTitle(paint, grid);
    UsePen(paint, gPenGrid);
    UseBrush(paint, gBrushPanel);
    FillMarkerStrips(paint, member, grid);
    PaintAxisTitle(paint, member, grid);
    PaintColumns(paint, grid, only);
    PaintRows(paint, member, grid, only);
    if (member.Has(GRID_MARKERS)) PaintLiveMarkers(paint, member.kind, grid);
}

bool IsEmpty(const plat::Rect& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// A marker may stand where no step fills (a reading beyond its axis puts it below
// the grid's strips): its box is given the class background first, as an erased
// window has it, and every step then draws there what it draws on such a window.
void ClearMarkerBox(PaintState* paint, const plat::Rect& box) {
    UseBrush(paint, gBrushPanel);
    plat::PatBlt(paint->dc, box.left, box.top, box.right - box.left, box.bottom - box.top, plat::PATCOPY);
}

// Over the remembered picture only the markers' old and new boxes are painted again,
// every step in its order there over the cleared box, then the changed cells whole.
void PaintOverMemory(PaintState* paint, const GridMember& member, const GridLayout& grid, GridCellMemory* cells,
                     const plat::Rect (&markers)[2]) {
    const plat::Rect boxes[4] = {cells->markers[0], cells->markers[1], markers[0], markers[1]};
    for (int k = 0; k < 4; k++) {
        const plat::Rect& box = boxes[k];
        bool unmoved = k >= 2 && SameRect(box, boxes[k - 2]);  // painted once already
        if (IsEmpty(box) || unmoved) continue;
        plat::IntersectClipRect(paint->dc, box.left, box.top, box.right, box.bottom);
        ClearMarkerBox(paint, box);
        PaintFrame(paint, member, grid, &box);
        PaintCells(paint, member, grid, cells, &box);
        plat::SelectClipRgn(paint->dc, nullptr);
    }
    UseBrush(paint, gBrushPanel);
    PaintCells(paint, member, grid, cells, nullptr);
}

}  // namespace

void PaintGridEditor(PaintState* paint, const GridMember& member, const GridLayout& grid, GridCellMemory* cells) {
    plat::SetBkMode(paint->dc, plat::TRANSPARENT);
    NormalizeSelection();
    const GridLabelInputs labels = LabelInputsNow();
    cells->valid = cells->valid && cells->labels == labels;
    cells->labels = labels;
    plat::Rect markers[2] = {};
    if (member.Has(GRID_MARKERS)) LiveMarkerBoxes(paint, member.kind, grid, markers);
    if (cells->valid) {
        PaintOverMemory(paint, member, grid, cells, markers);
    } else {
        // A paint of everything draws over the old picture: the old markers' boxes,
        // where nothing else may fill, are cleared first.
        for (int k = 0; k < 2 && cells->markersKnown; k++)
            if (!IsEmpty(cells->markers[k])) ClearMarkerBox(paint, cells->markers[k]);
        PaintFrame(paint, member, grid, nullptr);
        PaintCells(paint, member, grid, cells, nullptr);
    }
    if (member.kind == GRID_MAP) PaintSectionGraphs(paint, grid, cells, markers[1]);
    cells->markers[0] = markers[0];
    cells->markers[1] = markers[1];
}
