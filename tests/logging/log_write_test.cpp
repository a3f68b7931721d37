// Writing log text files: the exact format against fixtures composed by hand, the
// round trip through the reader, and targets that cannot be written.
#include "logging/log_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>

#include "log_test_state.h"
#include "model/safe_write.h"

namespace {

// LogWrite adds nothing to LogTest; it gives the write tests their own name and takes dir and
// Fixture from LogTest.
class LogWrite : public LogTest {};

// The records that tests/fixtures/logs/written.log holds; the third one is wider
// than every column's width.
void StoreWrittenRecords() {
    // Each record is a positional aggregate of LogRecord's twenty fields in declaration order.
    // Values such as 123456, 1234 and 12.345678f in the third record are the ones wider than every
    // column.
    gLogRecords[0] = {850,  0,    -0.62f, 1.05f, 1.2f, 0.0f, 25,    14.7f, 2.5f, 0.0f,
                      9.5f, 7.5f, 0.0f,   0.12f, 0,    12,   10.5f, 3.0f,  0.0f, 0};
    gLogRecords[1] = {3500, 87, 0.85f,  3.41f, 3.75f, 64.3f, -7,     11.8f, 55.5f, 33.3f,
                      0,    0,  -12.6f, 1.07f, 5,     140,   -2.25f, 0,     0.0f,  0};
    gLogRecords[2] = {123456, 1234, 12.345678f, 5.0f,  0.004f, 100.0f, 1000,     9.99f, 100.0f, 99.9f,
                      0,      0,    150.0f,     4.99f, 15,     -1,     123.456f, 0,     0.0f,   0};
    // gLogCount tells the writer how many leading entries of gLogRecords to print, so it is set
    // only after the records are in place.
    gLogCount = 3;
}

TEST_F(LogWrite, RowsMatchTheFixtureByteForByte) {
    StoreWrittenRecords();
    // WriteLogFile returns 1 when the file was written and 0 when it was not, as the failure test
    // below shows.
    ASSERT_EQ(WriteLogFile(dir.File("out.log").c_str()), 1);
    std::string expected = ReadWholeFile(Fixture("written.log"));
    // Without this guard a missing fixture would read as an empty string on both sides, and the
    // comparison would pass trivially.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ReadWholeFile(dir.File("out.log")), expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
    // Writing must leave the records in memory as they were: the count stays 3, and record 0 keeps
    // its 9.5.
    EXPECT_EQ(gLogCount, 3);
    EXPECT_EQ(gLogRecords[0].injPulse, 9.5f);
}

// No records are stored here, so the output must match empty.log byte for byte.
TEST_F(LogWrite, EmptyLogIsTheTwoHeaderLines) {
    ASSERT_EQ(WriteLogFile(dir.File("out.log").c_str()), 1);
    EXPECT_EQ(ReadWholeFile(dir.File("out.log")), ReadWholeFile(Fixture("empty.log")));
}

TEST_F(LogWrite, CountBeyondTheBufferWritesOnlyTheBuffer) {
    // The count claims 10 more records than the buffer holds. The writer must stop at
    // LOG_CAPACITY, so the file has 2 header newlines plus one per buffered record.
    gLogCount = LOG_CAPACITY + 10;
    ASSERT_EQ(WriteLogFile(dir.File("out.log").c_str()), 1);
    std::string text = ReadWholeFile(dir.File("out.log"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + LOG_CAPACITY);
}

// The log writer is the profile's safe writer (tests/model/safe_write_test.cpp): a
// target that cannot be written leaves nothing behind and gives the reason.
TEST_F(LogWrite, TargetThatCannotBeWrittenLeavesNothingBehind) {
    StoreWrittenRecords();
    // The parent folder does not exist, so the write fails. The reason is the system's text for a
    // missing path, after the target name.
    std::string missing = dir.File("no-such-folder/out.log");
    EXPECT_EQ(WriteLogFile(missing.c_str()), 0);
    EXPECT_EQ(LastWriteError(), "cannot write " + missing + ": No such file or directory");
    // A failed write must not create the missing folder on the way.
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder")));

    // A folder takes the target's name. The reason is then the writer's own text rather than a
    // system message.
    std::filesystem::create_directory(dir.File("taken.log"));
    EXPECT_EQ(WriteLogFile(dir.File("taken.log").c_str()), 0);
    EXPECT_EQ(LastWriteError(), "cannot write " + dir.File("taken.log") + ": it is a folder");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken.log")));
    // The folder is still the only entry in dir, so no temporary file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(LogWrite, WrittenLogReadsBackToThePrintedPrecision) {
    // Five records: too few for either smoothing pass, so every value comes back as printed.
    for (int i = 0; i < 5; i++) {
        float f = static_cast<float>(i);
        // Each field is a simple function of i, so the five records differ in every printed
        // column. The fields given as 0 or 0.0f stay zero in all five.
        gLogRecords[i] = {1000 * i,
                          10 * i,
                          0.25f * f - 0.5f,
                          1.0f + 0.3f * f,
                          2.0f + 0.2f * f,
                          12.5f * f,
                          15 + i,
                          14.7f - f,
                          10.0f * f + 0.3f,
                          5.0f * f,
                          0,
                          0,
                          2.4f * f - 4.0f,
                          0.11f * f,
                          i % 16,
                          20 * i,
                          12.5f - f,
                          0,
                          0.0f,
                          0};
    }
    gLogCount = 5;
    // ReadLogFile overwrites gLogRecords, so the values as written are copied aside for the
    // comparison.
    LogRecord written[5];
    std::copy(gLogRecords, gLogRecords + 5, written);
    // gLogIsMdl is set beforehand so the check after the read proves that reading a .log file
    // clears it.
    gLogIsMdl = 1;
    ASSERT_EQ(WriteLogFile(dir.File("trip.log").c_str()), 1);
    ReadLogFile(dir.File("trip.log").c_str());
    ASSERT_EQ(gLogCount, 5);
    EXPECT_EQ(gLogIsMdl, 0);
    for (int i = 0; i < 5; i++) {
        const LogRecord &a = written[i], &b = gLogRecords[i];
        SCOPED_TRACE("record " + std::to_string(i));
        // Integer fields must come back exactly.
        EXPECT_EQ(b.rpm, a.rpm);
        EXPECT_EQ(b.speed, a.speed);
        EXPECT_EQ(b.temperature, a.temperature);
        EXPECT_EQ(b.flags, a.flags);
        EXPECT_EQ(b.ecuLoad, a.ecuLoad);
        // Each tolerance is half a step of a printed precision: 0.005 for two decimals, 0.05 for
        // one decimal and 0.5 for whole units.
        EXPECT_NEAR(b.boost, a.boost, 0.005);
        EXPECT_NEAR(b.throttle, a.throttle, 0.005);
        EXPECT_NEAR(b.mafIn, a.mafIn, 0.005);
        EXPECT_NEAR(b.mafOut, a.mafOut, 0.005);
        EXPECT_NEAR(b.afr, a.afr, 0.005);
        EXPECT_NEAR(b.knock, a.knock, 0.005);
        EXPECT_NEAR(b.ecuIgnition, a.ecuIgnition, 0.005);
        EXPECT_NEAR(b.fuelCorr, a.fuelCorr, 0.5);
        EXPECT_NEAR(b.injDuty, a.injDuty, 0.05);
        EXPECT_NEAR(b.wgDuty, a.wgDuty, 0.05);
    }
}

}  // namespace
