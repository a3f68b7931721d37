// The dashboard in the real program with the stand-in unit as COM1: the needles
// follow the polled frame, every connected tick repaints the page, and after the
// polls fail the gauges show the zero frame until the unit answers again; an idle
// link repaints nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "app/page_switching.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "link/connection_tick.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "live_frame_bytes.h"
#include "model/release.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "program_fixture.h"
#include "quiet_unit.h"
#include "tools/unit-sim/unit_sim.h"
#include "wait.h"

namespace {

constexpr plat::Colorref kRed = 0x0000FF, kGarbage = 0x203040;

struct Pixel {
    int x, y;
};

// A frame of the unit and where three needles end for it: RPM (centre (140, 130),
// needle radius 106), Speed (260, 560; 96) and Duty % (510, 560; 96), each at
// (value - min) / (max - min) x 300 + 30 degrees from straight down, clockwise.
struct Shown {
    int16_t rpm, speed;
    uint8_t duty;
    Pixel rpmEnd, speedEnd, dutyEnd;
};

// The zero frame: every needle at 30 degrees, (cx - 0.5 R, cy + 0.866 R).
constexpr Shown kZero = {0, 0, 0, {87, 221}, {212, 643}, {462, 643}};
// The middles of the scales: straight up.
constexpr Shown kMiddle = {5000, 125, 50, {140, 24}, {260, 464}, {510, 464}};
// 105 degrees (rpm 2,500; 140 - 102.4, 130 - 27.4), the two maxima at 330 degrees.
constexpr Shown kOther = {2500, 250, 100, {37, 102}, {308, 643}, {558, 643}};

std::array<uint8_t, 24> FrameOf(const Shown& s) {
    LiveFrame f{};
    f.rpm = s.rpm;
    f.speed = s.speed;
    f.injDuty = s.duty;
    return LiveFrameBytes(f);
}

class DashboardWithUnit : public ProgramTest {
protected:
    void SetUp() override { StartWithUnit(unitsim::Options{}); }
    void StartWithUnit(const unitsim::Options& options) {
        ProgramTest::SetUp();
        unit_ = std::make_unique<unitsim::UnitSim>(options);
        ASSERT_TRUE(unit_->Start());
        setenv("TARNWICK_COM1", unit_->DevicePath(), 1);
        StartProgram();
        SwitchPage(PAGE_DASHBOARD);
        dash_ = gPageWindows[PAGE_DASHBOARD][0];
    }
    plat::PixelImage Image() const { return plat::GetWindowImage(dash_); }
    bool Shows(const Shown& s) const {
        plat::PixelImage image = Image();
        return image.At(s.rpmEnd.x, s.rpmEnd.y) == kRed && image.At(s.speedEnd.x, s.speedEnd.y) == kRed &&
               image.At(s.dutyEnd.x, s.dutyEnd.y) == kRed;
    }
    // Runs the program's loop until the dashboard shows the frame. A loaded machine
    // may hold the unit back past a poll's three tries: the link goes idle, the unit
    // is waited out and the link connected again, as the user would with "Connect".
    bool LoopUntilShown(const Shown& s) {
        return WaitUntil([&] {
            if (gLinkIdle) {
                WaitOutUnit(*unit_, gComPortNumber);
                ConnectLink();
            }
            RunProgramLoop(20);
            return gConnected && Shows(s);
        });
    }
    void Smear() const {
        plat::Hdc dc = plat::GetDC(dash_);
        plat::Hbrush brush = plat::CreateSolidBrush(kGarbage);
        plat::Rect all{0, 0, 800, 678};
        plat::FillRect(dc, &all, brush);
        plat::ReleaseDC(dash_, dc);
        plat::DeleteObject(brush);
    }

