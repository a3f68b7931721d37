// The curve windows' paint read back pixel by pixel at their sizes in the page
// (774 x 320 and 774 x 650), at positions worked out by hand: the grid lines
// without their end pixels and their labels, the points of known curves, the
// selected segments in white, the yellow cursor square, the titles and captions,
// the live marker, the flat IAT calibration, the knock curve kept to its 21 points,
// and a redraw without erase that leaves nothing of the picture before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curve_fixture.h"

namespace {

class CurvePaint : public CurveEditorTest {};

void ExpectTextAt(const plat::PixelImage& image, plat::Colorref colour, const ArialFontSpec& font, uint32_t align,
                  const char* text, int x, int y, int x0, int y0, int x1, int y1, const char* where) {
    EXPECT_TRUE(InkIsText(image, colour, x0, y0, x1, y1, font, align, text, x, y))
        << where << ": \"" << text << "\" at " << x << "," << y;
}

// Pushes every curve but the IAT calibration's out of its window, so that the
// grid shows alone (values far beyond the scale draw outside the client area).
void MoveCurvesOffThePlots() {
    for (int j = 0; j < IAT_POINTS; j++) {
        gSensors.iatCorrection[j] = 100;
        gSensors.mafCalibration[j] = 40000;
    }
    for (int16_t& v : gSensors.knockCalibration) v = 8192;
    for (uint16_t& v : gSensors.mafReverse) v = 8192;
}

struct Label {
    const char* text;
    int x, y;  // the reference point: right end, top
};

struct GridCase {
    CurveCase curve;
    std::vector<int> columnXs;  // vertical lines checked
    std::vector<int> rowYs;     // horizontal lines checked
    std::vector<Label> columnLabels, rowLabels;
};

TEST_F(CurvePaint, GridLinesAndTheirLabelsStandWhereTheLayoutPutsThem) {
    UseKnownCurves();
    MoveCurvesOffThePlots();
    // Vertical lines 50 + k x 703 / 16 (k = 0, 1, 8, 16); horizontal lines
    // (10 H - i H) / 10 (i = 0, 1, 5, 10); x labels right-aligned at (x + 8, H + 6),
    // y labels at (44, (10 (H - 8) - i (H - 8)) / 10 - 3).
    const GridCase cases[] = {
        {kIatCalibration,
         {50, 93, 401, 753},
         {265, 238, 132, 0},
         {{"0.00", 58, 271}, {"0.31", 101, 271}, {"2.50", 409, 271}, {"5.00", 761, 271}},
         {{"-40", 44, 254}, {"-24", 44, 228}, {"40", 44, 125}}},
        {kIatCorrection,
         {50, 93, 401, 753},
         {289, 260, 144, 0},
         {{"120", 58, 295}, {"110", 101, 295}, {"40", 409, 295}, {"-40", 761, 295}},
         {{"-50", 44, 278}, {"-40", 44, 249}, {"0", 44, 137}}},
        {kMafCalibration,
         {50, 93, 401, 753},
         {265, 238, 132, 0},
         {{"0.00", 58, 271}, {"2.50", 409, 271}, {"5.00", 761, 271}},
         {{"0", 44, 254}, {"10", 44, 228}, {"50", 44, 125}}},
        {kMafReverse,
         {50, 93, 401, 753},
         {289, 260, 144, 0},
         {{"0", 58, 295}, {"6", 101, 295}, {"50", 409, 295}, {"100", 761, 295}},
         {{"0.0", 44, 278}, {"0.5", 44, 249}, {"2.5", 44, 137}}},
    };
    for (const GridCase& c : cases) {
        ShowCurvePage(c.curve.page);
        // The live marker and the cursor square away from the pixels checked.
        gLiveFrame.iatRaw = 600;
        SelectPoints(5, 5);
        RedrawCurrentPage();
        plat::PixelImage image = Shown(c.curve);
        ASSERT_EQ(image.width, 774) << c.curve.name;
        int h = c.curve.plotH;
        for (int x : c.columnXs) {
            EXPECT_EQ(image.At(x, 1), kGridGrey) << c.curve.name << " column line at x " << x;
            EXPECT_EQ(image.At(x, h - 1), kGridGrey) << c.curve.name << " column line at x " << x;
        }
        for (int y : c.rowYs) {
            EXPECT_EQ(image.At(60, y), kGridGrey) << c.curve.name << " row line at y " << y;
            EXPECT_EQ(image.At(300, y), kGridGrey) << c.curve.name << " row line at y " << y;
        }
        EXPECT_EQ(image.At(753, h), kPanel) << c.curve.name << ": neither line reaches the bottom right corner";
        EXPECT_EQ(image.At(49, h), kPanel) << c.curve.name << ": the bottom line starts at the plot's left edge";
        for (const Label& l : c.columnLabels)
            ExpectTextAt(image, kBlack, kSmallFont, kRightAligned, l.text, l.x, l.y, l.x - 34, h + 2, l.x + 1, h + 24,
                         c.curve.name);
        for (const Label& l : c.rowLabels)
            ExpectTextAt(image, kBlack, kSmallFont, kRightAligned, l.text, l.x, l.y, 16, l.y - 2, 46, l.y + 18,
                         c.curve.name);
    }
}

TEST_F(CurvePaint, TheKnockGridAlternatesItsColoursOverTwentyOneLinesEachWay) {
    MoveCurvesOffThePlots();
    ShowCurvePage(PAGE_KNOCK_CALIBRATION);
    plat::PixelImage image = Shown(kKnock);
    ASSERT_EQ(image.height, 650);
    // Vertical lines 50 + k x 703 / 20, horizontal ones (20 x 595 - i x 595) / 20.
    const struct { int k, x; } columns[] = {{0, 50}, {1, 85}, {2, 120}, {10, 401}, {19, 717}, {20, 753}};
    for (const auto& c : columns) {
        plat::Colorref pen = c.k % 2 ? kGridLight : kGridGrey;
        EXPECT_EQ(image.At(c.x, 1), pen) << "column " << c.k;
        EXPECT_EQ(image.At(c.x, 594), pen) << "column " << c.k;
    }
    const struct { int i, y; } rows[] = {{0, 595}, {1, 565}, {2, 535}, {10, 297}, {19, 29}, {20, 0}};
    for (const auto& r : rows) {
        plat::Colorref pen = r.i % 2 ? kGridLight : kGridGrey;
        EXPECT_EQ(image.At(60, r.y), pen) << "row " << r.i;
        EXPECT_EQ(image.At(752, r.y), pen) << "row " << r.i;
    }
    // x labels 0 .. 10000 in steps of 500 at (x + 8, 601); y labels 0.0 .. 5.0 at
    // (44, (20 x 587 - i x 587) / 20 - 3); the odd ones in the lighter grey.
    const struct {
        const char* text;
        int x;
        plat::Colorref colour;
    } columnLabels[] = {{"0", 58, kBlack},
                        {"500", 93, kLabelLight},
                        {"1000", 128, kBlack},
                        {"9500", 725, kLabelLight},
                        {"10000", 761, kBlack}};
    for (const auto& l : columnLabels)
        ExpectTextAt(image, l.colour, kSmallFont, kRightAligned, l.text, l.x, 601, l.x - 40, 597, l.x + 1, 620,
                     "knock x label");
    const struct {
        const char* text;
        int y;
        plat::Colorref colour;
    } rowLabels[] = {{"0.0", 584, kBlack},
                     {"0.2", 554, kLabelLight},
                     {"0.5", 525, kBlack},
                     {"2.5", 290, kBlack},
                     {"4.8", 26, kLabelLight}};
    for (const auto& l : rowLabels)
        ExpectTextAt(image, l.colour, kSmallFont, kRightAligned, l.text, 44, l.y, 16, l.y - 2, 46, l.y + 18,
                     "knock y label");
}

struct PointCase {
    CurveCase curve;
    int j, x, y;
};

TEST_F(CurvePaint, TheCurvesPointsLieWhereTheirScalesPutThem) {
    UseKnownCurves();
    SelectPoints(2, 2);
    // Worked out by hand from the known curves: the IAT calibration scaled over
    // -40..120, the correction over -50..50 %, the MAF calibration over 0..32768,
    // the reverse table (32 k below flow 16384, 4096 above) and knock over 0..4096.
    const PointCase cases[] = {
        {kIatCalibration, 0, 50, 0},     {kIatCalibration, 10, 269, 83},  {kIatCalibration, 16, 401, 133},
        {kIatCorrection, 0, 50, 191},    {kIatCorrection, 16, 401, 145},  {kIatCorrection, 20, 489, 133},
        {kMafCalibration, 10, 269, 224}, {kMafCalibration, 16, 401, 199}, {kMafReverse, 64, 225, 145},
        {kMafReverse, 128, 401, 0},      {kMafReverse, 200, 599, 0},      {kKnock, 0, 50, 450},
        {kKnock, 5, 225, 378},           {kKnock, 10, 401, 305},
    };
    for (const PointCase& c : cases) {
        ShowCurvePage(c.curve.page);
        EXPECT_EQ(Shown(c.curve).At(c.x, c.y), kBlack) << c.curve.name << " point " << c.j;
    }
    // The last point is the end of the last segment, left out like every end pixel.
    ShowCurvePage(PAGE_TEMP_CORRECTION);
    EXPECT_EQ(Shown(kIatCorrection).At(753, 99), kGridGrey) << "point 32 of the correction, on the right line";
}

// The y of a value on a scale base .. base + span.
int PointY(const CurveCase& c, int value, int base, int span) {
    return c.plotH - (value - base) * c.plotH / span;
}

// Each point's own pixel is the first of the segment leaving it: white when that
// segment lies inside the shown selection first .. last; the cursor point is under
// its yellow square.
void ExpectMarks(const plat::PixelImage& image, const CurveCase& c, const std::vector<int>& ys, bool shown, int first,
                 int last, int cursor) {
    int cx = PointX(c, cursor), cy = ys[cursor];
    for (int j = 0; j + 1 < c.points; j++) {
        int x = PointX(c, j), y = ys[j];
        bool underSquare = shown && std::abs(x - cx) <= 2 && std::abs(y - cy) <= 2;
        plat::Colorref expected = underSquare ? kYellow : shown && first <= j && j < last ? kWhite : kBlack;
        EXPECT_EQ(image.At(x, y), expected) << c.name << " point " << j;
    }
    Box square = InkOf(image, kYellow, 0, 0, image.width, image.height);
    if (shown)
        EXPECT_EQ(square, (Box{cx - 2, cy - 2, cx + 2, cy + 2})) << c.name;
    else
        EXPECT_TRUE(square.Empty()) << c.name << " shows no cursor";
}

TEST_F(CurvePaint, TheSelectionIsWhiteAndTheCursorYellowInTheWindowThatShowsThem) {
    UseKnownCurves();
    SelectPoints(20, 10);
    std::vector<int> iat, corr, maf, knock, reverse;
    for (int j = 0; j < IAT_POINTS; j++) {
        iat.push_back(PointY(kIatCalibration, gSensors.iatCalibration[j], -40, 160));
        corr.push_back(PointY(kIatCorrection, gSensors.iatCorrection[j], -50, 100));
        maf.push_back(PointY(kMafCalibration, gSensors.mafCalibration[j], 0, 32768));
    }
    for (int j = 0; j < KNOCK_POINTS; j++) knock.push_back(PointY(kKnock, gSensors.knockCalibration[j], 0, 4096));
    for (int k = 0; k < MAF_REVERSE_POINTS; k++)
        reverse.push_back(PointY(kMafReverse, gSensors.mafReverse[k], 0, 4096));

    ShowCurvePage(PAGE_TEMP_CORRECTION);
    ExpectMarks(Shown(kIatCalibration), kIatCalibration, iat, true, 10, 20, 10);
    ExpectMarks(Shown(kIatCorrection), kIatCorrection, corr, false, 10, 20, 10);
    gActiveTempCurve = 1;
    RedrawCurrentPage();
    ExpectMarks(Shown(kIatCalibration), kIatCalibration, iat, false, 10, 20, 10);
    ExpectMarks(Shown(kIatCorrection), kIatCorrection, corr, true, 10, 20, 10);

    ShowCurvePage(PAGE_MAF_CALIBRATION);
    ExpectMarks(Shown(kMafCalibration), kMafCalibration, maf, true, 10, 20, 10);
    ExpectMarks(Shown(kMafReverse), kMafReverse, reverse, false, 10, 20, 10);
    ShowCurvePage(PAGE_KNOCK_CALIBRATION);
    ExpectMarks(Shown(kKnock), kKnock, knock, true, 10, 20, 10);
}

struct CaptionCase {
    CurveCase curve;
    int cursor;
    int active;
    const char* title;
    const char* caption;  // none for the reverse table
    plat::Colorref colour;
};

TEST_F(CurvePaint, TitlesAndCaptionsReadOutTheCursorPointInTheirColours) {
    UseKnownCurves();
    gSensors.mafCalibration[0] = 16384;
    gSensors.iatCalibration[32] = 20;
    gSensors.iatCorrection[32] = -7;
    gSensors.knockCalibration[10] = 2048;
    const CaptionCase cases[] = {
        {kMafCalibration, 0, 0, "Airflow,%", "Airflow 50.00% @0.00V", kWhite},
        {kMafCalibration, 32, 0, "Airflow,%", "Airflow 50.00% @5.00V", kWhite},
        {kIatCalibration, 32, 0, "Temp,C", "Temperature 20C @5.00V", kWhite},
        {kIatCalibration, 32, 1, "Temp,C", "Temperature 20C @5.00V", kLabelGrey},
        {kIatCorrection, 32, 0, "Fuel correction %", "Correction -7% @20C", kLabelGrey},
        {kIatCorrection, 32, 1, "Fuel correction %", "Correction -7% @20C", kWhite},
        {kKnock, 10, 0, "Knock,V", "Knock 2.50V", kWhite},
        {kMafReverse, 0, 0, "MAF Voltage", nullptr, kLabelGrey},
    };
    for (const CaptionCase& c : cases) {
        gActiveTempCurve = c.active;
        SelectPoints(c.cursor, c.cursor);
        ShowCurvePage(c.curve.page);
        plat::PixelImage image = Shown(c.curve);
        int h = c.curve.plotH;
        std::string where = std::string(c.curve.name) + " cursor " + std::to_string(c.cursor);
        EXPECT_TRUE(InkIsText(image, c.colour, 0, 0, 30, h, kVerticalFont, kCentred, c.title, 0, h / 2))
            << where << ": the title reads upwards, centred on (0, H / 2)";
        // Right-aligned at (W + 30, 4) in the title's colour.
        Box caption = InkOf(image, c.colour, 400, 0, 774, 24);
        if (c.caption == nullptr)
            EXPECT_TRUE(caption.Empty()) << where;
        else
            EXPECT_TRUE(InkIsText(image, c.colour, 400, 0, 774, 24, kSmallFont, kRightAligned, c.caption, 733, 4))
                << where;
    }
}

TEST_F(CurvePaint, TheLiveMarkerSpansThePlotFromCountZeroToFullScaleUnderBothTemperatureCurves) {
    UseKnownCurves();
    Box caret = GlyphInk(kSmallFont, kCentred, "^");
    const struct { int count, x; } cases[] = {{0, 50}, {2048, 401}, {4096, 753}};
    for (const auto& c : cases) {
        ShowCurvePage(PAGE_TEMP_CORRECTION);
        gLiveFrame.iatRaw = static_cast<int16_t>(c.count);
        RedrawCurrentPage();
        for (const CurveCase& curve : {kIatCalibration, kIatCorrection}) {
            int h = curve.plotH;
            // "^" centred on x and again on x + 1, its top at H - 4; nothing else is red.
            Box expected = Shifted(caret, c.x, h - 4);
            expected.right += 1;
            EXPECT_EQ(InkOf(Shown(curve), kRed, 0, 0, 774, 320), expected) << curve.name << " count " << c.count;
        }
    }
    ShowCurvePage(PAGE_MAF_CALIBRATION);
    EXPECT_TRUE(InkOf(Shown(kMafCalibration), kRed, 0, 0, 774, 320).Empty()) << "only page 4 has the marker";
}

TEST_F(CurvePaint, AFlatIatCalibrationLiesOnTheMiddleOfATenDegreeScale) {
    for (int16_t& v : gSensors.iatCalibration) v = 20;
    SelectPoints(32, 32);
    ShowCurvePage(PAGE_TEMP_CORRECTION);
    EXPECT_EQ(gIatCalMin, 20);
    EXPECT_EQ(gIatCalMax, 20);
    plat::PixelImage image = Shown(kIatCalibration);
    // Labels 15 .. 25, one degree a line; 20 at H - 5 x 265 / 10 = 133.
    const Label labels[] = {{"15", 44, 254}, {"16", 44, 228}, {"20", 44, 125}, {"24", 44, 22}};
    for (const Label& l : labels)
        ExpectTextAt(image, kBlack, kSmallFont, kRightAligned, l.text, l.x, l.y, 16, l.y - 2, 46, l.y + 18, "flat");
    EXPECT_EQ(InkOf(image, kBlack, 50, 60, 740, 200), (Box{50, 133, 739, 133})) << "one straight line";
    EXPECT_EQ(InkOf(image, kYellow, 0, 0, 774, 320), (Box{751, 131, 755, 135})) << "the cursor square on point 32";
    EXPECT_TRUE(InkIsText(image, kWhite, 400, 0, 774, 24, kSmallFont, kRightAligned, "Temperature 20C @5.00V", 733, 4));
}

// The cursor is shared with the 33-point curves: on the knock curve's 21 points a
// cursor or selection bound past point 20 stands for point 20, as it does for the
// keys, and nothing past the table is read or drawn.
TEST_F(CurvePaint, TheKnockWindowTakesABoundPastItsTwentyOnePointsAsTheLastPoint) {
    UseKnownCurves();
    // Words beyond the knock table that would show if read as points 21..32.
    for (int16_t& v : gSensors.reserved3) v = 3900;
    std::vector<int> knock;
    for (int j = 0; j < KNOCK_POINTS; j++) knock.push_back(PointY(kKnock, gSensors.knockCalibration[j], 0, 4096));
    // Point 20: 3000 counts at 595 - 3000 x 595 / 4096 = 160, 3.66 V.
    const Box square{751, 158, 755, 162};
    Box caption = Shifted(GlyphInk(kSmallFont, kRightAligned, "Knock 3.66V"), 733, 4);
    const struct {
        int anchor, cursor;
        int firstWhite, lastWhite;  // points whose segment onward is white
    } cases[] = {{30, 25, 0, -1}, {15, 30, 15, 19}, {20, 32, 0, -1}};
    for (const auto& c : cases) {
        SelectPoints(c.anchor, c.cursor);
        ShowCurvePage(PAGE_KNOCK_CALIBRATION);
        plat::PixelImage image = Shown(kKnock);
        std::string where = std::to_string(c.anchor) + ".." + std::to_string(c.cursor);
        for (int j = 0; j + 1 < KNOCK_POINTS; j++)
            EXPECT_EQ(image.At(PointX(kKnock, j), knock[j]), c.firstWhite <= j && j <= c.lastWhite ? kWhite : kBlack)
                << where << " point " << j;
        EXPECT_EQ(InkOf(image, kYellow, 0, 0, 774, 650), square) << where << ": the cursor on point 20";
        EXPECT_EQ(InkOf(image, kWhite, 400, 0, 774, 24), caption) << where << ": point 20 read out";
        EXPECT_TRUE(InkOf(image, kBlack, 50, 0, 774, 150).Empty()) << where << ": nothing drawn past point 20";
        EXPECT_TRUE(InkOf(image, kBlack, 754, 0, 774, 590).Empty()) << where << ": nor right of it";
    }
}

TEST_F(CurvePaint, ARedrawWithoutEraseLeavesNothingOfTheCurveMarkerOrCaptionBefore) {
    UseKnownCurves();
    SelectPoints(10, 10);
    gLiveFrame.iatRaw = 1000;
    ShowCurvePage(PAGE_TEMP_CORRECTION);
    plat::PixelImage before = Shown(kIatCorrection);
    for (int16_t& v : gSensors.iatCorrection) v = 40;  // y = 289 - 90 x 289 / 100 = 29
    SelectPoints(11, 11);
    gActiveTempCurve = 1;
    gLiveFrame.iatRaw = 3000;
    Smear(WindowOf(kIatCorrection));
    RedrawCurrentPage();
    plat::PixelImage after = Shown(kIatCorrection);
    EXPECT_TRUE(InkOf(after, kGarbage, 0, 0, 774, 320).Empty()) << "the paint covers the whole window itself";
    EXPECT_EQ(InkOf(after, kBlack, 50, 40, 774, 280), Box{}) << "the old curve is gone";
    EXPECT_EQ(InkOf(after, kBlack, 50, 25, 774, 35), (Box{50, 29, 752, 29})) << "the new one in its place";
    Box caret = GlyphInk(kSmallFont, kCentred, "^");
    Box marker = Shifted(caret, 50 + 3000 * 703 / 4096, 285);
    marker.right += 1;
    EXPECT_EQ(InkOf(after, kRed, 0, 0, 774, 320), marker) << "one marker, at the new count";
    EXPECT_TRUE(InkIsText(after, kWhite, 400, 0, 774, 24, kSmallFont, kRightAligned, "Correction 40% @65C", 733, 4))
        << "the new caption alone";
    EXPECT_NE(InkOf(before, kLabelGrey, 400, 0, 774, 24), Box{}) << "the old caption was there";
}

TEST_F(CurvePaint, ValuesBeyondTheScaleAreDrawnOutsideTheGridOrDroppedNeverWrapped) {
    UseKnownCurves();
    SelectPoints(0, 0);
    gSensors.iatCorrection[10] = 32767;  // y far above 32000 pixels: both segments dropped
    gSensors.mafCalibration[5] = 65535;  // unsigned: above the top, not -1 at the bottom
    ShowCurvePage(PAGE_TEMP_CORRECTION);
    plat::PixelImage corr = Shown(kIatCorrection);
    int x8 = PointX(kIatCorrection, 8), x9 = PointX(kIatCorrection, 9), x11 = PointX(kIatCorrection, 11);
    int y = [](int v) { return 289 - (v + 50) * 289 / 100; }(-8);
    EXPECT_EQ(corr.At(x8, y), kBlack) << "point 8 to 9 is drawn";
    EXPECT_TRUE(InkOf(corr, kBlack, x9 + 1, 0, x11, 289).Empty()) << "the segments to and from point 10 are not";
    ShowCurvePage(PAGE_MAF_CALIBRATION);
    plat::PixelImage maf = Shown(kMafCalibration);
    int x4 = PointX(kMafCalibration, 4), x5 = PointX(kMafCalibration, 5);
    EXPECT_EQ(maf.At(x4, 249), kBlack);
    EXPECT_TRUE(InkOf(maf, kBlack, x4 + 1, 250, x5 + 1, 266).Empty()) << "point 5 is read unsigned";
    EXPECT_FALSE(InkOf(maf, kBlack, x4 + 1, 0, x5 + 1, 249).Empty()) << "its segments run off the top";
}

}  // namespace
