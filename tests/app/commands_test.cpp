// The main window's commands, given by real key events through the program's loop:
// the step edits and cursor moves of every page, the cell clipboard, the marks, the
// fills and map operations per page, and the About box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/commands.h"
#include "app/page_tables.h"
#include "window_state/status_lines.h"
#include "command_fixture.h"
#include "link/serial_port.h"
#include "logging/log_records.h"
#include "logging/log_view_state.h"
#include "model/calibration.h"
#include "model/map_interpolation.h"

namespace {

enum Key { PLUS, MINUS, EQUALS, PAGE_UP, PAGE_DOWN };

const char* const kKeyNames[] = {"+", "-", "=", "Page Up", "Page Down"};

struct StepCase {
    int page;
    Key key;
    int before;
    int after;
    int tempCurve;  // page 4: the curve that takes the keys
};

// A 2 x 2 grid selection, columns 3..4 and rows 5..6, with the cursor at its
// bottom-left; the curve selection is points 2..3.
void SelectForSteps() {
    gCursorCol = 3;
    gCursorRow = 5;
    gAnchorCol = 4;
    gAnchorRow = 6;
    gCurvePos = 3;
    gCurveAnchor = 2;
}

class Commands : public CommandTest {
protected:
    static void PressKey(Key key) {
        switch (key) {
        case PLUS: PressPlus(); break;
        case MINUS: PressMinus(); break;
        case EQUALS: PressEquals(); break;
        case PAGE_UP: Press(plat::VK_PRIOR); break;
        case PAGE_DOWN: Press(plat::VK_NEXT); break;
        }
    }
    // The table, its selected cells and one cell outside the selection.
    struct Target {
        int16_t* cells = nullptr;
        uint16_t* unsignedCells = nullptr;
        int selected[4] = {};
        int count = 0;
        int outside = 0;
        int Read(int index) const { return unsignedCells ? unsignedCells[index] : cells[index]; }
        void Write(int index, int v) const {
            if (unsignedCells)
                unsignedCells[index] = static_cast<uint16_t>(v);
            else
                cells[index] = static_cast<int16_t>(v);
        }
    };
    static Target TargetOf(const StepCase& c) {
        Target t;
        if (int16_t* map = MapOfPage(c.page)) {
            t = {map, nullptr, {5 * 20 + 3, 5 * 20 + 4, 6 * 20 + 3, 6 * 20 + 4}, 4, 5 * 20 + 5};
        } else {
            CurveTable curve{};
            CurveOfPage(c.page, &curve);
            t = {curve.signedPoints, curve.unsignedPoints, {2, 3}, 2, 4};
        }
        return t;
    }
};

TEST_F(Commands, StepEditsKeepEachPagesLimits) {
    const StepCase cases[] = {
        {PAGE_MAF_EMULATION, PLUS, 4093, 4095, 0},
        {PAGE_MAF_EMULATION, MINUS, 3, 0, 0},
        {PAGE_MAF_EMULATION, EQUALS, 100, 105, 0},
        {PAGE_MAF_EMULATION, PAGE_UP, 1000, 1020, 0},
        {PAGE_MAF_EMULATION, PAGE_UP, 700, 715, 0},
        {PAGE_MAF_EMULATION, PAGE_UP, 4090, 4095, 0},
        {PAGE_MAF_EMULATION, PAGE_DOWN, 10, 0, 0},
        {PAGE_MAF_EMULATION, PAGE_DOWN, 2000, 1960, 0},
        {PAGE_FUEL_CORRECTION, PLUS, 200, 200, 0},
        {PAGE_FUEL_CORRECTION, PLUS, 250, 250, 0},
        {PAGE_FUEL_CORRECTION, MINUS, -75, -75, 0},
        {PAGE_FUEL_CORRECTION, MINUS, -74, -75, 0},
        {PAGE_FUEL_CORRECTION, PAGE_UP, 10, 11, 0},
        {PAGE_FUEL_CORRECTION, PAGE_DOWN, 199, 198, 0},
        {PAGE_NOS_METHANOL, PLUS, 199, 200, 0},
        {PAGE_NOS_METHANOL, MINUS, -75, -75, 0},
        {PAGE_NOS_METHANOL, EQUALS, -80, -79, 0},
        {PAGE_BOOST, PLUS, 100, 100, 0},
        {PAGE_BOOST, PLUS, 99, 100, 0},
        {PAGE_BOOST, MINUS, 0, 0, 0},
        {PAGE_BOOST, PAGE_DOWN, 150, 149, 0},
        {PAGE_TEMP_CORRECTION, PLUS, 5, 6, 0},
        {PAGE_TEMP_CORRECTION, MINUS, -300, -301, 1},
        {PAGE_TEMP_CORRECTION, PAGE_UP, 5000, 5001, 1},
        {PAGE_MAF_CALIBRATION, MINUS, 0, 0, 0},
        {PAGE_MAF_CALIBRATION, PAGE_UP, 32760, 32768, 0},
        {PAGE_MAF_CALIBRATION, MINUS, 40000, 0, 0},
        {PAGE_MAF_CALIBRATION, PLUS, 40000, 32768, 0},
        {PAGE_MAF_CALIBRATION, PAGE_DOWN, 20, 0, 0},
        {PAGE_MAF_CALIBRATION, PAGE_DOWN, 100, 68, 0},
        {PAGE_KNOCK_CALIBRATION, PLUS, 4095, 4095, 0},
        {PAGE_KNOCK_CALIBRATION, PLUS, 100, 101, 0},
        {PAGE_KNOCK_CALIBRATION, MINUS, 0, 0, 0},
        {PAGE_KNOCK_CALIBRATION, PAGE_UP, 4080, 4095, 0},
        {PAGE_KNOCK_CALIBRATION, PAGE_DOWN, 20, 0, 0},
        {PAGE_KNOCK_CALIBRATION, PAGE_DOWN, 5000, 4968, 0},
    };
    for (const StepCase& c : cases) {
        SwitchPage(c.page);
        gActiveTempCurve = c.tempCurve;
        SelectForSteps();
        Target t = TargetOf(c);
        for (int k = 0; k < t.count; k++) t.Write(t.selected[k], c.before);
        t.Write(t.outside, 77);
        std::fill(std::begin(gSensors.mafReverse), std::end(gSensors.mafReverse), uint16_t{0xFFFF});
        SensorsBlock sensorsBefore = gSensors;
        PressKey(c.key);
        for (int k = 0; k < t.count; k++)
            EXPECT_EQ(t.Read(t.selected[k]), c.after) << kKeyNames[c.key] << " on " << c.before << ", page " << c.page;
        EXPECT_EQ(t.Read(t.outside), 77) << "outside the selection, page " << c.page;
        if (c.page == PAGE_TEMP_CORRECTION) {
            const int16_t* other = c.tempCurve == 0 ? sensorsBefore.iatCorrection : sensorsBefore.iatCalibration;
            const int16_t* now = c.tempCurve == 0 ? gSensors.iatCorrection : gSensors.iatCalibration;
            EXPECT_EQ(std::memcmp(other, now, sizeof gSensors.iatCorrection), 0) << "the other curve";
        }
        if (c.page == PAGE_MAF_CALIBRATION) {
            SensorsBlock stepped = gSensors;
            BuildMafReverseTable();
            EXPECT_EQ(std::memcmp(stepped.mafReverse, gSensors.mafReverse, sizeof stepped.mafReverse), 0)
                << "the reverse table was rebuilt";
        }
    }
}

TEST_F(Commands, StepEditsOnPagesWithoutATableChangeNothing) {
    for (int16_t& cell : gEMap) cell = 100;
    gSensors.knockCalibration[2] = 100;
    SelectForSteps();
    const int pages[] = {PAGE_LOG_VIEWER, PAGE_DASHBOARD};
    for (int page : pages) {
        SwitchPage(page);
        EMap emap;
        std::memcpy(emap, gEMap, sizeof emap);
        SensorsBlock sensors = gSensors;
        PressPlus();
        Press(plat::VK_PRIOR);
        EXPECT_EQ(std::memcmp(emap, gEMap, sizeof emap), 0) << page;
        EXPECT_EQ(std::memcmp(&sensors, &gSensors, sizeof sensors), 0) << page;
    }
}

// The knock curve has 21 points; a selection carried over from a 33-point curve is
// limited to point 20, and the reserved word after the curve is never touched.
TEST_F(Commands, KnockStepsStopAtTheCurvesLastPoint) {
    SwitchPage(PAGE_KNOCK_CALIBRATION);
    const struct { int pos, anchor, first, last; } cases[] = {{18, 25, 18, 20}, {30, 25, 20, 20}};
    for (const auto& c : cases) {
        std::fill(std::begin(gSensors.knockCalibration), std::end(gSensors.knockCalibration), int16_t{50});
        gSensors.reserved3[0] = 50;
        gCurvePos = c.pos;
        gCurveAnchor = c.anchor;
        PressPlus();
        for (int i = 0; i < KNOCK_POINTS; i++)
            EXPECT_EQ(gSensors.knockCalibration[i], i >= c.first && i <= c.last ? 51 : 50) << "point " << i;
        EXPECT_EQ(gSensors.reserved3[0], 50);
    }
}

enum MoveKind { MOVES_GRID, MOVES_CURVE, MOVES_NOTHING };

struct MoveCase {
    int page;
    uint32_t vk;
    uintptr_t modifiers;
    int col, row, curve;  // before; the anchors start at column 10, row 10, point 10
    int wantCol, wantRow, wantCurve;
    MoveKind kind;
};

TEST_F(Commands, CursorMovesStopAtThePagesBounds) {
    constexpr uintptr_t S = plat::MK_SHIFT;
    using plat::VK_DOWN, plat::VK_LEFT, plat::VK_RIGHT, plat::VK_UP;
    const MoveCase cases[] = {
        {PAGE_MAF_EMULATION, VK_UP, 0, 4, 23, 0, 4, 23, 0, MOVES_GRID},
        {PAGE_MAF_EMULATION, VK_DOWN, 0, 4, 0, 0, 4, 0, 0, MOVES_GRID},
        {PAGE_MAF_EMULATION, VK_LEFT, 0, 0, 4, 0, 0, 4, 0, MOVES_GRID},
        {PAGE_MAF_EMULATION, VK_RIGHT, 0, 19, 4, 0, 19, 4, 0, MOVES_GRID},
        {PAGE_MAF_EMULATION, VK_RIGHT, 0, 5, 4, 0, 6, 4, 0, MOVES_GRID},
        {PAGE_MAF_EMULATION, VK_UP, 0, 5, 5, 0, 5, 6, 0, MOVES_GRID},
        {PAGE_MAF_EMULATION, VK_UP, S, 5, 5, 0, 5, 6, 0, MOVES_GRID},
        {PAGE_MAF_EMULATION, VK_DOWN, S, 5, 5, 0, 5, 4, 0, MOVES_GRID},
        {PAGE_MAF_EMULATION, VK_LEFT, S, 5, 5, 0, 4, 5, 0, MOVES_GRID},
        {PAGE_FUEL_CORRECTION, VK_RIGHT, S, 19, 5, 0, 19, 5, 0, MOVES_GRID},
        {PAGE_NOS_METHANOL, VK_UP, 0, 2, 3, 0, 2, 4, 0, MOVES_GRID},
        {PAGE_BOOST, VK_DOWN, 0, 2, 0, 0, 2, 0, 0, MOVES_GRID},
        {PAGE_KNOCK_CALIBRATION, VK_RIGHT, 0, 4, 4, 20, 4, 4, 20, MOVES_CURVE},
        {PAGE_TEMP_CORRECTION, VK_RIGHT, 0, 4, 4, 32, 4, 4, 32, MOVES_CURVE},
        {PAGE_MAF_CALIBRATION, VK_RIGHT, 0, 4, 4, 32, 4, 4, 32, MOVES_CURVE},
        {PAGE_TEMP_CORRECTION, VK_LEFT, 0, 4, 4, 0, 4, 4, 0, MOVES_CURVE},
        {PAGE_KNOCK_CALIBRATION, VK_RIGHT, 0, 4, 4, 30, 4, 4, 20, MOVES_CURVE},
        {PAGE_KNOCK_CALIBRATION, VK_LEFT, 0, 4, 4, 30, 4, 4, 19, MOVES_CURVE},
        {PAGE_MAF_CALIBRATION, VK_RIGHT, S, 4, 4, 5, 4, 4, 6, MOVES_CURVE},
        {PAGE_KNOCK_CALIBRATION, VK_LEFT, S, 4, 4, 3, 4, 4, 2, MOVES_CURVE},
        {PAGE_TEMP_CORRECTION, VK_UP, 0, 4, 5, 7, 4, 6, 7, MOVES_GRID},
        {PAGE_MAF_CALIBRATION, VK_DOWN, S, 4, 5, 7, 4, 4, 7, MOVES_GRID},
        {PAGE_LOG_VIEWER, VK_LEFT, 0, 4, 5, 7, 4, 5, 7, MOVES_NOTHING},
        {PAGE_DASHBOARD, VK_RIGHT, S, 4, 5, 7, 4, 5, 7, MOVES_NOTHING},
        {PAGE_LOG_VIEWER, VK_UP, 0, 4, 5, 7, 4, 6, 7, MOVES_GRID},
        {PAGE_PARAMETERS, VK_UP, 0, 4, 5, 7, 4, 5, 7, MOVES_NOTHING},  // table 109 has no arrows
        {PAGE_LS_SWITCHES, VK_LEFT, 0, 4, 5, 7, 4, 5, 7, MOVES_NOTHING},
    };
    for (const MoveCase& c : cases) {
        SwitchPage(c.page);
        gCursorCol = c.col;
        gCursorRow = c.row;
        gCurvePos = c.curve;
        gAnchorCol = gAnchorRow = gCurveAnchor = 10;
        Press(c.vk, c.modifiers);
        std::string what =
            "page " + std::to_string(c.page) + ", key " + std::to_string(c.vk) + (c.modifiers ? " with Shift" : "");
        EXPECT_EQ(gCursorCol, c.wantCol) << what;
        EXPECT_EQ(gCursorRow, c.wantRow) << what;
        EXPECT_EQ(gCurvePos, c.wantCurve) << what;
        bool collapses = c.modifiers == 0;
        bool gridAnchorFollows = collapses && c.kind == MOVES_GRID;
        EXPECT_EQ(gAnchorCol, gridAnchorFollows ? c.wantCol : 10) << what;
        EXPECT_EQ(gAnchorRow, gridAnchorFollows ? c.wantRow : 10) << what;
        EXPECT_EQ(gCurveAnchor, collapses && c.kind == MOVES_CURVE ? c.wantCurve : 10) << what;
    }
}

// Copy takes the normalised selection as the editors' last paint left it.
void SelectCells(int firstCol, int lastCol, int firstRow, int lastRow) {
    gCursorCol = firstCol;
    gCursorRow = firstRow;
    gAnchorCol = lastCol;
    gAnchorRow = lastRow;
    NormalizeSelection();
}

// A MAF curve rising by 1000 a point, so that e-map counts have flows to work in.
void SetLinearMafCurve() {
    for (int i = 0; i < MAF_POINTS; i++) gSensors.mafCalibration[i] = static_cast<uint16_t>(1000 * i);
    BuildMafReverseTable();
}

int Numbered(int row, int col) {
    return row * 100 + col;
}

TEST_F(Commands, CopyAndPasteAcrossTheGridsEdges) {
    SwitchPage(PAGE_MAF_EMULATION);
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLS; c++) gEMap[r * 20 + c] = static_cast<int16_t>(Numbered(r, c));
    SelectCells(16, 18, 10, 11);
    PressCtrl('C');
    EXPECT_EQ(gClipboardCols, 3);
    EXPECT_EQ(gClipboardRows, 2);
    EXPECT_EQ(gClipboardCells[0], Numbered(11, 16)) << "the top row is block row 0";
    EXPECT_EQ(gClipboardCells[20 + 2], Numbered(10, 18));