    std::unique_ptr<unitsim::UnitSim> unit_;
    plat::Hwnd dash_ = nullptr;
};

TEST_F(DashboardWithUnit, TheNeedlesFollowTheLiveFrame) {
    unit_->SetLiveFrame(FrameOf(kMiddle));
    ASSERT_TRUE(LoopUntilShown(kMiddle));
    unit_->SetLiveFrame(FrameOf(kOther));
    ASSERT_TRUE(LoopUntilShown(kOther));
    plat::PixelImage image = Image();
    EXPECT_NE(image.At(kMiddle.rpmEnd.x, kMiddle.rpmEnd.y), kRed) << "the old needle is painted over";
    EXPECT_NE(image.At(kMiddle.dutyEnd.x, kMiddle.dutyEnd.y), kRed);
}

// Each tick is run here by hand: after every connected one the page shows the
// frame that tick polled, over whatever the window held.
TEST_F(DashboardWithUnit, EveryConnectedTickRepaintsThePage) {
    unit_->SetLiveFrame(FrameOf(kMiddle));
    ASSERT_TRUE(LoopUntilShown(kMiddle));
    const Shown* frames[] = {&kOther, &kMiddle, &kOther, &kMiddle, &kOther};
    int connectedTicks = 0;
    for (const Shown* next : frames) {
        unit_->SetLiveFrame(FrameOf(*next));
        Smear();
        ConnectionTick();
        if (!gConnected) {
            ASSERT_TRUE(LoopUntilShown(*next)) << "connected again";
            continue;
        }
        connectedTicks++;
        ASSERT_TRUE(gLiveFrame.rpm == kMiddle.rpm || gLiveFrame.rpm == kOther.rpm) << gLiveFrame.rpm;
        const Shown& polled = gLiveFrame.rpm == kMiddle.rpm ? kMiddle : kOther;
        EXPECT_TRUE(Shows(polled)) << "rpm " << polled.rpm;
        EXPECT_NE(Image().At(35, 25), kGarbage) << "the whole page is painted again";
    }
    EXPECT_GT(connectedTicks, 0);
}

TEST_F(DashboardWithUnit, AfterTheFailedPollsTheGaugesShowTheZeroFrame) {
    unit_->SetLiveFrame(FrameOf(kMiddle));
    ASSERT_TRUE(LoopUntilShown(kMiddle));
    unitsim::Faults silent;
    silent.onlyCommand = CMD_READ_LIVE;
    silent.silent = true;
    unit_->SetFaults(silent);
    ASSERT_TRUE(WaitUntil([&] {
        RunProgramLoop(20);
        return gLinkIdle == 1;
    }));
    EXPECT_TRUE(Shows(kZero)) << "the zeroed frame of the failed poll";
    EXPECT_FALSE(Shows(kMiddle));

    // Idle: nothing repaints the page, and the zero frame stays.
    Smear();
    RunProgramLoop(300);
    EXPECT_EQ(Image().At(kZero.rpmEnd.x, kZero.rpmEnd.y), kGarbage) << "no repaint while idle";
    plat::InvalidateRect(dash_, nullptr, 0);
    plat::UpdateWindow(dash_);
    EXPECT_TRUE(Shows(kZero)) << "a paint asked for by the system still shows the zero frame";

    // The unit answers again after "Connect": its frame comes back.
    unit_->SetFaults(unitsim::Faults{});
    ASSERT_TRUE(LoopUntilShown(kMiddle));
}

// Release 3.01 against a unit of its firmware, whose frame holds one signed 16-bit
// injector duty in bytes 18-19 (22 bytes, no knock count).
class EarlierDashboardWithUnit : public DashboardWithUnit {
protected:
    void SetUp() override {
        gRelease = RELEASE_301;
        unitsim::Options options;
        options.firmware = unitsim::FIRMWARE_301;
        options.identity.swVersion = unitsim::FirmwareVersion(unitsim::FIRMWARE_301);
        StartWithUnit(options);
    }
    void TearDown() override {
        DashboardWithUnit::TearDown();
        gRelease = RELEASE_601;
    }
    static std::array<uint8_t, 24> DutyFrame(int16_t rpm, int16_t duty) {
        std::array<uint8_t, 24> bytes{};
        std::memcpy(bytes.data() + 2, &rpm, 2);
        std::memcpy(bytes.data() + 18, &duty, 2);
        return bytes;
    }
};

// The duty word as sent, beyond a byte's range either way: the panel prints it and
// the Duty % needle (0..100 over 300 degrees) stands at 30 + 3 x duty degrees:
// 300 at 930 = 2 x 360 + 210 degrees, -5 at 15 (not at 75 and 30, those of 255 and 0).
TEST_F(EarlierDashboardWithUnit, TheDutyWordReachesThePanelAndTheGaugeAsSent) {
    struct DutyCase {
        int16_t rpm, duty;
        Shown shown;
        const char* text;
    };
    const DutyCase cases[] = {
        {5000, 300, {5000, 0, 0, {140, 24}, {212, 643}, {558, 476}}, "300"},
        {2500, -5, {2500, 0, 0, {37, 102}, {212, 643}, {485, 652}}, "-5"},
    };
    for (const DutyCase& c : cases) {
        SCOPED_TRACE(c.text);
        unit_->SetLiveFrame(DutyFrame(c.rpm, c.duty));
        ASSERT_TRUE(LoopUntilShown(c.shown));
        EXPECT_EQ(gLiveFrame.injDuty, c.duty);
        char text[32] = "";
        plat::GetWindowText(gLiveValueControls[9], text, sizeof text);
        EXPECT_STREQ(text, c.text) << "the panel's duty";
    }
}

}  // namespace
