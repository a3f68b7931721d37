// The grid editors' paint read back pixel by pixel, at positions worked out by hand
// for the e-map window (W = 713, H = 485, 24 rows): grid lines without their end
// pixels, column and row labels, cell texts right-aligned five pixels left of their
// column's line, cell colours by rule, the vertical axis title, the strips the
// markers sit in, and the erase counter; and that a paint which leaves out the cells
// it drew before as they are shows exactly what a paint of every cell shows.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "grid_fixture.h"

namespace {

class GridPaint : public GridEditorTest {};

// Text positions: the ink of a text drawn in the editor is, pixel for pixel, the ink
// Qt's painter gives the same text at the reference point the layout puts it at.
void ExpectTextAt(const plat::PixelImage& image, plat::Colorref colour, const ArialFontSpec& font, uint32_t align,
                  const char* text, int x, int y, int x0, int y0, int x1, int y1) {
    EXPECT_TRUE(InkIsText(image, colour, x0, y0, x1, y1, font, align, text, x, y))
        << '"' << text << "\" at " << x << "," << y;
}

TEST_F(GridPaint, LinesStopShortOfTheirEndPixelsOnTheLayoutsPositions) {
    ShowPage(PAGE_MAF_EMULATION);
    gEraseCount = 0;
    Smear(gMapEditWnd);
    plat::PixelImage image = Painted(gMapEditWnd);
    ASSERT_EQ(image.width, 774);
    // Columns k at k x 713 / 20 + 60, from y 0 to 484.
    for (int x : {60, 95, 131, 238, 416, 737, 773}) {
        EXPECT_EQ(image.At(x, 1), kGridGrey) << "column line at x " << x;
        EXPECT_EQ(image.At(x, 484), kGridGrey) << "column line at x " << x;
    }
    // Rows j at j x 485 / 24, from x 60 to 772.
    for (int y : {0, 20, 40, 242, 464, 485}) {
        EXPECT_EQ(image.At(61, y), kGridGrey) << "row line at y " << y;
        EXPECT_EQ(image.At(772, y), kGridGrey) << "row line at y " << y;
    }
    EXPECT_EQ(image.At(773, 485), kPanel) << "neither line reaches the bottom right corner";
    EXPECT_EQ(image.At(59, 485), kPanel) << "the bottom line starts at the grid's left edge";
    // Only the strips and the cell boxes are filled: between two boxes and left of the
    // labels the old picture stays.
    EXPECT_EQ(image.At(93, 10), kGarbage);
    EXPECT_EQ(image.At(20, 400), kGarbage);
    EXPECT_EQ(image.At(56, 100), kPanel) << "the load marker's strip, 52..63";
    EXPECT_EQ(image.At(600, 489), kPanel) << "the rpm marker's band, y 481..490";
    EXPECT_EQ(image.At(594, 495), kGarbage) << "below the band, between two labels";
    EXPECT_EQ(image.At(51, 100), kGarbage) << "left of the strip";
}

TEST_F(GridPaint, ColumnAndRowLabelsAndCellTextsStandWhereTheLayoutPutsThem) {
    gEMap[0] = 1024;             // row 0, column 0: 1.25 V
    gEMap[12 * 20 + 19] = 4095;  // 5.00 V
    gEMap[12 * 20 + 18] = 4500;  // above 5 V: the text is not limited
    ShowPage(PAGE_MAF_EMULATION);
    Select(10, 5, 10, 5);
    plat::PixelImage image = Painted(gMapEditWnd);
    // Column labels centred on (2k + 1) x 713 / 40 + 60, top at H + 6.
    ExpectTextAt(image, kBlack, kSmallFont, kCentred, "500", 77, 491, 60, 486, 95, 510);
    ExpectTextAt(image, kBlack, kSmallFont, kCentred, "3000", 256, 491, 238, 486, 273, 510);
    ExpectTextAt(image, kBlack, kSmallFont, kCentred, "10000", 755, 491, 737, 486, 774, 510);
    // Row labels right-aligned on x 54, top 4 below the row's top line; MAP_LO 410 is
    // 0.50 V, row 12's 1606 counts 1.96 V, MAP_HI 2703 3.30 V.
    ExpectTextAt(image, kBlack, kSmallFont, kRightAligned, "0.50", 54, 468, 20, 466, 60, 484);
    ExpectTextAt(image, kBlack, kSmallFont, kRightAligned, "1.96", 54, 226, 20, 223, 60, 241);
    ExpectTextAt(image, kBlack, kSmallFont, kRightAligned, "3.30", 54, 4, 20, 1, 60, 19);
    // Cell texts right-aligned on (c + 1) x 713 / 20 + 55, top 4 below the row's top.
    ExpectTextAt(image, kBlack, kSmallFont, kRightAligned, "1.25", 90, 468, 61, 465, 95, 484);
    ExpectTextAt(image, kBlack, kSmallFont, kRightAligned, "5.00", 768, 226, 738, 223, 773, 241);
    ExpectTextAt(image, kBlack, kSmallFont, kRightAligned, "5.49", 732, 226, 702, 223, 737, 241);
}

TEST_F(GridPaint, TheVerticalTitleFollowsTheMapUnitAndIsLeftOutForOthers) {
    const struct {
        int units;
        const char* title;
    } cases[] = {{0, "MAP Voltage"}, {1, "MAP Pressure, Bar"}, {2, "MAP Pressure, PSi"}, {3, nullptr}};
    ShowPage(PAGE_MAF_EMULATION);
    for (const auto& c : cases) {
        gHeader.MAP_UNITS = static_cast<int16_t>(c.units);
        gEraseCount = 0;
        Smear(gMapEditWnd);
        plat::PixelImage image = Painted(gMapEditWnd);
        Box title = InkOf(image, kLabelGrey, 0, 0, 30, kMapH);
        if (c.title == nullptr) {
            EXPECT_TRUE(title.Empty()) << "unit 3 has no title";
        } else {
            EXPECT_TRUE(InkIsText(image, kLabelGrey, 0, 0, 30, kMapH, kVerticalFont, kCentred, c.title, 0, kMapH / 2))
                << c.title;
            EXPECT_GT(title.bottom - title.top, 3 * (title.right - title.left)) << "it reads upwards";
        }
    }
}

// The cell box of row r, column c in the e-map grid: 30 x 16 from x - 28, top one
// above the text top.
Box MapCellBox(int row, int column) {
    int x = (column + 1) * kMapW / 20 + 55, textTop = (23 - row) * kMapH / 24 + 4;
    return Box{x - 28, textTop - 1, x + 1, textTop + 14};
}

bool CellHasInk(const plat::PixelImage& image, int row, int column, plat::Colorref colour) {
    Box b = MapCellBox(row, column);
    return !InkOf(image, colour, b.left, b.top, b.right + 1, b.bottom + 1).Empty();
}

struct ColourCase {
    int column;
    int value;
    bool automapped, visited;
    plat::Colorref colour;
    const char* why;
};

TEST_F(GridPaint, CellColoursFollowTheRulesInTheirOrder) {
    const ColourCase cases[] = {
        {2, 0, false, false, kLabelGrey, "a zero cell is grey"},
        {3, 0, true, false, kBlack, "black once automapping sampled it"},
        {4, 100, false, false, kBlack, "any other cell is black"},
        {5, 100, false, true, kYellow, "a visited cell is yellow"},
        {6, 0, true, true, kYellow, "visited wins over automapped"},
        {7, 100, false, true, kWhite, "a selected cell is white, visited or not"},
    };
    for (const ColourCase& c : cases) {
        gEMap[2 * 20 + c.column] = static_cast<int16_t>(c.value);
        if (c.automapped) gAutomapCount[2 * AUTOMAP_GRID_SIZE + c.column] = 4;
        if (c.visited) MarkVisitedCell(2, c.column);
    }
    ShowPage(PAGE_MAF_EMULATION);
    Select(7, 2, 7, 2);
    plat::PixelImage image = Painted(gMapEditWnd);
    for (const ColourCase& c : cases) {
        EXPECT_TRUE(CellHasInk(image, 2, c.column, c.colour)) << c.why;
        for (plat::Colorref other : {kLabelGrey, kBlack, kYellow, kWhite})
            if (other != c.colour) {
                EXPECT_FALSE(CellHasInk(image, 2, c.column, other)) << c.why;
            }
    }
    std::memset(gAutomapCount, 0, sizeof gAutomapCount);
}

TEST_F(GridPaint, TheFuelAndMethanolGridsLeaveOutTheRulesTheyDoNotHave) {
    gFMap[0] = 0;
    gFMap[1] = 5;
    gMethMap[0] = 5;
    gAutomapCount[0] = 3;
    MarkVisitedCell(0, 1);
    MarkVisitedCell(0, 0);
    ShowPage(PAGE_FUEL_CORRECTION);
    Select(10, 10, 10, 10);
    plat::PixelImage fuel = Painted(gMafEditWnd);
    // Fuel-correction cells: 30 x 18 boxes, text top 6 below the row top (row 0 at 611 x 23 / 24 ...).
    const int fuelH = 670 - 65, fuelTop = 23 * fuelH / 24 + 6;
    auto fuelCell = [&](int column, plat::Colorref colour) {
        int x = (column + 1) * kMapW / 20 + 55;
        return !InkOf(fuel, colour, x - 28, fuelTop - 2, x + 2, fuelTop + 16).Empty();
    };
    EXPECT_TRUE(fuelCell(0, kYellow)) << "visited: yellow over grey; automapping plays no part";
    EXPECT_TRUE(fuelCell(1, kYellow));
    ShowPage(PAGE_NOS_METHANOL);
    Select(10, 10, 10, 10);
    plat::PixelImage meth = Painted(gMethEditWnd);
    const int methH = 400 - 25, methTop = 11 * methH / 12 + 6;
    int x = kMapW / 20 + 55;
    EXPECT_TRUE(InkOf(meth, kYellow, x - 28, methTop - 2, x + 2, methTop + 16).Empty()) << "no visited marks";
    EXPECT_FALSE(InkOf(meth, kBlack, x - 28, methTop - 2, x + 2, methTop + 16).Empty());
    std::memset(gAutomapCount, 0, sizeof gAutomapCount);
}

TEST_F(GridPaint, OtherMembersLabelTheirRowsAndPlaceTheirTitles) {
    ShowPage(PAGE_FUEL_CORRECTION);
    gHeader.FLM_LOAD = 0;
    Select(10, 10, 10, 10);
    plat::PixelImage fuel = Erased(gMafEditWnd);
    const int fuelH = 605;
    // Throttle rows: r x 100 / 23, so row 3 reads "13", row 23 "100".
    ExpectTextAt(fuel, kBlack, kSmallFont, kRightAligned, "13", 54, 20 * fuelH / 24 + 4, 20, 20 * fuelH / 24 + 1, 60,
                 20 * fuelH / 24 + 19);
    ExpectTextAt(fuel, kBlack, kSmallFont, kRightAligned, "100", 54, 4, 20, 1, 60, 19);
    EXPECT_TRUE(InkIsText(fuel, kLabelGrey, 0, 0, 30, fuelH, kVerticalFont, kCentred, "Throttle %", 0, fuelH / 2));

    // A value the Parameters page does not offer: no title, the MAP rows.
    gHeader.FLM_LOAD = 2;
    fuel = Erased(gMafEditWnd);
    EXPECT_TRUE(InkOf(fuel, kLabelGrey, 0, 0, 30, fuelH).Empty());
    ExpectTextAt(fuel, kBlack, kSmallFont, kRightAligned, "3.30", 54, 4, 20, 1, 60, 19);

    // The wastegate grid: its rows r x 100 / 11, its title at x 10 and "WG Duty map"
    // centred under the grid.
    ShowPage(PAGE_BOOST);
    plat::PixelImage boost = plat::GetWindowImage(gBoostEditWnd);
    const int boostH = 430 - 51;
    ExpectTextAt(boost, kBlack, kSmallFont, kRightAligned, "9", 54, 10 * boostH / 12 + 4, 20, 10 * boostH / 12 + 1, 60,
                 10 * boostH / 12 + 19);
    EXPECT_TRUE(InkIsText(boost, kLabelGrey, 0, 0, 40, boostH, kVerticalFont, kCentred, "Throttle", 10, boostH / 2));
    EXPECT_TRUE(InkIsText(boost, kLabelGrey, 200, boostH + 20, 560, boostH + 51, kTitleFont, kCentred, "WG Duty map",
                          kMapW / 2 + 60, boostH + 30));
}

TEST_F(GridPaint, EachEraseTakesOneFromTheCounterAndNoneIsMadeAtZero) {
    ShowPage(PAGE_MAF_EMULATION);
    gEraseCount = 2;
    const struct {
        int countAfter;
        plat::Colorref leftOfLabels;
    } requests[] = {{1, kPanel}, {0, kPanel}, {0, kGarbage}};
    for (const auto& r : requests) {
        Smear(gMapEditWnd);
        plat::InvalidateRect(gMapEditWnd, nullptr, 1);
        plat::UpdateWindow(gMapEditWnd);
        EXPECT_EQ(gEraseCount, r.countAfter);
        EXPECT_EQ(plat::GetWindowImage(gMapEditWnd).At(20, 400), r.leftOfLabels);
    }
    RedrawCurrentPage();
    EXPECT_EQ(gEraseCount, 0) << "the program's own repaints ask for no erase";
}

// Random edits of what the cells show (values, selection, visited marks, automapping
// samples, the live markers under Trace, their readings also beyond the axes); after
// each, the program's repaint, which leaves out the cells it remembers, must equal a
// fresh paint (the window erased and painted whole). One case per grid page, each a
// test of its own: every step reads two whole images back.
class GridPaintSteps : public GridEditorTest, public testing::WithParamInterface<int> {};

TEST_P(GridPaintSteps, APaintThatLeavesOutUnchangedCellsShowsWhatAFreshPaintShows) {
    const int page = GetParam();
    std::mt19937 random(20261215u + static_cast<unsigned>(page));
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    ShowPage(page);
    plat::Hwnd hwnd = gPageWindows[page][0];
    gTraceOn = 1;
    for (int step = 0; step < 60; step++) {
        int row = pick(MAP_ROWS), column = pick(MAP_COLS);
        switch (pick(5)) {
        case 0: gEMap[row * MAP_COLS + column] = gFMap[row * MAP_COLS + column] =
                    gMethMap[row * MAP_COLS + column] = static_cast<int16_t>(pick(3) == 0 ? 0 : pick(4096)); break;
        case 1: Select(column, row % 12, pick(MAP_COLS), pick(12)); break;
        case 2: MarkVisitedCell(row, column); break;
        case 3: gAutomapCount[row * AUTOMAP_GRID_SIZE + column] = pick(2); break;
        case 4:
            // Half the load readings a little under the axes' low limits (410), where
            // the load marker stands below the strips; a slightly negative speed puts
            // the rpm marker left of its band.
            gLiveFrame.rpm = static_cast<int16_t>(pick(11400) - 400);
            gLiveFrame.mapRaw = static_cast<int16_t>(pick(2) == 0 ? pick(4096) : 410 - pick(400));
            gLiveFrame.throttleRaw = static_cast<int16_t>(pick(2) == 0 ? pick(4096) : 410 - pick(400));
            break;
        }
        plat::PixelImage remembered = Painted(hwnd);
        plat::PixelImage fresh = Erased(hwnd);
        ASSERT_EQ(remembered.pixels, fresh.pixels) << "step " << step;
    }
    gTraceOn = 0;
    ClearVisitedCells();
    std::memset(gAutomapCount, 0, sizeof gAutomapCount);
}

// Over the remembered picture the grid lines are drawn only inside the marker strips,
// which the strips' fills cover first. The markers move and an interior cell
// changes: the strips must show their lines again, and the whole image what a paint
// of everything shows.
TEST_F(GridPaint, LinesLeftOutOverTheRememberedPictureStillShowInTheStrips) {
    ShowPage(PAGE_MAF_EMULATION);
    plat::Hwnd hwnd = gPageWindows[PAGE_MAF_EMULATION][0];
    const int w = kMapW, h = kMapH;
    gTraceOn = 1;
    gLiveFrame.rpm = 3000;
    gLiveFrame.mapRaw = 900;
    Painted(hwnd);
    const int index = 10 * MAP_COLS + 7;
    const int16_t before = gEMap[index];
    gEMap[index] = static_cast<int16_t>(before == 1230 ? 450 : 1230);
    gLiveFrame.rpm = 7000;
    gLiveFrame.mapRaw = 2400;
    plat::PixelImage remembered = Painted(hwnd);
    EXPECT_EQ(remembered.At(60, h - 10), kGridGrey) << "the first column line inside the left strip";
    EXPECT_EQ(remembered.At(10 * w / 20 + 60, h - 2), kGridGrey) << "a column line in the bottom strip";
    EXPECT_EQ(remembered.At(w / 2 + 60, h), kGridGrey) << "the bottom line in the bottom strip";
    plat::ReleaseDC(hwnd, plat::GetDC(hwnd));
    plat::PixelImage full = Painted(hwnd);
    EXPECT_TRUE(remembered.pixels == full.pixels) << "the remembered paint differs from a full paint";
    gEMap[index] = before;
    gTraceOn = 0;
    ClearVisitedCells();
}

// A load reading a little under the axis' low limit puts the ">" under the grid's
// last row, below both strips; when the reading comes back, the marker's old pixels
// are restored: over the remembered picture, and in a paint of everything that new
// labels ask for (not erased, so only the area under the grid is compared there).
TEST_F(GridPaint, AMarkerDrawnBelowTheStripsLeavesNothingWhenItMoves) {
    const struct {
        int page;
        int16_t underLimit;  // the reading that puts the marker's top at y
        int y, stripBottom;  // the left strip ends at H (e-map) or H + 30
        bool newLabels;
    } cases[] = {
        {PAGE_MAF_EMULATION, 276, kMapH + 8, kMapH, false},
        {PAGE_MAF_EMULATION, 276, kMapH + 8, kMapH, true},
        {PAGE_FUEL_CORRECTION, 168, 605 + 40, 605 + 30, false},
        {PAGE_FUEL_CORRECTION, 168, 605 + 40, 605 + 30, true},
    };
    for (const auto& c : cases) {
        ShowPage(c.page);
        plat::Hwnd hwnd = gPageWindows[c.page][0];
        gLiveFrame.mapRaw = c.underLimit;
        plat::PixelImage overrun = Painted(hwnd);
        Box marker = InkOf(overrun, kRed, 50, c.stripBottom, 70, c.y + 20);
        ASSERT_FALSE(marker.Empty()) << "page " << c.page << ": the marker stands under the strip";
        gLiveFrame.mapRaw = 1500;
        if (c.newLabels) gHeader.MAP_UNITS = 1;
        plat::PixelImage moved = Painted(hwnd);
        plat::PixelImage fresh = Erased(hwnd);
        EXPECT_TRUE(InkOf(moved, kRed, 50, c.stripBottom, 70, c.y + 20).Empty()) << "page " << c.page;
        const int firstRow = c.newLabels ? c.stripBottom : 0, lastRow = c.newLabels ? c.y + 20 : moved.height;
        for (int y = firstRow; y < lastRow; y++)
            for (int x = 0; x < moved.width; x++)
                ASSERT_EQ(moved.At(x, y), fresh.At(x, y))
                    << "page " << c.page << " at " << x << "," << y << (c.newLabels ? ", new labels" : "");
        gHeader.MAP_UNITS = 0;
        gLiveFrame.mapRaw = 0;
    }
}

INSTANTIATE_TEST_SUITE_P(GridPages, GridPaintSteps,
                         testing::Values(PAGE_MAF_EMULATION, PAGE_FUEL_CORRECTION, PAGE_NOS_METHANOL),
                         [](const testing::TestParamInfo<int>& param) {
                             return param.param == PAGE_MAF_EMULATION     ? std::string("MafEmulation")
                                    : param.param == PAGE_FUEL_CORRECTION ? std::string("FuelCorrection")
                                                                          : std::string("NosMethanol");
                         });

}  // namespace