    // Into the bottom-right corner: what lies right of column 19 or below row 0 is cut.
    EMap before;
    std::memcpy(before, gEMap, sizeof before);
    SelectCells(18, 18, 0, 0);
    PressCtrl('V');
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLS; c++) {
            bool pasted = r == 0 && c >= 18;
            int want = pasted ? Numbered(11, 16 + c - 18) : before[r * 20 + c];
            EXPECT_EQ(gEMap[r * 20 + c], want) << "row " << r << ", column " << c;
            EXPECT_EQ(gVisitedGrid[r * 64 + c], pasted ? 1 : 0) << "mark at row " << r << ", column " << c;
        }

    // Into a wider selection: the block's top-left goes to its top row and last column.
    SelectCells(2, 4, 5, 6);
    PressCtrl('V');
    for (int j = 0; j < 3; j++) {
        EXPECT_EQ(gEMap[6 * 20 + 4 + j], Numbered(11, 16 + j));
        EXPECT_EQ(gEMap[5 * 20 + 4 + j], Numbered(10, 16 + j));
    }
    EXPECT_EQ(gEMap[6 * 20 + 3], Numbered(6, 3));
    EXPECT_EQ(gEMap[7 * 20 + 4], Numbered(7, 4));

    // Onto the fuel-correction grid, unchanged and beyond its limits.
    SwitchPage(PAGE_FUEL_CORRECTION);
    SelectCells(0, 0, 1, 1);
    PressCtrl('V');
    EXPECT_EQ(gFMap[1 * 20 + 0], Numbered(11, 16));
    EXPECT_EQ(gFMap[0 * 20 + 2], Numbered(10, 18));
}

