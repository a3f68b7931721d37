// The grid editors' mouse, cell-entry command and local menu: the hit test on the
// e-map grid (W = 713, H = 485), Shift+click, dragging, double clicks, clicks while
// the edit box is open, the pending key replayed into a new box, the 12-row limit
// of the water/methanol grid and the local map menu.
#include <gtest/gtest.h>

#include <string>

#include "grid_fixture.h"
#include "platform/ui/menus.h"
#include "platform/ui/message_loop.h"

namespace {

class GridInput : public GridEditorTest {
protected:
    // A pixel of the load marker's strip: garbage until the editor paints again.
    static bool PaintedSince(plat::Hwnd editor) { return plat::GetWindowImage(editor).At(56, 100) == kPanel; }
    static void ExpectSelection(int anchorCol, int anchorRow, int cursorCol, int cursorRow, const std::string& what) {
        EXPECT_EQ(gAnchorCol, anchorCol) << what;
        EXPECT_EQ(gAnchorRow, anchorRow) << what;
        EXPECT_EQ(gCursorCol, cursorCol) << what;
        EXPECT_EQ(gCursorRow, cursorRow) << what;
    }
    // The box's rectangle in the editor's client coordinates.
    static plat::Rect BoxInEditor(plat::Hwnd editor) {
        plat::Rect box{};
        plat::GetWindowRect(gEditBox, &box);
        plat::Point origin{0, 0};
        plat::ClientToScreen(editor, &origin);
        return plat::Rect{box.left - origin.x, box.top - origin.y, box.right - origin.x, box.bottom - origin.y};
    }
    static std::string BoxText() {
        char text[64] = "";
        plat::GetWindowText(gEditBox, text, sizeof text);
        return text;
    }
    static void DoubleClick(plat::Hwnd editor, int x, int y, uintptr_t keys) {
        plat::SimulateMouse(editor, plat::WM_LBUTTONDOWN, x, y, keys);
        plat::SimulateMouse(editor, plat::WM_LBUTTONUP, x, y, keys);
        plat::SimulateMouse(editor, plat::WM_LBUTTONDBLCLK, x, y, keys);
        plat::SimulateMouse(editor, plat::WM_LBUTTONUP, x, y, keys);
        plat::PumpMessages();
    }
};

TEST_F(GridInput, AClickSelectsTheCellUnderItOnlyOnTheGridAndAlwaysRepaints) {
    const struct {
        int x, y;
        bool onGrid;
        int column, row;
    } cases[] = {
        {24, 100, false, 0, 0},  // more than a column left of the grid
        {25, 100, true, 0, 19},  // less than a column left of it: column 0
        {50, 100, true, 0, 19},  {60, 100, true, 0, 19},  {772, 100, true, 19, 19},
        {773, 100, false, 0, 0},                                                    // the grid's right line
        {100, 0, true, 1, 23},   {100, 484, true, 1, 0},  {100, 485, false, 0, 0},  // the grid's bottom line: row -1
        {100, 486, false, 0, 0}, {100, 600, false, 0, 0},
    };
    ShowPage(PAGE_MAF_EMULATION);
    for (const auto& c : cases) {
        Select(7, 7, 7, 7);
        Smear(gMapEditWnd);
        plat::SendMessage(gMapEditWnd, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, At(c.x, c.y));
        std::string where = "click at " + std::to_string(c.x) + "," + std::to_string(c.y);
        if (c.onGrid)
            ExpectSelection(c.column, c.row, c.column, c.row, where);
        else
            ExpectSelection(7, 7, 7, 7, where);
        EXPECT_TRUE(PaintedSince(gMapEditWnd)) << where;
    }
}

TEST_F(GridInput, ShiftClickMovesOnlyTheCursorSoTheSelectionSpansFromTheAnchor) {
    ShowPage(PAGE_MAF_EMULATION);
    Select(2, 3, 2, 3);
    // Column 5 spans x 238..272; row 10 spans y 262..282.
    plat::SendMessage(gMapEditWnd, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON | plat::MK_SHIFT, At(250, 270));
    ExpectSelection(2, 3, 5, 10, "shift+click");
    plat::PixelImage image = plat::GetWindowImage(gMapEditWnd);
    EXPECT_FALSE(InkOf(image, kWhite, 166, 283, 202, 302).Empty()) << "cell at column 3, row 9 is selected";
    EXPECT_TRUE(InkOf(image, kWhite, 273, 283, 309, 302).Empty()) << "column 6 is not";
}

TEST_F(GridInput, DraggingStretchesTheSelectionAndOffTheGridKeepsTheLastCell) {
    ShowPage(PAGE_MAF_EMULATION);
    plat::SimulateMouse(gMapEditWnd, plat::WM_LBUTTONDOWN, 100, 460, 0);  // column 1, row 1
    plat::SimulateMouse(gMapEditWnd, plat::WM_MOUSEMOVE, 250, 270, plat::MK_LBUTTON);
    plat::PumpMessages();
    ExpectSelection(1, 1, 5, 10, "dragged to column 5, row 10");
    Smear(gMapEditWnd);
    plat::SimulateMouse(gMapEditWnd, plat::WM_MOUSEMOVE, 10, 300, plat::MK_LBUTTON);
    plat::PumpMessages();
    ExpectSelection(1, 1, 5, 10, "dragged off the grid");
    EXPECT_TRUE(PaintedSince(gMapEditWnd)) << "a move off the grid still repaints";
    plat::SimulateMouse(gMapEditWnd, plat::WM_LBUTTONUP, 10, 300, 0);
    Smear(gMapEditWnd);
    plat::SimulateMouse(gMapEditWnd, plat::WM_MOUSEMOVE, 400, 100, 0);
    plat::PumpMessages();
    ExpectSelection(1, 1, 5, 10, "a move without the button");
    EXPECT_FALSE(PaintedSince(gMapEditWnd)) << "and no repaint";
}

TEST_F(GridInput, ADoubleClickOpensTheBoxOnTheCellWithOneCellSelectedUnlessShiftWasHeld) {
    const struct {
        uintptr_t keys;
        int anchorCol, anchorRow;
    } cases[] = {{0, 4, 10}, {plat::MK_SHIFT, 1, 1}};
    ShowPage(PAGE_MAF_EMULATION);
    for (const auto& c : cases) {
        Select(1, 1, 1, 1);
        DoubleClick(gMapEditWnd, 210, 270, c.keys);  // column 4, row 10
        ASSERT_EQ(gEditBoxOpen, 1);
        ASSERT_NE(gEditBox, nullptr);
        ExpectSelection(c.anchorCol, c.anchorRow, 4, 10, c.keys ? "with shift" : "without shift");
        // x = 4 x 713 / 20 + 60, y = 485 - 11 x 485 / 24, W / 20 + 2 wide, H / 24 high.
        plat::Rect box = BoxInEditor(gMapEditWnd);
        EXPECT_EQ(box.left, 202);
        EXPECT_EQ(box.top, 263);
        EXPECT_EQ(box.right - box.left, 37);
        EXPECT_EQ(box.bottom - box.top, 20);
        EXPECT_EQ(BoxText(), "");
        EXPECT_EQ(plat::GetFocus(), gEditBox);
        EXPECT_EQ(plat::GetParent(gEditBox), gMapEditWnd);
        CloseEditBox();  // the next clicks would land on the box
    }
    Select(1, 1, 1, 1);
    DoubleClick(gMapEditWnd, 10, 300, 0);
    EXPECT_EQ(gEditBoxOpen, 0) << "off the grid no box opens";
    ExpectSelection(1, 1, 1, 1, "off the grid");
}

TEST_F(GridInput, AClickWhileTheBoxIsOpenDropsTheEditThenActsAsAClick) {
    ShowPage(PAGE_MAF_EMULATION);
    gEMap[10 * 20 + 4] = 100;
    Select(4, 10, 4, 10);
    plat::SendMessage(gMapEditWnd, plat::WM_COMMAND, plat::MAKEWPARAM(ID_EDIT_CELL, 0), 0);
    ASSERT_EQ(gEditBoxOpen, 1);
    plat::SetWindowText(gEditBox, "3");
    Smear(gMapEditWnd);
    plat::SimulateMouse(gMapEditWnd, plat::WM_MOUSEMOVE, 300, 100, plat::MK_LBUTTON);
    plat::PumpMessages();
    ExpectSelection(4, 10, 4, 10, "a drag over an open box");
    EXPECT_FALSE(PaintedSince(gMapEditWnd)) << "does nothing at all";
    plat::SendMessage(gMapEditWnd, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, At(300, 100));
    EXPECT_EQ(gEditBoxOpen, 0);
    EXPECT_EQ(gEditBox, nullptr);
    EXPECT_EQ(gEMap[10 * 20 + 4], 100) << "the typed value is dropped";
    ExpectSelection(6, 19, 6, 19, "then the click selects");
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
}

TEST_F(GridInput, ThePendingKeyIsTypedIntoTheNewBoxOnce) {
    ShowPage(PAGE_MAF_EMULATION);
    Select(2, 3, 2, 3);
    gPendingKey = {plat::WM_KEYDOWN, '7', plat::MakeKeyData(0, '7')};
    EXPECT_EQ(plat::SendMessage(gMapEditWnd, plat::WM_COMMAND, plat::MAKEWPARAM(ID_EDIT_CELL, 1), 0), 0);
    EXPECT_EQ(gPendingKey.message, 0u);
    EXPECT_EQ(BoxText(), "") << "posted: typed after the command";
    plat::PumpMessages();
    EXPECT_EQ(BoxText(), "7");
    plat::Rect box = BoxInEditor(gMapEditWnd);
    EXPECT_EQ(box.left, 2 * 713 / 20 + 60);
    EXPECT_EQ(box.top, 485 - 4 * 485 / 24);
    CommitEditBox();
    EXPECT_EQ(gEMap[3 * 20 + 2], 4095) << "7 V, limited";
    // Without a pending key the box opens empty.
    plat::SendMessage(gMapEditWnd, plat::WM_COMMAND, plat::MAKEWPARAM(ID_EDIT_CELL, 0), 0);
    plat::PumpMessages();
    EXPECT_EQ(BoxText(), "");
    plat::Hwnd first = gEditBox;
    plat::SendMessage(gMapEditWnd, plat::WM_COMMAND, plat::MAKEWPARAM(ID_EDIT_CELL, 0), 0);
    EXPECT_FALSE(plat::IsWindow(first)) << "a new box first closes the old one";
    EXPECT_TRUE(plat::IsWindow(gEditBox));
}

TEST_F(GridInput, TheMethanolGridBringsRowsAboveElevenBackAndFocusesTheMainWindow) {
    ShowPage(PAGE_MAF_EMULATION);
    Select(3, 20, 3, 20);
    ShowPage(PAGE_NOS_METHANOL);
    EXPECT_EQ(gCursorRow, 11) << "the grid's first messages bring the row down";
    EXPECT_EQ(gAnchorRow, 11);
    gCursorRow = 23;  // as a cursor command may leave it
    plat::SendMessage(gMethEditWnd, plat::WM_NULL, 0, 0);
    EXPECT_EQ(gCursorRow, 11) << "at every message";
    // H = 375, 12 rows of 31.25: row 5 spans y 187..218; column 1 spans x 95..130.
    plat::SetFocus(gPageContainer[PAGE_NOS_METHANOL]);
    plat::SendMessage(gMethEditWnd, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, At(100, 200));
    EXPECT_EQ(plat::GetFocus(), gMainWindow) << "a click gives the focus back";
    DoubleClick(gMethEditWnd, 100, 200, 0);
    ASSERT_EQ(gEditBoxOpen, 1);
    ExpectSelection(1, 5, 1, 5, "double click on row 5");
    plat::Rect box = BoxInEditor(gMethEditWnd);
    EXPECT_EQ(box.left, 95);
    EXPECT_EQ(box.top, 375 - 6 * 375 / 12);
    EXPECT_EQ(box.bottom - box.top, 375 / 12);
}

TEST_F(GridInput, TheEMapGridLeavesTheFocusWhereItIsOnAClick) {
    ShowPage(PAGE_MAF_EMULATION);
    plat::SetFocus(gMapTraceButton);
    plat::SendMessage(gMapEditWnd, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, At(100, 100));
    EXPECT_EQ(plat::GetFocus(), gMapTraceButton);
}

// A window smaller than its margins has no grid: it paints nothing, a click selects
// nothing and no box opens (the page builder never makes one so small).
TEST_F(GridInput, AWindowWithoutRoomForTheGridPaintsAndSelectsNothing) {
    ShowPage(PAGE_MAF_EMULATION);
    plat::Hwnd tiny = plat::CreateWindow("MAPEDIT", "", plat::WS_CHILD | plat::WS_VISIBLE, 0, 0, 60, 180,
                                         gPageContainer[PAGE_MAF_EMULATION], nullptr, &gProgramResources, nullptr);
    ASSERT_NE(tiny, nullptr);
    gEraseCount = 0;
    plat::PumpMessages();
    Smear(tiny);
    plat::InvalidateRect(tiny, nullptr, 0);
    plat::UpdateWindow(tiny);
    EXPECT_TRUE(InkOf(plat::GetWindowImage(tiny), kGarbage, 0, 0, 60, 180) == (Box{0, 0, 59, 179})) << "untouched";
    Select(3, 3, 3, 3);
    plat::SendMessage(tiny, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, At(30, 10));
    ExpectSelection(3, 3, 3, 3, "a click on a grid of no size");
    plat::SendMessage(tiny, plat::WM_COMMAND, plat::MAKEWPARAM(ID_EDIT_CELL, 0), 0);
    EXPECT_EQ(gEditBoxOpen, 0);
    EXPECT_EQ(gEditBox, nullptr);
    plat::DestroyWindow(tiny);
}

// Watches the modal loop from a timer: notes the pop-up menu's place and text, then
// chooses an item (or closes it).
struct MenuWatch {
    int seen = 0;
    plat::Rect rect{};
    char text[512] = "";
    uint16_t choose = 0;
};
MenuWatch sWatch;

void WatchMenu(plat::Hwnd, uint32_t, uintptr_t, uint32_t) {
    if (plat::GetActiveModalKind() != plat::MODAL_POPUP_MENU) return;
    sWatch.seen++;
    plat::GetActiveModalRect(&sWatch.rect);
    plat::GetActiveModalText(sWatch.text, sizeof sWatch.text);
    if (sWatch.choose)
        plat::ChooseActiveMenuItem(sWatch.choose);
    else
        plat::CloseActiveModal(0);
}

// The first WM_COMMAND waiting in the queue, taken out with what waited before it:
// the command is posted once the menu has closed, so ticks of the timers that came
// due meanwhile can be ahead of it, and nothing else may be.
plat::Msg TakeQueuedCommand() {
    plat::Msg msg{};
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE) && msg.message != plat::WM_COMMAND)
        EXPECT_EQ(msg.message, plat::WM_TIMER) << "only timer ticks come before the command";
    return msg;
}

