// The e-map and fuel-correction extras read back: the live markers at the edge
// values worked out by hand, the e-map's two section graphs (points, segment
// colours, cursor marks, labels), and the Trace and automapping buttons with their
// states, captions and the focus after each click.
#include <gtest/gtest.h>

#include <string>

#include "grid_fixture.h"

namespace {

// The grid editor's fixture, with its page, paint and selection helpers, serves unchanged.
class EMapExtras : public GridEditorTest {};

// The red ink of the markers: "^" drawn at x and x + 1 with its top at caretTop, and
// ">" drawn right-aligned at 61, 62 and 63 with its top at loadTop.
void ExpectMarkers(const plat::PixelImage& image, int caretX, int caretTop, int loadTop, const std::string& what) {
    // The caret's box is shifted to its anchor and widened by one pixel for the second copy at x +
    // 1. The red ink is searched in a window about 31 x 19 pixels around it, so a marker off by a
    // pixel or drawn twice shows up.
    Box caret = GlyphInk(kSmallFont, kCentred, "^");
    Box expectedCaret = Shifted(caret, caretX, caretTop);
    expectedCaret.right += 1;
    EXPECT_EQ(InkOf(image, kRed, caretX - 15, caretTop - 2, caretX + 16, caretTop + 17), expectedCaret) << what;
    // The ">" box is anchored at 61 and widened by 2 for the copies at 62 and 63.
    Box load = Shifted(GlyphInk(kSmallFont, kRightAligned, ">"), 61, loadTop);
    load.right += 2;
    EXPECT_EQ(InkOf(image, kRed, 40, loadTop - 3, 70, loadTop + 17), load) << what;
}

// The load marker's top goes from 466 at MAP_LO to 2 at MAP_HI. With equal limits the marker is
// expected at 466, just as when the pressure is at the low limit.
TEST_F(EMapExtras, TheEMapMarkersStandAtTheLiveSpeedAndPressure) {
    const struct {
        int rpm, mapRaw, lo, hi, caretX, loadTop;
        const char* why;
    } cases[] = {
        {3000, 410, 410, 2703, 256, 466, "3000 rpm in the middle of column 5; the low limit"},
        {0, 2703, 410, 2703, 43, 2, "no engine speed: W / 40 left of the grid; the high limit"},
        {10000, 1556, 410, 2703, 755, 235, "10000 rpm under its label; between the limits"},
        {5000, 3000, 1000, 1000, 398, 466, "equal limits: the marker stays at the low limit"},
    };
    ShowPage(PAGE_MAF_EMULATION);
    for (const auto& c : cases) {
        gLiveFrame.rpm = static_cast<int16_t>(c.rpm);
        gLiveFrame.mapRaw = static_cast<int16_t>(c.mapRaw);
        gHeader.MAP_LO = static_cast<int16_t>(c.lo);
        gHeader.MAP_HI = static_cast<int16_t>(c.hi);
        ExpectMarkers(Erased(gMapEditWnd), c.caretX, kMapH - 4, c.loadTop, c.why);
    }
}

TEST_F(EMapExtras, TheFuelMarkerFollowsTheLoadAxisOfFlmLoad) {
    // H = 605: the low limit puts the top at 605 - 12 - 9 = 584, a whole axis 579 higher.
    const struct {
        int flm, throttle, mapRaw, throttleLo, throttleHi, loadTop;
        const char* why;
    } cases[] = {
        {0, 410, 2703, 410, 3686, 584, "throttle at its low limit"},
        {0, 3686, 410, 410, 3686, 5, "throttle at its high limit"},
        {0, 2048, 410, 410, 3686, 294, "half throttle: 584 - 289.5, truncated"},
        {1, 410, 2703, 410, 3686, 5, "MAP at its high limit"},
        {2, 3686, 2703, 410, 3686, 584, "another load setting: fraction 0"},
        {0, 3000, 2703, 500, 500, 584, "equal throttle limits: fraction 0"},
    };
    ShowPage(PAGE_FUEL_CORRECTION);
    // The speed is held at 3000, so in every case the caret stands at 256, the same x as the
    // e-map's 3000 rpm case.
    gLiveFrame.rpm = 3000;
    for (const auto& c : cases) {
        gHeader.FLM_LOAD = static_cast<int16_t>(c.flm);
        gLiveFrame.throttleRaw = static_cast<int16_t>(c.throttle);
        gLiveFrame.mapRaw = static_cast<int16_t>(c.mapRaw);
        gHeader.THROTTLE_LO = static_cast<int16_t>(c.throttleLo);
        gHeader.THROTTLE_HI = static_cast<int16_t>(c.throttleHi);
        ExpectMarkers(Erased(gMafEditWnd), 256, 605 - 4, c.loadTop, c.why);
    }
}

// Graph width gw = 713 / 2 - 20 = 336, top y 511, bottom y 617; left graph points at
// (c + 1) x 336 / 20 + 60, right graph points at r x 336 / 23 + 426. Count 2048 is
// 2.5006 V, 53 pixels above the bottom: y 564.
TEST_F(EMapExtras, TheSectionGraphsDrawTheCursorRowAndColumnWithTheSelectionWhite) {
    // Row 5 and column 3 are all 2048, so both section graphs lie flat at y 564. Two cells of row
    // 5 reach the edges: column 9 at 4095 gives x (9 + 1) x 336 / 20 + 60 = 228 on the top line,
    // and column 14 at 0 gives x 312 on the bottom line.
    for (int c = 0; c < 20; c++) gEMap[5 * 20 + c] = 2048;
    for (int r = 0; r < 24; r++) gEMap[r * 20 + 3] = 2048;
    gEMap[5 * 20 + 9] = 4095;
    gEMap[5 * 20 + 14] = 0;
    ShowPage(PAGE_MAF_EMULATION);
    Select(6, 8, 3, 5);  // columns 3..6 and rows 5..8, the cursor at column 3, row 5
    // With the counter at zero the paint does not clear the window, so the smear outside the graph
    // area survives at (45, 520) and marks that area's left edge.
    gEraseCount = 0;
    Smear(gMapEditWnd);
    plat::PixelImage image = Painted(gMapEditWnd);
    // A segment is white only when both of its ends are selected. The segment into column 3 comes
    // from column 2 (x 110 to 127) and stays black. The one into column 7 leaves the selection. On
    // the right, row 5 sits at x 499 and row 9 at 557.
    const struct {
        int x, y;
        plat::Colorref colour;
        const char* why;
    } pixels[] = {
        {115, 564, kBlack, "left segment into column 3"},
        {135, 564, kWhite, "into column 4"},
        {150, 564, kWhite, "into column 5"},
        {168, 564, kWhite, "into column 6"},
        {185, 564, kBlack, "into column 7"},
        {228, 511, kBlack, "4095 on the top line"},
        {312, 617, kBlack, "0 on the bottom line"},
        {490, 564, kBlack, "right segment into row 5"},
        {505, 564, kWhite, "into row 6"},
        {535, 564, kWhite, "into row 8"},
        {550, 564, kBlack, "into row 9"},
        {300, 520, kPanel, "the graph area is filled"},
        {45, 520, kGarbage, "left of the graph area"},
        {93, 540, kGridGrey, "a vertical line of the left graph, k = 1"},
        {300, 532, kGridGrey, "the 4 V line"},
        {460, 595, kGridGrey, "the 1 V line of the right graph"},
    };
    for (const auto& p : pixels) EXPECT_EQ(image.At(p.x, p.y), p.colour) << p.why << " at " << p.x << "," << p.y;
    // The cursor's points carry a yellow 3 x 3 square.
    EXPECT_EQ(InkOf(image, kYellow, 100, 540, 150, 590), (Box{126, 563, 128, 565}));
    EXPECT_EQ(InkOf(image, kYellow, 480, 540, 520, 590), (Box{498, 563, 500, 565}));
    // Grey labels: volts right-aligned on 54 five pixels above their line, thousands of
    // rpm and the load axis centred under the graphs.
    EXPECT_TRUE(InkIsText(image, kLabelGrey, 30, 500, 57, 522, kSmallFont, kRightAligned, "5", 54, 506));
    EXPECT_TRUE(InkIsText(image, kLabelGrey, 30, 606, 57, 628, kSmallFont, kRightAligned, "0", 54, 612));
    EXPECT_TRUE(InkIsText(image, kLabelGrey, 385, 618, 408, 640, kSmallFont, kCentred, "10", 396, 621));
    EXPECT_TRUE(InkIsText(image, kLabelGrey, 410, 618, 443, 640, kSmallFont, kCentred, "0.50", 426, 621));
}

// Reads the button's drawn pushed state itself, which the tests check apart from gTraceOn.
bool ShownPressed(plat::Hwnd button) {
    return (plat::SendMessage(button, plat::BM_GETSTATE, 0, 0) & plat::BST_PUSHED) != 0;
}

std::string Caption(plat::Hwnd button) {
    char text[64] = "";
    plat::GetWindowText(button, text, sizeof text);
    return text;
}

// Clicks inside the button, then pumps messages so its handler has run before anything is checked.
void Click(plat::Hwnd button) {
    plat::SimulateClick(button, 20, 10);
    plat::PumpMessages();
}

// Select leaves the anchor at column 5, row 6. Neither click may move it, and each click hands the
// focus back to the main window.
TEST_F(EMapExtras, TheEMapTraceButtonClearsTheMarksOnAndLeavesTheCursorCellOff) {
    ShowPage(PAGE_MAF_EMULATION);
    MarkVisitedCell(4, 4);
    Select(2, 2, 5, 6);
    Click(gMapTraceButton);
    EXPECT_EQ(gTraceOn, 1);
    EXPECT_TRUE(ShownPressed(gMapTraceButton));
    // The visited grid is stored 64 cells to a row.
    EXPECT_EQ(gVisitedGrid[4 * 64 + 4], 0) << "switching trace on clears the marks";
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
    MarkVisitedCell(4, 4);
    Click(gMapTraceButton);
    EXPECT_EQ(gTraceOn, 0);
    EXPECT_FALSE(ShownPressed(gMapTraceButton));
    EXPECT_EQ(gVisitedGrid[4 * 64 + 4], 1) << "switching off keeps them";
    EXPECT_EQ(gAnchorCol, 5);
    EXPECT_EQ(gAnchorRow, 6);
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
}

// Unlike the e-map's button, switching trace on here keeps the visited marks.
TEST_F(EMapExtras, TheFuelTraceButtonKeepsTheMarks) {
    ShowPage(PAGE_FUEL_CORRECTION);
    MarkVisitedCell(4, 4);
    Select(2, 2, 5, 6);
    Click(gFuelTraceButton);
    EXPECT_EQ(gTraceOn, 1);
    EXPECT_TRUE(ShownPressed(gFuelTraceButton));
    EXPECT_EQ(gVisitedGrid[4 * 64 + 4], 1);
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
    Click(gFuelTraceButton);
    EXPECT_EQ(gTraceOn, 0);
    EXPECT_FALSE(ShownPressed(gFuelTraceButton));
    EXPECT_EQ(gAnchorCol, 5);
    EXPECT_EQ(gAnchorRow, 6);
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
}

// Starting automapping clears the visited marks but keeps the automapping counts. It holds both
// trace buttons pressed and disables the e-map's, and stopping undoes both.
TEST_F(EMapExtras, AutomappingTurnsTraceOnWithItAndHoldsTheTraceButton) {
    ShowPage(PAGE_MAF_EMULATION);
    MarkVisitedCell(4, 4);
    gAutomapCount[4 * AUTOMAP_GRID_SIZE + 4] = 12;
    Select(2, 2, 5, 6);
    Click(gAutomapButton);
    EXPECT_EQ(gAutomapOn, 1);
    EXPECT_EQ(gTraceOn, 1);
    EXPECT_EQ(gVisitedGrid[4 * 64 + 4], 0);
    EXPECT_EQ(gAutomapCount[4 * AUTOMAP_GRID_SIZE + 4], 12) << "earlier samples still count";
    EXPECT_TRUE(ShownPressed(gAutomapButton));
    EXPECT_EQ(Caption(gAutomapButton), "Stop Automaping");
    EXPECT_TRUE(ShownPressed(gMapTraceButton));
    EXPECT_FALSE(plat::IsWindowEnabled(gMapTraceButton));
    EXPECT_TRUE(ShownPressed(gFuelTraceButton));
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
    Click(gMapTraceButton);  // disabled: nothing happens
    EXPECT_EQ(gTraceOn, 1);
    Click(gAutomapButton);
    EXPECT_EQ(gAutomapOn, 0);
    EXPECT_EQ(gTraceOn, 0);
    EXPECT_FALSE(ShownPressed(gAutomapButton));
    EXPECT_EQ(Caption(gAutomapButton), "Start Automaping");
    EXPECT_FALSE(ShownPressed(gMapTraceButton));
    EXPECT_TRUE(plat::IsWindowEnabled(gMapTraceButton));
    EXPECT_EQ(gAnchorCol, 5);
    EXPECT_EQ(gAnchorRow, 6);
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
    // The counts are global and were set to 12 above, so they are cleared for the tests that
    // follow.
    std::memset(gAutomapCount, 0, sizeof gAutomapCount);
}

}  // namespace
