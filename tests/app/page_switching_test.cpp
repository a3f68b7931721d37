// Page switching, the in-place cell entry and the synchronous repaint.
#include "app/page_switching.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/program_entry.h"
#include "window_state/page_state.h"
#include "app/setting_pages.h"
#include "platform/gdi/painting.h"
#include "platform/ui/messages.h"
#include "program_fixture.h"
#include "views/palette.h"

namespace {

// Counts paints received by windows of the COUNTPAINTS class; a test zeroes it right before the
// calls it measures.
int sPaints;

// Counts each WM_PAINT, then lets the default procedure handle it as for any plain window.
intptr_t CountingProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == plat::WM_PAINT) sPaints++;
    return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

class PageSwitching : public ProgramTest {
protected:
    // Every test here begins with the program started, on page 1.
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
    }
    // Opens an edit box over the editor as the grid editors do, holding the text.
    void OpenEditBox(plat::Hwnd editor, const char* text) {
        // Creates a 37-by-20 edit at (60, 60) inside the editor. Both gEditBox and gEditBoxOpen
        // are set, because commit and page switching read them.
        gEditBox = plat::CreateWindow("EDIT", text, plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER, 60, 60, 37,
                                      20, editor, nullptr, &gProgramResources, nullptr);
        gEditBoxOpen = 1;
    }
    // Sums visibility over page indices 1 to PAGE_COUNT, so 1 means exactly one container shows.
    static int VisibleContainers() {
        int n = 0;
        for (int p = 1; p <= PAGE_COUNT; p++) n += plat::IsWindowVisible(gPageContainer[p]);
        return n;
    }
};

TEST_F(PageSwitching, StartupShowsPageOneAloneWithTheAutomapCaption) {
    EXPECT_EQ(gCurrentPage, PAGE_PARAMETERS);
    EXPECT_EQ(VisibleContainers(), 1);
    EXPECT_TRUE(plat::IsWindowVisible(gPageContainer[PAGE_PARAMETERS]));
    // A container that is not shown is also disabled, as the boost page is here.
    EXPECT_FALSE(plat::IsWindowEnabled(gPageContainer[PAGE_BOOST]));
    char caption[64];
    plat::GetWindowText(gAutomapButton, caption, sizeof caption);
    EXPECT_STREQ(caption, "Start Automaping");
    EXPECT_EQ(plat::SendMessage(gAutomapButton, plat::WM_GETFONT, 0, 0), reinterpret_cast<intptr_t>(gFontSmall));
    EXPECT_EQ(gEraseCount, 2);
    // Keyboard focus rests on the main window, not on a control of page 1.
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
}

TEST_F(PageSwitching, SwitchLeavesTheCursorCellTraceOffAndOnePageShown) {
    SwitchPage(PAGE_MAF_EMULATION);
    // Sets up state the switch must reset or keep: a cursor at column 7, row 9, an anchor at
    // column 2, row 20, and a curve selection from 25 to 30.
    gCursorCol = 7;
    gCursorRow = 9;
    gAnchorCol = 2;
    gAnchorRow = 20;
    gCurvePos = 25;
    gCurveAnchor = 30;
    // With tracing and automapping on, the trace button shows pushed and is disabled; the switch
    // must undo both.
    gTraceOn = gAutomapOn = 1;
    UpdateAutomapButtons();
    EXPECT_EQ(plat::SendMessage(gMapTraceButton, plat::BM_GETSTATE, 0, 0) & plat::BST_PUSHED, plat::BST_PUSHED);
    EXPECT_FALSE(plat::IsWindowEnabled(gMapTraceButton));
    // An open box holding 1.5 checks that leaving the page discards the box rather than committing
    // it.
    OpenEditBox(gMapEditWnd, "1.5");
    plat::SetFocus(gEditBox);
    SwitchPage(PAGE_NOS_METHANOL);
    EXPECT_EQ(gCurrentPage, PAGE_NOS_METHANOL);
    // The selection collapses to the cursor: the anchor moves to column 7, row 9.
    EXPECT_EQ(gAnchorCol, 7);
    EXPECT_EQ(gAnchorRow, 9);
    EXPECT_EQ(gTraceOn, 0);
    EXPECT_EQ(gAutomapOn, 0);
    EXPECT_EQ(gEditBoxOpen, 0);
    EXPECT_EQ(gEditBox, nullptr);
    // Rows hold 20 cells, so column 7 of row 9 is index 9 * 20 + 7 = 187, which is still zero
    // after the switch.
    EXPECT_EQ(gEMap[9 * 20 + 7], 0) << "a switch stores nothing from the box";
    EXPECT_EQ(VisibleContainers(), 1);
    EXPECT_TRUE(plat::IsWindowVisible(gPageContainer[PAGE_NOS_METHANOL]));
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
    // The curve selection is left as it was.
    EXPECT_EQ(gCurvePos, 25);
    EXPECT_EQ(gCurveAnchor, 30);
    // The page buttons show which page is current: the new one is pushed and the one left is
    // released.
    EXPECT_EQ(plat::SendMessage(gPageButton[PAGE_NOS_METHANOL], plat::BM_GETSTATE, 0, 0) & plat::BST_PUSHED,
              plat::BST_PUSHED);
    EXPECT_EQ(plat::SendMessage(gPageButton[PAGE_MAF_EMULATION], plat::BM_GETSTATE, 0, 0) & plat::BST_PUSHED, 0);
    EXPECT_TRUE(plat::IsWindowEnabled(gMapTraceButton));
    char caption[64];
    plat::GetWindowText(gAutomapButton, caption, sizeof caption);
    EXPECT_STREQ(caption, "Start Automaping");
}

