// Reading the outside logger's six-column data log: the field mapping, the
// channels it shows, and files that cannot be read or are too long.
#include "logging/mdl_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window_state/page_numbers.h"
#include "log_test_state.h"
#include "logging/log_file.h"
#include "special_files.h"

namespace {

// Read writes the given text to in.mdl in the test folder and reads that file, ignoring the return
// value.
class MdlRead : public LogTest {
protected:
    void Read(const std::string& text) { ReadMdlFile(dir.Write("in.mdl", text).c_str()); }
};

// These are the seven record fields the six columns fill. fuelCorr is not a column; it is checked
// as twice the first column.
struct MdlExpected {
    float injDuty, fuelCorr, boost;
    int rpm, temperature;
    float mafIn, throttle;
};

TEST_F(MdlRead, SixColumnsMapOntoTheRecord) {
    // Every field starts at 7. The zero checks below therefore prove that the reader clears the
    // fields no column fills, rather than leaving what was there.
    for (LogRecord& r : gLogRecords) r = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    ReadMdlFile(Fixture("sample.mdl").c_str());
    // sample.mdl gives three records. The read marks the log as MDL and makes a single page
    // switch, to the log viewer.
    ASSERT_EQ(gLogCount, 3);
    EXPECT_EQ(gLogIsMdl, 1);
    EXPECT_EQ(switchCalls, 1);
    EXPECT_EQ(lastPage, PAGE_LOG_VIEWER);
    // Rows "40 120 3000 15.5 55 30", "12.5 95.5 850 -3.7 8 0" and the short "20 101", whose
    // missing columns repeat the row before. Boost is kPa x 0.0099999998 - 1, air flow x 0.1.
    const MdlExpected expected[3] = {
        {40, 80, 0.19999997f, 3000, 15, 5.5f, 30},
        {12.5f, 25, -0.0450000204f, 850, -3, 0.8f, 0},
        {20, 40, 0.00999997742f, 850, -3, 0.8f, 0},
    };
    for (int i = 0; i < 3; i++) {
        const LogRecord& r = gLogRecords[i];
        const MdlExpected& e = expected[i];
        SCOPED_TRACE("record " + std::to_string(i));
        // Row by row: fuelCorr is twice the first column (40 → 80, 12.5 → 25, 20 → 40).
        // Temperature is cut toward zero (15.5 → 15, -3.7 → -3).
        EXPECT_EQ(r.injDuty, e.injDuty);
        EXPECT_EQ(r.fuelCorr, e.fuelCorr);
        EXPECT_EQ(r.boost, e.boost);
        EXPECT_EQ(r.rpm, e.rpm);
        EXPECT_EQ(r.temperature, e.temperature);
        EXPECT_EQ(r.mafIn, e.mafIn);
        EXPECT_EQ(r.throttle, e.throttle);
        EXPECT_EQ(r.speed, 0);
        EXPECT_EQ(r.mafOut, 0.0f);
        EXPECT_EQ(r.afr, 0.0f);
        EXPECT_EQ(r.wgDuty, 0.0f);
        EXPECT_EQ(r.knock, 0.0f);
        EXPECT_EQ(r.flags, 0);
        EXPECT_EQ(r.ecuLoad, 0);
        EXPECT_EQ(r.ecuIgnition, 0.0f);
    }
}

TEST_F(MdlRead, NothingIsSmoothed) {
    // A lone spike in row 3 (duty 5, 400 kPa) sits among flat rows, so any averaging with its
    // neighbours would show in rows 3 and 4.
    Read(
        "0 100 0 0 0 0\n0 100 0 0 0 0\n0 100 0 0 0 0\n5 400 0 0 0 0\n"
        "0 100 0 0 0 0\n0 100 0 0 0 0\n0 100 0 0 0 0\n0 100 0 0 0 0\n");
    ASSERT_EQ(gLogCount, 8);
    // The exact float equality leaves no room for the spike to have been blended with the rows
    // around it.
    EXPECT_EQ(gLogRecords[3].boost, 2.99999991f);  // 400 x 0.0099999998 - 1
    EXPECT_EQ(gLogRecords[3].injDuty, 5.0f);
    // The row after the spike equals the row before it, so nothing of the spike carried forward.
    EXPECT_EQ(gLogRecords[4].boost, gLogRecords[2].boost);
}

TEST_F(MdlRead, ShowsTheSixChannelsAndALaterLogKeepsThem) {
    // Flags start alternating 0 and 1, so both showing a hidden channel and hiding a shown one are
    // checked.
    for (int k = 0; k < CHANNEL_FLAG_COUNT; k++) *kChannelFlags[k] = k % 2;
    ReadMdlFile(Fixture("sample.mdl").c_str());
    int* const shown[] = {&gShowRpm, &gShowBoost, &gShowMafIn, &gShowThrottle, &gShowTemperature, &gShowFuelCorr};
    for (int k = 0; k < CHANNEL_FLAG_COUNT; k++) {
        bool expectShown = false;
        // Flag k is expected shown only if its address is one of the six MDL channels.
        for (int* flag : shown) expectShown = expectShown || flag == kChannelFlags[k];
        EXPECT_EQ(*kChannelFlags[k], expectShown ? 1 : 0) << "flag " << k;
    }
    // This snapshot of the flags as the MDL read left them is what the later .log read must
    // preserve.
    int before[CHANNEL_FLAG_COUNT];
    for (int k = 0; k < CHANNEL_FLAG_COUNT; k++) before[k] = *kChannelFlags[k];
    // The .log read clears gLogIsMdl but must not touch any channel flag.
    ReadLogFile(Fixture("v5.log").c_str());
    EXPECT_EQ(gLogIsMdl, 0);
    for (int k = 0; k < CHANNEL_FLAG_COUNT; k++) EXPECT_EQ(*kChannelFlags[k], before[k]) << "flag " << k;
}

// A missing file, and anything but a regular file, reads at once as missing.
TEST_F(MdlRead, FileThatCannotBeOpenedChangesNothing) {
    std::vector<std::string> paths = PathsOfNoRegularFile(dir);
    // The missing file goes in front of the FIFO, folder and device paths, so every kind of
    // refusal is tried.
    paths.insert(paths.begin(), dir.File("missing.mdl"));
    for (const std::string& path : paths) {
        // Sentinel values in the shared state: any change after a refused read shows the reader
        // wrote before it gave up.
        gLogRecords[0].rpm = 777;
        gLogCount = 123;
        gLogIsMdl = 0;
        gShowAfr = 1;
        gShowMafIn = 0;
        // read starts at -1, so a call that never returns a value fails the check for 0.
        int read = -1;
        ReadGuarded(path, [&] { read = ReadMdlFile(path.c_str()); });
        EXPECT_EQ(read, 0) << path;
        EXPECT_EQ(gLogRecords[0].rpm, 777) << path;
        EXPECT_EQ(gLogCount, 123) << path;
        EXPECT_EQ(gLogIsMdl, 0) << path;
        EXPECT_EQ(gShowAfr, 1) << path;
        EXPECT_EQ(gShowMafIn, 0) << path;
        // A refused read must not switch pages.
        EXPECT_EQ(switchCalls, 0) << path;
    }
}

// As with a .log file, the first LOG_CAPACITY records are kept and the rest ignored.
TEST_F(MdlRead, LongerFileKeepsTheFirstSixtyThousandRecords) {
    std::string text;
    // Each row carries its index in the third column (rpm), so the last record kept shows which
    // rows survived.
    for (int i = 0; i < LOG_CAPACITY + 3; i++) text += "1 2 " + std::to_string(i) + " 4 5 6\n";
    Read(text);
    ASSERT_EQ(gLogCount, LOG_CAPACITY);
    // The last slot holds rpm LOG_CAPACITY - 1. The first rows are kept and the three extra rows
    // dropped.
    EXPECT_EQ(gLogRecords[LOG_CAPACITY - 1].rpm, LOG_CAPACITY - 1);
}

TEST_F(MdlRead, OverlongAndBinaryWordsStayInTheirColumn) {
    // The first word is 31 zeros and a 9, 32 characters in all. The second word is 1000 sevens run
    // straight into two non-text bytes. Then come 3000, 1, 2 and 3.
    Read(std::string(31, '0') + "9 " + std::string(1000, '7') + std::string("\x00\xfe", 2) + " 3000 1 2 3");
    ASSERT_EQ(gLogCount, 1);
    // The 9 is the 32nd character. A duty of 0 shows it was not part of the value read.
    EXPECT_EQ(gLogRecords[0].injDuty, 0.0f);
    // The expected value uses 31 sevens: only the first 31 characters of the long word count. It
    // is computed with the same 0.01f factor and then cast to float.
    EXPECT_EQ(gLogRecords[0].boost, static_cast<float>(7777777777777777777777777777777.0 * 0.01f - 1.0));
    // The rest of the long word does not spill into the next column; 3000 still lands in rpm and 3
    // in throttle.
    EXPECT_EQ(gLogRecords[0].rpm, 3000);
    EXPECT_EQ(gLogRecords[0].throttle, 3.0f);
}

}  // namespace
