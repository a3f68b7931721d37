// The curve pages edited through the real keys and the program's loop, read back
// from the windows: the unsigned MAF curve stepped at 0 and at 32768 with its
// reverse table rebuilt and redrawn after each step, the temperature curve chosen
// by a click taking "+" and "I", and the knock curve taking a selection left past
// its 21 points by the MAF page. Worked out by hand: with the MAF calibration
// rising 1024 a point, the reverse table holds 16 k at flow 128 k.
#include <gtest/gtest.h>

#include <string>

#include "command_fixture.h"
#include "grid_fixture.h"
#include "views/curve_editors.h"

namespace {

class CurveKeys : public CommandTest {
protected:
    static plat::PixelImage Shown(int page, int slot) { return plat::GetWindowImage(gPageWindows[page][slot]); }
    static Box Caption(const plat::PixelImage& image, plat::Colorref colour) {
        return InkOf(image, colour, 400, 0, 774, 24);
    }
    static Box CaptionOf(const char* text) { return Shifted(GlyphInk(kSmallFont, kRightAligned, text), 733, 4); }
    static Box Square(const plat::PixelImage& image) { return InkOf(image, kYellow, 0, 0, 774, 650); }
    static void SelectPoints(int anchor, int cursor) {
        gCurveAnchor = anchor;
        gCurvePos = cursor;
        RedrawCurrentPage();
    }
    // A real click, the loop run until the window has taken it.
    static void ClickAndWait(plat::Hwnd window, int x, int y, int activeAfter) {
        plat::SimulateClick(window, x, y);
        ASSERT_TRUE(RunLoopUntil([&] { return gActiveTempCurve == activeAfter; }));
        plat::PumpMessages();
    }
};

struct MafStep {
    enum { PLUS, MINUS, UP, DOWN, FILE_VALUE } key;
    int value;  // after the key, or the value a file brings
    const char* caption;
    Box square;
    int reverseIndex, reverseValue;
    int blackX, blackY;  // a pixel of the reverse plot the rebuilt table puts the curve on
    int clearX, clearY;  // one it takes the curve off, or -1
};

TEST_F(CurveKeys, TheUnsignedMafCurveStopsAtZeroAndFullFlowAndItsReverseTableFollowsEachStep) {
    for (int j = 0; j < MAF_POINTS; j++) gSensors.mafCalibration[j] = static_cast<uint16_t>(1024 * j);
    BuildMafReverseTable();
    SwitchPage(PAGE_MAF_CALIBRATION);
    const Box none{};
    const MafStep atFullFlow[] = {
        {MafStep::PLUS, 32768, "Airflow 100.00% @5.00V", {751, 0, 755, 2}, 255, 4080, 750, 2, 750, 1},
        {MafStep::UP, 32768, "Airflow 100.00% @5.00V", {751, 0, 755, 2}, 255, 4080, 750, 2, 750, 1},
        {MafStep::DOWN, 32736, "Airflow 99.90% @5.00V", {751, 0, 755, 3}, 255, 4084, 750, 1, 750, 2},
        {MafStep::UP, 32768, "Airflow 100.00% @5.00V", {751, 0, 755, 2}, 255, 4080, 750, 2, 750, 1},
        // A value above full flow, as a profile may bring it, lies above the window.
        {MafStep::FILE_VALUE, 40000, "Airflow 122.07% @5.00V", none, 248, 3968, 731, 10, -1, -1},
        {MafStep::MINUS, 0, "Airflow 0.00% @5.00V", {751, 263, 755, 267}, 248, 4096, 731, 0, 731, 10},
    };
    const MafStep atZero[] = {
        {MafStep::MINUS, 0, "Airflow 0.00% @0.00V", {48, 263, 52, 267}, 0, 0, 50, 289, -1, -1},
        {MafStep::DOWN, 0, "Airflow 0.00% @0.00V", {48, 263, 52, 267}, 0, 0, 50, 289, -1, -1},
        {MafStep::PLUS, 1, "Airflow 0.00% @0.00V", {48, 263, 52, 267}, 0, 4096, 50, 0, 50, 289},
        {MafStep::MINUS, 0, "Airflow 0.00% @0.00V", {48, 263, 52, 267}, 0, 0, 50, 289, 50, 0},
    };
    const struct {
        int point;
        const MafStep* steps;
        int count;
    } runs[] = {{32, atFullFlow, 6}, {0, atZero, 4}};
    for (const auto& run : runs) {
        SelectPoints(run.point, run.point);
        for (int s = 0; s < run.count; s++) {
            const MafStep& step = run.steps[s];
            std::string where = "point " + std::to_string(run.point) + ", step " + std::to_string(s);
            switch (step.key) {
            case MafStep::PLUS: PressPlus(); break;
            case MafStep::MINUS: PressMinus(); break;
            case MafStep::UP: Press(plat::VK_PRIOR); break;
            case MafStep::DOWN: Press(plat::VK_NEXT); break;
            case MafStep::FILE_VALUE:
                gSensors.mafCalibration[run.point] = static_cast<uint16_t>(step.value);
                BuildMafReverseTable();
                RedrawCurrentPage();
                break;
            }
            EXPECT_EQ(gSensors.mafCalibration[run.point], step.value) << where;
            EXPECT_EQ(gSensors.mafReverse[step.reverseIndex], step.reverseValue) << where << ": the reverse table";
            plat::PixelImage calibration = Shown(PAGE_MAF_CALIBRATION, 0);
            EXPECT_EQ(Caption(calibration, kWhite), CaptionOf(step.caption)) << where << ": " << step.caption;
            EXPECT_EQ(Square(calibration), step.square) << where;
            plat::PixelImage reverse = Shown(PAGE_MAF_CALIBRATION, 1);
            EXPECT_EQ(reverse.At(step.blackX, step.blackY), kBlack) << where << ": the reverse plot redrawn";
            if (step.clearX >= 0) {
                EXPECT_NE(reverse.At(step.clearX, step.clearY), kBlack) << where;
            }
        }
    }
}

TEST_F(CurveKeys, TheTemperatureCurveLastClickedTakesPlusAndInterpolationOnScreen) {
    for (int j = 0; j < IAT_POINTS; j++) {
        gSensors.iatCalibration[j] = static_cast<int16_t>(100 - 5 * j);
        gSensors.iatCorrection[j] = 0;
    }
    gSensors.iatCorrection[32] = 38;
    SwitchPage(PAGE_TEMP_CORRECTION);
    SelectPoints(32, 32);
    PressPlus();
    EXPECT_EQ(gSensors.iatCalibration[32], -59);
    EXPECT_EQ(gSensors.iatCorrection[32], 38);
    EXPECT_EQ(Caption(Shown(PAGE_TEMP_CORRECTION, 0), kWhite), CaptionOf("Temperature -59C @5.00V"));

    ClickAndWait(gPageWindows[PAGE_TEMP_CORRECTION][1], 400, 150, 1);
    PressPlus();
    PressEquals();
    EXPECT_EQ(gSensors.iatCorrection[32], 40);
    EXPECT_EQ(gSensors.iatCalibration[32], -59) << "the calibration no longer takes the keys";
    plat::PixelImage calibration = Shown(PAGE_TEMP_CORRECTION, 0);
    plat::PixelImage correction = Shown(PAGE_TEMP_CORRECTION, 1);
    EXPECT_EQ(Caption(correction, kWhite), CaptionOf("Correction 40% @-59C"));
    EXPECT_EQ(Caption(calibration, kLabelGrey), CaptionOf("Temperature -59C @5.00V"));
    EXPECT_TRUE(Square(calibration).Empty());

    // Shift+Left four times stretches the selection to points 28..32; "I" fills
    // 29..31 from 0 and 40 %: 10, 20, 30 % at y 289 - (v + 50) x 289 / 100.
    for (int i = 0; i < 4; i++) Press(plat::VK_LEFT, plat::MK_SHIFT);
    EXPECT_EQ(gCurvePos, 28);
    EXPECT_EQ(gCurveAnchor, 32);
    Press('I', NO_MODIFIERS, 'i');
    EXPECT_EQ(gSensors.iatCorrection[29], 10);
    EXPECT_EQ(gSensors.iatCorrection[30], 20);
    EXPECT_EQ(gSensors.iatCorrection[31], 30);
    correction = Shown(PAGE_TEMP_CORRECTION, 1);
    const struct { int x, y; } filled[] = {{687, 116}, {709, 87}, {731, 58}};
    for (const auto& p : filled) EXPECT_EQ(correction.At(p.x, p.y), kWhite) << p.x << "," << p.y;
    EXPECT_EQ(Square(correction), (Box{663, 143, 667, 147})) << "the cursor on point 28, 0 %";
    EXPECT_EQ(Caption(correction, kWhite), CaptionOf("Correction 0% @-40C"));
}

TEST_F(CurveKeys, TheKnockCurveTakesASelectionLeftPastItsEndAsEndingAtPointTwenty) {
    for (int j = 0; j < KNOCK_POINTS; j++) gSensors.knockCalibration[j] = static_cast<int16_t>(1000 + 100 * j);
    for (int16_t& v : gSensors.reserved3) v = 9;
    gCurveAnchor = 18;
    gCurvePos = 30;  // as the MAF page left them
    SwitchPage(PAGE_KNOCK_CALIBRATION);
    Press(plat::VK_PRIOR);
    EXPECT_EQ(gSensors.knockCalibration[17], 2700);
    EXPECT_EQ(gSensors.knockCalibration[18], 2832);
    EXPECT_EQ(gSensors.knockCalibration[20], 3032);
    EXPECT_EQ(gSensors.reserved3[0], 9);
    plat::PixelImage image = Shown(PAGE_KNOCK_CALIBRATION, 0);
    // Point 20 at 595 - 3032 x 595 / 4096 = 155; 3032 counts are 3.70 V. Points 18
    // and 19 start white segments: (682, 184) and (717, 170).
    EXPECT_EQ(Square(image), (Box{751, 153, 755, 157}));
    EXPECT_EQ(Caption(image, kWhite), CaptionOf("Knock 3.70V"));
    EXPECT_EQ(image.At(682, 184), kWhite);
    EXPECT_EQ(image.At(717, 170), kWhite);

    Press(plat::VK_LEFT);
    EXPECT_EQ(gCurvePos, 19);
    image = Shown(PAGE_KNOCK_CALIBRATION, 0);
    EXPECT_EQ(Square(image), (Box{715, 168, 719, 172})) << "the cursor on point 19";
    EXPECT_EQ(Caption(image, kWhite), CaptionOf("Knock 3.58V"));
    EXPECT_TRUE(InkOf(image, kWhite, 50, 30, 774, 650).Empty()) << "the selection is the cursor alone";
}

}  // namespace