TEST_F(Commands, CopyOnAPageWithoutAGridKeepsTheClipboardAndTheMethAndBoostGridsTakePart) {
    SwitchPage(PAGE_NOS_METHANOL);
    gMethMap[2 * 20 + 3] = 55;
    gMethMap[2 * 20 + 4] = 66;
    SelectCells(3, 4, 2, 2);
    PressCtrl('C');
    SwitchPage(PAGE_LOG_VIEWER);
    SelectCells(0, 5, 0, 5);
    PressCtrl('C');
    EXPECT_EQ(gClipboardCols, 2);
    EXPECT_EQ(gClipboardRows, 1);
    SwitchPage(PAGE_BOOST);
    SelectCells(7, 7, 9, 9);
    PressCtrl('V');
    EXPECT_EQ(gBoostMap[9 * 20 + 7], 55);
    EXPECT_EQ(gBoostMap[9 * 20 + 8], 66);
}

TEST_F(Commands, PasteBeforeAnyCopyChangesNothing) {
    SwitchPage(PAGE_MAF_EMULATION);
    for (int16_t& cell : gEMap) cell = 9;
    SelectCells(3, 3, 3, 3);
    PressCtrl('V');
    EXPECT_TRUE(std::all_of(std::begin(gEMap), std::end(gEMap), [](int16_t v) { return v == 9; }));
    EXPECT_TRUE(std::all_of(std::begin(gVisitedGrid), std::end(gVisitedGrid), [](int32_t v) { return v == 0; }));
}

