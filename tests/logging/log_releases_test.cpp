// The log files of the earlier releases: each release's version written byte for
// byte, the version words each release's reader knows, its smoothing, and release
// 6.01 reading the files the earlier releases wrote.
#include <gtest/gtest.h>

#include <string>

#include "log_test_state.h"
#include "logging/log_file.h"
#include "model/release.h"

namespace {

class LogRelease : public LogTest {
protected:
    void Read(const std::string& text) { ReadLogFile(dir.Write("in.log", text).c_str()); }
};

struct WrittenCase {
    Release release;
    const char* fixture;
};

TEST_F(LogRelease, EachReleaseWritesItsVersionByteForByte) {
    const WrittenCase cases[] = {
        {RELEASE_601, "written.log"},      {RELEASE_503, "written-5.03.log"}, {RELEASE_403, "written-4.03.log"},
        {RELEASE_301, "written-3.01.log"}, {RELEASE_206, "written-3.01.log"},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(ReleaseNumber(c.release));
        gRelease = c.release;
        StoreWrittenRecords();
        ASSERT_EQ(WriteLogFile(dir.File("out.log").c_str()), 1);
        std::string expected = ReadWholeFile(Fixture(c.fixture));
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(ReadWholeFile(dir.File("out.log")), expected);
    }
}

TEST_F(LogRelease, AnEmptyLogIsTheReleasesTwoHeaderLines) {
    gRelease = RELEASE_403;
    ASSERT_EQ(WriteLogFile(dir.File("out.log").c_str()), 1);
    EXPECT_EQ(ReadWholeFile(dir.File("out.log")),
              "CORVANE_LOG_FILE_Ver 3.0\r\n"
              "  RPM     BOOST     THROTTLE     MAFIn     MAFOut    FuelCorr    TEMP      AFR     SPEED    "
              "INJ.DUTY  KNOCK   FLAGS\r\n");
}

struct VersionCase {
    Release release;
    const char* word;
    int columns;  // words per record and header words of the layout chosen
};

// A file of the numbers 1..60 after the magic and the version word: the layout's
// header takes the first `columns` of them, so record 0 starts at columns + 1 and
// record 1 at 2 x columns + 1, and every column past the layout reads as 0.
TEST_F(LogRelease, EachReleaseKnowsItsOwnVersionWords) {
    const VersionCase cases[] = {
        {RELEASE_601, "5.0", 15}, {RELEASE_601, "4.0", 14}, {RELEASE_601, "3.0", 12}, {RELEASE_601, "2.0", 11},
        {RELEASE_601, "1.0", 11}, {RELEASE_503, "4.0", 14}, {RELEASE_503, "5.0", 12}, {RELEASE_503, "3.0", 12},
        {RELEASE_503, "2.0", 12}, {RELEASE_403, "3.0", 12}, {RELEASE_403, "1.0", 10}, {RELEASE_403, "2.0", 11},
        {RELEASE_403, "4.0", 11}, {RELEASE_403, "5.0", 11}, {RELEASE_301, "1.0", 10}, {RELEASE_301, "5.0", 10},
        {RELEASE_301, "x", 10},   {RELEASE_206, "1.0", 10}, {RELEASE_206, "3.0", 10},
    };
    std::string numbers;
    for (int k = 1; k <= 60; k++) numbers += " " + std::to_string(k);
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(std::string(ReleaseNumber(c.release)) + " reading \"" + c.word + "\"");
        for (LogRecord& r : gLogRecords) r = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
        gRelease = c.release;
        Read(std::string("CORVANE_LOG_FILE_Ver ") + c.word + numbers);
        ASSERT_GE(gLogCount, 2);
        const LogRecord& r = gLogRecords[0];
        EXPECT_EQ(r.rpm, c.columns + 1);
        EXPECT_EQ(gLogRecords[1].rpm, 2 * c.columns + 1);
        EXPECT_EQ(r.temperature, c.columns + 7);
        EXPECT_FLOAT_EQ(r.knock, c.columns >= 11 ? static_cast<float>(c.columns + 11) : 0.0f);
        EXPECT_EQ(r.flags, c.columns >= 12 ? c.columns + 12 : 0);
        EXPECT_EQ(r.ecuLoad, c.columns >= 13 ? c.columns + 13 : 0);
        EXPECT_FLOAT_EQ(r.wgDuty, c.columns >= 15 ? static_cast<float>(c.columns + 15) : 0.0f);
        EXPECT_EQ(switchCalls, 1);
        switchCalls = 0;
    }
}

