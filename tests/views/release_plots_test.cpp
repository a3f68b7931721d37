// The log viewer of the earlier releases read back pixel by pixel: the switched-output
// plot in both forms, release 4.03's knock plot with its threshold line and scale, the
// acceleration and wheel-power plots, the RPM/Speed ratio of each release, the
// stacking order and the channel menus; and the knock threshold between calibration
// points.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "log_view_fixture.h"
#include "model/calibration.h"
#include "model/knock_threshold.h"
#include "platform/ui/menus.h"
#include "resources/command_ids.h"
#include "views/log_plots_family.h"
#include "views/log_view_releases.h"

namespace {

using Labels = std::vector<std::string>;

// One plot alone: left 50, top 10, 740 wide, 648 high.
constexpr int kTop = 10, kH = 648, kBottom = kTop + kH;
constexpr plat::Colorref kDarkBlue = 0x900000, kRed = 0x0000FF;

class ReleasePlots : public LogViewTest {
protected:
    void TearDown() override {
        LogViewTest::TearDown();
        gRelease = RELEASE_601;
        gShowAcceleration = gShowWheelHp = 0;
        std::memset(gSensors.knockCalibration, 0, sizeof gSensors.knockCalibration);
    }
    // The program built again as that release (its palette too), the viewer shown.
    void Restart(Release release) {
        EndProgram();
        gRelease = release;
        StartProgram();
        gLogCount = 0;
        gLogIsMdl = 0;
        ClearLogViewState();
        SwitchPage(PAGE_LOG_VIEWER);
        plat::PumpMessages();
    }
    static void ShowOnlyWith(std::initializer_list<int*> shown) {
        ShowOnly({});
        gShowAcceleration = gShowWheelHp = 0;
        for (int* flag : shown) *flag = 1;
    }
    // The six labels of a plot alone, spread over its height.
    static void DrawLabels(Reference* reference, const Labels& labels) {
        for (int k = 0; k < 6; k++) reference->Label(kTop + kH - 11 - (k * (kH - 9)) / 5, labels[k]);
    }
    static testing::AssertionResult MarginHolds(const plat::PixelImage& image, const Reference& reference) {
        return SameRegion(image, reference, 0, 0, 50, kViewH - 20);
    }
    // Every pixel of row y from x0 to x1 - 1 has the colour.
    static testing::AssertionResult RowIs(const plat::PixelImage& image, int y, int x0, int x1, plat::Colorref colour) {
        for (int x = x0; x < x1; x++)
            if (image.At(x, y) != colour)
                return testing::AssertionFailure() << "(" << x << "," << y << ") is 0x" << std::hex << image.At(x, y);
        return testing::AssertionSuccess();
    }
};

// Outputs A and C set in every record: 5.03 draws two bars of the full width, 7
// pixels high and centred on grid lines 1 and 3 (y + h - k x h / 5: 529 and 270), and
// nothing on lines 2 and 4 (399 and 140), which stay grey lines on white.
TEST_F(ReleasePlots, LsSwitchesOf503BarsOutputsAAndCOnTheirLines) {
    Restart(RELEASE_503);
    ShowOnly({&gShowLsSwitches});
    MakeLog(200, [](int, LogRecord& r) { r.flags = 0x5; });
    plat::PixelImage image = Painted();
    for (int line : {529, 270})
        for (int y = line - 3; y <= line + 3; y++) EXPECT_TRUE(RowIs(image, y, 51, 790, kDarkBlue)) << "bar row " << y;
    for (int line : {529, 270}) {
        EXPECT_EQ(image.At(300, line - 4), kWhite) << "above the bar on " << line;
        EXPECT_EQ(image.At(300, line + 4), kWhite) << "below the bar on " << line;
    }
    for (int line : {399, 140}) {
        EXPECT_EQ(image.At(300, line), kGridGrey) << "line " << line;
        EXPECT_EQ(image.At(300, line - 1), kWhite);
        EXPECT_EQ(image.At(300, line + 1), kWhite);
    }
    EXPECT_EQ(image.At(790, 300), kBlack) << "the frame";
    EXPECT_EQ(image.At(420, 300), kGridGrey) << "the time grid";
    EXPECT_EQ(image.At(420, 529), kDarkBlue) << "the bars over the time grid";
    Reference reference;
    // "A".."D" at y + h - k x (h - 9) / 5 - 11.
    for (int k = 1; k <= 4; k++) reference.Label(kTop + kH - k * (kH - 9) / 5 - 11, std::string(1, char('A' + k - 1)));
    EXPECT_TRUE(MarginHolds(image, reference));
    EXPECT_TRUE(SameRegion(image, reference, 58, 11, 300, 36)) << "no caption";
}

// 4.03's form: four bands of h/4 = 162, "A" lowest; bar k h/8 = 81 high from
// y + 1 + h/16 + (4 - k) x h/4: A at 537..617, C at 213..293. Drawn into the
// off-screen surface like every plot, so the window shows it.
TEST_F(ReleasePlots, LsOutputsOf403BarsTheMiddleOfBandsAAndC) {
    Restart(RELEASE_403);
    ShowOnly({&gShowLsSwitches});
    MakeLog(200, [](int i, LogRecord& r) { r.flags = i < 100 ? 0x5 : 0x1; });
    plat::PixelImage image = Painted();
    for (int y = 537; y < 618; y++) EXPECT_TRUE(RowIs(image, y, 51, 790, kBlue)) << "bar A row " << y;
    // C only for records 0..99: x 50 .. 50 + 100 x 740 / 200 = 420.
    for (int y = 213; y < 294; y++) {
        EXPECT_TRUE(RowIs(image, y, 51, 420, kBlue)) << "bar C row " << y;
        EXPECT_EQ(image.At(421, y), kWhite) << "no C after record 99, row " << y;
    }
    EXPECT_EQ(image.At(300, 536), kWhite);
    EXPECT_EQ(image.At(300, 618), kWhite);
    for (int line : {496, 334, 172}) EXPECT_EQ(image.At(300, line), kGridGrey) << "band edge " << line;
    EXPECT_EQ(image.At(300, 415), kWhite) << "band B is empty";
    EXPECT_EQ(image.At(300, 91), kWhite) << "band D is empty";
    Reference reference;
    // "A".."D" at y + h - i x h / 4 - h / 8 - 6.
    for (int i = 0; i < 4; i++) reference.Label(kTop + kH - i * kH / 4 - kH / 8 - 6, std::string(1, char('A' + i)));
    EXPECT_TRUE(MarginHolds(image, reference));
}

struct ThresholdCase {
    int rpm;
    float expected;
};

// t = 100 + 10 i, but 100 at 2,000 rpm and 200 at 2,500; outside 0..9,999 rpm the
// threshold is the nearest end point's.
TEST_F(ReleasePlots, KnockThresholdInterpolatesBetweenItsPointsAndHoldsTheEnds) {
    for (int i = 0; i < KNOCK_POINTS; i++) gSensors.knockCalibration[i] = static_cast<int16_t>(100 + 10 * i);
    gSensors.knockCalibration[4] = 100;
    gSensors.knockCalibration[5] = 200;
    const ThresholdCase cases[] = {
        {2250, 150.0f},  {2000, 100.0f},  {2499, 199.8f},  {0, 100.0f},       {1, 100.02f},
        {9999, 299.98f}, {10000, 300.0f}, {10001, 300.0f}, {25000, 300.0f},   {INT_MAX, 300.0f},
        {-1, 100.0f},    {-499, 100.0f},  {-500, 100.0f},  {INT_MIN, 100.0f},
    };
    for (const ThresholdCase& c : cases) EXPECT_FLOAT_EQ(KnockThresholdAtRpm(c.rpm), c.expected) << c.rpm << " rpm";
}

// Thresholds of 1,000 counts: the line lies trunc(1000 x 648 x 5/4096 / 5) = 158
// pixels up (y 500) on the plain 0..5 V scale.
TEST_F(ReleasePlots, KnockOf403DrawsTheThresholdLineUnderTheCurve) {
    Restart(RELEASE_403);
    for (int16_t& t : gSensors.knockCalibration) t = 1000;
    ShowOnly({&gShowKnock});
    MakeLog(200, [](int, LogRecord& r) {
        r.rpm = 3000;
        r.knock = 2.5f;  // trunc(648 x 2.5 / 5) = 324: y 334
    });
    plat::PixelImage image = Painted();
    EXPECT_TRUE(RowIs(image, 500, 51, 789, kRed));
    EXPECT_EQ(image.At(300, 499), kWhite);
    EXPECT_EQ(image.At(300, 501), kWhite);
    EXPECT_TRUE(RowIs(image, 334, 51, 786, kBlue)) << "the knock curve";
    Reference reference;
    DrawLabels(&reference, {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"});
    reference.Caption(kTop, "Knock,V");
    EXPECT_TRUE(MarginHolds(image, reference));
    EXPECT_TRUE(SameRegion(image, reference, 58, 11, 300, 36)) << "the caption";
}

// A threshold of 4,920 counts is 6.0 V (x 5/4100): the scale becomes 0..6, and the
// line at 3,000 rpm (1,000 counts) falls to trunc(791.015625 / 6) = 131: y 527.
TEST_F(ReleasePlots, KnockOf403ScalesToTheLargestThreshold) {
    Restart(RELEASE_403);
    for (int16_t& t : gSensors.knockCalibration) t = 1000;
    gSensors.knockCalibration[15] = 4920;
    ShowOnly({&gShowKnock});
    MakeLog(200, [](int, LogRecord& r) {
        r.rpm = 3000;
        r.knock = 3.0f;  // trunc(648 x 3 / 6) = 324: y 334
    });
    plat::PixelImage image = Painted();
    EXPECT_TRUE(RowIs(image, 527, 51, 789, kRed));
    EXPECT_TRUE(RowIs(image, 334, 51, 786, kBlue));
    Reference reference;
    DrawLabels(&reference, {"0.0", "1.2", "2.4", "3.6", "4.8", "6.0"});
    EXPECT_TRUE(MarginHolds(image, reference));
}

struct WheelHpCase {
    int largest;
    Labels labels;
    int pixelsUp;  // of a record of 45 hp
};

// The full scale is (m / 10 + 1) x 10: 87 gives 90, 90 gives 100.
TEST_F(ReleasePlots, WheelHpScalesToTheNextTenAboveTheLargest) {
    Restart(RELEASE_301);
    const WheelHpCase cases[] = {
        {87, {"0", "18", "36", "54", "72", "90"}, 45 * kH / 90},
        {90, {"0", "20", "40", "60", "80", "100"}, 45 * kH / 100},
    };
    for (const WheelHpCase& c : cases) {
        ShowOnlyWith({&gShowWheelHp});
        MakeLog(200, [&](int i, LogRecord& r) { r.wheelHp = i == 150 ? c.largest : 45; });
        plat::PixelImage image = Painted();
        EXPECT_EQ(image.At(300, kBottom - c.pixelsUp), kBlue) << c.largest;
        EXPECT_EQ(image.At(300, kBottom - c.pixelsUp - 1), kWhite) << c.largest;
        Reference reference;
        DrawLabels(&reference, c.labels);
        reference.Caption(kTop, "WHP");
        EXPECT_TRUE(MarginHolds(image, reference)) << c.largest;
        EXPECT_TRUE(SameRegion(image, reference, 58, 11, 300, 36)) << c.largest;
    }
}

// The scale is 0 .. the larger of 1.0 and the largest acceleration; the caption reads
// the cursor's record.
TEST_F(ReleasePlots, AccelerationScalesToTheLargestOrOne) {
    Restart(RELEASE_206);
    ShowOnlyWith({&gShowAcceleration});
    MakeLog(200, [](int i, LogRecord& r) { r.acceleration = i == 150 ? 2.5f : 1.25f; });
    gLogAnchorX = gLogCursorX = 370;  // record 100, a one-column band at x 420
    plat::PixelImage image = Painted();
    EXPECT_EQ(image.At(300, kBottom - 324), kBlue) << "trunc(648 x 1.25 / 2.5)";
    Reference reference;
    DrawLabels(&reference, {"0.00", "0.50", "1.00", "1.50", "2.00", "2.50"});
    reference.Caption(kTop, "Accel: 1.25");
    EXPECT_TRUE(MarginHolds(image, reference));
    EXPECT_TRUE(SameRegion(image, reference, 58, 11, 300, 36));

    MakeLog(200, [](int, LogRecord& r) { r.acceleration = 0.3f; });
    gLogAnchorX = gLogCursorX = 0;
    image = Painted();
    Reference small;
    DrawLabels(&small, {"0.00", "0.20", "0.40", "0.60", "0.80", "1.00"});
    small.Caption(kTop, "Accel,g");
    EXPECT_TRUE(MarginHolds(image, small));
    EXPECT_TRUE(SameRegion(image, small, 58, 11, 300, 36));
}

struct RatioCase {
    Release release;
    int rpm, speed;
    float ratio;
};

// 6.01 takes the ratio above 10 km/h as a floating-point quotient; every earlier
// release only above 30 km/h, and 4.03 and before as the integer quotient.
TEST_F(ReleasePlots, RpmPerSpeedFollowsTheReleasesThresholdAndQuotient) {
    const RatioCase cases[] = {
        {RELEASE_601, 3000, 70, 3000.0f / 70}, {RELEASE_601, 3000, 25, 120.0f}, {RELEASE_601, 3000, 10, 0.0f},
        {RELEASE_503, 3000, 70, 3000.0f / 70}, {RELEASE_503, 3000, 30, 0.0f},   {RELEASE_503, 3000, 31, 3000.0f / 31},
        {RELEASE_403, 3000, 70, 42.0f},        {RELEASE_403, 3000, 30, 0.0f},   {RELEASE_301, 3000, 31, 96.0f},
        {RELEASE_206, 2999, 100, 29.0f},
    };
    for (const RatioCase& c : cases) {
        gRelease = c.release;
        MakeLog(3, [&](int, LogRecord& r) {
            r.rpm = c.rpm;
            r.speed = c.speed;
        });
        DeriveRpmPerSpeed(3);  // three records: no smoothing
        EXPECT_FLOAT_EQ(gLogRecords[1].rpmPerSpeed, c.ratio)
            << ReleaseNumber(c.release) << ": " << c.rpm << " rpm at " << c.speed << " km/h";
    }
}

struct StackCase {
    Release release;
    std::vector<int*> shown;
    std::vector<const char*> captions;  // top to bottom; "" for the switched outputs' plot
};

// Each release stacks its channels in its own order; three or four shown share the
// 668 pixels in equal bands.
TEST_F(ReleasePlots, EachReleaseStacksItsChannelsInItsOwnOrder) {
    const StackCase cases[] = {
        {RELEASE_503, {&gShowEcuLoad, &gShowLsSwitches, &gShowFuelCorr}, {"FUEL Corr", "", "ECU LOAD"}},
        {RELEASE_403, {&gShowFuelCorr, &gShowLsSwitches, &gShowKnock}, {"Knock,V", "", "FUEL Corr"}},
        {RELEASE_301,
         {&gShowFuelCorr, &gShowWheelHp, &gShowAcceleration, &gShowRpmPerSpeed},
         {"R/S", "Accel,g", "WHP", "FUEL Corr"}},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(ReleaseNumber(c.release));
        Restart(c.release);
        ShowOnlyWith({});
        for (int* flag : c.shown) *flag = 1;
        MakeLog(200, [](int, LogRecord& r) { r.flags = 0x1; });
        plat::PixelImage image = Painted();
        const int n = static_cast<int>(c.captions.size()), band = (kViewH - 10) / n;
        Reference reference;
        for (int k = 0; k < n; k++)
            if (c.captions[k][0] != '\0') reference.Caption(10 + k * band, c.captions[k]);
        for (int k = 0; k < n; k++) {
            int top = 10 + k * band;
            EXPECT_TRUE(SameRegion(image, reference, 58, top + 1, 200, top + 26)) << "band " << k;
        }
    }
}

// The menus' item texts and check marks, read while the menu is open.
struct MenuSeen {
    std::string text;
    std::vector<int> checks;
    uint16_t choose = 0;
};
MenuSeen sSeen;
const uint16_t kCommands[] = {ID_CHANNEL_KNOCK,    ID_CHANNEL_LS_SWITCHES, ID_CHANNEL_ACCELERATION,
                              ID_CHANNEL_WHEEL_HP, ID_CHANNEL_OUTPUT_A,    ID_CHANNEL_RPM};

void ReadMenu(plat::Hwnd, uint32_t, uintptr_t, uint32_t) {
    if (plat::GetActiveModalKind() != plat::MODAL_POPUP_MENU) return;
    char text[1024] = "";
    plat::GetActiveModalText(text, sizeof text);
    sSeen.text = text;
    sSeen.checks.clear();
    for (uint16_t command : kCommands) sSeen.checks.push_back(plat::ActiveMenuItemChecked(command));
    if (sSeen.choose)
        plat::ChooseActiveMenuItem(sSeen.choose);
    else
        plat::CloseActiveModal(0);
}

struct LogMenuCase {
    Release release;
    std::vector<int*> shown;
    const char* text;
    std::vector<int> checks;  // knock, LS, acceleration, wheel hp, Output-A, rpm
};

TEST_F(ReleasePlots, TheChannelMenuOfEachReleaseChecksItsChannelsShown) {
    const LogMenuCase cases[] = {
        {RELEASE_503,
         {&gShowLsSwitches, &gShowRpm},
         "RPM\nBOOST\nFUEL correction\nMAF In\nMAFOut\n-\nThrottle\nTemperature\nAFR\nSpeed\nInj.Duty\nInj.Pulse\n-\n"
         "RPM/Speed\nKnock\nLS Switches\n-\nECU: LOAD\nECU: IGNITION",
         {0, 1, -1, -1, -1, 1}},
        {RELEASE_403,
         {&gShowLsSwitches, &gShowKnock},
         "RPM\nBOOST\nFUEL correction\nMAF In\nMAFOut\n-\nThrottle\nTemperature\nAFR\nSpeed\nInj.Duty\nInj.Pulse\n-\n"
         "Knock\nLS Outputs\nRPM/Speed",
         {1, 1, -1, -1, -1, 0}},
        {RELEASE_301,
         {&gShowWheelHp, &gShowKnock},
         "RPM\nBOOST\nFUEL correction\nMAF In\nMAFOut\n-\nThrottle\nTemperature\nAFR\nSpeed\nInj.Duty\nInj.Pulse\n-\n"
         "Output-A\nOutput-B\n-\nRPM/Speed\nAcceleration\nWheel HP",
         {-1, -1, 0, 1, 0, 0}},
    };
    for (const LogMenuCase& c : cases) {
        SCOPED_TRACE(ReleaseNumber(c.release));
        Restart(c.release);
        MakeLog(200, [](int i, LogRecord& r) { r.rpm = 10 * i; });
        ShowOnlyWith({});
        for (int* flag : c.shown) *flag = 1;
        plat::SetTimer(gMainWindow, 77, 20, ReadMenu);
        sSeen = MenuSeen{};
        plat::SendMessage(Viewer(), plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, At(100, 100));
        plat::PumpMessages();
        EXPECT_EQ(sSeen.text, c.text);
        EXPECT_EQ(sSeen.checks, c.checks);
    }
}

// "Output-A" is shown and does nothing; "Acceleration" shows its channel.
TEST_F(ReleasePlots, Output301ItemsDoNothingWhileAccelerationToggles) {
    Restart(RELEASE_301);
    MakeLog(200, [](int, LogRecord& r) { r.acceleration = 0.5f; });
    ShowOnlyWith({&gShowRpm});
    plat::SetTimer(gMainWindow, 77, 20, ReadMenu);
    plat::PixelImage before = Painted();
    for (uint16_t item : {ID_CHANNEL_OUTPUT_A, ID_CHANNEL_OUTPUT_B}) {
        sSeen = MenuSeen{};
        sSeen.choose = item;
        plat::SendMessage(Viewer(), plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, At(100, 100));
        plat::PumpMessages();
        EXPECT_FALSE(sSeen.text.empty());
    }
    EXPECT_EQ(gShowAcceleration, 0);
    EXPECT_EQ(gShowRpm, 1);
    plat::PixelImage after = Painted();
    for (int y = 0; y < kViewH; y += 3)
        for (int x = 0; x < kViewW; x += 3) ASSERT_EQ(before.At(x, y), after.At(x, y)) << x << "," << y;
    sSeen = MenuSeen{};
    sSeen.choose = ID_CHANNEL_ACCELERATION;
    plat::SendMessage(Viewer(), plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, At(100, 100));
    plat::PumpMessages();
    EXPECT_EQ(gShowAcceleration, 1);
}

}  // namespace