TEST_F(Commands, EscClearsEveryMarkOnTheMapPages) {
    const int pages[] = {PAGE_MAF_EMULATION, PAGE_FUEL_CORRECTION};
    for (int page : pages) {
        SwitchPage(page);
        for (int i = 0; i < 4096; i += 7) gVisitedGrid[i] = 1;
        Press(plat::VK_ESCAPE, 0, 0x1B);
        EXPECT_TRUE(std::all_of(std::begin(gVisitedGrid), std::end(gVisitedGrid), [](int32_t v) { return v == 0; }))
            << page;
    }
}

TEST_F(Commands, InterpolateFillsThePagesTable) {
    // Pages 3 and 7: a row from its ends; page 9: the rows between the first and last.
    const struct {
        int page;
        int16_t* map;
    } rows[] = {{PAGE_FUEL_CORRECTION, gFMap}, {PAGE_NOS_METHANOL, gMethMap}};
    for (const auto& r : rows) {
        SwitchPage(r.page);
        r.map[0] = 0;
        r.map[4] = 100;
        SelectCells(0, 4, 0, 0);
        Press('I', 0, 'i');
        for (int c = 0; c <= 4; c++) EXPECT_EQ(r.map[c], 25 * c) << "page " << r.page << ", column " << c;
    }
    SwitchPage(PAGE_BOOST);
    gBoostMap[0] = 0;
    gBoostMap[4 * 20] = 40;
    SelectCells(0, 0, 0, 4);
    Press('I', 0, 'i');
    for (int r = 0; r <= 4; r++) EXPECT_EQ(gBoostMap[r * 20], 10 * r) << "row " << r;

    // Page 2 in air flow, as the model's fill does it.
    SwitchPage(PAGE_MAF_EMULATION);
    SetLinearMafCurve();
    gEMap[2 * 20 + 1] = 500;
    gEMap[2 * 20 + 6] = 3500;
    SelectCells(1, 6, 2, 2);
    EMap before;
    std::memcpy(before, gEMap, sizeof before);
    Press('I', 0, 'i');
    EMap filled;
    std::memcpy(filled, gEMap, sizeof filled);
    std::memcpy(gEMap, before, sizeof before);
    InterpolateSelectionByFlow({2, 2, 1, 6});
    EXPECT_EQ(std::memcmp(filled, gEMap, sizeof filled), 0);
    EXPECT_NE(filled[2 * 20 + 3], before[2 * 20 + 3]);

    // The curves: the active temperature curve, the unsigned MAF curve with its reverse
    // table, the knock curve with a bound carried over from a longer curve.
    SwitchPage(PAGE_TEMP_CORRECTION);
    gActiveTempCurve = 1;
    gSensors.iatCorrection[2] = 10;
    gSensors.iatCorrection[6] = 20;
    gSensors.iatCalibration[4] = -1;
    gCurvePos = 2;
    gCurveAnchor = 6;
    Press('I', 0, 'i');
    EXPECT_EQ(gSensors.iatCorrection[3], 12);
    EXPECT_EQ(gSensors.iatCorrection[4], 15);
    EXPECT_EQ(gSensors.iatCorrection[5], 17);
    EXPECT_EQ(gSensors.iatCalibration[4], -1);
    SwitchPage(PAGE_MAF_CALIBRATION);
    gSensors.mafCalibration[2] = 40000;
    gSensors.mafCalibration[6] = 50000;
    std::fill(std::begin(gSensors.mafReverse), std::end(gSensors.mafReverse), uint16_t{0xFFFF});
    Press('I', 0, 'i');
    EXPECT_EQ(gSensors.mafCalibration[3], 42500);
    EXPECT_EQ(gSensors.mafCalibration[5], 47500);
    SensorsBlock interpolated = gSensors;
    BuildMafReverseTable();
    EXPECT_EQ(std::memcmp(interpolated.mafReverse, gSensors.mafReverse, sizeof gSensors.mafReverse), 0);
    SwitchPage(PAGE_KNOCK_CALIBRATION);
    gSensors.knockCalibration[18] = 0;
    gSensors.knockCalibration[20] = 40;
    gSensors.reserved3[0] = 7;
    gCurvePos = 18;
    gCurveAnchor = 30;
    Press('I', 0, 'i');
    EXPECT_EQ(gSensors.knockCalibration[19], 20);
    EXPECT_EQ(gSensors.reserved3[0], 7);
}

