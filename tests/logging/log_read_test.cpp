// Reading log text files: the layout of each version word, the lenient word
// conversions, short final groups, overlong words and files, and files that
// cannot be opened.
#include "logging/log_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "window_state/page_numbers.h"
#include "log_test_state.h"
#include "special_files.h"

namespace {

// Every test here starts from LogTest's zeroed buffer and its counting page-switch hook.
class LogRead : public LogTest {
protected:
    // Writes the text to in.log in the test's temp directory and expects ReadLogFile to return 1;
    // tests that expect a failure call ReadLogFile themselves.
    void Read(const std::string& text) { EXPECT_EQ(ReadLogFile(dir.Write("in.log", text).c_str()), 1); }
};

// The two records of the version fixtures, all fifteen columns.
const LogRecord kVersionRecords[2] = {
    {1000, 30, -0.5f, 1.1f, 1.2f, 10.0f, 20, 14.7f, 12.5f, 20.0f, 0, 0, 3.0f, 0.25f, 1, 40, 15.5f, 0, 0.0f, 0},
    {2000, 60, 0.75f, 2.2f, 2.4f, 50.0f, 25, 12.5f, 45.0f, 40.0f, 0, 0, -6.0f, 0.5f, 9, 80, 8.25f, 0, 0.0f, 0},
};

// The first eleven fields are compared in every layout; each later field is compared only when the
// layout has that column and must otherwise be 0. A reader that left the stale 7s, or read a
// column the layout lacks, fails. For example, with 12 columns flags is checked, while ecuLoad,
// ecuIgnition and wgDuty must be 0.
void ExpectRecord(const LogRecord& r, const LogRecord& e, int columns) {
    EXPECT_EQ(r.rpm, e.rpm);
    EXPECT_FLOAT_EQ(r.boost, e.boost);
    EXPECT_FLOAT_EQ(r.throttle, e.throttle);
    EXPECT_FLOAT_EQ(r.mafIn, e.mafIn);
    EXPECT_FLOAT_EQ(r.mafOut, e.mafOut);
    EXPECT_FLOAT_EQ(r.fuelCorr, e.fuelCorr);
    EXPECT_EQ(r.temperature, e.temperature);
    EXPECT_FLOAT_EQ(r.afr, e.afr);
    EXPECT_EQ(r.speed, e.speed);
    EXPECT_FLOAT_EQ(r.injDuty, e.injDuty);
    EXPECT_FLOAT_EQ(r.knock, e.knock);
    EXPECT_EQ(r.flags, columns >= 12 ? e.flags : 0);
    EXPECT_EQ(r.ecuLoad, columns >= 13 ? e.ecuLoad : 0);
    EXPECT_FLOAT_EQ(r.ecuIgnition, columns >= 14 ? e.ecuIgnition : 0.0f);
    EXPECT_FLOAT_EQ(r.wgDuty, columns >= 15 ? e.wgDuty : 0.0f);
}

// Every white-space run as one blank or tab: line structure plays no part.
std::string Flattened(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Only blank, CR and LF are white space here: a tab is copied as is, and a run that
        // follows a tab adds nothing.
        bool space = c == ' ' || c == '\r' || c == '\n';
        if (!space)
            out += c;
        else if (!out.empty() && out.back() != ' ' && out.back() != '\t')
            out += (out.size() % 2 ? '\t' : ' ');
    }
    return out;
}

// A version fixture, and how many of the fifteen columns its layout fills.
struct VersionCase {
    const char* fixture;
    int columns;
};

