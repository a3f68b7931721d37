// The channels the 3.01 and 2.06 log reader derives: acceleration from the smoothed
// speed and wheel power from the speed and the acceleration, read from log files.
#include <gtest/gtest.h>

#include <string>

#include "log_test_state.h"
#include "logging/log_file.h"
#include "model/release.h"

namespace {

class LogDerived : public LogTest {
protected:
    void SetUp() override {
        LogTest::SetUp();
        gRelease = RELEASE_301;
    }
    // A version "1.0" log of `count` records at 2,000 rpm with speed(i) km/h.
    template <typename Speed>
    void ReadSpeeds(int count, Speed speed) {
        std::string text =
            "CORVANE_LOG_FILE_Ver 1.0 RPM BOOST THROTTLE MAFIn MAFOut FuelCorr TEMP AFR SPEED INJ.DUTY\n";
        for (int i = 0; i < count; i++) text += "2000 0.5 20 1 1 0 25 14.7 " + std::to_string(speed(i)) + " 30\n";
        ReadLogFile(dir.Write("in.log", text).c_str());
        ASSERT_EQ(gLogCount, count);
    }
};

struct ConstantCase {
    int speed;
    int wheelHp;
};

// Without acceleration only rolling resistance and drag count: at 100 km/h about
// 14,873 W, 23.8 hp, so 23.
TEST_F(LogDerived, ConstantSpeedGivesRollingAndDragPowerOnly) {
    const ConstantCase cases[] = {{0, 0}, {30, 3}, {50, 6}, {100, 23}, {200, 132}};
    const int n = 100;
    for (const ConstantCase& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        ReadSpeeds(n, [&](int) { return c.speed; });
        for (int i = 0; i < n; i++) {
            EXPECT_FLOAT_EQ(gLogRecords[i].acceleration, 0.0f) << "record " << i;
            EXPECT_EQ(gLogRecords[i].wheelHp, i >= 4 && i <= n - 4 ? c.wheelHp : 0) << "record " << i;
            EXPECT_EQ(gLogRecords[i].speed, c.speed);
        }
    }
}

// A speed rising by 1 km/h a record: the smoothed speed is i - 1 inside the log, a
// sample (32 km/h over 32 records) x 3 is 26.67 m/s2, and the mean of 64 of them
// holds that value wherever every sample of the window comes from smoothed speeds.
// The power at record 100 takes the acceleration in: 1774 hp.
TEST_F(LogDerived, RisingSpeedGivesTheMeanAcceleration) {
    const int n = 200;
    ReadSpeeds(n, [](int i) { return i; });
    EXPECT_EQ(gLogRecords[100].speed, 99);
    for (int i = 0; i < n; i++) {
        SCOPED_TRACE("record " + std::to_string(i));
        if (i < 32 || i > n - 32)
            EXPECT_FLOAT_EQ(gLogRecords[i].acceleration, 0.0f);
        else if (i >= 67 && i <= n - 35)
            EXPECT_FLOAT_EQ(gLogRecords[i].acceleration, 26.666666f);
        else
            EXPECT_GT(gLogRecords[i].acceleration, 13.0f);
    }
    EXPECT_EQ(gLogRecords[100].wheelHp, 1774);
    EXPECT_EQ(gLogRecords[3].wheelHp, 0);
    EXPECT_EQ(gLogRecords[n - 3].wheelHp, 0);
}

struct ShortCase {
    int count;
    int firstAccelerated, lastAccelerated;  // records with an acceleration; none when first > last
    int firstPowered, lastPowered;          // records with a wheel power
};

// Acceleration needs 64 records, wheel power 8.
TEST_F(LogDerived, ShortLogsDeriveOnlyWhatTheirWindowsCover) {
    const ShortCase cases[] = {
        {1, 1, 0, 1, 0}, {7, 1, 0, 1, 0}, {8, 1, 0, 4, 4}, {63, 1, 0, 4, 59}, {64, 32, 32, 4, 60}, {65, 32, 33, 4, 61},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE("records " + std::to_string(c.count));
        ReadSpeeds(c.count, [](int i) { return 100 + i; });
        for (int i = 0; i < c.count; i++) {
            bool accelerated = i >= c.firstAccelerated && i <= c.lastAccelerated;
            bool powered = i >= c.firstPowered && i <= c.lastPowered;
            EXPECT_EQ(gLogRecords[i].acceleration != 0.0f, accelerated) << "record " << i;
            EXPECT_EQ(gLogRecords[i].wheelHp != 0, powered) << "record " << i;
        }
    }
    ReadLogFile(dir.Write("empty.log", "CORVANE_LOG_FILE_Ver 1.0 a b c d e f g h i j").c_str());
    EXPECT_EQ(gLogCount, 0);
}

TEST_F(LogDerived, ReleaseTwoDerivesAsReleaseThree) {
    gRelease = RELEASE_206;
    ReadSpeeds(100, [](int) { return 100; });
    EXPECT_EQ(gLogRecords[50].wheelHp, 23);
    EXPECT_EQ(gLogRecords[3].wheelHp, 0);
}

// Speeds at the ends of the int range neither overflow a difference nor give a
// power past the int range (the sanitizers watch the arithmetic).
TEST_F(LogDerived, ExtremeSpeedsStayDefined) {
    ReadSpeeds(80, [](int) { return 2147483647LL; });
    for (int i = 0; i < 80; i++) EXPECT_EQ(gLogRecords[i].wheelHp, i < 4 || i > 76 ? 0 : 2147483647) << "record " << i;
    ReadSpeeds(80, [](int i) { return i < 40 ? -2147483647LL : 2147483647LL; });
    EXPECT_GT(gLogRecords[45].acceleration, 0.0f);
    EXPECT_EQ(gLogRecords[20].wheelHp, -2147483647 - 1);
}

}  // namespace
