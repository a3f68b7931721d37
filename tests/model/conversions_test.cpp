// Unit conversions at their edges, against values worked out from the formulas.
#include "model/conversions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <string>

#include "model/calibration.h"
#include "model/lenient_number.h"

namespace {

class Conversions : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCalibration();
        StoreStartupValues();
    }
    // Descending IAT curve, 100 C at point 0 down to -60 C at point 32, five degrees per point.
    static void DescendingIat() {
        for (int i = 0; i < IAT_POINTS; i++) gSensors.iatCalibration[i] = static_cast<int16_t>(100 - 5 * i);
    }
    // MAF curve linear in flow: 1000 per point, so point 32 is 32000.
    static void LinearMaf() {
        for (int i = 0; i < MAF_POINTS; i++) gSensors.mafCalibration[i] = static_cast<uint16_t>(1000 * i);
    }
};

TEST_F(Conversions, EveryCountSurvivesTheVoltsTextRoundTrip) {
    // Each of the 4096 counts, printed with three decimals and read back, must give the same
    // count, so three decimals are enough to name every count.
    for (int count = 0; count <= 4095; count++) {
        char text[32];
        std::snprintf(text, sizeof text, "%0.3f", RawToVolts(count));
        // ASSERT stops at the first failing count rather than reporting thousands.
        ASSERT_EQ(VoltsToRaw(static_cast<float>(LenientDouble(text))), count) << "count " << count << " text " << text;
    }
}

struct VoltsCase { float volts; int count; };

TEST_F(Conversions, VoltsToRawRoundsAndClamps) {
    // Volts map to counts at 819 per volt, rounded: 2.5 → 2047.5 → 2048, 1.25 → 1023.75 → 1024,
    // 0.7 → 573.3 → 573, 3.3 → 2702.7 → 2703, 0.001 → 0.819 → 1. Values outside 0..5 V clamp to 0
    // and 4095.
    const VoltsCase cases[] = {{-1.0f, 0}, {6.0f, 4095}, {0.001f, 1}, {2.5f, 2048}, {1.25f, 1024},
                               {0.7f, 573}, {3.3f, 2703}, {5.0f, 4095}, {0.0f, 0}};
    for (const VoltsCase& c : cases) EXPECT_EQ(VoltsToRaw(c.volts), c.count) << c.volts << " V";
}

TEST_F(Conversions, RawToVoltsClampsAndUsesTheSinglePrecisionStep) {
    EXPECT_EQ(RawToVolts(-5), 0.0);
    EXPECT_EQ(RawToVolts(4095), 5.0);
    // 819 counts would be exactly 1 V in real arithmetic. The extra 0.0000000357 shows the step
    // 5/4095 is held in single precision before it is multiplied.
    EXPECT_NEAR(RawToVolts(819), 1.0000000357, 1e-10);
    EXPECT_EQ(std::string(FormatVolts(4095)), "5.00");
    EXPECT_EQ(std::string(FormatVolts(410)), "0.50");
}

struct MapTextCase { int count; int units; const char* text; };

TEST_F(Conversions, MapValuesInBarAndPsi) {
    // The line passes through 1024 counts at 0 bar and 573 at -0.5 bar, 451 counts per half bar,
    // so 1475 is +0.5.
    EXPECT_DOUBLE_EQ(RawToBar(1475), 0.5);
    EXPECT_DOUBLE_EQ(RawToBar(573), -0.5);
    // Unit 1 is bar and unit 2 psi at 14.7 per bar: 0.5 → 7.35, and 2000 → 1.082 bar → 15.91 psi.
    // Unit 0 prints the count as volts.
    const MapTextCase cases[] = {{1475, 1, "0.50"}, {1475, 2, "7.35"}, {2000, 1, "1.08"},
                                 {2000, 2, "15.91"}, {2048, 0, "2.50"}};
    for (const MapTextCase& c : cases) {
        gHeader.MAP_UNITS = static_cast<int16_t>(c.units);
        EXPECT_EQ(std::string(FormatMapValue(c.count)), c.text) << c.count << " in unit " << c.units;
    }
}

