// The real program with the stand-in unit as COM1: the unit found and identified,
// its calibration downloaded into the model and the pages, live values on the panel,
// the poll cadence and the upload of an edit, automapping on the MAF Emulation page;
// and the unit lost while connected.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/page_switching.h"
#include "app/services/page_numbers.h"
#include "app/services/page_state.h"
#include "link/automap.h"
#include "link/block_transfer.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "platform/ui/messages.h"
#include "program_fixture.h"
#include "tools/unit-sim/unit_sim.h"
#include "unit_requests.h"

namespace {

std::string TextOf(plat::Hwnd hwnd) {
    char text[256] = "";
    plat::GetWindowText(hwnd, text, sizeof text);
    return text;
}

class ProgramWithUnit : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        unitsim::Options options;
        options.identity.serial = {12, 34, 56, 78, 90, 11, 22};
        options.identity.hwVersion = 4;
        options.identity.swVersion = 17;
        unit_ = std::make_unique<unitsim::UnitSim>(options);
        ASSERT_TRUE(unit_->Start());
        StoreUnitCalibration();
        setenv("TARNWICK_COM1", unit_->DevicePath(), 1);
        StartProgram();
    }
    // The unit holds a calibration of its own, in its wire form.
    void StoreUnitCalibration() {
        HeaderBlock header{};
        header.MAP_00V = 1024;
        header.MAP_05V = 573;
        header.MAP_LO = 411;  // the axis as the Parameters page derives it from the bar limits
        header.MAP_HI = 2702;
        header.MAP_BAR_LO = -68;
        header.MAP_BAR_HI = 186;
        header.O2FB_Target = 1400;
        header.o2fbMaxLoadRaw = 1024;
        header.REV2x_OFFTHROTTLE = 2048;  // 50 %, at the precision its control shows
        header.MAP_UNITS = 1;
        header.THROTTLE_LO = 410;
        header.THROTTLE_HI = 3686;
        header.KNOCKFUEL = 14;
        header.REV_DIV = RevDivToWire(10);
        header.ACC_MAX = AccMaxToWire(3);
        unit_->SetBlockImage(unitsim::BLOCK_HEADER, &header, sizeof header);
        int16_t emap[MAP_CELLS] = {};
        emap[0] = 2222;
        unit_->SetBlockImage(unitsim::BLOCK_EMAP, emap, sizeof emap);
        int16_t fmap[MAP_CELLS];
        for (int16_t& cell : fmap) cell = FuelCellToWire(-10);
        unit_->SetBlockImage(unitsim::BLOCK_FMAP, fmap, sizeof fmap);
    }
    std::unique_ptr<unitsim::UnitSim> unit_;
};

TEST_F(ProgramWithUnit, FindsTheUnitDownloadsItAndShowsLiveValues) {
    RunProgramLoop(1000);
    ASSERT_EQ(gConnected, 1) << "identified within a second";
    EXPECT_EQ(TextOf(gMainWindow), "Corvane 6.01    K4T serial# 12345678901122 HW.Ver:04 SW.Ver:17");
    EXPECT_EQ(gHeader.KNOCKFUEL, 14);
    EXPECT_EQ(gHeader.REV_DIV, 10);
    EXPECT_EQ(gHeader.ACC_MAX, 3);
    EXPECT_EQ(gHeader.O2FB_Target, 1400) << "the download's defaults";
    EXPECT_EQ(gHeader.MAP_BAR_LO, -68);
    EXPECT_EQ(gEMap[0], 2222);
    EXPECT_EQ(gFMap[479], -10);
    for (int i = 0; i < gParametersControls.table->count; i++) {
        if (gParametersControls.table->rows[i].word == HEADER_WORD(KNOCKFUEL) &&
            gParametersControls.table->rows[i].kind == PAGE_EDIT && gParametersControls.handles[i] != nullptr) {
            EXPECT_EQ(TextOf(gParametersControls.handles[i]), "14") << "the pages show the unit's values";
        }
    }
    EXPECT_EQ(TextOf(gConnectionLine), "connected");
    EXPECT_EQ(TextOf(gLiveValueControls[0]), std::to_string(gLiveFrame.rpm));
    EXPECT_NE(TextOf(gLiveValueControls[1]), "n/a");
    EXPECT_FALSE(plat::IsWindowEnabled(gConnectButton));

    unit_->TakeRequests();
    RunProgramLoop(1000);
    std::vector<unitsim::Request> second = unit_->TakeRequests();
    int polls = CountCommand(second, CMD_READ_LIVE);
    // One poll per 20-ms tick; a tick missed on a busy machine is skipped, never queued.
    EXPECT_GE(polls, 30) << "polls every 20 ms";
    EXPECT_LE(polls, 52);
    EXPECT_EQ(static_cast<int>(second.size()), polls) << "nothing is uploaded after a complete download";
}

