// Cell entry from the keyboard with the real grid editors: a digit or Delete opens
// the in-place box over the cursor cell with that key as its first, Ctrl+E opens it
// empty, Enter commits and Esc cancels, and keys that open no box are dropped.
#include <gtest/gtest.h>

#include <algorithm>

#include "command_fixture.h"
#include "model/calibration.h"

namespace {

class CellEntry : public CommandTest {
protected:
    // Runs the loop until the keys posted into the box have been typed.
    static void LetTheBoxTakeItsKeys() {
        EXPECT_TRUE(RunLoopUntil([] {
            return gEditBox == nullptr || (plat::CountQueuedMessages(gEditBox, plat::WM_KEYDOWN) == 0 &&
                                           plat::CountQueuedMessages(gEditBox, plat::WM_CHAR) == 0);
        }));
        plat::PumpMessages();
    }
    static void TypeIntoBox(const std::string& text) {
        TypeText(text);
        EXPECT_TRUE(RunLoopUntil([&] { return gEditBox && TextOf(gEditBox).ends_with(text); }));
    }
    // Enter or Esc typed into the open box: the press closes the box, and the release
    // goes to the main window, which has the focus again.
    static void PressInBox(uint32_t vk, uint32_t character) {
        ASSERT_NE(gEditBox, nullptr);
        Press(vk, NO_MODIFIERS, character);
        EXPECT_EQ(gEditBox, nullptr);
    }
    static void PutCursorAt(int col, int row) {
        gCursorCol = gAnchorCol = col;
        gCursorRow = gAnchorRow = row;
    }
};

TEST_F(CellEntry, ADigitOnPageTwoOpensTheBoxWithItAndEnterCommits) {
    SwitchPage(PAGE_MAF_EMULATION);
    PutCursorAt(4, 6);
    Press('2', NO_MODIFIERS, '2');
    LetTheBoxTakeItsKeys();
    ASSERT_EQ(gEditBoxOpen, 1);
    ASSERT_NE(gEditBox, nullptr);
    EXPECT_EQ(plat::GetParent(gEditBox), gMapEditWnd);
    EXPECT_EQ(plat::GetFocus(), gEditBox);
    EXPECT_EQ(TextOf(gEditBox), "2") << "the digit is the box's first character";
    EXPECT_EQ(gPendingKey.message, 0u);
    TypeIntoBox(".5");
    PressInBox(plat::VK_RETURN, '\r');
    EXPECT_EQ(gEMap[6 * 20 + 4], 2048) << "2.5 V";
    EXPECT_EQ(gEditBoxOpen, 0);
    EXPECT_EQ(gEditBox, nullptr);
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
    Press(plat::VK_RIGHT);
    EXPECT_EQ(gCursorCol, 5) << "the keys are commands again";
}

TEST_F(CellEntry, DeleteOpensAnEmptyBox) {
    SwitchPage(PAGE_FUEL_CORRECTION);
    PutCursorAt(1, 2);
    gFMap[2 * 20 + 1] = 40;
    Press(plat::VK_DELETE);
    LetTheBoxTakeItsKeys();
    ASSERT_EQ(gEditBoxOpen, 1);
    EXPECT_EQ(plat::GetParent(gEditBox), gMafEditWnd);
    EXPECT_EQ(TextOf(gEditBox), "");
    TypeIntoBox("-12");
    PressInBox(plat::VK_RETURN, '\r');
    EXPECT_EQ(gFMap[2 * 20 + 1], -12);
}

// Esc closes the box and stores nothing; it is no accelerator while the box is open,
// so the marks stay.
TEST_F(CellEntry, EscCancelsTheBoxAndNothingElse) {
    SwitchPage(PAGE_MAF_EMULATION);
    PutCursorAt(0, 0);
    gEMap[0] = 1000;
    gVisitedGrid[5] = 1;
    Press('9', NO_MODIFIERS, '9');
    LetTheBoxTakeItsKeys();
    ASSERT_EQ(TextOf(gEditBox), "9");
    PressInBox(plat::VK_ESCAPE, 0x1B);
    EXPECT_EQ(gEditBoxOpen, 0);
    EXPECT_EQ(gEditBox, nullptr);
    EXPECT_EQ(gEMap[0], 1000);
    EXPECT_EQ(gVisitedGrid[5], 1);
    Press(plat::VK_ESCAPE, NO_MODIFIERS, 0x1B);
    EXPECT_EQ(gVisitedGrid[5], 0) << "with the box closed Esc clears the marks";
}

TEST_F(CellEntry, CtrlEOpensTheBoxOnTheGridPagesOnly) {
    const struct {
        int page;
        plat::Hwnd* editor;
    } grids[] = {
        {PAGE_FUEL_CORRECTION, &gMafEditWnd}, {PAGE_NOS_METHANOL, &gMethEditWnd}, {PAGE_MAF_EMULATION, &gMapEditWnd}};
    for (const auto& g : grids) {
        SwitchPage(g.page);
        PutCursorAt(3, 3);
        PressCtrl('E');
        LetTheBoxTakeItsKeys();
        ASSERT_EQ(gEditBoxOpen, 1) << g.page;
        EXPECT_EQ(plat::GetParent(gEditBox), *g.editor);
        EXPECT_EQ(TextOf(gEditBox), "");
        PressInBox(plat::VK_ESCAPE, 0x1B);
    }
    SwitchPage(PAGE_PARAMETERS);
    PressCtrl('E');
    EXPECT_EQ(gEditBoxOpen, 0);
    EXPECT_EQ(gEditBox, nullptr);
}

// Keys that all came while the loop was busy (an upload's pauses) and are handled
// one after another: a digit opens the box, which takes the keys behind it; Enter
// closes it, and the keys behind that are commands again. "-" is typed into a box
// opened by Delete, where it is no accelerator.
TEST_F(CellEntry, AQueuedBurstFillsEachCellAsTheKeysBeforeItLeftTheFocus) {
    SwitchPage(PAGE_FUEL_CORRECTION);
    PutCursorAt(0, 5);
    for (int col = 0; col < 20; col++) gFMap[5 * 20 + col] = 7;
    struct Stroke {
        uint32_t vk;
        uint32_t character;
    };
    const Stroke kEnter{plat::VK_RETURN, '\r'}, kRight{plat::VK_RIGHT, 0};
    const Stroke burst[] = {{'1', '1'}, {'2', '2'}, kEnter, kRight,
                            {'3', '3'}, {'4', '4'}, kEnter, kRight,
                            {plat::VK_DELETE, 0}, {plat::VK_OEM_BASE + '-', '-'}, {'5', '5'}, kEnter, kRight,
                            {'6', '6'}, kEnter, kRight};
    for (const Stroke& s : burst) plat::SimulateKeyStroke(s.vk, NO_MODIFIERS, s.character);
    EXPECT_TRUE(RunLoopUntil([] { return gCursorCol == 4 && gEditBoxOpen == 0; }));
    plat::PumpMessages();
    const int16_t expected[] = {12, 34, -5, 6, 7, 7};
    for (int col = 0; col < 6; col++) EXPECT_EQ(gFMap[5 * 20 + col], expected[col]) << "column " << col;
    EXPECT_EQ(gEditBoxOpen, 0);
    EXPECT_EQ(plat::GetFocus(), gMainWindow);
}

// A digit where no grid is shown opens nothing and is dropped: the next box opens
// empty. The keypad's digits open no box.
TEST_F(CellEntry, KeysThatOpenNoBoxAreDropped) {
    SwitchPage(PAGE_TEMP_CORRECTION);
    Press('5', NO_MODIFIERS, '5');
    EXPECT_EQ(gEditBoxOpen, 0);
    EXPECT_EQ(gPendingKey.message, 0u);
    SwitchPage(PAGE_MAF_EMULATION);
    Press(plat::VK_NUMPAD0 + 5, NO_MODIFIERS, '5');
    EXPECT_EQ(gEditBoxOpen, 0);
    PressCtrl('E');
    LetTheBoxTakeItsKeys();
    ASSERT_EQ(gEditBoxOpen, 1);
    EXPECT_EQ(TextOf(gEditBox), "");
}

}  // namespace
