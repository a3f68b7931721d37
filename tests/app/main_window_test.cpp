// The main window as start-up builds it: configuration files, title, layout, the
// status lines and the timers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/live_panel.h"
#include "app/services/page_state.h"
#include "app/services/status_lines.h"
#include "app/window_placement.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "model/setting_keys.h"
#include "program_fixture.h"

namespace {

std::string TextOf(plat::Hwnd hwnd) {
    char text[256] = "";
    plat::GetWindowText(hwnd, text, sizeof text);
    return text;
}

// The window's rectangle in its parent's client coordinates.
plat::Rect PlaceOf(plat::Hwnd hwnd) {
    plat::Rect r;
    plat::GetWindowRect(hwnd, &r);
    plat::Point topLeft{r.left, r.top}, bottomRight{r.right, r.bottom};
    plat::ScreenToClient(plat::GetParent(hwnd), &topLeft);
    plat::ScreenToClient(plat::GetParent(hwnd), &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void ExpectPlace(plat::Hwnd hwnd, int x, int y, int w, int h, const std::string& what) {
    plat::Rect r = PlaceOf(hwnd);
    EXPECT_EQ(r.left, x) << what;
    EXPECT_EQ(r.top, y) << what;
    EXPECT_EQ(r.right - r.left, w) << what;
    EXPECT_EQ(r.bottom - r.top, h) << what;
}

using MainWindow = ProgramTest;

TEST_F(MainWindow, ConfigurationFilesAreReadInOrderOverTheStartupValues) {
    folder_.Write("default.cfg", "KNOCKFUEL:3\r\nSPD_DIV:77\r\n");
    folder_.Write("workmap.cfg", "KNOCKFUEL:9\r\n");
    StartProgram();
    EXPECT_EQ(gHeader.KNOCKFUEL, 9);
    EXPECT_EQ(gHeader.SPD_DIV, 77);
    EXPECT_EQ(gHeader.MAP_00V, 1024);
    for (int i = 0; i < gParametersControls.table->count; i++) {
        if (gParametersControls.table->rows[i].word == HEADER_WORD(KNOCKFUEL) &&
            gParametersControls.table->rows[i].kind == PAGE_EDIT) {
            EXPECT_EQ(TextOf(gParametersControls.handles[i]), "9");
        }
    }
}

TEST_F(MainWindow, FirstStartShowsTitleNotConnectedAndIsCentred) {
    StartProgram();
    EXPECT_EQ(TextOf(gMainWindow), "Corvane 6.01    ");
    for (plat::Hwnd field : gLiveValueControls) EXPECT_EQ(TextOf(field), "n/a");
    EXPECT_EQ(TextOf(gConnectionLine), "not connected");
    plat::Rect outer, client;
    CenterWindowOnScreen(gMainWindow);  // again, now that the window's frame is final
    plat::GetWindowRect(gMainWindow, &outer);
    plat::GetClientRect(gMainWindow, &client);
    EXPECT_EQ(client.right, 1008);
    EXPECT_EQ(client.bottom, 702);
    int sw = plat::GetSystemMetrics(plat::SM_CXSCREEN), sh = plat::GetSystemMetrics(plat::SM_CYSCREEN);
    EXPECT_EQ(outer.left, sw / 2 - (outer.right - outer.left) / 2);
    EXPECT_EQ(outer.top, sh / 2 - (outer.bottom - outer.top) / 2);
    SetTitleStatus("K4T serial# 00000000000001 HW.Ver:01 SW.Ver:01");
    EXPECT_EQ(TextOf(gMainWindow), "Corvane 6.01    K4T serial# 00000000000001 HW.Ver:01 SW.Ver:01");
}

TEST_F(MainWindow, PageButtonsPanelAndConnectStandWhereTheLayoutSays) {
    StartProgram();
    const int pages[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
    for (int i = 0; i < 10; i++) ExpectPlace(gPageButton[pages[i]], 10, 16 + 26 * i, 180, 24, "page button " + std::to_string(i));
    EXPECT_EQ(gPageButton[9], nullptr);
    EXPECT_EQ(TextOf(gPageButton[10]), "Log Viewer");
    EXPECT_EQ(TextOf(gPageButton[8]), "LS Switches");
    for (int k = 0; k < LIVE_VALUE_COUNT; k++) ExpectPlace(gLiveValueControls[k], 100, 8 + 20 * k, 50, 20, "value " + std::to_string(k));
    ExpectPlace(plat::GetParent(gLiveValueControls[0]), 10, 332, 180, 348, "panel frame");
    ExpectPlace(gConnectionLine, 10, 276, 150, 20, "connection line");
    ExpectPlace(gActivityLine, 10, 304, 150, 20, "activity line");
    ExpectPlace(gConnectButton, 10, 682, 180, 20, "Connect");
    ExpectPlace(gPageContainer[PAGE_PARAMETERS], 200, 6, 804, 680, "page 1");
    ExpectPlace(gPageContainer[PAGE_FUEL_CORRECTION], 200, 6, 804, 691, "page 3");
    ExpectPlace(gPageContainer[PAGE_DASHBOARD], 200, 6, 804, 690, "page 11");
}

TEST_F(MainWindow, StatusLinesShowWhatTheLogicWrites) {
    StartProgram();
    SetStatusLine(STATUS_ACTIVITY_LINE, "(uploading e-map...)");
    EXPECT_EQ(TextOf(gActivityLine), "(uploading e-map...)");
    SetStatusLine(STATUS_CONNECTION_LINE, "Search COM3...");
    EXPECT_EQ(TextOf(gConnectionLine), "Search COM3...");
}

TEST_F(MainWindow, TheTimersRunTheSearchAndThePageReader) {
    StartProgram();
    gHeader.KNOCKFUEL = 0;
    for (int i = 0; i < gParametersControls.table->count; i++)
        if (gParametersControls.table->rows[i].word == HEADER_WORD(KNOCKFUEL))
            plat::SetWindowText(gParametersControls.handles[i], "17");
    RunProgramLoop(1300);
    EXPECT_EQ(TextOf(gConnectionLine), "Search COM0...") << "timer 1 searched port 0";
    EXPECT_EQ(TextOf(gActivityLine), "COM0: FAILED");
    EXPECT_EQ(gHeader.KNOCKFUEL, 17) << "timer 2 applied the page shown";
}

TEST(LivePanel, SwitchStatesAsLetters) {
    const std::pair<unsigned, const char*> cases[] = {{5, "A.C."}, {15, "ABCD"}, {0, "...."}, {240, "...."}, {8, "...D"}};
    for (const auto& [states, text] : cases) {
        char out[5];
        FormatSwitchStates(states, out);
        EXPECT_STREQ(out, text) << states;
    }
}

}  // namespace

namespace {

TEST_F(MainWindow, LivePanelShowsEveryValueOfTheFrame) {
    StartProgram();
    gHeader.AFR_0V = 1000;
    gHeader.AFR_5V = 2000;
    gLiveFrame = LiveFrame{};
    gLiveFrame.switchStates = 5;
    gLiveFrame.rpm = 3250;
    gLiveFrame.mapRaw = 1475;
    gLiveFrame.mafInRaw = 819;
    gLiveFrame.mafOutRaw = 4095;
    gLiveFrame.fuelCorr = -12;
    gLiveFrame.throttleRaw = 2048;
    gLiveFrame.afrRaw = 4095;
    gLiveFrame.speed = 88;
    gLiveFrame.injDuty = 200;
    gLiveFrame.knockRaw = 410;
    gConnected = 1;
    RefreshLivePanel();
    const char* expected[LIVE_VALUE_COUNT] = {"3250", "0.50", "1.00", "5.00", "-12%", "50%",
                                              "0",    "20.0", "88",   "200",  "0.50", "A.C."};
    for (int k = 0; k < LIVE_VALUE_COUNT; k++) EXPECT_EQ(TextOf(gLiveValueControls[k]), expected[k]) << "field " << k;
    EXPECT_EQ(TextOf(gConnectionLine), "connected");
    gConnected = 0;
    RefreshLivePanel();
    EXPECT_EQ(TextOf(gLiveValueControls[0]), "n/a");
    EXPECT_EQ(TextOf(gConnectionLine), "not connected");
}

// The panel's new texts reach the screen together, after the last is set: the first
// value field is not yet painted when the connection line is written.
TEST_F(MainWindow, LivePanelShowsItsTextsInOnePaint) {
    StartProgram();
    plat::PumpMessages();
    for (plat::Hwnd field : gLiveValueControls) plat::WatchScreenPaints(field);
    static int sFirstFieldPaints = -1;
    static void (*sShow)(StatusLine, const char*) = nullptr;
    sShow = gStatusLineSink;
    gStatusLineSink = [](StatusLine line, const char* text) {
        sFirstFieldPaints = plat::ScreenPaints(gLiveValueControls[0], nullptr);
        sShow(line, text);
    };
    gLiveFrame = LiveFrame{};
    gLiveFrame.rpm = 3250;
    gLiveFrame.speed = 88;
    gConnected = 1;
    RefreshLivePanel();
    gStatusLineSink = sShow;
    gConnected = 0;
    gLiveFrame = LiveFrame{};
    EXPECT_EQ(sFirstFieldPaints, 0);
    for (plat::Hwnd field : gLiveValueControls) EXPECT_EQ(plat::ScreenPaints(field, nullptr), 1) << field;
    EXPECT_EQ(TextOf(gLiveValueControls[0]), "3250");
}

}  // namespace
