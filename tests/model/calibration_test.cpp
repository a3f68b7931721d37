// The model's start-up values and derived words.
#include "model/calibration.h"

#include <gtest/gtest.h>

#include "model/conversions.h"

namespace {

class Calibration : public ::testing::Test {
protected:
    // Clearing first and then storing the start-up values gives every test the same header,
    // whatever an earlier test changed.
    void SetUp() override {
        ClearCalibration();
        StoreStartupValues();
    }
};

TEST_F(Calibration, StartupValues) {
    EXPECT_EQ(gHeader.MAP_00V, 1024);
    EXPECT_EQ(gHeader.MAP_05V, 573);
    EXPECT_EQ(gHeader.MAP_LO, 410);
    EXPECT_EQ(gHeader.MAP_HI, 2703);
    EXPECT_EQ(gHeader.MAP_UNITS, 1);
    EXPECT_EQ(gHeader.THROTTLE_LO, 410);
    EXPECT_EQ(gHeader.THROTTLE_HI, 3686);
    EXPECT_EQ(gHeader.MAF_LO, 164);
    EXPECT_EQ(gHeader.MAF_HI, 4095);
    // StoreStartupValues does not derive the bar limits; MAP_BAR_LO stays 0 until
    // ComputeMapBarLimits runs.
    EXPECT_EQ(gHeader.MAP_BAR_LO, 0);
}

TEST_F(Calibration, MapBarLimitsFromTheStartupAxis) {
    ComputeMapBarLimits();
    // The limits come from MAP_LO 410 and MAP_HI 2703 and are in hundredths of a bar. Converted
    // back they give 411 and 2702, each one count inside the sensor span.
    EXPECT_EQ(gHeader.MAP_BAR_LO, -68);
    EXPECT_EQ(gHeader.MAP_BAR_HI, 186);
    EXPECT_EQ(BarToRaw(gHeader.MAP_BAR_LO), 411);
    EXPECT_EQ(BarToRaw(gHeader.MAP_BAR_HI), 2702);
}

TEST_F(Calibration, MapBarLimitsWithEqualPointsAreZero) {
    // With the two calibration points equal the slope is undefined, and the limits fall to 0.
    gHeader.MAP_05V = gHeader.MAP_00V;
    ComputeMapBarLimits();
    EXPECT_EQ(gHeader.MAP_BAR_LO, 0);
    EXPECT_EQ(gHeader.MAP_BAR_HI, 0);
}

TEST_F(Calibration, EnsureSettingDefaultsReplacesOnlyZeros) {
    gHeader.O2FB_Target = 1350;
    gHeader.MAP_BAR_LO = 5;
    gHeader.MAP_BAR_HI = 250;
    // Nonzero settings survive.
    EnsureSettingDefaults();
    EXPECT_EQ(gHeader.O2FB_Target, 1350);
    EXPECT_EQ(gHeader.MAP_BAR_HI, 250);

    gHeader.O2FB_Target = 0;
    gHeader.MAP_BAR_LO = 0;
    // A zero O2FB_Target becomes 1400. A zero MAP_BAR_LO makes both bar limits be derived again,
    // so MAP_BAR_HI loses its nonzero 250.
    EnsureSettingDefaults();
    EXPECT_EQ(gHeader.O2FB_Target, 1400);
    EXPECT_EQ(gHeader.MAP_BAR_LO, -68);
    EXPECT_EQ(gHeader.MAP_BAR_HI, 186);  // the 250 is overwritten
}

TEST_F(Calibration, DerivedThresholdsOfEveryOutputEvenWithConditionsOff) {
    // The IAT curve runs 100, 95, 90 and so on, one point per 128 counts.
    for (int i = 0; i < IAT_POINTS; i++) gSensors.iatCalibration[i] = static_cast<int16_t>(100 - 5 * i);
    SwitchOutput& d = gHeader.switchOutputs[3];
    d.MAP1 = 100;
    d.MAP2 = -68;
    d.THR1 = 50;
    d.THR2 = 100;
    d.IAT1 = 95;
    d.IAT2 = 50;
    gHeader.METH_BAR_LO = 0;
    gHeader.METH_BAR_HI = 186;
    ComputeDerivedThresholds();
    // Worked thresholds: 100 hundredths → 1926 and -68 → 411 by BarToRaw. 50 % → 2048. 100 % →
    // 3686 (THROTTLE_HI). 95 C is point 1 → 128, and 50 C is point 10 → 1280.
    EXPECT_EQ(d.map1Raw, 1926);
    EXPECT_EQ(d.map2Raw, 411);
    EXPECT_EQ(d.thr1Raw, 2048);
    EXPECT_EQ(d.thr2Raw, 3686);
    EXPECT_EQ(d.iat1Raw, 128);
    EXPECT_EQ(d.iat2Raw, 1280);
    // Output 0 was left all zero, yet its thr1Raw is THROTTLE_LO. Every output is derived whether
    // or not its conditions are set.
    EXPECT_EQ(gHeader.switchOutputs[0].thr1Raw, 410);  // output A: all zeros still derive
    EXPECT_EQ(gHeader.methBarLoRaw, 1024);
    EXPECT_EQ(gHeader.methBarHiRaw, 2702);
}

TEST_F(Calibration, MafReverseOutsideTheCalibrationSpanIsNotFound) {
    // The MAF curve is 1000 + 500 i, so its last point is 17000.
    for (int i = 0; i < MAF_POINTS; i++) gSensors.mafCalibration[i] = static_cast<uint16_t>(1000 + 500 * i);
    BuildMafReverseTable();
    EXPECT_EQ(gSensors.mafReverse[0], 4096);      // flow 0, below the first point
    EXPECT_EQ(gSensors.mafReverse[7], 4096);      // flow 896
    EXPECT_EQ(gSensors.mafReverse[8], 6);         // flow 1024: (24 x 128 + 250) / 500
    EXPECT_EQ(gSensors.mafReverse[133], 4096);    // flow 17024, at or above the last point (17000)
}

TEST_F(Calibration, CellsAreRowMajor) {
    // Row-major with 20 columns: GetEMapCell takes row then column, so row 23, column 19 is 23 ×
    // 20 + 19 = 479, and row 1, column 0 is 20.
    gEMap[479] = 77;
    gEMap[20] = -3;
    EXPECT_EQ(GetEMapCell(23, 19), 77);
    EXPECT_EQ(GetEMapCell(1, 0), -3);
}

TEST_F(Calibration, HeaderWordsByIndexAndLow16) {
    SetHeaderWord(HEADER_WORD(KNOCKFUEL), 12);
    EXPECT_EQ(gHeader.KNOCKFUEL, 12);
    EXPECT_EQ(GetHeaderWord(HEADER_WORD(MAP_00V)), 1024);
    // Index 164 is ignored on write and reads back as 0, and -1 is ignored too, so both lie
    // outside the header's words.
    SetHeaderWord(164, 9);
    SetHeaderWord(-1, 9);
    EXPECT_EQ(GetHeaderWord(164), 0);
    // Low16 keeps the low 16 bits as a signed value: 70000 - 65536 = 4464 and 40000 - 65536 =
    // -25536, while -1 stays -1.
    EXPECT_EQ(Low16(70000), 4464);
    EXPECT_EQ(Low16(-1), -1);
    EXPECT_EQ(Low16(40000), -25536);
}

}  // namespace
