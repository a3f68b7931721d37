// The log viewer's window: the view state derived at every message, the paint of an
// empty, short and long log, the time axis, the stacking of the shown plots, the
// mouse, "Crop Log File" through the viewer's selection, and the two channel menus
// with their check marks and toggles.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "log_view_fixture.h"
#include "logging/log_file.h"
#include "logging/log_operations.h"
#include "platform/ui/menus.h"
#include "platform/ui/message_loop.h"
#include "resources/command_ids.h"

namespace {

class LogViewer : public LogViewTest {};

// What the picture must hold with no plot: white, and the time labels of the log.
void DrawTimeLabels(Reference* reference, int count, int step, const std::vector<std::string>& labels) {
    for (size_t j = 0; j < labels.size(); j++) {
        int x = 50 + static_cast<int>(static_cast<int64_t>(j) * step * kPlotW / count);
        reference->TimeLabel(x, labels[j]);
    }
}

TEST_F(LogViewer, TheViewStateIsDerivedFromTheWindowAndTheLogAtEveryMessage) {
    gLogCount = 1480;
    gLogAnchorX = 100;
    gLogCursorX = 370;
    plat::SendMessage(Viewer(), plat::WM_NULL, 0, 0);
    EXPECT_EQ(gLogAnchorIndex, 200);
    EXPECT_EQ(gLogCursorIndex, 740);
    EXPECT_EQ(gLogSelLeftX, 100);
    EXPECT_EQ(gLogSelRightX, 370);
    EXPECT_EQ(gLogSelFirst, 200);
    EXPECT_EQ(gLogSelLast, 740);
    // Another log keeps the columns, which now map to its records.
    gLogCount = 740;
    plat::SendMessage(Viewer(), plat::WM_NULL, 0, 0);
    EXPECT_EQ(gLogAnchorX, 100);
    EXPECT_EQ(gLogCursorIndex, 370);
    EXPECT_EQ(gLogSelFirst, 100);
}

// An empty log shows the viewer without plots: white and the one label 0, as ten
// records do, whatever the window held before.
TEST_F(LogViewer, AnEmptyLogShowsTheViewerWithoutPlotsAndCompletesThePaint) {
    Smear();
    Reference onlyZero;
    onlyZero.TimeLabel(50, "0");
    EXPECT_TRUE(SameRegion(Painted(), onlyZero, 0, 0, kViewW, kViewH));
    // A paint left unfinished would be asked for again as soon as the queue is empty.
    plat::Msg msg{};
    for (int k = 0; k < 100 && plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE); k++) {
        ASSERT_FALSE(msg.message == plat::WM_PAINT && msg.hwnd == Viewer()) << "no further paint request";
        plat::DispatchMessage(&msg);
    }
    Smear();
    EXPECT_EQ(plat::SendMessage(Viewer(), plat::WM_ERASEBKGND, 0, 0), 0);
    EXPECT_EQ(plat::GetWindowImage(Viewer()).At(400, 300), kGarbage) << "the erase message erases nothing";
}

// A log file without records, read while the viewer shows the plots of a log read
// before: what is shown is the log now held, the viewer without plots.
TEST_F(LogViewer, AnEmptyLogFileReadOverAShownLogLeavesNoPlotOfIt) {
    const struct {
        const char* what;
        const char* text;
    } files[] = {
        {"the two header lines alone",
         "CORVANE_LOG_FILE_Ver 5.0\r\n  RPM     BOOST     THROTTLE   MAFIn     MAFOut    FuelCorr    TEMP      AFR     "
         "SPEED    INJ.DUTY  KNOCK  FLAGS   LOAD    IGN   WGDuty\r\n"},
        {"an empty file", ""},
    };
    ShowOnly({&gShowRpm, &gShowBoost});
    Reference onlyZero;
    onlyZero.TimeLabel(50, "0");
    const std::string path = (folder_.path() / "empty.log").string();
    for (const auto& file : files) {
        MakeLog(400, [](int i, LogRecord& r) { r.rpm = 20 * i; });
        ASSERT_EQ(Painted().At(400, 10), kBlack) << "the first plot's frame";
        std::ofstream(path, std::ios::binary) << file.text;
        ReadLogFile(path.c_str());
        ASSERT_EQ(gLogCount, 0) << file.what;
        EXPECT_TRUE(SameRegion(plat::GetWindowImage(Viewer()), onlyZero, 0, 0, kViewW, kViewH)) << file.what;
    }
}