TEST_F(Commands, SmoothAndExtrapolateActOnTheMafEmulationPageOnly) {
    SetLinearMafCurve();
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLS; c++)
            gEMap[r * 20 + c] = static_cast<int16_t>(r < 12 ? 300 + 97 * ((r * c) % 7) : 0);
    EMap before;
    std::memcpy(before, gEMap, sizeof before);
    SwitchPage(PAGE_FUEL_CORRECTION);
    PressCtrlShift('M');
    PressCtrlShift('X');
    EXPECT_EQ(std::memcmp(before, gEMap, sizeof before), 0) << "page 3";
    SwitchPage(PAGE_MAF_EMULATION);
    PressCtrlShift('X');
    EXPECT_NE(gEMap[12 * 20 + 5], 0) << "the rows above the highest filled one are filled";
    std::memcpy(before, gEMap, sizeof before);
    PressCtrlShift('M');
    EXPECT_NE(std::memcmp(before, gEMap, sizeof before), 0) << "smoothed";
}

// Cells of the replicate cases: an e-map count and its fuel correction, and the
// count that folding the correction in gives, worked out by hand over the linear
// MAF curve (point i at count 128 i holds flow 1000 i, so the reverse table's entry
// k is 128 i + ((128 k - 1000 i) x 128 + 500) / 1000 with i = 128 k / 1000):
// flow(a) = 1000 (a / 128) + (1000 (a mod 128) + 64) / 128, t = flow x (100 + f) / 100,
// count(t) = (r[t / 128] x (128 - t mod 128) + r[t / 128 + 1] x (t mod 128) + 64) / 128.
struct ReplicateCell {
    int cell;
    int16_t count, correction, want;
};