TEST_F(LogRead, VersionWordSelectsTheLayout) {
    // Each fixture holds kVersionRecords in its own layout, with columns falling from 15 to 11.
    const VersionCase cases[] = {{"v5.log", 15}, {"v4.log", 14}, {"v3.log", 12}, {"v2.log", 11}};
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::string text = ReadWholeFile(Fixture(c.fixture));
        ASSERT_FALSE(text.empty());
        // The flattened copy has no line breaks, so records must come from counting words, not
        // from lines.
        for (const std::string& variant : {text, Flattened(text)}) {
            // Stale values everywhere, so a column left unset would show.
            for (LogRecord& r : gLogRecords) r = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
            // Set to 1 so that the read must be seen clearing it.
            gLogIsMdl = 1;
            // The hook's count is static and carries over from the previous variant, so it is
            // reset before each read.
            switchCalls = 0;
            Read(variant);
            ASSERT_EQ(gLogCount, 2);
            EXPECT_EQ(gLogIsMdl, 0);
            EXPECT_EQ(switchCalls, 1);
            EXPECT_EQ(lastPage, PAGE_LOG_VIEWER);
            ExpectRecord(gLogRecords[0], kVersionRecords[0], c.columns);
            ExpectRecord(gLogRecords[1], kVersionRecords[1], c.columns);
            EXPECT_EQ(gLogRecords[0].injPulse, 7.0f);  // not a file column
        }
    }
}

TEST_F(LogRead, OnlyTheExactVersionWordsAreKnown) {
    // "5.00" is not "5.0": the eleven-word layout, so fifteen words make a record and a bit.
    Read(
        "MAGIC 5.00 a b c d e f g h i j k "
        "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");
    // The eleven header words a to k go first; 1 to 11 fill record 0, and 12 to 15 start record 1.
    ASSERT_EQ(gLogCount, 2);
    EXPECT_EQ(gLogRecords[0].rpm, 1);
    EXPECT_FLOAT_EQ(gLogRecords[0].knock, 11.0f);
    // The eleven-word layout has no flags column, so flags stays 0.
    EXPECT_EQ(gLogRecords[0].flags, 0);
    // Record 1 is the short group, so its first words are 12 and 13.
    EXPECT_EQ(gLogRecords[1].rpm, 12);
    EXPECT_FLOAT_EQ(gLogRecords[1].boost, 13.0f);
}

// Head5 gives the fifteen-column layout. Three records are too few for either smoothing pass, so
// every value is as parsed.
TEST_F(LogRead, WordsAreReadLeniently) {
    Read(Head5() +
         "3000rpm -.5 abc 1e1 +2.5V 12,5 1e2 14.7 12.7 99 nan 0x0F 99999999999 inf 1.5e2\r\n"
         "-20 0 0 0 0 0 -99999999999 0 -12.7 0 0 -3 0 0 0\r\n"
         "0 0 0 0 0 0 0 0 1e30 0 0 0 0 0 0\r\n");
    ASSERT_EQ(gLogCount, 3);
    const LogRecord& r = gLogRecords[0];
    // Each number is the leading part the lenient conversion accepts: 3000rpm gives 3000 and +2.5V
    // gives 2.5.
    EXPECT_EQ(r.rpm, 3000);
    EXPECT_FLOAT_EQ(r.boost, -0.5f);
    // A word with no leading number reads 0.
    EXPECT_FLOAT_EQ(r.throttle, 0.0f);
    EXPECT_FLOAT_EQ(r.mafIn, 10.0f);
    EXPECT_FLOAT_EQ(r.mafOut, 2.5f);
    // The comma ends the number, so 12,5 gives 12.
    EXPECT_FLOAT_EQ(r.fuelCorr, 12.0f);
    EXPECT_EQ(r.temperature, 1);  // the leading integer: no exponent
    EXPECT_FLOAT_EQ(r.afr, 14.7f);
    // 12.7 in an integer column keeps 12.
    EXPECT_EQ(r.speed, 12);
    // nan reads 0, and so does inf.
    EXPECT_FLOAT_EQ(r.knock, 0.0f);
    // 0x0F reads 0, because no hexadecimal prefix is taken.
    EXPECT_EQ(r.flags, 0);
    // 99999999999 is past int's range and clamps to INT_MAX; its negative clamps to INT_MIN.
    EXPECT_EQ(r.ecuLoad, INT_MAX);
    EXPECT_FLOAT_EQ(r.ecuIgnition, 0.0f);
    EXPECT_FLOAT_EQ(r.wgDuty, 150.0f);
    EXPECT_EQ(gLogRecords[1].rpm, -20);
    EXPECT_EQ(gLogRecords[1].temperature, INT_MIN);
    // -12.7 truncates toward zero.
    EXPECT_EQ(gLogRecords[1].speed, -12);
    EXPECT_EQ(gLogRecords[1].flags, -3);
    // Unlike temperature's 1e2, speed takes its exponent, so 1e30 is read and clamps to INT_MAX.
    EXPECT_EQ(gLogRecords[2].speed, INT_MAX);
}

