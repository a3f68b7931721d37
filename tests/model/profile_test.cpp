// The profile text format: the writer against a fixture composed by hand, the
// lenient reading rules, and files that cannot be read or written.
#include "model/profile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "model/block_sums.h"
#include "model/calibration.h"
#include "profile_fixture_model.h"
#include "special_files.h"
#include "temp_dir.h"

namespace {

class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        ClearCalibration();
        StoreStartupValues();
    }
    // Reads a profile of the given text into the current model: every file that
    // opens is read, whatever it holds.
    void Read(const std::string& text) { EXPECT_EQ(ReadProfile(dir.Write("p.crv", text).c_str()), 1); }
    TempDir dir;
};

TEST_F(Profile, WrittenFileMatchesTheFixtureByteForByte) {
    StoreFixtureModel();
    ASSERT_EQ(WriteProfile(dir.File("out.crv").c_str()), 1);
    std::string expected = ReadWholeFile(TARNWICK_FIXTURES "/profile/written.crv");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadWholeFile(dir.File("out.crv")), expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

TEST_F(Profile, FixtureReadsBackIntoTheSameModel) {
    StoreFixtureModel();
    HeaderBlock header = gHeader;
    SensorsBlock sensors = gSensors;
    ClearCalibration();
    StoreStartupValues();
    ReadProfile(TARNWICK_FIXTURES "/profile/written.crv");
    header.MAF_HI = 4095;
    header.switchOutputs[2].thr1Raw = 0;
    header.reserved2[3] = 0;
    EXPECT_EQ(std::memcmp(&gHeader, &header, sizeof header), 0);
    BuildMafReverseTable();  // the reader rebuilt it; compare the curves themselves
    EXPECT_EQ(std::memcmp(gSensors.mafCalibration, sensors.mafCalibration, sizeof sensors.mafCalibration), 0);
    EXPECT_EQ(gSensors.mafCalibration[32], 40000);
    EXPECT_EQ(gSensors.iatCorrection[32], 7);
    EXPECT_EQ(gEMap[0], -5);
    EXPECT_EQ(gEMap[479], 12345);
    EXPECT_EQ(gFMap[20], 200);
    EXPECT_EQ(gMethMap[100], -75);
    EXPECT_EQ(gBoostMap[479], 100);
}

// The stream forms, which the fuzzer reads and writes in memory, are the file forms:
// the fixture read from a stream gives the model that the file gives, every block
// marked for upload, and the fixture model written into a stream is its text.
TEST_F(Profile, StreamsReadAndWriteAsTheFilesDo) {
    ReadProfile(TARNWICK_FIXTURES "/profile/written.crv");
    HeaderBlock header = gHeader;
    SensorsBlock sensors = gSensors;
    ClearCalibration();
    StoreStartupValues();
    gHeaderSentSum = 5;
    std::FILE* in = std::fopen(TARNWICK_FIXTURES "/profile/written.crv", "rb");
    ASSERT_NE(in, nullptr);
    ReadProfileStream(in);
    EXPECT_EQ(std::memcmp(&gHeader, &header, sizeof header), 0);
    EXPECT_EQ(std::memcmp(&gSensors, &sensors, sizeof sensors), 0);
    EXPECT_EQ(gHeaderSentSum, SENT_SUM_INVALID);

    StoreFixtureModel();
    std::FILE* out = std::fopen(dir.File("stream.crv").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    WriteProfileStream(out);
    std::fclose(out);
    EXPECT_EQ(ReadWholeFile(dir.File("stream.crv")), ReadWholeFile(TARNWICK_FIXTURES "/profile/written.crv"));
}

TEST_F(Profile, OneKeyChangesOnlyItsWordAndTheEndOfReadRules) {
    gHeader.MAP_00V = 900;
    gHeader.REV2x_FUELCORR = 5;
    gHeader.KNOCKFUEL = 9;
    gSensors.mafCalibration[1] = 500;
    gEMapSentSum = 7;
    Read("MAP_00V:1.25");
    EXPECT_EQ(gHeader.MAP_00V, 1024);
    EXPECT_EQ(gHeader.KNOCKFUEL, 9);
    EXPECT_EQ(gHeader.REV2x_FUELCORR, -80);
    EXPECT_EQ(gHeader.MAP_BAR_LO, -68);  // recomputed because it was 0
    EXPECT_EQ(gSensors.mafReverse[1], 33);  // rebuilt: flow 128 between points 0 and 500
    EXPECT_EQ(gEMapSentSum, SENT_SUM_INVALID);
}

struct KeyCase { const char* text; int word; int value; };

TEST_F(Profile, KeyValueTokensAreReadLeniently) {
    const KeyCase cases[] = {
        {"map_00v:1.25", HEADER_WORD(MAP_00V), 1024},   // case matters: ignored
        {"MAP_00V:1.25:7", HEADER_WORD(MAP_00V), 1024},
        {"MAP_00V: 1.25", HEADER_WORD(MAP_00V), 0},     // a blank ends the token
        {"EMULATE_MAF:70000", HEADER_WORD(EMULATE_MAF), 4464},
        {"O2FB_Target:14.7", HEADER_WORD(O2FB_Target), 14},
        {"SW_C_THR2:-12abc", HEADER_WORD(switchOutputs[2].THR2), -12},
        {"MAP_LO:0.6 MAP_HI:4.9", HEADER_WORD(MAP_HI), 4013},
        {"KNOCKFUEL:3 KNOCKFUEL:8", HEADER_WORD(KNOCKFUEL), 8},
        {"MAF_HI:inf", HEADER_WORD(MAF_HI), 0},
        {"THROTTLE_HI:7.5", HEADER_WORD(THROTTLE_HI), 4095},
    };
    for (const KeyCase& c : cases) {
        ClearCalibration();
        StoreStartupValues();
        Read(c.text);
        EXPECT_EQ(GetHeaderWord(c.word), c.value) << c.text;
    }
}

TEST_F(Profile, MapBodyEndingEarlyRepeatsItsLastNumber) {
    gEMap[479] = 1;
    Read("[MAP-2-MAF]\n1 2 3 4 5 6 7 8 9 10\n[end]\nKNOCKFUEL:4");
    EXPECT_EQ(gEMap[0], 1);
    EXPECT_EQ(gEMap[9], 10);
    EXPECT_EQ(gEMap[10], 10);
    EXPECT_EQ(gEMap[479], 10);
    EXPECT_EQ(gHeader.KNOCKFUEL, 4);  // "[end]" stayed for the main loop
}

TEST_F(Profile, MapBodyWithoutANumberKeepsItsCells) {
    gFMap[0] = 33;
    gFMap[479] = 44;
    Read("[FUEL-CORRECTION] [end]");
    EXPECT_EQ(gFMap[0], 33);
    EXPECT_EQ(gFMap[479], 44);
}

TEST_F(Profile, CurveBodyTakesTokensWhateverTheyAre) {
    std::string text = "[IAT-Correction]\n";
    for (int i = 1; i <= 30; i++) text += std::to_string(i) + "\n";
    text += "[end]\n[KNOCK-Sensor-Calibration]\n";
    for (int i = 0; i < KNOCK_POINTS; i++) text += std::to_string(500 + i) + "\n";
    text += "[end]\n";
    gSensors.knockCalibration[0] = 9;
    Read(text);
    EXPECT_EQ(gSensors.iatCorrection[29], 30);
    EXPECT_EQ(gSensors.iatCorrection[30], 0);
    EXPECT_EQ(gSensors.iatCorrection[31], 0);
    EXPECT_EQ(gSensors.iatCorrection[32], 500);
    EXPECT_EQ(gSensors.knockCalibration[0], 9);
}

TEST_F(Profile, CurveBodyEndingEarly) {
    gSensors.knockCalibration[5] = 1;
    Read("[KNOCK-Sensor-Calibration] 7 8 9");
    EXPECT_EQ(gSensors.knockCalibration[2], 9);
    EXPECT_EQ(gSensors.knockCalibration[20], 9);
    gSensors.iatCalibration[3] = -4;
    Read("[IAT-Sensor-Calibration]");
    EXPECT_EQ(gSensors.iatCalibration[3], -4);
}

TEST_F(Profile, UnsignedMafCalibrationRoundTrips) {
    Read("[MAF-Sensor-Calibration] 40000 65535 70000");
    EXPECT_EQ(gSensors.mafCalibration[0], 40000);
    EXPECT_EQ(gSensors.mafCalibration[1], 65535);
    EXPECT_EQ(gSensors.mafCalibration[2], 70000 - 65536);
    ASSERT_EQ(WriteProfile(dir.File("back.crv").c_str()), 1);
    EXPECT_NE(ReadWholeFile(dir.File("back.crv")).find("[MAF-Sensor-Calibration]\r\n40000\r\n65535\r\n4464\r\n"),
              std::string::npos);
}

TEST_F(Profile, PositiveTwoStepCorrectionComesBackAsMinus80) {
    gHeader.REV2x_FUELCORR = 5;
    ASSERT_EQ(WriteProfile(dir.File("r.crv").c_str()), 1);
    gHeader.REV2x_FUELCORR = 0;
    ReadProfile(dir.File("r.crv").c_str());
    EXPECT_EQ(gHeader.REV2x_FUELCORR, -80);
}

TEST_F(Profile, OverlongTokensAndBinaryAreHarmless) {
    std::string text(5000, 'x');
    text += ":1 KNOCKFUEL:6 ";
    text += std::string("\0\xff\x01[MAP-2-MAF]", 15);
    text += " " + std::string(3000, '7') + " KNOCKFUEL";
    Read(text);
    EXPECT_EQ(gHeader.KNOCKFUEL, 6);
}

// A missing file, and anything but a regular file, reads at once as missing.
TEST_F(Profile, MissingFileChangesNothingButTheSentSums) {
    std::vector<std::string> paths = PathsOfNoRegularFile(dir);
    paths.insert(paths.begin(), dir.File("absent.cfg"));
    for (const std::string& path : paths) {
        gHeader.KNOCKFUEL = 3;
        gHeader.REV2x_FUELCORR = 5;  // a read that runs its end rules makes it -80
        gEMap[7] = 70;
        gHeaderSentSum = 5;
        HeaderBlock before = gHeader;
        int read = -1;
        ReadGuarded(path, [&] { read = ReadProfile(path.c_str()); });
        EXPECT_EQ(read, 0) << path;
        EXPECT_EQ(std::memcmp(&before, &gHeader, sizeof before), 0) << path;
        EXPECT_EQ(gEMap[7], 70) << path;
        EXPECT_EQ(gSensors.mafReverse[0], 0) << path;  // not rebuilt
        EXPECT_EQ(gHeaderSentSum, SENT_SUM_INVALID) << path;
    }
}

}  // namespace