const ReplicateCell kReplicateCells[] = {
    // flow(2000) = 15000 + 80064 / 128 = 15625; t = 15625 x 120 / 100 = 18750;
    // r[146] = 2304 + 88564 / 1000 = 2392, r[147] = 2304 + 104948 / 1000 = 2408;
    // (2392 x 66 + 2408 x 62 + 64) / 128 = 307232 / 128 = 2400.
    {0, 2000, 20, 2400},
    // flow(1000) = 7000 + 104064 / 128 = 7813; t = 15626 (+100 %: twice the flow);
    // r[122] = 1920 + 79348 / 1000 = 1999, r[123] = 1920 + 95732 / 1000 = 2015;
    // (1999 x 118 + 2015 x 10 + 64) / 128 = 256096 / 128 = 2000.
    {7 * 20 + 3, 1000, 100, 2000},
    // flow(2500) = 19000 + 68064 / 128 = 19531; t = 19531 x 80 / 100 = 15624;
    // (1999 x 120 + 2015 x 8 + 64) / 128 = 256064 / 128 = 2000.
    {12 * 20 + 19, 2500, -20, 2000},
    // flow(777) = 6000 + 9064 / 128 = 6070; t = 6070; r[47] = 768 + 2548 / 1000 = 770,
    // r[48] = 768 + 18932 / 1000 = 786; (770 x 74 + 786 x 54 + 64) / 128 = 99488 / 128 = 777.
    {23 * 20, 777, 0, 777},
    // flow(100) = 100064 / 128 = 781; t = 781 x 150 / 100 = 1171; r[9] = 128 + 19956 /
    // 1000 = 147, r[10] = 128 + 36340 / 1000 = 164; (147 x 109 + 164 x 19 + 64) / 128 = 150.
    {23 * 20 + 19, 100, 50, 150},
    // -100 % takes the whole flow away: t = 0 and r[0] = 0.
    {5 * 20 + 5, 1500, -100, 0},
};

// Every cell but those of the cases holds 2000 with +20 %, which folds into 2400.
void SetReplicateCells() {
    SetLinearMafCurve();
    for (int16_t& cell : gEMap) cell = 2000;
    for (int16_t& cell : gFMap) cell = 20;
    for (const ReplicateCell& c : kReplicateCells) {
        gEMap[c.cell] = c.count;
        gFMap[c.cell] = c.correction;
    }
}

// Every count as the cases want it and every correction 0; the first cell that
// differs is named.
void ExpectReplicated(const std::string& where) {
    for (int i = 0; i < MAP_CELLS; i++) {
        int want = 2400;
        for (const ReplicateCell& c : kReplicateCells)
            if (c.cell == i) want = c.want;
        if (gEMap[i] == want && gFMap[i] == 0) continue;
        ADD_FAILURE() << where << ", cell " << i << ": count " << gEMap[i] << " (want " << want << "), correction "
                      << gFMap[i];
        return;
    }
}

// Ctrl+R folds the fuel corrections into the e-map on every page of table 133; the
// menu item does so on the pages of table 109 too.
TEST_F(Commands, ReplicateFuelCorrectionFromAnyPage) {
    const int keyPages[] = {PAGE_MAF_EMULATION,   PAGE_FUEL_CORRECTION,   PAGE_TEMP_CORRECTION,
                            PAGE_MAF_CALIBRATION, PAGE_KNOCK_CALIBRATION, PAGE_NOS_METHANOL,
                            PAGE_BOOST,           PAGE_LOG_VIEWER,        PAGE_DASHBOARD};
    for (int page : keyPages) {
        SwitchPage(page);
        SetReplicateCells();
        PressCtrl('R');
        ExpectReplicated("Ctrl+R on page " + std::to_string(page));
    }
    const int menuPages[] = {PAGE_PARAMETERS, PAGE_LS_SWITCHES};
    for (int page : menuPages) {
        SwitchPage(page);
        SetReplicateCells();
        RunMenuCommand(ID_REPLICATE_FUEL_MAP);
        ExpectReplicated("the menu on page " + std::to_string(page));
    }
}