// Ten records: white and the one label 0, no plot; eleven: the shown plots, still no
// vertical grid line. Every channel off: white and the time labels.
TEST_F(LogViewer, PlotsAreDrawnOnlyFromElevenRecordsAndWithAChannelShown) {
    ShowOnly({&gShowRpm, &gShowBoost, &gShowAfr, &gShowInjDuty, &gShowKnock});
    MakeLog(10, [](int i, LogRecord& r) { r.rpm = 1000 + i; });
    Smear();
    Reference onlyZero;
    onlyZero.TimeLabel(50, "0");
    EXPECT_TRUE(SameRegion(Painted(), onlyZero, 0, 0, kViewW, kViewH)) << "10 records";

    MakeLog(11, [](int i, LogRecord& r) { r.rpm = 1000 + i; });
    plat::PixelImage image = Painted();
    // Five plots: bands of 668 / 5 = 133, plots 113 high.
    for (int k = 0; k < 5; k++) {
        int top = 10 + 133 * k;
        EXPECT_EQ(image.At(400, top), kBlack) << "plot " << k;
        EXPECT_EQ(image.At(400, top + 113), kBlack) << "plot " << k;
        EXPECT_EQ(image.At(400, top + 114), kWhite) << "plot " << k;
        for (int x = 51; x < 790; x++) EXPECT_NE(image.At(x, top + 57), kGridGrey) << "plot " << k << " x " << x;
    }
    EXPECT_TRUE(SameRegion(image, onlyZero, 50, 659, kViewW, kViewH)) << "11 records: one time label";

    ShowOnly({});
    Smear();
    EXPECT_TRUE(SameRegion(Painted(), onlyZero, 0, 0, kViewW, kViewH)) << "no channel shown";
}