struct SmoothingCase {
    Release release;
    const char* word;  // the release's own version
    int columns;
    float boost3, boost4, injDuty3, ignition3, throttle3;
};

// Speeds 10..80 and boost, injector duty and ignition 1, 1, 1, 4, 1, 1, 1, 1 (throttle
// 4 x (i + 1)) in each release's own version: the speed filter runs in all of them,
// the three-point average over all three fields in 6.01 and 5.03, over boost alone in
// 4.03 and not at all in 3.01 and 2.06, whose reader takes the four-value mean of
// the throttle instead.
TEST_F(LogRelease, EachReleaseSmoothsWhatItsReaderSmooths) {
    const SmoothingCase cases[] = {
        {RELEASE_601, "5.0", 15, 2.0f, 1.3333334f, 2.0f, 2.0f, 16.0f},
        {RELEASE_503, "4.0", 14, 2.0f, 1.3333334f, 2.0f, 2.0f, 16.0f},
        {RELEASE_403, "3.0", 12, 2.0f, 1.3333334f, 4.0f, 0.0f, 16.0f},
        {RELEASE_301, "1.0", 10, 4.0f, 1.0f, 4.0f, 0.0f, 10.0f},
        {RELEASE_206, "1.0", 10, 4.0f, 1.0f, 4.0f, 0.0f, 10.0f},
    };
    for (const SmoothingCase& c : cases) {
        SCOPED_TRACE(ReleaseNumber(c.release));
        gRelease = c.release;
        std::string text = std::string("M ") + c.word;
        for (int k = 0; k < c.columns; k++) text += " title";
        for (int i = 0; i < 8; i++) {
            std::string peak = i == 3 ? "4" : "1";
            std::string row[15] = {"1000", peak, std::to_string(4 * (i + 1)),
                                   "0",    "0",  "0",
                                   "0",    "0",  std::to_string(10 * (i + 1)),
                                   peak,   "0",  "0",
                                   "0",    peak, "0"};
            text += "\n";
            for (int k = 0; k < c.columns; k++) text += row[k] + " ";
        }
        Read(text);
        ASSERT_EQ(gLogCount, 8);
        EXPECT_EQ(gLogRecords[3].speed, 36);
        EXPECT_EQ(gLogRecords[4].speed, 46);
        EXPECT_EQ(gLogRecords[5].speed, 60);
        EXPECT_FLOAT_EQ(gLogRecords[3].boost, c.boost3);
        EXPECT_FLOAT_EQ(gLogRecords[4].boost, c.boost4);
        EXPECT_FLOAT_EQ(gLogRecords[3].injDuty, c.injDuty3);
        EXPECT_FLOAT_EQ(gLogRecords[3].ecuIgnition, c.ignition3);
        EXPECT_FLOAT_EQ(gLogRecords[3].throttle, c.throttle3);
    }
}