struct CommitCase {
    int page;
    const char* typed;
    int stored;
};

TEST_F(PageSwitching, CommitStoresThePagesConversionIntoEverySelectedCell) {
    // The expected values show each page's limits. MAF emulation runs 0 to 4095, ignores trailing
    // text and reads empty text as 0. Fuel correction runs -75 to 200 with decimals cut. Boost
    // runs 0 to 100, even for a number past int range.
    const CommitCase cases[] = {
        {PAGE_MAF_EMULATION, "1.5", 1229},   {PAGE_MAF_EMULATION, "6", 4095},   {PAGE_MAF_EMULATION, "-1", 0},
        {PAGE_MAF_EMULATION, "2.5volts", 2048}, {PAGE_MAF_EMULATION, "", 0},
        {PAGE_FUEL_CORRECTION, "-80", -75},  {PAGE_FUEL_CORRECTION, "250", 200}, {PAGE_FUEL_CORRECTION, "12.9", 12},
        {PAGE_NOS_METHANOL, "-75", -75},     {PAGE_BOOST, "-5", 0},              {PAGE_BOOST, "150", 100},
        {PAGE_BOOST, "99999999999", 100},
    };
    // Pairs each grid page with its table and the editor window that owns the edit box.
    const struct { int page; int16_t* table; plat::Hwnd* editor; } grids[] = {
        {PAGE_MAF_EMULATION, gEMap, &gMapEditWnd}, {PAGE_FUEL_CORRECTION, gFMap, &gMafEditWnd},
        {PAGE_NOS_METHANOL, gMethMap, &gMethEditWnd}, {PAGE_BOOST, gBoostMap, &gBoostEditWnd}};
    for (const CommitCase& c : cases) {
        for (const auto& grid : grids) {
            if (grid.page != c.page) continue;
            SwitchPage(c.page);
            // Every cell is set to 7 so cells outside the selection can be told apart from stored
            // ones.
            std::fill(grid.table, grid.table + MAP_CELLS, int16_t{7});
            gAnchorCol = 4;  // anchor below and right of the cursor: 3 columns by 2 rows
            gAnchorRow = 3;
            gCursorCol = 2;
            gCursorRow = 2;
            OpenEditBox(*grid.editor, c.typed);
            CommitEditBox();
            // The selection covers columns 2 to 4 of rows 2 and 3, which is indices 42 to 44 and
            // 62 to 64, six cells in all.
            for (int row = 2; row <= 3; row++)
                for (int col = 2; col <= 4; col++)
                    EXPECT_EQ(grid.table[row * 20 + col], c.stored) << c.typed << " on page " << c.page;
            // Cell 22, just above the selection, and cell 45, just right of it, must keep 7.
            EXPECT_EQ(grid.table[1 * 20 + 2], 7) << "outside the selection";
            EXPECT_EQ(grid.table[2 * 20 + 5], 7) << "outside the selection";
            EXPECT_EQ(gEditBoxOpen, 0);
            EXPECT_EQ(gEraseCount, 1) << "set to 2, then the repaint erased where the box was";
        }
    }
}