TEST_F(LogViewer, TheTimeAxisCountsHundredsOfRecordsInStepsThatGrowWithTheLog) {
    const struct {
        int count, step;
        std::vector<std::string> labels;
    } cases[] = {
        {1500, 100, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"}},
        {1501, 200, {"0", "2", "4", "6", "8", "10", "12", "14"}},
        {3000, 200, {"0", "2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "30"}},
        {3001, 500, {"0", "5", "10", "15", "20", "25", "30"}},
        {60000, 500, {}},
    };
    ShowOnly({&gShowRpm});
    for (auto c : cases) {
        if (c.labels.empty())
            for (int j = 0; j <= 120; j++) c.labels.push_back(std::to_string(5 * j));
        MakeLog(c.count, [](int, LogRecord& r) { r.rpm = 0; });
        plat::PixelImage image = Painted();
        Reference reference;
        DrawTimeLabels(&reference, c.count, c.step, c.labels);
        EXPECT_TRUE(SameRegion(image, reference, 50, 659, kViewW, kViewH)) << c.count << " records";
        // Each label lies under a vertical grid line of the plots, label 0 under the frame.
        for (int x = 51; x < 790; x++) {
            bool line = false;
            for (int j = 1; j <= c.count / c.step; j++) line = line || x == 50 + j * c.step * kPlotW / c.count;
            ASSERT_EQ(image.At(x, 300) == kGridGrey, line) << c.count << " records, x " << x;
        }
    }
}

TEST_F(LogViewer, APressInsideThePlotsPutsAnchorAndCursorOnItsColumnAndADragMovesTheCursor) {
    MakeLog(1480, [](int i, LogRecord& r) { r.rpm = i; });
    Press(50);
    Press(790);
    EXPECT_EQ(gLogAnchorX, 0) << "presses on the plots' edges are ignored";
    EXPECT_EQ(gLogCursorX, 0);
    Press(420);
    EXPECT_EQ(gLogAnchorX, 370);
    EXPECT_EQ(gLogCursorX, 370);
    EXPECT_EQ(gLogCursorIndex, 740) << "derived by the repaint the press asked for";
    DragTo(600);
    EXPECT_EQ(gLogCursorX, 550);
    EXPECT_EQ(gLogSelFirst, 740);
    EXPECT_EQ(gLogSelLast, 1100);
    DragTo(900);
    DragTo(30);
    EXPECT_EQ(gLogCursorX, 550) << "past either end the cursor stays at its last column inside";
    plat::SendMessage(Viewer(), plat::WM_MOUSEMOVE, 0, At(200, 300));
    EXPECT_EQ(gLogCursorX, 550) << "a move without the button";
    // The same drag from right to left gives the same band and records.
    Press(600);
    DragTo(420);
    EXPECT_EQ(gLogSelLeftX, 370);
    EXPECT_EQ(gLogSelRightX, 550);
    EXPECT_EQ(gLogSelFirst, 740);
    EXPECT_EQ(gLogSelLast, 1100);
}

TEST_F(LogViewer, ADoubleClickClearsCursorAndBandSoTheCropDoesNothing) {
    ShowOnly({&gShowRpm});
    MakeLog(200, [](int i, LogRecord& r) { r.rpm = 10 * i; });
    plat::PixelImage plain = Painted();
    Press(300);
    DragTo(500);
    ASSERT_NE(Painted().At(400, 300), plain.At(400, 300)) << "a band";
    plat::SendMessage(Viewer(), plat::WM_LBUTTONDBLCLK, plat::MK_LBUTTON, At(500, 300));
    EXPECT_EQ(gLogAnchorX, 0);
    EXPECT_EQ(gLogCursorX, 0);
    EXPECT_EQ(gLogSelFirst, 0);
    EXPECT_EQ(gLogSelLast, 0);
    Reference name;
    name.Caption(10, "RPM");
    EXPECT_TRUE(SameRegion(plat::GetWindowImage(Viewer()), name, 58, 11, 300, 36)) << "the caption shows the name";
    CropLogToSelection();
    EXPECT_EQ(gLogCount, 200);
}

TEST_F(LogViewer, CropLogFileKeepsTheRecordsOfTheViewersSelection) {
    ShowOnly({&gShowRpm});
    MakeLog(1480, [](int i, LogRecord& r) { r.rpm = i; });
    Press(250);   // column 200: record 400
    DragTo(150);  // column 100: record 200
    CropLogToSelection();
    EXPECT_EQ(gLogCount, 201);
    EXPECT_EQ(gLogRecords[0].rpm, 200);
    EXPECT_EQ(gLogRecords[200].rpm, 400);
    EXPECT_EQ(gLogAnchorX, 0);
    EXPECT_EQ(gLogCursorX, 0);
    EXPECT_EQ(gLogSelRightX, 0);
    // The crop repainted the page: the cropped log without a band.
    plat::PixelImage afterCrop = plat::GetWindowImage(Viewer());
    Smear();
    plat::PixelImage fresh = Painted();
    for (int y = 0; y < kViewH; y++)
        for (int x = 0; x < kViewW; x++) ASSERT_EQ(afterCrop.At(x, y), fresh.At(x, y)) << x << "," << y;
}

// A window narrower than the margins (the page never builds one) has plots of no
// width: it paints, takes no column and reads no record past the log. A cursor left
// past the plots by a wider window reads out nothing.
TEST_F(LogViewer, AWindowWithoutRoomForPlotsPaintsAndSelectsNothing) {
    ShowAllPlotted();
    MakeLog(200, [](int i, LogRecord& r) { r.rpm = 10 * i; });
    plat::Hwnd tiny = plat::CreateWindow("LOGVIEWER", "", plat::WS_CHILD | plat::WS_VISIBLE, 0, 0, 40, 30,
                                         gPageContainer[PAGE_LOG_VIEWER], nullptr, &gProgramResources, nullptr);
    ASSERT_NE(tiny, nullptr);
    gLogAnchorX = 300;
    gLogCursorX = 700;
    plat::InvalidateRect(tiny, nullptr, 0);
    plat::UpdateWindow(tiny);
    EXPECT_EQ(gLogCursorIndex, 0) << "no plot width: every column maps to record 0";
    plat::SendMessage(tiny, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, At(20, 10));
    EXPECT_EQ(gLogCursorX, 700) << "no column to press on";
    plat::DestroyWindow(tiny);
    // The page's own viewer with the cursor past its plots: 200 x 2000 / 740 = 540.
    ShowOnly({&gShowRpm});
    gLogCursorX = 2000;
    Reference name;
    name.Caption(10, "RPM");
    EXPECT_TRUE(SameRegion(Painted(), name, 58, 11, 300, 36)) << "the name, not record 540";
    EXPECT_EQ(gLogCursorIndex, 540);
}

// Watches the modal loop from a timer: notes the pop-up's place, its items and their
// check marks, then chooses an item or closes the menu.
struct MenuWatch {
    int seen = 0;
    plat::Rect rect{};
    char text[1024] = "";
    std::vector<int> checks;
    uint16_t choose = 0;
};
MenuWatch sWatch;

const uint16_t kChannelCommands[] = {
    ID_CHANNEL_RPM,          ID_CHANNEL_BOOST,         ID_CHANNEL_THROTTLE, ID_CHANNEL_MAF_IN,    ID_CHANNEL_MAF_OUT,
    ID_CHANNEL_TEMPERATURE,  ID_CHANNEL_AFR,           ID_CHANNEL_SPEED,    ID_CHANNEL_INJ_DUTY,  ID_CHANNEL_WG_DUTY,
    ID_CHANNEL_INJ_PULSE,    ID_CHANNEL_RPM_PER_SPEED, ID_CHANNEL_KNOCK,    ID_CHANNEL_FUEL_CORR, ID_CHANNEL_ECU_LOAD,
    ID_CHANNEL_ECU_IGNITION, ID_CHANNEL_LS_SWITCHES};

void WatchMenu(plat::Hwnd, uint32_t, uintptr_t, uint32_t) {
    if (plat::GetActiveModalKind() != plat::MODAL_POPUP_MENU) return;
    sWatch.seen++;
    plat::GetActiveModalRect(&sWatch.rect);
    plat::GetActiveModalText(sWatch.text, sizeof sWatch.text);
    sWatch.checks.clear();
    for (uint16_t command : kChannelCommands) sWatch.checks.push_back(plat::ActiveMenuItemChecked(command));
    if (sWatch.choose)
        plat::ChooseActiveMenuItem(sWatch.choose);
    else
        plat::CloseActiveModal(0);
}

class LogViewerMenu : public LogViewer {
protected:
    void SetUp() override {
        LogViewer::SetUp();
        plat::SetTimer(gMainWindow, 77, 20, WatchMenu);
    }
    void TearDown() override {
        plat::KillTimer(gMainWindow, 77);
        LogViewer::TearDown();
    }
    // A right click with the pointer at (x, y) of the screen, and the chosen item's
    // command delivered.
    static void RightClick(uint16_t choose) {
        sWatch = MenuWatch{};
        sWatch.choose = choose;
        plat::SetCursorPos(320, 240);
        plat::SendMessage(Viewer(), plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, At(100, 100));
        plat::PumpMessages();
    }
};

const char kOwnLogMenu[] =
    "RPM\nBOOST\nFUEL correction\nMAF "
    "In\nMAFOut\n-\nThrottle\nTemperature\nAFR\nSpeed\nInj.Duty\nInj.Pulse\nWG.Duty\n-\n"
    "RPM/Speed\nKnock\nLS Switches\n-\nECU: LOAD\nECU: IGNITION";
const char kMdlLogMenu[] = "RPM\nBOOST\nThrottle\nAir Flow\nIgnition\nLoad";

TEST_F(LogViewerMenu, AnOwnLogsMenuChecksEveryPlottedChannelShownButNeverLsSwitches) {
    MakeLog(200, [](int i, LogRecord& r) { r.rpm = 10 * i; });
    ShowOnly({&gShowRpm, &gShowAfr, &gShowEcuIgnition, &gShowLsSwitches});
    RightClick(0);
    ASSERT_EQ(sWatch.seen, 1);
    EXPECT_STREQ(sWatch.text, kOwnLogMenu);
    EXPECT_EQ(sWatch.rect.left, 320) << "the menu's corner at the pointer";
    EXPECT_EQ(sWatch.rect.top, 240);
    const std::vector<int> checks = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    EXPECT_EQ(sWatch.checks, checks);
    EXPECT_EQ(plat::CountQueuedMessages(Viewer(), plat::WM_COMMAND), 0) << "a closed menu sends nothing";
}

TEST_F(LogViewerMenu, AMdlLogsMenuHasItsSixChannelsCheckedAsShown) {
    MakeLog(200, [](int i, LogRecord& r) { r.rpm = 10 * i; });
    gLogIsMdl = 1;
    ShowMdlChannels();
    gShowThrottle = 0;
    gShowAfr = 1;  // not in this menu: not found, no harm
    RightClick(0);
    ASSERT_EQ(sWatch.seen, 1);
    EXPECT_STREQ(sWatch.text, kMdlLogMenu);
    const std::vector<int> checks = {1, 1, 0, 1, -1, 1, -1, -1, -1, -1, -1, -1, -1, 1, -1, -1, -1};
    EXPECT_EQ(sWatch.checks, checks);
}

TEST_F(LogViewerMenu, ChoosingAChannelTogglesItAndRepaintsWhileLsSwitchesChangesNoPixel) {
    ShowOnly({&gShowRpm});
    MakeLog(200, [](int i, LogRecord& r) {
        r.rpm = 10 * i;
        r.speed = i / 2;
    });
    Painted();
    RightClick(ID_CHANNEL_SPEED);
    EXPECT_EQ(gShowSpeed, 1);
    // Two plots now: bands of 334, the second plot at top 344.
    plat::PixelImage two = plat::GetWindowImage(Viewer());
    EXPECT_EQ(two.At(400, 344), kBlack);
    EXPECT_EQ(two.At(400, 344 + 314), kBlack);
    Reference speedCaption;
    speedCaption.Caption(344, "Speed kmph");
    EXPECT_TRUE(SameRegion(two, speedCaption, 58, 345, 300, 370));
    RightClick(ID_CHANNEL_LS_SWITCHES);
    EXPECT_EQ(gShowLsSwitches, 1);
    plat::PixelImage after = plat::GetWindowImage(Viewer());
    for (int y = 0; y < kViewH; y++)
        for (int x = 0; x < kViewW; x++) ASSERT_EQ(after.At(x, y), two.At(x, y)) << x << "," << y;
    RightClick(0);
    EXPECT_EQ(sWatch.checks[7], 1) << "Speed is checked now";
    EXPECT_EQ(sWatch.checks[16], 0) << "LS Switches never is";
    RightClick(ID_CHANNEL_SPEED);
    EXPECT_EQ(gShowSpeed, 0);
}

TEST_F(LogViewerMenu, ARightClickOpensTheMenuAlsoWithAnEmptyLog) {
    RightClick(0);
    EXPECT_EQ(sWatch.seen, 1);
}

TEST_F(LogViewer, EveryToggleCommandFlipsItsChannelAndOtherCommandsPassToTheDefault) {
    for (size_t k = 0; k < std::size(kChannelCommands); k++) {
        ShowOnly({});
        uintptr_t wParam = plat::MAKEWPARAM(kChannelCommands[k], 0);
        EXPECT_EQ(plat::SendMessage(Viewer(), plat::WM_COMMAND, wParam, 0), 0);
        EXPECT_EQ(*kAllFlags[k], 1) << kChannelCommands[k];
        plat::SendMessage(Viewer(), plat::WM_COMMAND, wParam, 0);
        EXPECT_EQ(*kAllFlags[k], 0) << kChannelCommands[k];
    }
    ShowOnly({&gShowRpm});
    plat::SendMessage(Viewer(), plat::WM_COMMAND, plat::MAKEWPARAM(ID_CROP_LOG_FILE, 0), 0);
    for (size_t k = 0; k < std::size(kAllFlags); k++) EXPECT_EQ(*kAllFlags[k], k == 0 ? 1 : 0);
}

}  // namespace