TEST_F(ProgramWithUnit, AnEditedCellReachesTheUnitWithinAboutASecond) {
    RunProgramLoop(600);
    ASSERT_EQ(gConnected, 1);
    unit_->TakeRequests();
    gEMap[100] = 3333;
    RunProgramLoop(1800);
    std::vector<unitsim::Request> requests = unit_->TakeRequests();
    ASSERT_EQ(CountCommand(requests, CMD_WRITE_EMAP), 1);
    std::vector<uint8_t> image = unit_->BlockImage(unitsim::BLOCK_EMAP);
    int16_t cell;
    std::memcpy(&cell, image.data() + 200, 2);
    EXPECT_EQ(cell, 3333);
}

TEST_F(ProgramWithUnit, NothingIsUploadedWhileAutomapping) {
    RunProgramLoop(600);
    ASSERT_EQ(gConnected, 1);
    gAutomapOn = gTraceOn = 1;  // as the automapping button sets them
    gEMap[100] = 3333;
    unit_->TakeRequests();
    RunProgramLoop(1500);
    EXPECT_EQ(CountCommand(unit_->TakeRequests(), CMD_WRITE_EMAP), 0);
}

TEST_F(ProgramWithUnit, AutomappingOnTheMafEmulationPageFoldsTheLiveFrames) {
    RunProgramLoop(600);
    ASSERT_EQ(gConnected, 1);
    SwitchPage(PAGE_MAF_EMULATION);
    gAutomapOn = gTraceOn = 1;  // as the automapping button sets them
    RunProgramLoop(500);
    long long samples = 0;
    for (int32_t n : gAutomapCount) samples += n;
    EXPECT_GT(samples, 0) << "the tick runs the automapping step";
    std::memset(gAutomapCount, 0, sizeof gAutomapCount);
    std::memset(gAutomapSum, 0, sizeof gAutomapSum);
}

TEST_F(ProgramWithUnit, UnpluggedUnitLeavesThePanelNotConnectedAndConnectEnabled) {
    RunProgramLoop(600);
    ASSERT_EQ(gConnected, 1);
    unit_->Unplug();
    RunProgramLoop(300);
    EXPECT_EQ(gLinkIdle, 1);
    EXPECT_EQ(TextOf(gConnectionLine), "not connected");
    EXPECT_EQ(TextOf(gLiveValueControls[0]), "n/a");
    EXPECT_TRUE(plat::IsWindowEnabled(gConnectButton));
    EXPECT_EQ(TextOf(gMainWindow).substr(0, 20), "Corvane 6.01    K4T ") << "the title keeps the unit";

    unitsim::UnitSim back;
    ASSERT_TRUE(back.Start());
    setenv("TARNWICK_COM1", back.DevicePath(), 1);
    plat::SendMessage(gMainWindow, plat::WM_COMMAND, plat::MAKEWPARAM(0, plat::BN_CLICKED),
                      reinterpret_cast<intptr_t>(gConnectButton));
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
    RunProgramLoop(500);
    EXPECT_EQ(gConnected, 1);
    EXPECT_FALSE(plat::IsWindowEnabled(gConnectButton));
}

}  // namespace