// Record 1 has only four of its fifteen words, and each later field keeps record 0's value rather
// than 0.
TEST_F(LogRead, ShortFinalGroupRepeatsThePreviousRecord) {
    Read(Head5() +
         "1000 0.5 10 1.1 1.2 3 20 14.7 30 12.5 0.25 1 40 15.5 20\r\n"
         "2000 0.75 50 2.2\r\n");
    ASSERT_EQ(gLogCount, 2);
    const LogRecord& r = gLogRecords[1];
    EXPECT_EQ(r.rpm, 2000);
    EXPECT_FLOAT_EQ(r.boost, 0.75f);
    EXPECT_FLOAT_EQ(r.throttle, 50.0f);
    EXPECT_FLOAT_EQ(r.mafIn, 2.2f);
    // From mafOut on, the values are record 0's.
    EXPECT_FLOAT_EQ(r.mafOut, 1.2f);
    EXPECT_FLOAT_EQ(r.fuelCorr, 3.0f);
    EXPECT_EQ(r.temperature, 20);
    EXPECT_EQ(r.speed, 30);
    EXPECT_EQ(r.flags, 1);
    EXPECT_EQ(r.ecuLoad, 40);
    EXPECT_FLOAT_EQ(r.ecuIgnition, 15.5f);
    EXPECT_FLOAT_EQ(r.wgDuty, 20.0f);
}

TEST_F(LogRead, ShortFirstGroupFillsTheRestWithZero) {
    // wgDuty is not a column of the twelve-word layout, so the reader itself must clear this 5.
    gLogRecords[0].wgDuty = 5.0f;
    // Twelve h's fill the 3.0 header, and the only record has three words.
    Read("M 3.0 h h h h h h h h h h h h 900 0.4 7");
    ASSERT_EQ(gLogCount, 1);
    EXPECT_EQ(gLogRecords[0].rpm, 900);
    EXPECT_FLOAT_EQ(gLogRecords[0].boost, 0.4f);
    EXPECT_FLOAT_EQ(gLogRecords[0].throttle, 7.0f);
    // The missing fields read 0, not stale values.
    EXPECT_FLOAT_EQ(gLogRecords[0].mafIn, 0.0f);
    EXPECT_FLOAT_EQ(gLogRecords[0].knock, 0.0f);
    EXPECT_FLOAT_EQ(gLogRecords[0].wgDuty, 0.0f);
}

TEST_F(LogRead, HeaderOnlyGivesAnEmptyLogAndShowsTheViewer) {
    // A stale count that the reader must reset.
    gLogCount = 50;
    // empty.log is the magic line and a 5.0 header with no records.
    ReadLogFile(Fixture("empty.log").c_str());
    EXPECT_EQ(gLogCount, 0);
    EXPECT_EQ(switchCalls, 1);
    EXPECT_EQ(lastPage, PAGE_LOG_VIEWER);
    // An empty file still reads as success, since Read expects 1, with no records, and it still
    // shows the viewer.
    Read("");
    EXPECT_EQ(gLogCount, 0);
    EXPECT_EQ(switchCalls, 2);
}

// A missing file, and anything but a regular file, reads at once as missing.
TEST_F(LogRead, FileThatCannotBeOpenedChangesNothing) {
    std::vector<std::string> paths = PathsOfNoRegularFile(dir);
    // The missing path is tried first, then each path that is not a regular file.
    paths.insert(paths.begin(), dir.File("missing.log"));
    for (const std::string& path : paths) {
        // These are sentinels in the buffer, the count, the mdl flag and two channel flags: a
        // failed open must leave each one as set.
        gLogRecords[0].rpm = 777;
        gLogCount = 123;
        gLogIsMdl = 1;
        gShowAfr = 0;
        gShowSpeed = 1;
        // Set to -1 so the check also fails if the call never sets it.
        int read = -1;
        ReadGuarded(path, [&] { read = ReadLogFile(path.c_str()); });
        EXPECT_EQ(read, 0) << path;
        EXPECT_EQ(gLogRecords[0].rpm, 777) << path;
        EXPECT_EQ(gLogCount, 123) << path;
        EXPECT_EQ(gLogIsMdl, 1) << path;
        EXPECT_EQ(gShowAfr, 0) << path;
        EXPECT_EQ(gShowSpeed, 1) << path;
        EXPECT_EQ(switchCalls, 0) << path;
    }
}

