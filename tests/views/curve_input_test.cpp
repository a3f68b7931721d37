// The curve windows' clicks, given as real mouse input: a click in one of the two
// temperature windows chooses the curve the keys edit and redraws the page with
// that window's title, caption, selection and cursor square shown; a click in the
// knock window redraws; a click in the MAF windows changes nothing and paints
// nothing. No click moves the curve cursor or takes the keyboard focus.
#include <gtest/gtest.h>

#include "curve_fixture.h"

namespace {

class CurveInput : public CurveEditorTest {
protected:
    static void ClickOn(const CurveCase& c, int x, int y) {
        plat::SimulateClick(WindowOf(c), x, y);
        plat::PumpMessages();
    }
    // A pixel between the y labels and the plot: garbage until the window paints
    // again.
    static bool PaintedSince(const CurveCase& c) { return Shown(c).At(47, 5) == kPanel; }
    static bool ShowsCursor(const CurveCase& c) { return !InkOf(Shown(c), kYellow, 0, 0, 774, 650).Empty(); }
    static bool ShowsSelection(const CurveCase& c) { return !InkOf(Shown(c), kWhite, 50, 30, 774, 650).Empty(); }
    static Box TitleInk(const CurveCase& c, plat::Colorref colour) {
        return InkOf(Shown(c), colour, 0, 0, 30, c.plotH);
    }
};

TEST_F(CurveInput, AClickInATemperatureWindowMakesItsCurveTheOneTheKeysEdit) {
    UseKnownCurves();
    SelectPoints(4, 12);
    ShowCurvePage(PAGE_TEMP_CORRECTION);
    ASSERT_TRUE(ShowsCursor(kIatCalibration));
    ASSERT_FALSE(ShowsCursor(kIatCorrection));
    Box calibrationTitle = GlyphInk(kVerticalFont, kCentred, "Temp,C");
    Box correctionTitle = GlyphInk(kVerticalFont, kCentred, "Fuel correction %");
    const struct {
        const CurveCase& clicked;
        int x, y;
        int active;
    } clicks[] = {{kIatCorrection, 300, 100, 1},
                  {kIatCorrection, 600, 250, 1},
                  {kIatCalibration, 10, 300, 0},
                  {kIatCorrection, 760, 10, 1}};
    for (const auto& c : clicks) {
        Smear(WindowOf(kIatCalibration));
        Smear(WindowOf(kIatCorrection));
        ClickOn(c.clicked, c.x, c.y);
        const char* where = c.clicked.name;
        EXPECT_EQ(gActiveTempCurve, c.active) << where;
        EXPECT_TRUE(PaintedSince(kIatCalibration) && PaintedSince(kIatCorrection)) << where << ": the page redrew";
        const CurveCase& shown = c.active ? kIatCorrection : kIatCalibration;
        const CurveCase& hidden = c.active ? kIatCalibration : kIatCorrection;
        EXPECT_TRUE(ShowsCursor(shown) && ShowsSelection(shown)) << where;
        EXPECT_FALSE(ShowsCursor(hidden) || ShowsSelection(hidden)) << where;
        EXPECT_EQ(TitleInk(kIatCalibration, c.active ? kLabelGrey : kWhite), Shifted(calibrationTitle, 0, kUpperH / 2))
            << where;
        EXPECT_EQ(TitleInk(kIatCorrection, c.active ? kWhite : kLabelGrey), Shifted(correctionTitle, 0, kLowerH / 2))
            << where;
        EXPECT_EQ(gCurvePos, 12) << where << ": the click moves no cursor";
        EXPECT_EQ(gCurveAnchor, 4) << where;
        EXPECT_EQ(plat::GetFocus(), gMainWindow) << where << ": nor takes the focus";
    }
}

TEST_F(CurveInput, AClickInTheKnockWindowRedrawsAndInTheMafWindowsDoesNothing) {
    UseKnownCurves();
    SelectPoints(3, 6);
    gActiveTempCurve = 1;
    ShowCurvePage(PAGE_KNOCK_CALIBRATION);
    Smear(WindowOf(kKnock));
    ClickOn(kKnock, 400, 300);
    EXPECT_TRUE(PaintedSince(kKnock)) << "the knock window redraws the page";

    ShowCurvePage(PAGE_MAF_CALIBRATION);
    for (const CurveCase& c : {kMafCalibration, kMafReverse}) {
        Smear(WindowOf(kMafCalibration));
        Smear(WindowOf(kMafReverse));
        ClickOn(c, 400, 150);
        EXPECT_FALSE(PaintedSince(kMafCalibration) || PaintedSince(kMafReverse)) << c.name << ": no redraw";
    }
    EXPECT_EQ(gActiveTempCurve, 1) << "only the temperature windows choose the curve";
    EXPECT_EQ(gCurvePos, 6);
    EXPECT_EQ(gCurveAnchor, 3);
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
}

}  // namespace