TEST_F(PageSwitching, EnterOnAPageWithoutAGridStoresNothing) {
    // Page 1 has no grid. The header and the first e-map cell are copied so the test can show the
    // commit changes neither.
    HeaderBlock header = gHeader;
    int16_t emap0 = gEMap[0];
    OpenEditBox(gMapEditWnd, "3");
    CommitEditBox();
    EXPECT_EQ(gEMap[0], emap0);
    // Compares the whole header byte for byte, so no word may change.
    EXPECT_EQ(std::memcmp(&header, &gHeader, sizeof header), 0);
    EXPECT_EQ(gEditBox, nullptr);
    CommitEditBox();  // no box: nothing happens
    EXPECT_EQ(gEditBoxOpen, 0);
}

TEST_F(PageSwitching, RedrawPaintsThePageBeforeReturningAndPageOneNothing) {
    plat::WndClass wc{};
    wc.proc = CountingProc;
    // A background brush gives the probe something to erase, like a real page window.
    wc.background = plat::CreateSolidBrush(0xB0B0B0);
    wc.className = "COUNTPAINTS";
    plat::RegisterClass(&wc);
    plat::Hwnd probe = plat::CreateWindow("COUNTPAINTS", "", plat::WS_CHILD | plat::WS_VISIBLE, 0, 0, 10, 10,
                                          gPageContainer[PAGE_TEMP_CORRECTION], nullptr, &gProgramResources, nullptr);
    // Stored as a window of the temperature-correction page, so a redraw of that page reaches the
    // probe.
    gPageWindows[PAGE_TEMP_CORRECTION][1] = probe;
    SwitchPage(PAGE_TEMP_CORRECTION);
    // Pending paints from the switch are handled before counting starts.
    plat::PumpMessages();
    sPaints = 0;
    RedrawCurrentPage();
    // One paint is counted with no pump in between, so the redraw painted before it returned.
    EXPECT_EQ(sPaints, 1);
    RedrawCurrentPage();
    EXPECT_EQ(sPaints, 2) << "every call paints again";
    SwitchPage(PAGE_PARAMETERS);
    plat::PumpMessages();
    sPaints = 0;
    RedrawCurrentPage();
    EXPECT_EQ(sPaints, 0);
}

// Leaving the methanol page with a new bar limit still typed repaints that page with
// its one erase; the dashboard shown next is still erased to its white background.
TEST_F(PageSwitching, LeavingTheMethanolPageWithANewBarLimitStillErasesThePageShown) {
    SwitchPage(PAGE_NOS_METHANOL);
    for (int i = 0; i < gMethControls.table->count; i++)
        if (gMethControls.table->rows[i].word == HEADER_WORD(METH_BAR_HI))
            plat::SetWindowText(gMethControls.handles[i], "1.7");
    SwitchPage(PAGE_DASHBOARD);
    plat::PumpMessages();
    EXPECT_EQ(gHeader.METH_BAR_HI, 170);
    EXPECT_EQ(plat::GetWindowImage(gPageWindows[PAGE_DASHBOARD][0]).At(1, 1), 0xFFFFFFu);
}

// The tick's repaint of page 2 puts nothing on the screen when nothing changed: not
// the container, not the editor's buttons, not the editor itself; a button whose
// state changes is drawn again.
TEST_F(PageSwitching, RedrawRepaintsNothingThatDidNotChange) {
    SwitchPage(PAGE_MAF_EMULATION);
    // Handles pending paints and does one redraw first, so the watched windows start with nothing
    // left to draw.
    plat::PumpMessages();
    RedrawCurrentPage();
    const plat::Hwnd watched[] = {gPageContainer[PAGE_MAF_EMULATION], gMapEditWnd, gMapTraceButton, gAutomapButton,
                                  gMainWindow};
    for (plat::Hwnd w : watched) plat::WatchScreenPaints(w);
    for (int tick = 0; tick < 3; tick++) RedrawCurrentPage();
    for (plat::Hwnd w : watched) EXPECT_EQ(plat::ScreenPaints(w, nullptr), 0) << w;
    // Changing the trace button's state makes it repaint, while the unchanged automap button must
    // stay unpainted.
    plat::SendMessage(gMapTraceButton, plat::BM_SETSTATE, 1, 0);
    plat::PumpMessages();
    EXPECT_GE(plat::ScreenPaints(gMapTraceButton, nullptr), 1);
    EXPECT_EQ(plat::ScreenPaints(gAutomapButton, nullptr), 0);
}