TEST_F(Conversions, UnknownMapUnitLeavesTheBufferAlone) {
    // Unit 3 prints nothing, so the text that PrintText left in the buffer is what comes back.
    PrintText("%s", "before");
    gHeader.MAP_UNITS = 3;
    EXPECT_EQ(std::string(FormatMapValue(1475)), "before");
}

TEST_F(Conversions, BarToRawThroughTheStartupPoints) {
    // BarToRaw takes hundredths of a bar: 100 → 1024 + 902 = 1926, and -50 → 573.
    const int cases[][2] = {{-68, 411}, {0, 1024}, {100, 1926}, {186, 2702}, {-50, 573}};
    for (const auto& c : cases) EXPECT_EQ(BarToRaw(c[0]), c[1]) << c[0] << " hundredths";
}

TEST_F(Conversions, EqualCalibrationPointsNeverDivideByZero) {
    // With equal points, bar reads as 0 and the reverse returns the shared point. Throttle behaves
    // the same: 0 % and 500 counts.
    gHeader.MAP_05V = gHeader.MAP_00V = 1000;
    EXPECT_EQ(RawToBar(3000), 0.0);
    EXPECT_EQ(BarToRaw(150), 1000);
    gHeader.THROTTLE_LO = gHeader.THROTTLE_HI = 500;
    EXPECT_EQ(ThrottleRawToPercent(4000), 0);
    EXPECT_EQ(ThrottlePercentToRaw(70), 500);
}

TEST_F(Conversions, ThrottlePercentTruncatesTowardZero) {
    // Percent is (count - 410) × 100 / 3276, cut toward zero: 310 → -3.05 → -3, 4095 → 112.48 →
    // 112, 400 → -0.3 → 0.
    const int cases[][2] = {{400, 0}, {310, -3}, {4095, 112}, {410, 0}, {3686, 100}};
    for (const auto& c : cases) EXPECT_EQ(ThrottleRawToPercent(c[0]), c[1]) << "count " << c[0];
    // 50 % is 410 + 1638 = 2048.
    EXPECT_EQ(ThrottlePercentToRaw(50), 2048);
}

TEST_F(Conversions, IatSearchAndInterpolation) {
    DescendingIat();
    // 99 C is a fifth of the way to point 1: 128 / 5 = 25.6 → 25. 96 C → 102.4 → 102. -60 C is the
    // last point and gives 4096. -61 and 101 lie outside the curve and give 0.
    const int search[][2] = {{100, 0}, {99, 25}, {96, 102}, {95, 128}, {50, 1280},
                             {-60, 4096}, {-61, 0}, {101, 0}};
    for (const auto& c : search) EXPECT_EQ(IatCelsiusToRaw(c[0]), c[1]) << c[0] << " C";
    // 1280 reads back as 49, not the 50 that searched to it, so the two directions are not exact
    // inverses.
    EXPECT_EQ(IatRawToCelsius(1280), 49);
    // Counts past either end clamp to the curve's end temperatures.
    EXPECT_EQ(IatRawToCelsius(4095), -60);
    EXPECT_EQ(IatRawToCelsius(5000), -60);
    EXPECT_EQ(IatRawToCelsius(-10), 100);
}

TEST_F(Conversions, MafLookups) {
    LinearMaf();
    // 2500 is 2.5 points of 128 counts, so 320. Both 32000, the last point, and a negative flow
    // give 4096.
    EXPECT_EQ(MafFlowToRawSearch(2500), 320);
    EXPECT_EQ(MafFlowToRawSearch(32000), 4096);
    EXPECT_EQ(MafFlowToRawSearch(-1), 4096);
    EXPECT_EQ(MafRawToFlow(4096), MafRawToFlow(4095));
    // Count 192 is 1.5 points, so flow 1500. Counts clamp to 0..4095 on the way in.
    EXPECT_EQ(MafRawToFlow(192), 1500);
    EXPECT_EQ(MafRawToFlow(-7), 0);
    BuildMafReverseTable();
    // The table lookup agrees with the search, and negative flows read as flow 0.
    EXPECT_EQ(MafFlowToRaw(2500), 320);
    EXPECT_EQ(MafFlowToRaw(-3), MafFlowToRaw(0));
}