// 300 records at 2,750 rpm (bin 5) with 1.0 V of knock, one of them with 2.0 V, and
// a few at the ends of the bins: rpm / 500 truncates toward zero, so -499 rpm counts
// in bin 0 and 10,499 in bin 20, while -500 and 10,500 count nowhere.
void SetKnockLog() {
    gLogCount = 300;
    for (int i = 0; i < gLogCount; i++) {
        gLogRecords[i] = LogRecord{};
        gLogRecords[i].rpm = 2750;
        gLogRecords[i].knock = 1.0f;
        gLogRecords[i].speed = i;
    }
    const struct {
        int record, rpm;
        float knock;
    } edges[] = {{0, 10499, 0.5f}, {1, 10500, 3.0f}, {2, -500, 3.0f},  {3, -499, 0.75f},
                 {4, 499, 0.25f},  {5, 3000, 1.5f},  {150, 2750, 2.0f}};
    for (const auto& e : edges) {
        gLogRecords[e.record].rpm = e.rpm;
        gLogRecords[e.record].knock = e.knock;
    }
}

TEST_F(Commands, LogCommandsFromTheMenuAndTheKeys) {
    SetKnockLog();
    std::fill(std::begin(gSensors.knockCalibration), std::end(gSensors.knockCalibration), int16_t{4000});
    gSensors.reserved3[0] = 7;
    RunMenuCommand(ID_CALIBRATE_KNOCK_BY_LOG);
    EXPECT_EQ(gCurrentPage, PAGE_KNOCK_CALIBRATION);
    // Each bin's largest knock x 1.1f (1.10000002), rounded to single precision, as
    // a count trunc(v x 819 + 0.5): 1.0 V: 1.10000002 x 819 = 900.90 gives 901;
    // 2.0 V: 1801.80 gives 1802; 1.5 V: 1.65000010 x 819 = 1351.35 gives 1351;
    // 0.5 V: 0.55000001 x 819 = 450.45 gives 450; 0.75 V: 0.82500005 x 819 = 675.68
    // gives 676, above 0.25 V's 225.23 (225) in the same bin.
    int16_t want[KNOCK_POINTS] = {};
    want[0] = 676;
    want[5] = 1802;
    want[6] = 1351;
    want[20] = 450;
    for (int bin = 0; bin < KNOCK_POINTS; bin++) EXPECT_EQ(gSensors.knockCalibration[bin], want[bin]) << "bin " << bin;
    EXPECT_EQ(gSensors.reserved3[0], 0) << "the word after the curve is cleared too";
    SwitchPage(PAGE_LOG_VIEWER);
    // The viewer derives the selection from its two columns at every message: with 300
    // records over 740 columns, column 247 is record 100 and column 491 record 199.
    gLogAnchorX = 247;
    gLogCursorX = 491;
    PressCtrlShift('C');
    EXPECT_EQ(gLogCount, 100);
    EXPECT_EQ(gLogRecords[0].speed, 100);
    gLogCount = 0;
}

// Table 109 has neither Ctrl+R nor Ctrl+Shift+C: on pages 1 and 8 they change
// nothing, while the menu's "Crop Log File" crops the same selection from there.
TEST_F(Commands, ReplicateAndCropKeysDoNothingOnTheSettingPages) {
    const int pages[] = {PAGE_PARAMETERS, PAGE_LS_SWITCHES};
    for (int page : pages) {
        SwitchPage(page);
        SetReplicateCells();
        SetKnockLog();
        gLogSelFirst = 100;
        gLogSelLast = 199;
        EMap emap;
        FMap fmap;
        std::memcpy(emap, gEMap, sizeof emap);
        std::memcpy(fmap, gFMap, sizeof fmap);
        PressCtrl('R');
        PressCtrlShift('C');
        EXPECT_EQ(std::memcmp(emap, gEMap, sizeof emap), 0) << "page " << page;
        EXPECT_EQ(std::memcmp(fmap, gFMap, sizeof fmap), 0) << "page " << page;
        EXPECT_EQ(gLogCount, 300) << "page " << page;
        EXPECT_EQ(gCurrentPage, page);
        RunMenuCommand(ID_CROP_LOG_FILE);
        EXPECT_EQ(gLogCount, 100) << "the menu, page " << page;
        EXPECT_EQ(gLogRecords[0].speed, 100) << "the menu, page " << page;
    }
    gLogCount = 0;
}