// Release 6.01 reads the files of the earlier releases as its own version words
// say: "4.0" in 14 columns, "3.0" in 12, and "1.0", which it does not know, in the
// 11-word layout, so the header takes the first row's rpm and every word after it
// moves one column on.
TEST_F(LogRelease, ReleaseSixReadsTheFilesOfTheEarlierReleases) {
    ReadLogFile(Fixture("written-5.03.log").c_str());
    ASSERT_EQ(gLogCount, 3);
    EXPECT_EQ(gLogRecords[1].rpm, 3500);
    EXPECT_FLOAT_EQ(gLogRecords[1].knock, 1.07f);
    EXPECT_EQ(gLogRecords[1].flags, 5);
    EXPECT_EQ(gLogRecords[1].ecuLoad, 140);
    EXPECT_FLOAT_EQ(gLogRecords[1].ecuIgnition, -2.25f);
    EXPECT_FLOAT_EQ(gLogRecords[2].ecuIgnition, 123.46f);
    EXPECT_FLOAT_EQ(gLogRecords[2].wgDuty, 0.0f);

    ReadLogFile(Fixture("written-4.03.log").c_str());
    ASSERT_EQ(gLogCount, 3);
    EXPECT_EQ(gLogRecords[2].rpm, 123456);
    EXPECT_FLOAT_EQ(gLogRecords[2].injDuty, 100.0f);
    EXPECT_FLOAT_EQ(gLogRecords[2].knock, 4.99f);
    EXPECT_EQ(gLogRecords[2].flags, 15);
    EXPECT_EQ(gLogRecords[2].ecuLoad, 0);
    EXPECT_FLOAT_EQ(gLogRecords[2].ecuIgnition, 0.0f);

    ReadLogFile(Fixture("written-3.01.log").c_str());
    ASSERT_EQ(gLogCount, 3);           // 29 words: two groups of 11 and a short one of 7
    EXPECT_EQ(gLogRecords[0].rpm, 0);  // "-0.62", the first row's boost
    EXPECT_FLOAT_EQ(gLogRecords[0].injDuty, 3500.0f);
    EXPECT_FLOAT_EQ(gLogRecords[0].knock, 0.85f);
    EXPECT_EQ(gLogRecords[1].rpm, 64);
    EXPECT_EQ(gLogRecords[1].speed, 123456);
    EXPECT_EQ(gLogRecords[2].rpm, 5);
    EXPECT_EQ(gLogRecords[2].temperature, 100);
    EXPECT_FLOAT_EQ(gLogRecords[2].knock, 100.0f);  // repeats the record before
}

// Each earlier release reads back the file it writes, to the printed precision; too
// few records for any smoothing but the 3.01 throttle mean.
TEST_F(LogRelease, EachEarlierReleaseReadsItsOwnFile) {
    gRelease = RELEASE_503;
    ReadLogFile(Fixture("written-5.03.log").c_str());
    ASSERT_EQ(gLogCount, 3);
    EXPECT_EQ(gLogRecords[2].ecuLoad, -1);
    EXPECT_FLOAT_EQ(gLogRecords[2].ecuIgnition, 123.46f);

    gRelease = RELEASE_403;
    ReadLogFile(Fixture("written-4.03.log").c_str());
    ASSERT_EQ(gLogCount, 3);
    EXPECT_EQ(gLogRecords[1].flags, 5);
    EXPECT_FLOAT_EQ(gLogRecords[1].knock, 1.07f);
    EXPECT_EQ(gLogRecords[1].ecuLoad, 0);

    for (Release release : {RELEASE_301, RELEASE_206}) {
        SCOPED_TRACE(ReleaseNumber(release));
        gRelease = release;
        ReadLogFile(Fixture("written-3.01.log").c_str());
        ASSERT_EQ(gLogCount, 3);
        EXPECT_EQ(gLogRecords[2].rpm, 123456);
        EXPECT_EQ(gLogRecords[2].speed, 1234);
        EXPECT_FLOAT_EQ(gLogRecords[2].injDuty, 100.0f);
        EXPECT_FLOAT_EQ(gLogRecords[2].knock, 0.0f);
        EXPECT_FLOAT_EQ(gLogRecords[0].throttle, 0.0f);
        EXPECT_FLOAT_EQ(gLogRecords[1].throttle, 16.075f);  // (64.30 + 0) / 4
        EXPECT_FLOAT_EQ(gLogRecords[2].throttle, 41.075f);  // (100.00 + 64.30 + 0) / 4
    }
}

// The derived channels are 0 after the readers of 6.01 .. 4.03, whatever an
// earlier read left in the buffer.
TEST_F(LogRelease, OnlyTheOldestReadersDeriveChannels) {
    for (LogRecord& r : gLogRecords) {
        r.acceleration = 5.0f;
        r.wheelHp = 5;
    }
    ReadLogFile(Fixture("written-5.03.log").c_str());
    ASSERT_EQ(gLogCount, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_FLOAT_EQ(gLogRecords[i].acceleration, 0.0f);
        EXPECT_EQ(gLogRecords[i].wheelHp, 0);
    }
}

}  // namespace
