// The smoothing after a .log read, on a handful of records worked out by hand.
#include "logging/log_smoothing.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "logging/log_file.h"
#include "log_test_state.h"

namespace {

// Only the speed fields are set; LogTest has zeroed the rest of the buffer.
class LogSmoothing : public LogTest {
protected:
    void SetSpeeds(const std::vector<int>& speeds) {
        for (size_t i = 0; i < speeds.size(); i++) gLogRecords[i].speed = speeds[i];
    }
    void ExpectSpeeds(const std::vector<int>& speeds) {
        for (size_t i = 0; i < speeds.size(); i++) EXPECT_EQ(gLogRecords[i].speed, speeds[i]) << "record " << i;
    }
};

TEST_F(LogSmoothing, SpeedPassUsesTheSpeedsAsRead) {
    // Records 3 and 4 only: (10 + 2 x 30 + 40 + 70) / 5 = 36 and (20 + 2 x 40 + 50 + 80) / 5 = 46;
    // record 4 takes record 3's speed as read (40), not the new 36.
    SetSpeeds({10, 20, 30, 40, 50, 60, 70, 80});
    // The mean weighs the record three back, the record before it twice, the record itself and the
    // record three ahead. So only records 3 to count - 4 change.
    SmoothLogSpeeds(8);
    ExpectSpeeds({10, 20, 30, 36, 46, 60, 70, 80});
}

TEST_F(LogSmoothing, SpeedPassTruncatesTowardZeroAndNeverOverflows) {
    // Record 3: (0 + 2 x 0 - 7 + 0) / 5 = -1.4, truncated to -1.
    SetSpeeds({0, 0, 0, -7, 0, 0, 0});
    SmoothLogSpeeds(7);
    ExpectSpeeds({0, 0, 0, -1, 0, 0, 0});

    // Five times INT_MAX is past int's range, yet record 3 comes back as INT_MAX exactly.
    SetSpeeds({INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX});
    SmoothLogSpeeds(7);
    EXPECT_EQ(gLogRecords[3].speed, INT_MAX);
}

// Record 3 would need record 6, three ahead, so six records change nothing.
TEST_F(LogSmoothing, SpeedPassNeedsSevenRecords) {
    SetSpeeds({10, 20, 30, 40, 50, 60});
    SmoothLogSpeeds(6);
    ExpectSpeeds({10, 20, 30, 40, 50, 60});
}

TEST_F(LogSmoothing, ThreePointAverageIsRecursive) {
    const float boosts[] = {1, 1, 1, 4, 1, 1, 1};
    for (int i = 0; i < 7; i++) {
        gLogRecords[i].boost = boosts[i];
        gLogRecords[i].injDuty = 2 * boosts[i];
        // Negated values check that the average keeps the sign.
        gLogRecords[i].ecuIgnition = -boosts[i];
        // afr gets the same values but is not one of the averaged fields, so it must stay as set.
        gLogRecords[i].afr = boosts[i];
    }
    AverageLogThreePoints(7);
    // Record 3: (1 + 1 + 4) x 0.33333334 = 2.0; record 4: (1 + 2.0 + 1) x 0.33333334 = 1.3333334.
    const float expected[] = {1, 1, 1, 2.0f, 1.33333337f, 1, 1};
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(gLogRecords[i].boost, expected[i]) << "record " << i;
        EXPECT_EQ(gLogRecords[i].afr, boosts[i]) << "record " << i;
    }
    // Twice the values: (2 + 2 + 8) x 0.33333334 = 4.0, then (2 + 4 + 2) x 0.33333334 = 2.6666667.
    EXPECT_EQ(gLogRecords[3].injDuty, 4.0f);
    EXPECT_EQ(gLogRecords[4].injDuty, 2.66666675f);
    EXPECT_EQ(gLogRecords[3].ecuIgnition, -2.0f);
    EXPECT_EQ(gLogRecords[4].ecuIgnition, -1.33333337f);
}

// The three-point pass changes records 3 to count - 3: five records give none, and six give record
// 3 alone.
TEST_F(LogSmoothing, ThreePointAverageNeedsSixRecordsAndTheSinglePrecisionThird) {
    const float boosts[] = {1, 1, 1, 3, 1, 1};
    for (int i = 0; i < 6; i++) gLogRecords[i].boost = boosts[i];
    AverageLogThreePoints(5);
    EXPECT_EQ(gLogRecords[3].boost, 3.0f);
    // Only record 3: (1 + 1 + 3) x 0.33333334 = 1.6666667; a true third would give 1.6666666.
    AverageLogThreePoints(6);
    EXPECT_EQ(gLogRecords[3].boost, 1.66666675f);
    // Record 4 is past count - 3 and keeps 1.
    EXPECT_EQ(gLogRecords[4].boost, 1.0f);
}

TEST_F(LogSmoothing, ReadingALogSmoothsIt) {
    // Eight records: speeds 10..80, boosts 1 1 1 4 1 1 1 1, duties 2 2 2 8 2 2 2 2,
    // ignitions 3 3 3 -6 3 3 3 3.
    ReadLogFile(Fixture("smoothing.log").c_str());
    // Eight records run both passes: the speed pass over records 3 and 4, and the average over
    // records 3 to 5.
    ASSERT_EQ(gLogCount, 8);
    EXPECT_EQ(gLogRecords[3].speed, 36);
    EXPECT_EQ(gLogRecords[4].speed, 46);
    // Record 5 is past the speed pass and keeps 60.
    EXPECT_EQ(gLogRecords[5].speed, 60);
    // Record 5: (1 + 1.3333334 + 1) x 0.33333334 = 1.1111112.
    EXPECT_EQ(gLogRecords[3].boost, 2.0f);
    EXPECT_EQ(gLogRecords[4].boost, 1.33333337f);
    EXPECT_EQ(gLogRecords[5].boost, 1.11111116f);
    // Record 6 is past the average and keeps 1.
    EXPECT_EQ(gLogRecords[6].boost, 1.0f);
    // (2 + 2.6666667 + 2) x 0.33333334 = 2.2222223.
    EXPECT_EQ(gLogRecords[5].injDuty, 2.22222233f);
    // (3 + 3 - 6) x ... = 0, then (3 + 0 + 3) x 0.33333334 = 2.0, then (3 + 2.0 + 3) x 0.33333334 = 2.6666667.
    EXPECT_EQ(gLogRecords[3].ecuIgnition, 0.0f);
    EXPECT_EQ(gLogRecords[4].ecuIgnition, 2.0f);
    EXPECT_EQ(gLogRecords[5].ecuIgnition, 2.66666675f);
    EXPECT_EQ(gLogRecords[3].rpm, 1003);
}

}  // namespace
