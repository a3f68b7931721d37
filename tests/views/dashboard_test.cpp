// The dashboard's paint read back pixel by pixel, at points worked out by hand from
// the gauge geometry: a point at angle a (from straight down, clockwise) and radius
// R lies at (cx - R sin a, cy + R cos a), truncated. One gauge of each label kind:
// "RPM" (integer labels; 30, 20, 220 x 220: radius 110, centre 140, 130) and
// "Duty %" (one decimal; 410, 460, 200 x 200: radius 100, centre 510, 560). Then the
// labels of "IAT" and "Boost", the needle's angle for values inside and outside the
// scale, the erase counter, and DrawGauge on a surface of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "grid_fixture.h"
#include "views/dashboard.h"

namespace {

constexpr int kDashW = 800, kDashH = 678;

struct Pixel {
    int x, y;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.x << "," << p.y << ")";
}

class Dashboard : public GridEditorTest {
protected:
    void SetUp() override {
        GridEditorTest::SetUp();
        ShowPage(PAGE_DASHBOARD);
        dash_ = gPageWindows[PAGE_DASHBOARD][0];
        ASSERT_NE(dash_, nullptr);
    }
    // The needles off the marks the tests read: those of RPM and Duty % level to
    // the left (rpm 2,000 and duty 20: 90 degrees), the others in their gaps below
    // their minimum, but MAFIn and MAFOut at theirs (0 V).
    static void PointNeedlesAside() {
        std::memset(&gLiveFrame, 0, sizeof gLiveFrame);
        gLiveFrame.rpm = 2000;
        gLiveFrame.injDuty = 20;
        gLiveFrame.speed = -40;
        gHeader.MAP_05V = 573;  // count 0 is -1.14 bar
        gHeader.MAP_00V = 1024;
        gHeader.AFR_0V = 700;  // count 0 is 7.0
        for (int16_t& t : gSensors.iatCalibration) t = -60;
    }
    plat::PixelImage Painted() { return GridEditorTest::Painted(dash_); }
    plat::Hwnd dash_ = nullptr;
};

// Within the box of the text's ink anchored at (x, y), the black pixels are exactly
// the text's: a text moved by a pixel, or another text, differs there. Where a tick
// reaches into the box, only the text's own pixels are looked at.
enum LabelSpace { ALONE, TOUCHED_BY_A_TICK };

void ExpectLabel(const plat::PixelImage& image, const char* text, int x, int y, LabelSpace space = ALONE) {
    Box box = Shifted(GlyphInk(kSmallFont, kCentred, text), x, y);
    const TextInk want = QtTextInk(kSmallFont, kCentred, text);
    int missing = 0, extra = 0;
    for (int py = box.top; py <= box.bottom; py++)
        for (int px = box.left; px <= box.right; px++) {
            bool glyph = want.count({px - x, py - y}) != 0;
            bool ink = image.At(px, py) == kBlack;
            missing += glyph && !ink;
            extra += ink && !glyph;
        }
    EXPECT_EQ(missing, 0) << '"' << text << "\" anchored at " << x << "," << y;
    if (space == ALONE) {
        EXPECT_EQ(extra, 0) << '"' << text << "\" anchored at " << x << "," << y;
    }
}

TEST_F(Dashboard, DialsTicksLabelsAndNamesStandOnTheirPoints) {
    PointNeedlesAside();
    plat::PixelImage image = Painted();
    ASSERT_EQ(image.width, kDashW);
    ASSERT_EQ(image.height, kDashH);
    const struct {
        Pixel at;
        const char* what;
    } black[] = {
        // RPM: the dial from 30 degrees (140 - 55, 130 + 95.3) over the top (140, 20)
        // to 330 degrees (140 + 55, 225).
        {{85, 225}, "RPM dial start"},
        {{140, 20}, "RPM dial top"},
        {{195, 225}, "RPM dial end"},
        // Tick 7 of 10 at 240 degrees, from radius 110 (140 + 95.3, 130 - 55) to
        // radius 100 (140 + 86.6, 130 - 50): the halves are whole, not a hair less.
        {{235, 75}, "RPM tick 7, outer end"},
        {{226, 80}, "RPM tick 7, inner end"},
        // Duty %: the dial from (510 - 50, 560 + 86.6) to (510 + 50, 646); tick 5
        // at the top, from (510, 460) to (510, 470).
        {{460, 646}, "Duty dial start"},
        {{560, 646}, "Duty dial end"},
        {{510, 460}, "Duty tick 5, outer end"},
        {{510, 470}, "Duty tick 5, inner end"},
    };
    for (const auto& p : black) EXPECT_EQ(image.At(p.at.x, p.at.y), kBlack) << p.what << " at " << p.at;
    // Below the dial's ends lies the gap: nothing drawn there but the needle.
    EXPECT_EQ(image.At(85, 228), kWhite);
    EXPECT_EQ(image.At(560, 649), kWhite);

    // Labels at radius m - 20, 6 pixels up: RPM "0" at (140 - 45, 207 - 6), "5" at
    // (140, 40 - 6); Duty "50.0" at (510, 480 - 6), "100.0" at (510 + 40, 629 - 6).
    ExpectLabel(image, "0", 95, 201);
    ExpectLabel(image, "5", 140, 34);
    ExpectLabel(image, "50.0", 510, 474);
    ExpectLabel(image, "100.0", 550, 623);
    // Names at (cx, cy + height / 6 - 10).
    ExpectLabel(image, "RPM", 140, 156);
    ExpectLabel(image, "Duty %", 510, 583);
}

TEST_F(Dashboard, IatBoostAndAfrLabelsFollowTheirScales) {
    PointNeedlesAside();
    plat::PixelImage image = Painted();
    // IAT: 420, 270, 160 x 160, radius 80, centre (500, 350); labels at radius 60,
    // every 30 degrees from 30, each -40 + 16 i.
    // The ticks at 60 and 300 degrees end at (500 -+ 60.6, 385), inside the boxes of
    // "-24" and "104".
    const struct {
        const char* text;
        Pixel at;
        LabelSpace space;
    } iat[] = {
        {"-40", {470, 395}, ALONE}, {"-24", {448, 374}, TOUCHED_BY_A_TICK},
        {"-8", {440, 344}, ALONE},  {"8", {448, 314}, ALONE},
        {"24", {470, 292}, ALONE},  {"40", {500, 284}, ALONE},
        {"56", {530, 292}, ALONE},  {"72", {551, 314}, ALONE},
        {"88", {560, 344}, ALONE},  {"104", {551, 374}, TOUCHED_BY_A_TICK},
        {"120", {530, 395}, ALONE},
    };
    for (const auto& label : iat) ExpectLabel(image, label.text, label.at.x, label.at.y, label.space);
    // Boost (radius 110, centre (390, 130)) has 15 labels: the middle one, "0.6", at
    // the top, (390, 130 - 90 - 6); its zero mark, label 4 of 14 at 115.7 degrees
    // (390 - 81.1, 130 - 39.1 - 6), reads "0.0" although -0.8 in single precision
    // puts it a hair below zero. AFR (centre (640, 130)) has 13: "14.0" at the top.
    ExpectLabel(image, "-0.8", 390 - 45, 201);
    ExpectLabel(image, "0.0", 308, 84);
    ExpectLabel(image, "0.6", 390, 34);
    ExpectLabel(image, "2.0", 390 + 45, 201);
    ExpectLabel(image, "14.0", 640, 34);
    ExpectLabel(image, "20.0", 640 + 45, 201);
}

struct NeedleCase {
    int rpm, duty;
    Pixel rpmEnd, dutyEnd;
    const char* why;
};

// The red pixels of a gauge lie between its centre and radius m - 4, the needle's
// end, with the 3-pixel pen's round cap: none reaches radius m - 2.
double FarthestRed(const plat::PixelImage& image, int left, int top, int size, Pixel centre) {
    double farthest = -1;
    for (int y = top; y < top + size; y++)
        for (int x = left; x < left + size; x++)
            if (image.At(x, y) == kRed) farthest = std::max(farthest, std::hypot(x - centre.x, y - centre.y));
    return farthest;
}

TEST_F(Dashboard, TheNeedlePointsAtItsValueAndIsNotClamped) {
    // Needle radius 106 for RPM, 96 for Duty; angle = (value - min) / (max - min) x
    // 300 + 30.
    const NeedleCase cases[] = {
        {0, 0, {87, 221}, {462, 643}, "min: 30 degrees, (cx - R/2, cy + 0.866 R)"},
        {10000, 100, {193, 221}, {558, 643}, "max: 330 degrees"},
        {5000, 50, {140, 24}, {510, 464}, "the middle: straight up"},
        {3500, 25, {65, 55}, {417, 535}, "rpm 3,500: 135 degrees; duty 25: 105 degrees"},
        {11000, 110, {140, 236}, {510, 656}, "past max into the gap: 360 degrees, straight down"},
        {-500, 255, {112, 232}, {417, 584}, "below min: 15 degrees; duty 255: 795 = 2 x 360 + 75 degrees"},
    };
    for (const NeedleCase& c : cases) {
        PointNeedlesAside();
        gLiveFrame.rpm = static_cast<int16_t>(c.rpm);
        gLiveFrame.injDuty = static_cast<uint8_t>(c.duty);
        plat::PixelImage image = Painted();
        EXPECT_EQ(image.At(c.rpmEnd.x, c.rpmEnd.y), kRed) << "rpm " << c.rpm << ": " << c.why;
        EXPECT_EQ(image.At(140, 130), kRed) << "from the centre";
        EXPECT_LT(FarthestRed(image, 30, 20, 220, {140, 130}), 110 - 2) << "rpm " << c.rpm;
        EXPECT_EQ(image.At(c.dutyEnd.x, c.dutyEnd.y), kRed) << "duty " << c.duty << ": " << c.why;
        EXPECT_EQ(image.At(510, 560), kRed);
        EXPECT_LT(FarthestRed(image, 410, 460, 200, {510, 560}), 100 - 2) << "duty " << c.duty;
    }
}

// The tick's paint over the dashboard's own previous picture draws again only the
// needles that moved: its picture must be the one a whole paint of the same frame
// gives (a paint after anything else changed the image), on the screen as in the
// image, after one such paint and after a chain of them; with the erase counter at
// zero and above it (every paint then clears the window first).
TEST_F(Dashboard, APaintOverItsOwnPictureGivesWhatAWholePaintGives) {
    auto frame = [](int k) {
        gLiveFrame.rpm = static_cast<int16_t>((k * 3700) % 12000 - 1000);
        gLiveFrame.injDuty = static_cast<uint8_t>((k * 37) % 256);
        gLiveFrame.speed = static_cast<int16_t>((k * 53) % 300 - 20);
        gLiveFrame.mapRaw = static_cast<int16_t>((k * 613) % 4096);
        gLiveFrame.afrRaw = static_cast<int16_t>((k * 911) % 4096);
        gLiveFrame.mafInRaw = static_cast<int16_t>((k * 1237) % 4096);
        gLiveFrame.mafOutRaw = static_cast<int16_t>((k * 1733) % 4096);
        gLiveFrame.iatRaw = static_cast<int16_t>((k * 421) % 4096);
        gLiveFrame.throttleRaw = static_cast<int16_t>((k * 2999) % 4096);
    };
    auto expectShownAsDrawn = [this](int count, const char* when, int k) {
        plat::PixelImage image = plat::GetWindowImage(dash_), screen = plat::ScreenImage(dash_);
        EXPECT_EQ(screen.pixels, image.pixels)
            << "erase counter " << count << ": the screen " << when << ", frame " << k;
    };
    // A context of GetDC released counts as a change of the image: the paint after it
    // is a whole one.
    auto whole = [this] {
        plat::ReleaseDC(dash_, plat::GetDC(dash_));
        return Painted();
    };
    for (int count : {0, 1}) {
        // Smeared around the gauges first; with the counter above zero the first paint
        // over that picture must clear it.
        PointNeedlesAside();
        if (count == 0) Smear(dash_);
        gEraseCount = count;
        Painted();
        for (int k = 1; k <= 6; k++) {
            frame(k);
            plat::PixelImage over = Painted();
            expectShownAsDrawn(count, "after a paint over the last", k);
            if (k % 2 == 0) {
                EXPECT_EQ(over.pixels, whole().pixels) << "erase counter " << count << ", frame " << k;
                expectShownAsDrawn(count, "after a whole paint", k);
            }
        }
        for (int k = 7; k <= 12; k++) {
            frame(k);
            Painted();
            expectShownAsDrawn(count, "after a paint over the last", k);
        }
        plat::PixelImage chained = plat::GetWindowImage(dash_);
        EXPECT_EQ(chained.pixels, whole().pixels) << "erase counter " << count << ", after six paints over the last";
        EXPECT_EQ(gEraseCount, count);
    }
    gEraseCount = 0;
}

// With the counter above zero the paint clears the whole window white first; the
// counter falls only with an erase, one per request, and at zero the request is
// answered without erasing: the old picture stays around the gauges.
TEST_F(Dashboard, EachEraseTakesOneFromTheCounterAndThePaintClearsWhileItIsAboveZero) {
    PointNeedlesAside();
    const Pixel between = {265, 250}, corner = {790, 670};
    gEraseCount = 1;
    Smear(dash_);
    plat::PixelImage image = Painted();
    EXPECT_EQ(image.At(between.x, between.y), kWhite) << "the paint's own clearing";
    EXPECT_EQ(gEraseCount, 1) << "a repaint of the program's own asks for no erase";

    gEraseCount = 2;
    const struct {
        int countAfter;
        plat::Colorref around;
    } requests[] = {{1, kWhite}, {0, kWhite}, {0, kGarbage}};
    for (const auto& r : requests) {
        Smear(dash_);
        plat::InvalidateRect(dash_, nullptr, 1);
        plat::UpdateWindow(dash_);
        image = plat::GetWindowImage(dash_);
        EXPECT_EQ(gEraseCount, r.countAfter);
        EXPECT_EQ(image.At(between.x, between.y), r.around);
        EXPECT_EQ(image.At(corner.x, corner.y), r.around);
        EXPECT_EQ(image.At(35, 25), kWhite) << "each gauge fills its rectangle";
        EXPECT_EQ(image.At(609, 659), kWhite);
    }
    EXPECT_EQ(image.At(29, 25), kGarbage) << "just left of the RPM gauge";
    EXPECT_EQ(image.At(610, 659), kGarbage) << "just right of the Duty gauge";
}

// DrawGauge alone: the selected brush fills the rectangle, the radius is half the
// width and the centre lies at half the height; no divisions, no scale; equal
// ends, no needle.
TEST(DrawGauge, FollowsItsRectangleAndLeavesOutWhatItsScaleCannotGive) {
    CreatePalette();
    plat::Hdc dc = plat::CreateCompatibleDC(nullptr);
    plat::Hbitmap bitmap = plat::CreateCompatibleBitmap(dc, 300, 300);
    plat::SelectObject(dc, bitmap);
    plat::PatBlt(dc, 0, 0, 300, 300, plat::WHITENESS);
    plat::SelectObject(dc, gBrushYellow);
    plat::SelectObject(dc, gFontSmall);
    plat::SetBkMode(dc, plat::TRANSPARENT);
    plat::SetTextAlign(dc, kCentred);
    auto count = [&](plat::Colorref colour) {
        int n = 0;
        for (int y = 0; y < 300; y++)
            for (int x = 0; x < 300; x++) n += plat::GetPixel(dc, x, y) == colour;
        return n;
    };
    // 10, 10, 120 x 80: radius 60, centre (70, 50). The dial starts at
    // (70 - 30, 50 + 52), below the rectangle; its top (70, -10) lies off the surface.
    DrawGauge(dc, 10, 10, 120, 80, 5.0f, 0.0f, 10.0f, "G", 'i', 0);
    EXPECT_EQ(plat::GetPixel(dc, 10, 10), kYellow);
    EXPECT_EQ(plat::GetPixel(dc, 129, 89), kYellow);
    EXPECT_EQ(plat::GetPixel(dc, 130, 89), kWhite) << "right of the rectangle";
    EXPECT_EQ(plat::GetPixel(dc, 40, 101), kBlack) << "the dial's start";
    EXPECT_EQ(plat::GetPixel(dc, 45, 93), kWhite) << "no divisions: no tick 0 from (40, 101) to (45, 93)";
    EXPECT_EQ(plat::GetPixel(dc, 70, 50), kRed) << "the needle from the centre";
    EXPECT_EQ(plat::GetPixel(dc, 70, 0), kRed) << "value 5 of 0..10 points straight up";
    int withoutScale = count(kBlack);
    DrawGauge(dc, 10, 10, 120, 80, 5.0f, 0.0f, 10.0f, "G", 'i', 1);
    EXPECT_GT(count(kBlack), withoutScale) << "one division: two ticks and labels";
    plat::PatBlt(dc, 0, 0, 300, 300, plat::WHITENESS);
    DrawGauge(dc, 10, 10, 120, 80, 5.0f, 3.0f, 3.0f, "G", 'f', 4);
    EXPECT_EQ(count(kRed), 0) << "a scale with equal ends gives the needle no angle";
    EXPECT_GT(count(kBlack), 0);
    plat::DeleteDC(dc);
    plat::DeleteObject(bitmap);
}

}  // namespace