TEST_F(GridInput, ARightClickTracksTheLocalMenuAtThePointerForTheMainWindow) {
    ShowPage(PAGE_MAF_EMULATION);
    Select(2, 3, 6, 8);
    plat::SetTimer(gMainWindow, 77, 20, WatchMenu);
    for (uint16_t item : {ID_INTERPOLATE, ID_EXTRAPOLATE_BOOST_UP}) {  // a new menu at each click
        sWatch = MenuWatch{};
        sWatch.choose = item;
        plat::SetCursorPos(300, 250);
        plat::SendMessage(gMapEditWnd, plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, At(100, 100));
        EXPECT_EQ(sWatch.seen, 1);
        EXPECT_EQ(sWatch.rect.left, 300);
        EXPECT_EQ(sWatch.rect.top, 250);
        EXPECT_NE(std::string(sWatch.text).find("Exterpolate boost up"), std::string::npos) << sWatch.text;
        ExpectSelection(2, 3, 6, 8, "a right click changes no selection");
        ASSERT_EQ(plat::CountQueuedMessages(gMainWindow, plat::WM_COMMAND), 1);
        plat::Msg msg = TakeQueuedCommand();
        EXPECT_EQ(msg.hwnd, gMainWindow) << "the choice goes to the main window";
        EXPECT_EQ(msg.wParam, plat::MAKEWPARAM(item, 0));
    }
    sWatch = MenuWatch{};
    ShowPage(PAGE_FUEL_CORRECTION);
    plat::SendMessage(gMafEditWnd, plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, At(100, 100));
    EXPECT_EQ(sWatch.seen, 1) << "the fuel-correction grid has the menu too";
    plat::KillTimer(gMainWindow, 77);
}

TEST_F(GridInput, TheTwelveRowGridsShowNoMenu) {
    plat::SetTimer(gMainWindow, 77, 20, WatchMenu);
    sWatch = MenuWatch{};
    ShowPage(PAGE_NOS_METHANOL);
    plat::SendMessage(gMethEditWnd, plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, At(100, 100));
    plat::SendMessage(gBoostEditWnd, plat::WM_RBUTTONDOWN, plat::MK_RBUTTON, At(100, 100));
    plat::PumpMessagesFor(200);
    EXPECT_EQ(sWatch.seen, 0);
    EXPECT_EQ(plat::CountQueuedMessages(gMainWindow, plat::WM_COMMAND), 0);
    plat::KillTimer(gMainWindow, 77);
}

}  // namespace