TEST_F(Conversions, AfrLineThroughItsTwoPoints) {
    // The two words are hundredths of the ratio: 1000 at 0 V and 2000 at full scale give 10.0 and
    // 20.0.
    gHeader.AFR_0V = 1000;
    gHeader.AFR_5V = 2000;
    EXPECT_NEAR(AfrFromRaw(0), 10.0, 1e-6);
    EXPECT_NEAR(AfrFromRaw(4095), 20.0, 1e-6);
}

TEST_F(Conversions, TextTooLongForTheBufferIsCut) {
    std::string longText(300, 'v');
    // The 300 characters are cut to TEXT_BUFFER_SIZE - 1, which leaves room for the terminator.
    EXPECT_EQ(std::string(PrintText("%s", longText.c_str())), longText.substr(0, TEXT_BUFFER_SIZE - 1));
}

// The tick's numbers take a path of their own: they must read exactly as printf
// writes them, ties of the binary value and values past the buffer included.
TEST_F(Conversions, NumbersReadAsPrintfWritesThem) {
    struct Case {
        double value;
        const char* text;
    };
    // Exact binary halves round to even (0.125 → 0.12, 0.375 → 0.38). 2.675 and 1.005 are stored
    // just below their decimal value and round down. A negative value that rounds to zero keeps
    // its minus sign.
    const Case hundredths[] = {
        {0.125, "0.12"},     {0.375, "0.38"},  {2.675, "2.67"},  {1.005, "1.00"},
        {0.005, "0.01"},     {-0.001, "-0.00"}, {5.0, "5.00"},   {1e20, "100000000000000000000.00"},
        {NAN, "nan"},        {-INFINITY, "-inf"},
    };
    for (const Case& c : hundredths) EXPECT_EQ(std::string(PrintText("%.2f", c.value)), c.text) << c.value;
    // The text of 1e300 is cut like the long text above. Its digits after the leading 1 are those
    // of the exact binary value, not zeros.
    EXPECT_EQ(std::string(PrintText("%.2f", 1e300)),
              "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713750804478640437044438328838781769"
              "42523");
    // The int extremes must print in full.
    const int integers[] = {0, -1, 2147483647, -2147483647 - 1};
    const char* texts[] = {"0", "-1", "2147483647", "-2147483648"};
    for (int k = 0; k < 4; k++) EXPECT_EQ(std::string(PrintText("%d", integers[k])), texts[k]);
    const Case tenths[] = {{2.25, "2.2"}, {2.35, "2.4"}, {14.7, "14.7"}, {-0.04, "-0.0"}};
    for (const Case& c : tenths) EXPECT_EQ(std::string(PrintText("%.1f", c.value)), c.text) << c.value;
    // %% prints one literal percent sign, alone or among other conversions.
    EXPECT_EQ(std::string(PrintText("%d%%", -12)), "-12%");
    EXPECT_EQ(std::string(PrintText("%d%% @%dC", 5, 20)), "5% @20C");
}

TEST_F(Conversions, TruncateToIntSaturates) {
    // Truncation goes toward zero. Values past the int range saturate at its limits, and NaN gives
    // 0.
    EXPECT_EQ(TruncateToInt(-2.7), -2);
    EXPECT_EQ(TruncateToInt(1e30), 2147483647);
    EXPECT_EQ(TruncateToInt(-1e30), -2147483647 - 1);
    EXPECT_EQ(TruncateToInt(0.0 / 0.0), 0);
}

}  // namespace
