// The log plots as the viewer draws them on its 800 x 678 window, read back pixel by
// pixel: the grid lines, a curve segment, labels, captions and the selection band
// at positions worked out from the plot layout, the full scales, the derived
// channels, the sixteen plots stacked, and the captions of a .mdl log.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "log_view_fixture.h"

namespace {

using Labels = std::vector<std::string>;

// One plot alone: left 50, top 10, 740 wide, 648 high (the band 668 less 20).
constexpr int kTop = 10, kH = 648, kBottom = kTop + kH;
// Its six grid lines, bottom up: y + h - (k x h) / 5.
constexpr int kLines[6] = {658, 529, 399, 270, 140, 10};
// Its labels' tops, spread: y + h - 11 - (k x (h - 9)) / 5.
constexpr int kLabelTops[6] = {647, 520, 392, 264, 136, 8};

class LogPlots : public LogViewTest {
protected:
    // The labels of the plot at that top and height, spread or each `above` pixels
    // over its line, drawn into the reference.
    static void DrawLabels(Reference* reference, int top, int h, const Labels& labels, int above = 0) {
        for (int k = 0; k < 6; k++) {
            int line = top + h - (k * h) / 5;
            reference->Label(above != 0 ? line - above : top + h - 11 - (k * (h - 9)) / 5, labels[k]);
        }
    }
    // The margin left of the plots holds the labels and nothing else.
    static testing::AssertionResult MarginHolds(const plat::PixelImage& image, const Reference& reference) {
        return SameRegion(image, reference, 0, 0, 50, kViewH);
    }
};

TEST_F(LogPlots, OnePlotsGridLinesCurveLabelsCaptionAndTimeLabelsLieWhereTheLayoutPutsThem) {
    ShowOnly({&gShowRpm});
    // 1000 rpm throughout but one record of 6950: full scale 7000.
    MakeLog(200, [](int i, LogRecord& r) { r.rpm = i == 150 ? 6950 : 1000; });
    plat::PixelImage image = Painted();
    for (int k = 1; k <= 4; k++) {
        EXPECT_EQ(image.At(300, kLines[k]), kGridGrey) << "grid line " << k;
        EXPECT_EQ(image.At(300, kLines[k] - 1), kWhite) << "above grid line " << k;
        EXPECT_EQ(image.At(300, kLines[k] + 1), kWhite) << "below grid line " << k;
    }
    EXPECT_EQ(image.At(300, kTop), kBlack) << "the top line lies under the frame";
    EXPECT_EQ(image.At(300, kBottom), kBlack) << "and so does the bottom line";
    // Vertical grid: 200 records, step 100: x = 50 + (100 x 740) / 200 = 420, and the
    // second on the frame's right edge.
    for (int x = 51; x < 790; x++) EXPECT_EQ(image.At(x, 200) == kGridGrey, x == 420) << "row 200, x " << x;
    EXPECT_EQ(image.At(790, 200), kBlack);
    // The curve: 1000 rpm is (1000 x 648) / 7000 = 92 pixels up, y = 566; record i at
    // x = 50 + (i x 740) / 200. It runs to record 149 (x 601), rises to record 150
    // (x 605, 643 pixels up: y 15) and falls to record 151 (x 608); the last record's
    // point (x 786) is the end of the last segment and left out.
    for (int x = 51; x < 790; x++) {
        bool onCurve = (x >= 51 && x <= 601) || (x >= 608 && x <= 785);
        EXPECT_EQ(image.At(x, 566), onCurve ? kBlue : kWhite) << "row 566, x " << x;
    }
    EXPECT_EQ(image.At(605, 15), kBlue) << "the peak";
    EXPECT_EQ(image.At(605, 14), kWhite) << "nothing above the peak";
    EXPECT_EQ(image.At(601, 565), kBlue) << "the rise starts straight up";
    Reference reference;
    DrawLabels(&reference, kTop, kH, {"0.0", "1400.0", "2800.0", "4200.0", "5600.0", "7000.0"});
    reference.Caption(kTop, "RPM");
    reference.TimeLabel(50, "0");
    reference.TimeLabel(420, "1");
    reference.TimeLabel(790, "2");
    EXPECT_TRUE(MarginHolds(image, reference));
    EXPECT_TRUE(SameRegion(image, reference, 58, 11, 300, 36)) << "the caption";
    EXPECT_TRUE(SameRegion(image, reference, 50, 659, kViewW, kViewH)) << "the time labels";
}

// (v x 648) / 7000 truncated: 3500 gives exactly 324, 3499 gives 323 (323.9), 6999
// gives 647 (647.9). Each peak is the first pixel of the segment that falls from it.
TEST_F(LogPlots, IntegerHeightsAreTruncatedQuotientsEvenWhereTheyComeOutWhole) {
    ShowOnly({&gShowRpm});
    MakeLog(20, [](int i, LogRecord& r) { r.rpm = i == 5 ? 3500 : i == 10 ? 3499 : i == 15 ? 6999 : 0; });
    plat::PixelImage image = Painted();
    const struct {
        int x, y;
    } peaks[] = {{50 + 5 * 37, kBottom - 324}, {50 + 10 * 37, kBottom - 323}, {50 + 15 * 37, kBottom - 647}};
    for (const auto& p : peaks) {
        EXPECT_EQ(image.At(p.x, p.y), kBlue) << "peak at " << p.x << "," << p.y;
        EXPECT_NE(image.At(p.x, p.y - 1), kBlue) << "above the peak at " << p.x;
    }
}

TEST_F(LogPlots, FullScalesRiseToTheNextStepStrictlyAboveTheLargestValue) {
    const struct {
        int* flag;
        int32_t LogRecord::*field;
        int largest;
        Labels labels;
    } cases[] = {
        {&gShowRpm, &LogRecord::rpm, 6950, {"0.0", "1400.0", "2800.0", "4200.0", "5600.0", "7000.0"}},
        {&gShowRpm, &LogRecord::rpm, 7000, {"0.0", "1420.0", "2840.0", "4260.0", "5680.0", "7100.0"}},
        {&gShowSpeed, &LogRecord::speed, 87, {"0", "18", "36", "54", "72", "90"}},
        {&gShowSpeed, &LogRecord::speed, 90, {"0", "20", "40", "60", "80", "100"}},
    };
    for (const auto& c : cases) {
        ShowOnly({c.flag});
        MakeLog(20, [&](int i, LogRecord& r) { r.*c.field = i == 7 ? c.largest : 0; });
        Reference reference;
        DrawLabels(&reference, kTop, kH, c.labels);
        EXPECT_TRUE(MarginHolds(Painted(), reference)) << "largest " << c.largest;
    }
}

// A log whose every value lies at or below minus one step would make the full scale 0
// or less: it is drawn on the scale of an all-zero log, every point on the bottom edge.
TEST_F(LogPlots, AFullScaleOfZeroOrLessIsDrawnAsTheScaleOfAnAllZeroLog) {
    const struct {
        int* flag;
        int32_t LogRecord::*field;
        int value;
        Labels labels;
    } cases[] = {
        {&gShowRpm, &LogRecord::rpm, -100, {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}},
        {&gShowRpm, &LogRecord::rpm, -2147483647 - 1, {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}},
        {&gShowSpeed, &LogRecord::speed, -10, {"0", "2", "4", "6", "8", "10"}},
    };
    for (const auto& c : cases) {
        ShowOnly({c.flag});
        MakeLog(20, [&](int, LogRecord& r) { r.*c.field = c.value; });
        plat::PixelImage image = Painted();
        Reference reference;
        DrawLabels(&reference, kTop, kH, c.labels);
        EXPECT_TRUE(MarginHolds(image, reference)) << "value " << c.value;
        for (int x = 51; x < 790; x++) EXPECT_NE(image.At(x, kBottom - 1), kBlue) << c.value << " at x " << x;
    }
}

TEST_F(LogPlots, FixedScalesLabelTheirLinesAndTheAfrLabelsSitAboveTheirOwnLines) {
    const struct {
        int* flag;
        Labels labels;
        int above;
    } cases[] = {
        {&gShowThrottle, {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}, 0},
        {&gShowMafIn, {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"}, 0},
        {&gShowMafOut, {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"}, 0},
        {&gShowTemperature, {"-40", "-8", "24", "56", "88", "120"}, 0},
        {&gShowAfr, {"8.0", "10.0", "12.0", "14.0", "16.0", "18.0"}, 6},
        {&gShowInjDuty, {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}, 0},
        {&gShowWgDuty, {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"}, 0},
        {&gShowKnock, {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"}, 0},
        {&gShowEcuLoad, {"0", "40", "80", "120", "160", "200"}, 0},
        {&gShowEcuIgnition, {"0", "9", "18", "27", "36", "45"}, 0},
    };
    MakeLog(20, [](int, LogRecord& r) { r.afr = 14.7f; });
    for (const auto& c : cases) {
        ShowOnly({c.flag});
        Reference reference;
        DrawLabels(&reference, kTop, kH, c.labels, c.above);
        EXPECT_TRUE(MarginHolds(Painted(), reference)) << c.labels[5];
    }
}

TEST_F(LogPlots, ScalesFoundInTheDataLabelTheirRange) {
    const struct {
        const char* what;
        int* flag;
        void (*fill)(int i, LogRecord& r);
        Labels labels;
    } cases[] = {
        {"boost -0.62 .. 1.37",
         &gShowBoost,
         [](int i, LogRecord& r) { r.boost = i == 3 ? -0.62f : (i == 9 ? 1.37f : 0.5f); },
         {"-0.80", "-0.36", "0.08", "0.52", "0.96", "1.40"}},
        // -0.8 in single precision lies just below -0.8: the bottom falls a step.
        {"boost -0.8 .. 1.4",
         &gShowBoost,
         [](int i, LogRecord& r) { r.boost = i == 3 ? -0.8f : (i == 9 ? 1.4f : 0.5f); },
         {"-1.00", "-0.52", "-0.04", "0.44", "0.92", "1.40"}},
        {"pulses below 1 ms",
         &gShowInjPulse,
         [](int, LogRecord& r) {
             r.rpm = 6000;
             r.injDuty = 4.0f;
         },
         {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        {"fuel correction -5 .. 10",
         &gShowFuelCorr,
         [](int i, LogRecord& r) { r.fuelCorr = i == 3 ? -5.0f : (i == 9 ? 10.0f : 2.0f); },
         {"-5.00", "-2.00", "1.00", "4.00", "7.00", "10.00"}},
        {"fuel correction 0 throughout",
         &gShowFuelCorr,
         [](int, LogRecord& r) { r.fuelCorr = 0.0f; },
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
        {"rpm per speed 0 throughout",
         &gShowRpmPerSpeed,
         [](int, LogRecord& r) {
             r.rpm = 3000;
             r.speed = 10;
         },
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
    };
    for (const auto& c : cases) {
        ShowOnly({c.flag});
        MakeLog(20, c.fill);
        plat::PixelImage image = Painted();
        Reference reference;
        DrawLabels(&reference, kTop, kH, c.labels);
        EXPECT_TRUE(MarginHolds(image, reference)) << c.what;
    }
    // The zero range puts every point on the bottom edge, under the frame.
    plat::PixelImage zeroRange = Painted();
    for (int x = 51; x < 790; x++) EXPECT_NE(zeroRange.At(x, kBottom - 1), kBlue) << x;
}

// A file's word beyond single precision reads as an infinity: scales and heights that
// become infinite or not a number still give points on the plot's edges.
TEST_F(LogPlots, InfiniteValuesAreDrawnOnTheEdgesWithoutFailing) {
    const float inf = std::numeric_limits<float>::infinity();
    ShowAllPlotted();
    MakeLog(40, [&](int i, LogRecord& r) {
        float v = i % 3 == 0 ? inf : (i % 3 == 1 ? -inf : 1.0f);
        r = LogRecord{3000, 50, v, v, v, v, 20, v, v, v, 0, 0, v, v, 0, 50, v, 0, 0.0f, 0};
    });
    plat::PixelImage image = Painted();
    for (int k = 0; k < 16; k++) EXPECT_EQ(image.At(700, 10 + 41 * k), kBlack) << "plot " << k << " framed";
}

TEST_F(LogPlots, TheInjectorPulseIsTwoRevolutionsTimesTheDutyAboveOneHundredRpm) {
    ShowOnly({&gShowInjPulse});
    const struct {
        int rpm;
        float duty, pulse;
    } records[] = {
        {3000, 50.0f, 20.0f}, {100, 50.0f, 0.0f}, {101, 50.0f, 594.05939f}, {0, 80.0f, 0.0f}, {-3000, 50.0f, 0.0f}};
    MakeLog(20, [&](int i, LogRecord& r) {
        r.rpm = records[i % 5].rpm;
        r.injDuty = records[i % 5].duty;
        r.injPulse = 77.0f;
    });
    Painted();
    for (int i = 0; i < 20; i++) EXPECT_EQ(gLogRecords[i].injPulse, records[i % 5].pulse) << "record " << i;
}

// Ratios 30 everywhere but 60 at record 3 (speed 50) and 0 at record 9 (speed 10,
// not above 10); each record 2..8 becomes (2 x r(i-2) + r(i-1) + r(i) + r(i+1)) x 0.2
// of the unsmoothed ratios.
TEST_F(LogPlots, RpmPerSpeedIsSmoothedFromTheUnsmoothedRatiosLeaningIntoThePast) {
    ShowOnly({&gShowRpmPerSpeed});
    const int speeds[11] = {100, 100, 100, 50, 100, 100, 100, 100, 100, 10, 100};
    const float smoothed[11] = {30, 30, 36, 36, 36, 42, 30, 30, 24, 0, 30};
    MakeLog(11, [&](int i, LogRecord& r) {
        r.rpm = 3000;
        r.speed = speeds[i];
    });
    plat::PixelImage image = Painted();
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(gLogRecords[i].rpmPerSpeed, smoothed[i]) << "record " << i;
        EXPECT_EQ(gLogRecords[i].scratch, speeds[i] > 10 ? static_cast<float>(3000.0 / speeds[i]) : 0.0f)
            << "record " << i;
    }
    Reference reference;
    DrawLabels(&reference, kTop, kH, {"0.00", "8.40", "16.80", "25.20", "33.60", "42.00"});
    EXPECT_TRUE(MarginHolds(image, reference));
}

// One member alone at a time, its curve kept low under the caption: the name
// without a cursor, the read-out of record 1 with the cursor there (column 4 of 200
// records), for an own log and for a .mdl log.
TEST_F(LogPlots, CaptionsNameTheChannelOrReadOutTheCursorsRecord) {
    struct Case {
        int* flag;
        void (*fill)(LogRecord& r, double v);
        double low, high, readout;
        const char *name, *text, *mdlName, *mdlText;
    };
    const Case cases[] = {
        {&gShowRpm, [](LogRecord& r, double v) { r.rpm = static_cast<int>(v); }, 0, 6000, 3456, "RPM", "RPM: 3456",
         "RPM", "RPM: 3456"},
        {&gShowBoost, [](LogRecord& r, double v) { r.boost = static_cast<float>(v); }, -0.5, 1.3, 0.75, "Boost",
         "Boost: 0.75", "Boost", "Boost: 0.75"},
        {&gShowThrottle, [](LogRecord& r, double v) { r.throttle = static_cast<float>(v); }, 0, 0, 42.5, "Throttle,%",
         "Throttle: 42.5", "Throttle,%", "Throttle: 42.5"},
        {&gShowMafIn, [](LogRecord& r, double v) { r.mafIn = static_cast<float>(v); }, 0, 0, 2.5, "MAFIn,V",
         "MAFIn: 2.50", "AirFlow", "AirFlow: 2.50"},
        {&gShowMafOut, [](LogRecord& r, double v) { r.mafOut = static_cast<float>(v); }, 0, 0, 3.25, "MAFOut,V",
         "MAFOut: 3.25", "MAFOut,V", "MAFOut: 3.25"},
        {&gShowTemperature, [](LogRecord& r, double v) { r.temperature = static_cast<int>(v); }, -40, 0, 35,
         "Temperature,C", "Temperature: 35", "Ignition,C", "Ignition: 35"},
        {&gShowAfr, [](LogRecord& r, double v) { r.afr = static_cast<float>(v); }, 8, 0, 12.5, "AFR", "AFR: 12.5",
         "AFR", "AFR: 12.5"},
        {&gShowSpeed, [](LogRecord& r, double v) { r.speed = static_cast<int>(v); }, 0, 200, 87, "Speed kmph",
         "Speed: 87", "Speed kmph", "Speed: 87"},
        {&gShowInjDuty, [](LogRecord& r, double v) { r.injDuty = static_cast<float>(v); }, 0, 0, 55.5, "Inj.Duty,%",
         "Inj.Duty: 55.5", "Inj.Duty,%", "Inj.Duty: 55.5"},
        {&gShowWgDuty, [](LogRecord& r, double v) { r.wgDuty = static_cast<float>(v); }, 0, 0, 33.5, "WG.Duty,%",
         "WG.Duty: 33.5", "WG.Duty,%", "WG.Duty: 33.5"},
        {&gShowInjPulse,
         [](LogRecord& r, double v) {
             r.rpm = v > 0 ? 3456 : 0;
             r.injDuty = static_cast<float>(v);
         },
         0, 90, 55.5, "Inj.Pulse,mSec", "Inj.Pulse: 19.271", "Inj.Pulse,mSec", "Inj.Pulse: 19.271"},
        {&gShowRpmPerSpeed,
         [](LogRecord& r, double v) {
             r.rpm = 3456;
             r.speed = static_cast<int>(v);
         },
         0, 11, 87, "R/S", "R/S: 39.7", "R/S", "R/S: 39.7"},
        {&gShowKnock, [](LogRecord& r, double v) { r.knock = static_cast<float>(v); }, 0, 0, 1.25, "Knock,V",
         "Knock: 1.25", "Knock,V", "Knock: 1.25"},
        {&gShowFuelCorr, [](LogRecord& r, double v) { r.fuelCorr = static_cast<float>(v); }, 0, 200, 150, "FUEL Corr",
         "FUEL Corr: 150.0", "Load", "Load: 1.50"},
        {&gShowEcuLoad, [](LogRecord& r, double v) { r.ecuLoad = static_cast<int>(v); }, 0, 0, 120, "ECU LOAD",
         "ECU LOAD: 120", "ECU LOAD", "ECU LOAD: 120"},
        {&gShowEcuIgnition, [](LogRecord& r, double v) { r.ecuIgnition = static_cast<float>(v); }, 0, 0, 22.75,
         "ECU Ignition", "ECU Ignition: 22.75", "ECU Ignition", "ECU Ignition: 22.75"},
    };
    for (const Case& c : cases) {
        ShowOnly({c.flag});
        MakeLog(200, [&](int i, LogRecord& r) { c.fill(r, i == 1 ? c.readout : (i == 150 ? c.high : c.low)); });
        for (int mdl = 0; mdl <= 1; mdl++) {
            gLogIsMdl = mdl;
            for (int cursor : {0, 4}) {
                gLogAnchorX = gLogCursorX = cursor;
                Reference reference;
                const char* text = cursor == 0 ? (mdl ? c.mdlName : c.name) : (mdl ? c.mdlText : c.text);
                reference.Caption(kTop, text);
                EXPECT_TRUE(SameRegion(Painted(), reference, 58, 11, 300, 36)) << text;
            }
        }
    }
}

// With the white brush the band inverts curve, grid, caption and background alike;
// the frame is drawn over it. Eleven records map every column below 68 to record 0,
// so the captions show the names with and without the band.
TEST_F(LogPlots, TheSelectionBandInvertsEverythingUnderItAndTheFrameLiesOverIt) {
    ShowOnly({&gShowRpm});
    MakeLog(11, [](int i, LogRecord& r) { r.rpm = 200 * i; });
    plat::PixelImage plain = Painted();
    Press(55);
    DragTo(110);
    plat::PixelImage band = Painted();
    ASSERT_EQ(gLogSelLeftX, 5);
    ASSERT_EQ(gLogSelRightX, 60);
    for (int y = kTop; y <= kBottom; y++)
        for (int x = 51; x < 790; x++) {
            bool inverted = x >= 55 && x <= 110 && y > kTop && y < kBottom;
            plat::Colorref expected = inverted ? plain.At(x, y) ^ 0xFFFFFF : plain.At(x, y);
            ASSERT_EQ(band.At(x, y), expected) << "at " << x << "," << y;
        }
    // Anchor and cursor on column 100: a one-pixel inverted column at x 150.
    Press(150);
    ASSERT_EQ(gLogCursorIndex, 1);
    plat::PixelImage line = Painted();
    for (int y = kTop + 1; y < kBottom; y++) {
        EXPECT_EQ(line.At(150, y), plain.At(150, y) ^ 0xFFFFFF) << "y " << y;
        EXPECT_EQ(line.At(149, y), plain.At(149, y)) << "y " << y;
        EXPECT_EQ(line.At(151, y), plain.At(151, y)) << "y " << y;
    }
    EXPECT_EQ(line.At(150, kTop), kBlack);
    EXPECT_EQ(line.At(150, kBottom), kBlack);
}

// All sixteen channels: bands of 668 / 16 = 41, plots of 21 pixels at tops 10, 51,
// 92 .., grid lines at y + 21, 17, 13, 9, 5, 0 and the labels at y + 10, 8, 6, 3, 1, -2
// (the AFR labels 6 pixels over their lines).
TEST_F(LogPlots, SixteenPlotsStackInTheirOrderWithTheirOwnScales) {
    ShowAllPlotted();
    MakeLog(200, [](int, LogRecord& r) {
        r = LogRecord{3000, 100, 1.0f,  2.0f, 2.0f, 50.0f, 30,    14.0f, 50.0f, 20.0f,
                      0,    0,   10.0f, 1.0f, 0,    100,   20.0f, 0,     0.0f,  0};
    });
    const Labels labels[16] = {
        {"0.0", "620.0", "1240.0", "1860.0", "2480.0", "3100.0"},  // rpm, full 3100
        {"1.00", "1.04", "1.08", "1.12", "1.16", "1.20"},          // boost 1.0 .. 1.2
        {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"},          // throttle
        {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"},                // MAF in
        {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"},                // MAF out
        {"-40", "-8", "24", "56", "88", "120"},                    // temperature
        {"8.0", "10.0", "12.0", "14.0", "16.0", "18.0"},           // AFR
        {"0", "22", "44", "66", "88", "110"},                      // speed, full 110
        {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"},          // injector duty
        {"0.0", "20.0", "40.0", "60.0", "80.0", "100.0"},          // wastegate duty
        {"0.0", "4.0", "8.0", "12.0", "16.0", "20.0"},             // injector pulse, 20 ms
        {"0.00", "6.00", "12.00", "18.00", "24.00", "30.00"},      // rpm per speed, 30
        {"0.0", "1.0", "2.0", "3.0", "4.0", "5.0"},                // knock
        {"0.00", "2.00", "4.00", "6.00", "8.00", "10.00"},         // fuel correction
        {"0", "40", "80", "120", "160", "200"},                    // ECU load
        {"0", "9", "18", "27", "36", "45"},                        // ECU ignition
    };
    plat::PixelImage image = Painted();
    Reference reference;
    for (int k = 0; k < 16; k++) DrawLabels(&reference, 10 + 41 * k, 21, labels[k], k == 6 ? 6 : 0);
    EXPECT_TRUE(MarginHolds(image, reference));
    for (int k = 0; k < 16; k++) {
        int top = 10 + 41 * k;
        EXPECT_EQ(image.At(700, top), kBlack) << "plot " << k << " frame top";
        EXPECT_EQ(image.At(700, top + 21), kBlack) << "plot " << k << " frame bottom";
        EXPECT_EQ(image.At(700, top + 22), kWhite) << "plot " << k << " below the frame";
    }
    // The rpm plot's curve is (3000 x 21) / 3100 = 20 pixels up, on no grid line.
    for (int line : {17, 13, 9, 5}) EXPECT_EQ(image.At(700, 10 + line), kGridGrey) << "rpm grid line at y + " << line;
    EXPECT_EQ(image.At(700, 10 + 1), kBlue) << "rpm curve";
}

}  // namespace
