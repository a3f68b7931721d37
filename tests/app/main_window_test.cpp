// The main window as start-up builds it: configuration files, title, layout, the
// live-value panel and its status lines, input in the order it came, and the timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "app/live_panel.h"
#include "window_state/page_state.h"
#include "window_state/status_lines.h"
#include "app/window_placement.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "model/setting_keys.h"
#include "platform/gdi/painting.h"
#include "views/palette.h"
#include "program_fixture.h"
#include "wait.h"

namespace {

// Reads through a 256-byte buffer that starts empty, so text longer than 255 characters comes back
// cut, and a window that writes nothing gives an empty string.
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
    // GetWindowRect gives screen coordinates. Each corner is mapped into the parent's client space
    // on its own, so the returned rectangle keeps the window's width and height.
    plat::ScreenToClient(plat::GetParent(hwnd), &topLeft);
    plat::ScreenToClient(plat::GetParent(hwnd), &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Checks position and size rather than corners. The what text names the control, so a failure
// inside a loop says which control it was.
void ExpectPlace(plat::Hwnd hwnd, int x, int y, int w, int h, const std::string& what) {
    plat::Rect r = PlaceOf(hwnd);
    EXPECT_EQ(r.left, x) << what;
    EXPECT_EQ(r.top, y) << what;
    EXPECT_EQ(r.right - r.left, w) << what;
    EXPECT_EQ(r.bottom - r.top, h) << what;
}

using MainWindow = ProgramTest;

// The later file wins word by word. KNOCKFUEL is 3 after default.cfg and 9 after workmap.cfg.
// SPD_DIV appears only in default.cfg and stays 77. MAP_00V is in neither file and keeps its
// start-up value of 1024.
TEST_F(MainWindow, ConfigurationFilesAreReadInOrderOverTheStartupValues) {
    folder_.Write("default.cfg", "KNOCKFUEL:3\r\nSPD_DIV:77\r\n");
    folder_.Write("workmap.cfg", "KNOCKFUEL:9\r\n");
    StartProgram();
    EXPECT_EQ(gHeader.KNOCKFUEL, 9);
    EXPECT_EQ(gHeader.SPD_DIV, 77);
    EXPECT_EQ(gHeader.MAP_00V, 1024);
    // The Parameters page must show the merged value too, so every edit row bound to KNOCKFUEL
    // that has a created control is checked for the text 9.
    for (int i = 0; i < gParametersControls.table->count; i++) {
        if (gParametersControls.table->rows[i].word == HEADER_WORD(KNOCKFUEL) &&
            gParametersControls.table->rows[i].kind == PAGE_EDIT &&
            gParametersControls.handles[i] != nullptr) {
            EXPECT_EQ(TextOf(gParametersControls.handles[i]), "9");
        }
    }
}

TEST_F(MainWindow, FirstStartShowsTitleNotConnectedAndIsCentred) {
    StartProgram();
    // The title is the program name followed by four spaces; status text set later is appended
    // after them, as the last check shows.
    EXPECT_EQ(TextOf(gMainWindow), "Corvane 6.01    ");
    for (plat::Hwnd field : gLiveValueControls) EXPECT_EQ(TextOf(field), "n/a");
    EXPECT_EQ(TextOf(gConnectionLine), "not connected");
    plat::Rect outer, client;
    plat::GetWindowRect(gMainWindow, &outer);
    plat::GetClientRect(gMainWindow, &client);
    // The client area is fixed at 1008 by 702. The outer rectangle adds the frame and is used only
    // for the centring check.
    EXPECT_EQ(client.right, 1008);
    EXPECT_EQ(client.bottom, 702);
    int sw = plat::GetSystemMetrics(plat::SM_CXSCREEN), sh = plat::GetSystemMetrics(plat::SM_CYSCREEN);
    // Centring uses integer halves: on a 1920-pixel screen, a 1024-pixel-wide window gives 960 -
    // 512 = 448.
    EXPECT_EQ(outer.left, sw / 2 - (outer.right - outer.left) / 2);
    EXPECT_EQ(outer.top, sh / 2 - (outer.bottom - outer.top) / 2);
    SetTitleStatus("K4T serial# 00000000000001 HW.Ver:01 SW.Ver:01");
    EXPECT_EQ(TextOf(gMainWindow), "Corvane 6.01    K4T serial# 00000000000001 HW.Ver:01 SW.Ver:01");
}

TEST_F(MainWindow, PageButtonsPanelAndConnectStandWhereTheLayoutSays) {
    StartProgram();
    // Page 9 has no button, so the ten buttons are pages 1 to 8, 10 and 11, stacked 26 pixels
    // apart from y 16. The last one, page 11, is at 16 + 26 * 9 = 250.
    const int pages[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
    for (int i = 0; i < 10; i++) ExpectPlace(gPageButton[pages[i]], 10, 16 + 26 * i, 180, 24, "page button " + std::to_string(i));
    EXPECT_EQ(gPageButton[9], nullptr);
    EXPECT_EQ(TextOf(gPageButton[10]), "Log Viewer");
    EXPECT_EQ(TextOf(gPageButton[8]), "LS Switches");
    // Value fields sit at x 100 inside the panel frame, one per 20-pixel row from y 8, so field 3
    // starts at 8 + 20 * 3 = 68.
    for (int k = 0; k < LIVE_VALUE_COUNT; k++) ExpectPlace(gLiveValueControls[k], 100, 8 + 20 * k, 50, 20, "value " + std::to_string(k));
    // The fields' parent is the panel frame, placed below the status lines at (10, 332) and sized
    // 180 by 348.
    ExpectPlace(plat::GetParent(gLiveValueControls[0]), 10, 332, 180, 348, "panel frame");
    // The status lines are centred at x 85 like the rest, and wide enough for every text.
    ExpectPlace(gConnectionLine, 2, 276, 166, 20, "connection line");
    ExpectPlace(gActivityLine, 2, 304, 166, 20, "activity line");
    ExpectPlace(gConnectButton, 10, 682, 180, 20, "Connect");
    // Every page container starts at (200, 6) and is 804 wide, but heights differ by page: 680 for
    // page 1, 691 for page 3 and 690 for page 11.
    ExpectPlace(gPageContainer[PAGE_PARAMETERS], 200, 6, 804, 680, "page 1");
    ExpectPlace(gPageContainer[PAGE_FUEL_CORRECTION], 200, 6, 804, 691, "page 3");
    ExpectPlace(gPageContainer[PAGE_DASHBOARD], 200, 6, 804, 690, "page 11");
}

TEST_F(MainWindow, StatusLinesShowWhatTheLogicWrites) {
    StartProgram();
    // Each StatusLine value goes to its own control, so the activity text lands in gActivityLine
    // and the connection text in gConnectionLine.
    SetStatusLine(STATUS_ACTIVITY_LINE, "(uploading e-map...)");
    EXPECT_EQ(TextOf(gActivityLine), "(uploading e-map...)");
    SetStatusLine(STATUS_CONNECTION_LINE, "Search COM3...");
    EXPECT_EQ(TextOf(gConnectionLine), "Search COM3...");
}

// Every text the link, the recording and the firmware update show on the status
// lines (the widest of each printed form), on its line.
struct StatusText {
    // Selects which of the two fields the text is written into and measured against.
    StatusLine line;
    const char* text;
};

// Every entry is measured against its field and then drawn, so a status text added here is checked
// for width and clipping.
const StatusText kStatusTexts[] = {
    {STATUS_CONNECTION_LINE, "Search COM16..."},
    {STATUS_CONNECTION_LINE, "Wrong HW/SW version"},
    {STATUS_CONNECTION_LINE, "Not connected"},
    {STATUS_CONNECTION_LINE, "Disconnected"},
    {STATUS_CONNECTION_LINE, "connected"},
    {STATUS_CONNECTION_LINE, "not connected"},
    {STATUS_CONNECTION_LINE, "Logged: 5991"},
    {STATUS_CONNECTION_LINE, "Wrong F.W. version"},
    {STATUS_ACTIVITY_LINE, "COM16: FAILED"},
    {STATUS_ACTIVITY_LINE, "(uploading header...)"},
    {STATUS_ACTIVITY_LINE, "(uploading e-map...)"},
    {STATUS_ACTIVITY_LINE, "(uploading f-map...)"},
    {STATUS_ACTIVITY_LINE, "(uploading meth-map...)"},
    {STATUS_ACTIVITY_LINE, "(uploading sensors...)"},
    {STATUS_ACTIVITY_LINE, "(downloading header...)"},
    {STATUS_ACTIVITY_LINE, "(downloading e-map...)"},
    {STATUS_ACTIVITY_LINE, "(downloading f-map...)"},
    {STATUS_ACTIVITY_LINE, "(downloading meth-map...)"},
    {STATUS_ACTIVITY_LINE, "(downloading sensors...)"},
    {STATUS_ACTIVITY_LINE, "Logging. Press Enter."},
    {STATUS_ACTIVITY_LINE, "(update: step 1...)"},
    {STATUS_ACTIVITY_LINE, "(update: step 2...)"},
    {STATUS_ACTIVITY_LINE, "(update:  100%)"},
    {STATUS_ACTIVITY_LINE, "(default.log not saved)"},
};

// The columns and rows that hold the text's black pixels.
struct TextInk {
    // Left and top start above any pixel index, and right and bottom start at -1, so the first
    // black pixel sets all four. If right is still -1 after a scan, no black pixel was found.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Scans every pixel and counts only exact black, 0x000000, as ink; any other colour, such as a
// smoothed edge, is ignored.
TextInk InkOfText(const plat::PixelImage& image) {
    TextInk ink;
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++) {
            if (image.At(x, y) != 0x000000) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}

TEST_F(MainWindow, EveryStatusTextShowsWholeOnOneLineOfItsField) {
    StartProgram();
    RunProgramLoop(50);  // the window is on the screen
    // The extents are measured in gFontSmall selected into the main window's device context, so
    // the fit checks hold only if the fields draw in that font.
    plat::Hdc dc = plat::GetDC(gMainWindow);
    plat::SelectObject(dc, gFontSmall);
    for (const StatusText& s : kStatusTexts) {
        plat::Hwnd field = s.line == STATUS_CONNECTION_LINE ? gConnectionLine : gActivityLine;
        plat::Rect client;
        plat::GetClientRect(field, &client);
        plat::Point extent{};
        plat::GetTextExtentPoint(dc, s.text, static_cast<int>(std::strlen(s.text)), &extent);
        // The measured width must fit the field's client width before the drawn pixels are
        // checked.
        EXPECT_LE(extent.x, client.right) << s.text << " fits its field";
        SetStatusLine(s.line, s.text);
        // The field is captured from the screen after the write, so the check sees what was
        // painted, not only the stored text.
        TextInk ink = InkOfText(plat::ScreenImage(field));
        // Ends the test if nothing black was drawn, since the bounds below would still hold their
        // start values.
        ASSERT_GE(ink.right, 0) << s.text;
        // Ink starting at column 0 would mean the text touches, or is clipped by, the left edge.
        EXPECT_GT(ink.left, 0) << s.text << ": not cut on the left";
        // The last ink column must stay off the field's last column, which leaves a margin on the
        // right.
        EXPECT_LT(ink.right, client.right - 1) << s.text << ": not cut on the right";
        // The ink span may fall up to 3 pixels short of the measured width, allowing for blank
        // side bearings; a shorter span means characters are missing.
        EXPECT_GE(ink.right - ink.left + 1, extent.x - 3) << s.text << ": shown whole";
        // Two lines of text would span at least one line's height, so a span below extent.y shows
        // a single line.
        EXPECT_LT(ink.bottom - ink.top, extent.y) << s.text << ": one line";
    }
    plat::ReleaseDC(gMainWindow, dc);
}

// The panel's raised top band (its first 12 rows inside the frame's edge) runs
// unbroken over the first row's label and value: each of its rows has one colour
// but for the text's black.
TEST_F(MainWindow, TheLivePanelsTopBandRunsUnbrokenOverTheFirstRow) {
    StartProgram();
    // When connected, the panel shows live values rather than n/a, so the first row carries real
    // text across the band.
    gConnected = 1;
    RefreshLivePanel();
    RunProgramLoop(50);
    plat::Hwnd frame = plat::GetParent(gLiveValueControls[0]);
    plat::PixelImage panel = plat::ScreenImage(frame);
    // Matches the frame width of 180 set by the layout, so the columns scanned below fall inside
    // it.
    ASSERT_EQ(panel.width, 180);
    // Rows 3 to 11 and columns 4 to 175 leave out the frame's edge, which has its own colours.
    for (int y = 3; y < 12; y++) {
        plat::Colorref band = panel.At(95, y);  // between the labels and the values
        for (int x = 4; x < 176; x++) {
            plat::Colorref c = panel.At(x, y);
            // Text pixels may appear anywhere in the band; only the non-black pixels must match
            // the row's reference colour.
            if (c == 0x000000) continue;
            EXPECT_EQ(c, band) << "row " << y << ", column " << x;
        }
    }
    // Restored so the panel reads as disconnected again after this test.
    gConnected = 0;
}

TEST_F(MainWindow, TheTimersRunTheSearchAndThePageReader) {
    StartProgram();
    // The model value is zeroed and 17 is typed into its edit, so KNOCKFUEL can only become 17
    // when the page-reading timer applies the shown page.
    gHeader.KNOCKFUEL = 0;
    for (int i = 0; i < gParametersControls.table->count; i++)
        if (gParametersControls.table->rows[i].word == HEADER_WORD(KNOCKFUEL))
            plat::SetWindowText(gParametersControls.handles[i], "17");
    // The loop until both timers have done their work, or for the deadline.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(4 * EVENT_DEADLINE_MS);
    while ((TextOf(gActivityLine) != "COM0: FAILED" || gHeader.KNOCKFUEL != 17) &&
           std::chrono::steady_clock::now() < deadline)
        RunProgramLoop(20);
    EXPECT_EQ(TextOf(gConnectionLine), "Search COM0...") << "timer 1 searched port 0";
    EXPECT_EQ(TextOf(gActivityLine), "COM0: FAILED");
    EXPECT_EQ(gHeader.KNOCKFUEL, 17) << "timer 2 applied the page shown";
}

// The Parameters page's edit of a header word.
plat::Hwnd ParametersEdit(int word) {
    // Returns the first edit row bound to the word, skipping other kinds of control for the same
    // word; gives nullptr when the page has no edit for it.
    for (int i = 0; i < gParametersControls.table->count; i++) {
        const PageControl& row = gParametersControls.table->rows[i];
        if (row.word == word && row.kind == PAGE_EDIT) return gParametersControls.handles[i];
    }
    return nullptr;
}

// Digits typed and a page button clicked while the loop is held reach the program in
// that order: the page switch applies the whole number.
TEST_F(MainWindow, KeysTypedBeforeAPageButtonClickAreAppliedByThePageSwitch) {
    StartProgram();
    plat::Hwnd rpm = ParametersEdit(HEADER_WORD(REV2x_RPMON));
    ASSERT_NE(rpm, nullptr);
    // Emptied first, so the four digits typed below make up the whole value.
    plat::SetWindowText(rpm, "");
    RunProgramLoop(100);  // the window is active, as the user sees it
    plat::SetFocus(rpm);
    // The first two digits are pumped through, so the edit holds 45 before the rest arrive.
    for (char c : {'4', '5'}) plat::SimulateKeyStroke(static_cast<uint32_t>(c), 0, static_cast<uint32_t>(c));
    RunProgramLoop(100);
    // The last two digits and the click are queued with no pump in between, so the switch must see
    // the edit as 4500, not 45.
    for (char c : {'0', '0'}) plat::SimulateKeyStroke(static_cast<uint32_t>(c), 0, static_cast<uint32_t>(c));
    plat::SimulateClick(gPageButton[PAGE_LS_SWITCHES], 20, 10);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (gCurrentPage != PAGE_LS_SWITCHES && std::chrono::steady_clock::now() < deadline) RunProgramLoop(20);
    EXPECT_EQ(gCurrentPage, PAGE_LS_SWITCHES);
    // Both RPMON and RPMOFF are expected to be 4500 after the switch, and the edit keeps the full
    // text.
    EXPECT_EQ(gHeader.REV2x_RPMON, 4500);
    EXPECT_EQ(gHeader.REV2x_RPMOFF, 4500);
    EXPECT_EQ(TextOf(rpm), "4500");
}

// Bit k of the low four bits shows the letter A plus k, and a clear bit shows a dot. For example,
// 5 is bits 0 and 2, giving A.C.; 240 sets only higher bits, giving four dots.
TEST(LivePanel, SwitchStatesAsLetters) {
    const std::pair<unsigned, const char*> cases[] = {{5, "A.C."}, {15, "ABCD"}, {0, "...."}, {240, "...."}, {8, "...D"}};
    for (const auto& [states, text] : cases) {
        // Room for four letters and the terminating null.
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
    // Reset to a value-initialised frame, so the fields not set below are zero.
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
    // Texts are in field order, rpm first and the switch letters last; switchStates 5 gives A.C.,
    // as FormatSwitchStates does.
    const char* expected[LIVE_VALUE_COUNT] = {"3250", "0.50", "1.00", "5.00", "-12%", "50%",
                                              "0",    "20.0", "88",   "200",  "0.50", "A.C."};
    for (int k = 0; k < LIVE_VALUE_COUNT; k++) EXPECT_EQ(TextOf(gLiveValueControls[k]), expected[k]) << "field " << k;
    EXPECT_EQ(TextOf(gConnectionLine), "connected");
    // Once disconnected, the same frame shows n/a and the connection line changes back.
    gConnected = 0;
    RefreshLivePanel();
    EXPECT_EQ(TextOf(gLiveValueControls[0]), "n/a");
    EXPECT_EQ(TextOf(gConnectionLine), "not connected");
}

// The panel's new texts reach the screen together, after the last is set: the first
// value field is not yet painted when the connection line is written.
TEST_F(MainWindow, LivePanelShowsItsTextsInOnePaint) {
    StartProgram();
    // Pending paints from start-up are handled first so they are not counted.
    plat::PumpMessages();
    for (plat::Hwnd field : gLiveValueControls) plat::WatchScreenPaints(field);
    // These are static because the captureless lambda below must convert to a plain function
    // pointer and so cannot capture locals, while statics are reachable without capture.
    static int sFirstFieldPaints = -1;
    static void (*sShow)(StatusLine, const char*) = nullptr;
    sShow = gStatusLineSink;
    // The wrapper records how often the first value field has been painted at the moment a status
    // line is written, then forwards to the original sink.
    gStatusLineSink = [](StatusLine line, const char* text) {
        sFirstFieldPaints = plat::ScreenPaints(gLiveValueControls[0], nullptr);
        sShow(line, text);
    };
    gLiveFrame = LiveFrame{};
    gLiveFrame.rpm = 3250;
    gLiveFrame.speed = 88;
    gConnected = 1;
    RefreshLivePanel();
    // The original sink and the globals are restored before the checks, so a failing expectation
    // leaves them unchanged.
    gStatusLineSink = sShow;
    gConnected = 0;
    gLiveFrame = LiveFrame{};
    // Zero paints when the connection line is written means the fields were not drawn one by one
    // while being set.
    EXPECT_EQ(sFirstFieldPaints, 0);
    // Each field was painted exactly once in total, after all texts were set.
    for (plat::Hwnd field : gLiveValueControls) EXPECT_EQ(plat::ScreenPaints(field, nullptr), 1) << field;
    EXPECT_EQ(TextOf(gLiveValueControls[0]), "3250");
}

}  // namespace