// The reader keeps the first LOG_CAPACITY records and ignores the rest of the file.
TEST_F(LogRead, LongerFileKeepsTheFirstSixtyThousandRecords) {
    // Version 2.0: eleven header words, then eleven-word rows with rpm counting up and speed as
    // the ninth word, 7.
    std::string text = "M 2.0 h h h h h h h h h h h\n";
    // This writes five rows more than LOG_CAPACITY, and the reader must drop them.
    for (int i = 0; i < LOG_CAPACITY + 5; i++) text += std::to_string(i) + " 0 0 0 0 0 0 0 7 0 0\n";
    Read(text);
    ASSERT_EQ(gLogCount, LOG_CAPACITY);
    EXPECT_EQ(gLogRecords[0].rpm, 0);
    EXPECT_EQ(gLogRecords[LOG_CAPACITY - 1].rpm, LOG_CAPACITY - 1);
    // All speeds are 7, so the speed pass gives (7 + 2 x 7 + 7 + 7) / 5 = 7, and the check still
    // sees the parsed value.
    EXPECT_EQ(gLogRecords[LOG_CAPACITY - 1].speed, 7);
}

TEST_F(LogRead, OverlongWordsTakeOneColumnAndStayInTheirField) {
    std::string thirtyOneZeros(31, '0');
    // The 300-character magic and the 500-character first header word count as one word each, so
    // the header is still fifteen words.
    std::string text = std::string(300, 'M') + " 5.0 " + std::string(500, 'H') + " h h h h h h h h h h h h h h\n" +
                       thirtyOneZeros + "7 1.5" + std::string(40, 'x') + " 3 4 5 6 7 8 9 10 11 12 13 14 15\n";
    Read(text);
    ASSERT_EQ(gLogCount, 1);
    EXPECT_EQ(gLogRecords[0].rpm, 0);  // only the first 31 characters are kept: all zeros
    // 1.5 followed by forty x's reads as its leading 1.5.
    EXPECT_FLOAT_EQ(gLogRecords[0].boost, 1.5f);
    EXPECT_FLOAT_EQ(gLogRecords[0].throttle, 3.0f);
    // The last column still gets 15, so no overlong word spilled into a second column.
    EXPECT_FLOAT_EQ(gLogRecords[0].wgDuty, 15.0f);

    // A version word longer than the text buffer is cut and matches no version.
    Read("M 5.0" + std::string(200, '0') + " h h h h h h h h h h h 1 2 3 4 5 6 7 8 9 10 11 12");
    // The eleven-word layout applies: the eleven h's form the header, 1 to 11 make record 0, and
    // 12 alone makes record 1.
    ASSERT_EQ(gLogCount, 2);
    EXPECT_EQ(gLogRecords[1].rpm, 12);
}

TEST_F(LogRead, BinaryBytesReadAsNoNumber) {
    std::string junk("\x00\xff\x01", 3);
    // The junk and "12" plus junk are one word each, so there are twelve words and one record: the
    // zero and high bytes split no word.
    Read("M 3.0 h h h h h h h h h h h h " + junk + " 12" + junk + " 3 4 5 6 7 8 9 10 11 12");
    ASSERT_EQ(gLogCount, 1);
    EXPECT_EQ(gLogRecords[0].rpm, 0);
    EXPECT_FLOAT_EQ(gLogRecords[0].boost, 12.0f);
    // flags is the twelfth word, 12.
    EXPECT_EQ(gLogRecords[0].flags, 12);
}

}  // namespace
