// Knock thresholds from the log, the log view state and the crop.
#include "logging/log_operations.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "window_state/page_numbers.h"
#include "log_test_state.h"
#include "logging/log_view_state.h"
#include "model/calibration.h"
#include "model/release.h"

namespace {

// Each test starts with the calibration and the log view state cleared, and every call of
// gRedrawCurrentPageHook adds one to redraws. TearDown removes the hook before the base class
// tears down, so no later code calls into this fixture.
class LogOperations : public LogTest {
protected:
    void SetUp() override {
        LogTest::SetUp();
        ClearCalibration();
        ClearLogViewState();
        redraws = 0;
        gRedrawCurrentPageHook = [] { redraws++; };
    }
    void TearDown() override {
        gRedrawCurrentPageHook = nullptr;
        ClearLogViewState();
        LogTest::TearDown();
    }
    // AddRecord appends at gLogCount and sets only rpm and knock. Tests reset gLogCount to 0 to
    // start over.
    static void AddRecord(int rpm, float knock) {
        gLogRecords[gLogCount].rpm = rpm;
        gLogRecords[gLogCount].knock = knock;
        gLogCount++;
    }
    // The counter is static because the hook is a lambda without captures, and such a lambda can
    // reach only static members.
    static inline int redraws = 0;
};

// 1.1 is a single-precision constant and the product is rounded to single precision
// before the count: 0.5 V gives 450, 1.0 V 901 (1.1f x 819 = 900.9), 2.0 V 1802.
TEST_F(LogOperations, KnockThresholdIsTheLargestCountOfItsBinWithAMargin) {
    // Every bin and both reserved words start at a non-zero value, so the test sees which ones the
    // calibration clears and which it leaves.
    for (int16_t& v : gSensors.knockCalibration) v = 99;
    gSensors.reserved3[0] = 99;
    gSensors.reserved3[1] = 98;
    // 2750 / 500 truncates to bin 5 for all three records. The bin takes the largest count, 1802
    // from 2.0 V, not the first or last record's count.
    AddRecord(2750, 0.5f);
    AddRecord(2750, 2.0f);
    AddRecord(2750, 1.0f);
    CalibrateKnockFromLog();
    for (int bin = 0; bin < KNOCK_POINTS; bin++)
        EXPECT_EQ(gSensors.knockCalibration[bin], bin == 5 ? 1802 : 0) << "bin " << bin;
    EXPECT_EQ(gSensors.reserved3[0], 0) << "the word after the curve is cleared with it";
    EXPECT_EQ(gSensors.reserved3[1], 98);
    EXPECT_EQ(switchCalls, 1);
    EXPECT_EQ(lastPage, PAGE_KNOCK_CALIBRATION);
}

struct BinCase {
    int rpm;
    float knock;
    int bin;  // -1: counts nowhere
    int count;
};

TEST_F(LogOperations, KnockRecordsGoToTheirBinsOrNowhere) {
    // The bin is rpm / 500 truncated. 10499 lands in bin 20, while 10500 would be bin 21 and
    // counts nowhere. -499 truncates to bin 0, while -500 gives -1 and counts nowhere. For 9.0 V,
    // 1.1 x 819 x 9 is about 8108, which clamps to 4095. A negative voltage clamps to 0.
    const BinCase cases[] = {
        {10499, 1.0f, 20, 901}, {10500, 2.0f, -1, 0},  {-499, 0.5f, 0, 450},  // -499 / 500 is bin 0
        {-500, 2.0f, -1, 0},    {2499, 9.0f, 4, 4095}, {7000, -1.0f, 14, 0},  // counts clamp to 0..4095
    };
    for (const BinCase& c : cases) {
        gLogCount = 0;
        AddRecord(c.rpm, c.knock);
        CalibrateKnockFromLog();
        for (int bin = 0; bin < KNOCK_POINTS; bin++)
            EXPECT_EQ(gSensors.knockCalibration[bin], bin == c.bin ? c.count : 0) << "rpm " << c.rpm << ", bin " << bin;
    }
}

struct ReleaseBinCase {
    Release release;
    int rpm;
    float knock;
    int bin;  // -1: counts nowhere
    int count;
};

// 5.03 works as 6.01; 4.03 takes the count times 1.3 (819 x 1.3 = 1064.7 for 1.0 V)
// in the bin of the nearest 500-rpm point.
TEST_F(LogOperations, EachReleaseCalibratesKnockInItsOwnWay) {
    // For 4.03 the bin is (rpm + 250) / 500 truncated. 2750 gives bin 6 and 2749 gives bin 5.
    // 10249 gives bin 20, while 10250 gives 21 and counts nowhere. -749 truncates to 0, while -750
    // gives -1. For 9.0 V the count clamps to 4095 before the factor of 1.3 is applied, giving
    // 5323, past the 0..4095 range of the other releases.
    const ReleaseBinCase cases[] = {
        {RELEASE_503, 2750, 1.0f, 5, 901},   {RELEASE_503, 10500, 1.0f, -1, 0}, {RELEASE_403, 2750, 1.0f, 6, 1064},
        {RELEASE_403, 2749, 1.0f, 5, 1064},  {RELEASE_403, 10249, 0.5f, 20, 532}, {RELEASE_403, 10250, 1.0f, -1, 0},
        {RELEASE_403, -749, 2.0f, 0, 2129},  {RELEASE_403, -750, 2.0f, -1, 0},  {RELEASE_403, 0, 9.0f, 0, 5323},
    };
    for (const ReleaseBinCase& c : cases) {
        gRelease = c.release;
        gLogCount = 0;
        AddRecord(c.rpm, c.knock);
        CalibrateKnockFromLog();
        for (int bin = 0; bin < KNOCK_POINTS; bin++)
            EXPECT_EQ(gSensors.knockCalibration[bin], bin == c.bin ? c.count : 0)
                << ReleaseNumber(c.release) << ", rpm " << c.rpm << ", bin " << bin;
    }
}

TEST_F(LogOperations, AnEmptyLogChangesNothing) {
    // With no records, the curve keeps its 99s and there is no page switch. A crop over 0..5 does
    // not touch the empty log and does not redraw.
    for (int16_t& v : gSensors.knockCalibration) v = 99;
    CalibrateKnockFromLog();
    for (int16_t v : gSensors.knockCalibration) ASSERT_EQ(v, 99);
    EXPECT_EQ(switchCalls, 0) << "no page switch either";
    gLogSelFirst = 0;
    gLogSelLast = 5;
    CropLogToSelection();
    EXPECT_EQ(gLogCount, 0);
    EXPECT_EQ(redraws, 0);
}

// The viewer as created: plot width 740.
TEST_F(LogOperations, ViewStateMapsColumnsToRecordsEitherWayRound) {
    // 1480 records over a 740-column plot give two records per column. Column 370 maps to record
    // 740, and columns 100 and 500 map to records 200 and 1000.
    gLogCount = 1480;
    gLogAnchorX = gLogCursorX = 370;
    UpdateLogViewState(740);
    EXPECT_EQ(gLogCursorIndex, 740);
    gLogAnchorX = 500;
    gLogCursorX = 100;
    UpdateLogViewState(740);
    EXPECT_EQ(gLogSelLeftX, 100);
    EXPECT_EQ(gLogSelRightX, 500);
    EXPECT_EQ(gLogSelFirst, 200);
    EXPECT_EQ(gLogSelLast, 1000);
    // Swapping anchor and cursor gives the same records, because the selection is ordered left to
    // right whichever end was set first.
    std::swap(gLogAnchorX, gLogCursorX);
    UpdateLogViewState(740);
    EXPECT_EQ(gLogSelFirst, 200);
    EXPECT_EQ(gLogSelLast, 1000);
    UpdateLogViewState(0);  // a window narrower than its margins
    EXPECT_EQ(gLogSelFirst, 0);
    EXPECT_EQ(gLogSelLast, 0);
}

TEST_F(LogOperations, CropKeepsTheSelectedRecordsInOrderAndClearsTheView) {
    // Record i gets rpm i, so each kept record's rpm shows which record it came from.
    for (int i = 0; i < 300; i++) AddRecord(i, 0.0f);
    // These two flags are set so the test can check that the crop leaves them alone while it
    // zeroes the eight view fields.
    gLogIsMdl = 1;
    gShowSpeed = 1;
    gLogAnchorX = gLogCursorX = 9;
    gLogAnchorIndex = gLogCursorIndex = 9;
    gLogSelLeftX = gLogSelRightX = 9;
    // The inclusive range 100..199 keeps 100 records, moved to the front in their order.
    gLogSelFirst = 100;
    gLogSelLast = 199;
    CropLogToSelection();
    ASSERT_EQ(gLogCount, 100);
    for (int i = 0; i < 100; i++) ASSERT_EQ(gLogRecords[i].rpm, 100 + i) << "record " << i;
    for (int* v : {&gLogAnchorX, &gLogCursorX, &gLogAnchorIndex, &gLogCursorIndex, &gLogSelLeftX, &gLogSelRightX,
                   &gLogSelFirst, &gLogSelLast})
        EXPECT_EQ(*v, 0);
    EXPECT_EQ(gLogIsMdl, 1);
    EXPECT_EQ(gShowSpeed, 1);
    EXPECT_EQ(redraws, 1);

    // Overlapping move: records 1..99 to 0..98.
    gLogSelFirst = 1;
    gLogSelLast = 99;
    CropLogToSelection();
    ASSERT_EQ(gLogCount, 99);
    for (int i = 0; i < 99; i++) ASSERT_EQ(gLogRecords[i].rpm, 101 + i) << "record " << i;
}

struct NoCropCase {
    const char* name;
    int first, last;
};

TEST_F(LogOperations, CropWithoutAValidSelectionChangesNothing) {
    // Each case leaves the log whole and gLogSelLast as set, with no redraw. Each case is one of
    // these: 0..0 counts as no selection, a last index at or past gLogCount of 40 is refused, and
    // a reversed or negative range is refused.
    const NoCropCase cases[] = {
        {"no selection, or one that ends at record 0", 0, 0},
        {"older than the log: beyond its last record", 20, 50},
        {"ends one past the last record", 0, 40},
        {"not normalised", 30, 10},
        {"negative first", -1, 10},
    };
    for (int i = 0; i < 40; i++) AddRecord(i, 0.0f);
    for (const NoCropCase& c : cases) {
        gLogSelFirst = c.first;
        gLogSelLast = c.last;
        CropLogToSelection();
        EXPECT_EQ(gLogCount, 40) << c.name;
        EXPECT_EQ(gLogRecords[0].rpm, 0) << c.name;
        EXPECT_EQ(gLogSelLast, c.last) << c.name;
    }
    EXPECT_EQ(redraws, 0);
    // A one-record selection at index 39 is accepted, unlike 0..0, so the crop keeps just the last
    // record.
    gLogSelFirst = gLogSelLast = 39;  // one record, the last
    CropLogToSelection();
    ASSERT_EQ(gLogCount, 1);
    EXPECT_EQ(gLogRecords[0].rpm, 39);
}

}  // namespace