// Cancelling the firmware dialog still ends as every update does.
TEST_F(Commands, FirmwareCommandLeavesThePortClosedAndTheNormalTimeouts) {
    SetStatusLine(STATUS_ACTIVITY_LINE, "COM3: FAILED");
    gCommTimeouts = COMM_TIMEOUTS_FIRMWARE;
    WhileRunning([] {
        if (plat::GetActiveModalKind() != plat::MODAL_FILE_DIALOG) return false;
        return plat::CloseActiveModal(plat::IDCANCEL) == 1;
    });
    RunMenuCommand(ID_UPDATE_FIRMWARE);
    EXPECT_EQ(gComHandle, 0);
    EXPECT_STREQ(GetStatusLine(STATUS_ACTIVITY_LINE), "");
    EXPECT_EQ(TextOf(gActivityLine), "");
    EXPECT_EQ(std::memcmp(&gCommTimeouts, &COMM_TIMEOUTS_NORMAL, sizeof gCommTimeouts), 0);
}

// A plain window of the About box's size and background with nothing but a static
// control of the version text in its place (40, 12 dialog units, 119 x 10), as shown.
plat::PixelImage VersionTextAsShown(plat::Colorref background) {
    plat::WndClass wc{};
    wc.proc = plat::DefWindowProc;
    wc.background = plat::CreateSolidBrush(background);
    wc.className = "ABOUTTEXT";
    plat::RegisterClass(&wc);
    plat::Hwnd window = plat::CreateWindow("ABOUTTEXT", "", 0, 0, 0, 460, 150, nullptr, nullptr, nullptr, nullptr);
    plat::CreateWindow("STATIC", "Tarnwick Version 1.0", plat::WS_CHILD | plat::WS_VISIBLE | plat::SS_LEFT, 80, 24, 238,
                       20, window, nullptr, nullptr, nullptr);
    plat::ShowWindow(window, plat::SW_SHOW);
    plat::PumpMessages();
    plat::PixelImage image = plat::RenderWindow(window);
    plat::DestroyWindow(window);
    return image;
}

TEST_F(Commands, TheAboutBoxShowsTheProgramAndEndsByEnterOrEsc) {
    std::string title, focused;
    plat::Rect box{};
    plat::PixelImage shown;
    WhileRunning([&] {
        if (plat::GetActiveModalKind() != plat::MODAL_DIALOG) return false;
        title = ModalText();
        focused = TextOf(plat::GetFocus());
        plat::GetActiveModalRect(&box);
        shown = plat::RenderWindow(plat::GetParent(plat::GetFocus()));
        plat::SimulateKeyStroke(plat::VK_RETURN, 0, '\r');
        return true;
    });
    RunMenuCommand(ID_ABOUT);
    EXPECT_EQ(title, "About");
    EXPECT_EQ(focused, "OK");
    EXPECT_GE(box.right - box.left, 460) << "230 dialog units";
    // Between the icon (up to x 54) and the OK button (from x 346) the box shows the
    // version text alone, pixel for pixel as a static control of that text shows it.
    ASSERT_EQ(shown.width, 460);
    plat::PixelImage text = VersionTextAsShown(shown.At(0, 0));
    int differing = 0, inked = 0;
    for (int y = 0; y < shown.height; y++)
        for (int x = 60; x < 340; x++) {
            differing += shown.At(x, y) != text.At(x, y);
            inked += text.At(x, y) != shown.At(0, 0);
        }
    EXPECT_GT(inked, 100) << "the text has ink";
    EXPECT_EQ(differing, 0) << "\"Tarnwick Version 1.0\" and nothing else";
    EXPECT_EQ(plat::GetActiveModalKind(), plat::MODAL_NONE);
    WhileRunning([] {
        if (plat::GetActiveModalKind() != plat::MODAL_DIALOG) return false;
        plat::SimulateKeyStroke(plat::VK_ESCAPE, 0, 0x1B);
        return true;
    });
    RunMenuCommand(ID_ABOUT);
    EXPECT_EQ(plat::GetActiveModalKind(), plat::MODAL_NONE);
    EXPECT_EQ(plat::GetFocus(), gMainWindow) << "the main window is active again";
}

// "E&xit" destroys the main window, as its close box does: the loop then ends.
TEST_F(Commands, ExitFromTheMenuBarEndsTheLoop) {
    WhileRunning([] {
        if (plat::GetActiveModalKind() != plat::MODAL_POPUP_MENU) return false;
        return plat::ChooseActiveMenuItem(ID_EXIT) == 1;
    });
    Press(plat::VK_F10);
    EXPECT_TRUE(RunLoopUntil([] { return !plat::IsWindow(gMainWindow); }));
    EXPECT_FALSE(plat::IsWindow(gMainWindow));
    gMainWindow = nullptr;
}

}  // namespace