TEST_F(PageSwitching, KnockCurveSelectionNeverReachesPastItsPoints) {
    // The knock curve's points end at index 20. So 25..30 becomes 20..20, 18..25 becomes 18..20,
    // and selections within range stay as given.
    const struct { int pos, anchor; int ok, first, last; } cases[] = {
        {25, 30, 1, 20, 20}, {18, 25, 1, 18, 20}, {3, 5, 1, 3, 5}, {20, 20, 1, 20, 20}};
    for (const auto& c : cases) {
        gCurvePos = c.pos;
        gCurveAnchor = c.anchor;
        int first = -1, last = -1;
        EXPECT_EQ(CurveSelectionOnPage(PAGE_KNOCK_CALIBRATION, &first, &last), c.ok) << c.pos << ".." << c.anchor;
        if (c.ok) {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(last, c.last);
        }
        // The temperature curve keeps the larger end as given, for example 30 for the first case.
        EXPECT_EQ(CurveSelectionOnPage(PAGE_TEMP_CORRECTION, &first, &last), 1);
        EXPECT_EQ(last, std::max(c.pos, c.anchor));
    }
    // The MAF emulation page has no curve, so it answers 0 and accepts null outputs.
    EXPECT_EQ(CurveSelectionOnPage(PAGE_MAF_EMULATION, nullptr, nullptr), 0);
}

}  // namespace

namespace {

TEST_F(PageSwitching, LoopChoosesTheAcceleratorTablePerMessage) {
    plat::Haccel settings = plat::LoadAccelerators(&gProgramResources, IDA_SETTINGS_ACCELERATORS);
    plat::Haccel editors = plat::LoadAccelerators(&gProgramResources, IDA_EDITOR_ACCELERATORS);
    LoadAcceleratorTables(&gProgramResources);
    // Page 1 and LS switches use the settings table whatever has focus. Boost uses it only when
    // focus is off the main window. The methanol and MAF emulation pages use the editor table in
    // the focus cases tested.
    const struct { int page; bool focusOnMain; plat::Haccel table; } cases[] = {
        {PAGE_PARAMETERS, true, settings}, {PAGE_LS_SWITCHES, false, settings}, {PAGE_BOOST, false, settings},
        {PAGE_BOOST, true, editors},       {PAGE_NOS_METHANOL, false, editors}, {PAGE_MAF_EMULATION, true, editors},
    };
    for (const auto& c : cases) {
        gCurrentPage = c.page;
        // Focus off the main window goes to a boost page control, handle 3 of its controls.
        plat::SetFocus(c.focusOnMain ? gMainWindow : gBoostControls.handles[3]);
        EXPECT_EQ(ChooseAcceleratorTable(), c.table) << "page " << c.page << (c.focusOnMain ? ", focus on main" : "");
    }
}

TEST_F(PageSwitching, EnterCommitsAndEscCancelsTheOpenBoxWhateverWindowGetsTheKey) {
    SwitchPage(PAGE_FUEL_CORRECTION);
    gCursorCol = gAnchorCol = 5;
    gCursorRow = gAnchorRow = 6;
    OpenEditBox(gMafEditWnd, "42");
    // Enter is sent to the main window and Esc to the box itself; both must act on the open box.
    plat::Msg enter{gMainWindow, plat::WM_KEYDOWN, plat::VK_RETURN, plat::MakeKeyData(0, '\r')};
    HandleLoopMessage(&enter);
    // Column 5, row 6 is index 6 * 20 + 5 = 125, which now holds 42.
    EXPECT_EQ(gFMap[6 * 20 + 5], 42);
    EXPECT_EQ(gEditBoxOpen, 0);
    OpenEditBox(gMafEditWnd, "77");
    plat::Msg esc{gEditBox, plat::WM_KEYDOWN, plat::VK_ESCAPE, plat::MakeKeyData(0, 0x1B)};
    HandleLoopMessage(&esc);
    EXPECT_EQ(gFMap[6 * 20 + 5], 42) << "Esc stores nothing";
    EXPECT_EQ(gEditBox, nullptr);
}

}  // namespace
