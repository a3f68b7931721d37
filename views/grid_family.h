// What the four grid editors share inside views/: the member table, the layout
// worked out from the client area, the hit test and the painting steps.
#pragma once

#include <cstdint>

#include "model/calibration.h"
#include "platform/gdi/gdi.h"
#include "views/paint_state.h"

enum GridKind { GRID_MAP, GRID_MAF, GRID_METH, GRID_BOOST };

// The grid's left edge, and the columns: 20 of 500 rpm each.
constexpr int GRID_LEFT = 60;
constexpr int GRID_COLUMNS = 20;

// What a member adds to or leaves out of the family.
enum GridFeature : uint32_t {
    GRID_MARKERS = 1u << 0,         // the live markers
    GRID_VISITED_YELLOW = 1u << 1,  // visited cells are yellow
    GRID_AUTOMAP_BLACK = 1u << 2,   // cells with automapping samples are black
    GRID_LOCAL_MENU = 1u << 3,      // the right button shows the local map menu
    GRID_FOCUS_ON_CLICK = 1u << 4,  // clicks give the keyboard focus back to the main window
    GRID_ROW_LIMIT = 1u << 5,       // anchor and cursor rows above 11 become 11 at every message
};

// One member of the family, as the member table describes it.
struct GridMember {
    GridKind kind;
    int16_t* table;
    int marginBelow;                                 // K: the client height less the grid height
    int rows;                                        // R: rows shown, from row 0 up
    int textDown;                                    // a cell's text top below its row's top line
    int boxHeight;                                   // the cell box behind the text, 30 wide
    int boxUp;                                       // the box's top above the text top
    int leftStripX, leftStripWidth, leftStripExtra;  // the load marker's strip: height H + extra
    int bottomStripHeight;                           // the rpm marker's band from y = H - 4
    uint32_t features;                               // GridFeature bits
    bool Has(GridFeature feature) const { return (features & feature) != 0; }
};

// W, H and R; recomputed from the client area at every message. Both sizes are
// positive for any window of the family as built.
struct GridLayout {
    int width;
    int height;
    int rows;
};

GridLayout GridLayoutOf(plat::Hwnd hwnd, const GridMember& member);
// 1 with the column and row of the point when it lies on the grid, else 0.
int GridHitTest(const GridLayout& grid, int x, int y, int* column, int* row);
// Top line of row r (row 0 at the bottom).
int GridRowTop(const GridLayout& grid, int row);

// What one editor window's last paint was drawn from: each cell's value and text
// colour, the labels' inputs, the markers' places and the section graphs' inputs.
// Valid only while the window's image held nothing but its own paints since
// (plat::GetImageChangeCount), the layout is the same and the paint covered the
// whole window; then every pixel outside the markers' old and new boxes and the
// changed cells' boxes holds exactly what painting everything again would give.
// What the e-map's section graphs were last drawn from: the cursor, the selection,
// the load axis and the cursor row's and column's cells.
struct SectionGraphInputs {
    int cursorRow, cursorCol;
    int selFirstCol, selLastCol, selFirstRow, selLastRow;
    int mapLo, mapHi, mapUnits;
    int16_t row[GRID_COLUMNS], column[MAP_ROWS];
    bool operator==(const SectionGraphInputs&) const = default;
};

// What the labels and axis titles were last drawn from.
struct GridLabelInputs {
    int mapLo, mapHi, mapUnits, flmLoad, methBarLo, methBarHi;
    bool operator==(const GridLabelInputs&) const = default;
};

struct GridCellMemory {
    plat::Hwnd window = nullptr;
    uint32_t imageChanges = 0;
    int width = 0, height = 0;
    bool valid = false;
    int16_t value[MAP_CELLS];
    plat::Colorref colour[MAP_CELLS];
    SectionGraphInputs graphs{};
    GridLabelInputs labels{};
    plat::Rect markers[2]{};  // where the live markers were drawn
    // The image still holds the markers where the last paint drew them (it drew the
    // whole window, and nothing else changed the image since), whatever else changed.
    bool markersKnown = false;
};

// The whole paint, in its order; cells that would come out as the memory says they
// are are left out, and the memory takes what was drawn.
void PaintGridEditor(PaintState* paint, const GridMember& member, const GridLayout& grid, GridCellMemory* cells);

// The e-map and fuel-correction extras (emap_extras.cpp): the live markers, the two
// section graphs of the e-map, and the buttons' click actions (1 when the control
// was one of the member's buttons).
void PaintLiveMarkers(PaintState* paint, GridKind kind, const GridLayout& grid);
// The boxes the two live markers' glyphs lie in (the engine speed's, then the
// load's), with a margin; the small font is selected.
void LiveMarkerBoxes(PaintState* paint, GridKind kind, const GridLayout& grid, plat::Rect boxes[2]);
// The graphs are left out when the memory is valid and holds them drawn from the
// same inputs: they are the paint's last step, and nothing before it reaches them
// unless the load marker's old box (still in the memory) or its new one (given)
// lies in their area.
void PaintSectionGraphs(PaintState* paint, const GridLayout& grid, GridCellMemory* memory,
                        const plat::Rect& loadMarker);
int OnEditorButton(GridKind kind, plat::Hwnd button);
