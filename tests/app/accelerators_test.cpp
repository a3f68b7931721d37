// The accelerator tables as the program's loop uses them, with real key events:
// every entry of both tables on a page that uses it, the table chosen per message,
// and keys that no table takes.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "model/calibration.h"

namespace {

struct KeyRow {
    uint32_t vk;
    uintptr_t modifiers;
    uint32_t character;
    uint16_t command;
};

constexpr uintptr_t CTRL = plat::MK_CONTROL;
constexpr uintptr_t SHIFT = plat::MK_SHIFT;
constexpr uint32_t PLUS = plat::VK_OEM_BASE + '+';
constexpr uint32_t MINUS = plat::VK_OEM_BASE + '-';
constexpr uint32_t EQUALS = plat::VK_OEM_BASE + '=';

// Table 109, in its order.
const KeyRow kSettingsKeys[] = {
    {EQUALS, 0, '=', ID_INCREASE},
    {'E', CTRL, 0, ID_EDIT_CELL},
    {'I', 0, 'i', ID_INTERPOLATE},
    {'L', CTRL, 0, ID_LOAD_LOG_FILE},
    {'O', CTRL, 0, ID_OPEN_CALIBRATION},
    {plat::VK_F7, 0, 0, ID_START_LOG_RECORD},
    {plat::VK_F8, 0, 0, ID_START_RECORD_PASS},
};

// Table 133, in its order; "+" from the main keyboard and from the keypad.
const KeyRow kEditorKeys[] = {
    {PLUS, SHIFT, '+', ID_INCREASE},
    {plat::VK_ADD, 0, '+', ID_INCREASE},
    {MINUS, 0, '-', ID_DECREASE},
    {EQUALS, 0, '=', ID_INCREASE},
    {'C', CTRL, 0, ID_COPY_CELLS},
    {'C', CTRL | SHIFT, 0, ID_CROP_LOG_FILE},
    {'E', CTRL, 0, ID_EDIT_CELL},
    {'I', 0, 'i', ID_INTERPOLATE},
    {'L', CTRL, 0, ID_LOAD_LOG_FILE},
    {'M', CTRL | SHIFT, 0, ID_SMOOTH_MAP},
    {'O', CTRL, 0, ID_OPEN_CALIBRATION},
    {'R', CTRL, 0, ID_REPLICATE_FUEL_MAP},
    {'V', CTRL, 0, ID_PASTE_CELLS},
    {plat::VK_DOWN, 0, 0, ID_CURSOR_DOWN},
    {plat::VK_DOWN, SHIFT, 0, ID_EXTEND_DOWN},
    {plat::VK_ESCAPE, 0, 0x1B, ID_CLEAR_MARKS},
    {plat::VK_F7, 0, 0, ID_START_LOG_RECORD},
    {plat::VK_F8, 0, 0, ID_START_RECORD_PASS},
    {plat::VK_LEFT, 0, 0, ID_CURSOR_LEFT},
    {plat::VK_LEFT, SHIFT, 0, ID_EXTEND_LEFT},
    {plat::VK_NEXT, 0, 0, ID_STEP_DOWN},
    {plat::VK_PRIOR, 0, 0, ID_STEP_UP},
    {plat::VK_RIGHT, 0, 0, ID_CURSOR_RIGHT},
    {plat::VK_RIGHT, SHIFT, 0, ID_EXTEND_RIGHT},
    {plat::VK_UP, 0, 0, ID_CURSOR_UP},
    {plat::VK_UP, SHIFT, 0, ID_EXTEND_UP},
    {'X', CTRL | SHIFT, 0, ID_EXTRAPOLATE_BOOST_UP},
};

class Accelerators : public CommandTest {
protected:
    // Each key gives exactly its command at the main window and never reaches it as a
    // key.
    void ExpectEachKeyGivesItsCommand(const KeyRow* rows, size_t count, const char* where) {
        for (size_t i = 0; i < count; i++) {
            const KeyRow& row = rows[i];
            sCommands.clear();
            sKeysAtMain.clear();
            Press(row.vk, row.modifiers, row.character);
            ASSERT_EQ(sCommands.size(), 1u) << where << ", entry " << i;
            EXPECT_EQ(sCommands[0], row.command) << where << ", entry " << i;
            // A character entry takes the character: its key-down still reaches the window.
            bool characterEntry = row.vk >= plat::VK_OEM_BASE || row.vk == plat::VK_ADD;
            if (!characterEntry) {
                EXPECT_TRUE(sKeysAtMain.empty()) << where << ", entry " << i << ": consumed";
            }
        }
    }
};

TEST_F(Accelerators, EveryEntryOfBothTablesSendsItsCommandToTheMainWindow) {
    sSwallowAccelerators = true;  // the commands themselves are the other tests'
    ExpectEachKeyGivesItsCommand(kSettingsKeys, std::size(kSettingsKeys), "page 1");
    SwitchPage(PAGE_LS_SWITCHES);
    ExpectEachKeyGivesItsCommand(kSettingsKeys, std::size(kSettingsKeys), "page 8");
    SwitchPage(PAGE_MAF_EMULATION);
    ExpectEachKeyGivesItsCommand(kEditorKeys, std::size(kEditorKeys), "page 2");
    SwitchPage(PAGE_LOG_VIEWER);
    ExpectEachKeyGivesItsCommand(kEditorKeys, std::size(kEditorKeys), "page 10");
}

TEST_F(Accelerators, KeysOfTheEditorTableAloneReachTheMainWindowOnTheSettingPages) {
    sSwallowAccelerators = true;
    const uint32_t keys[] = {plat::VK_UP, plat::VK_LEFT, plat::VK_PRIOR, plat::VK_ESCAPE};
    for (uint32_t vk : keys) {
        sKeysAtMain.clear();
        Press(vk);
        ASSERT_EQ(sKeysAtMain.size(), 1u) << vk;
        EXPECT_EQ(sKeysAtMain[0], vk);
    }
    Press(PLUS, SHIFT, '+');  // a key-down and its character, no command
    EXPECT_TRUE(sCommands.empty());
}

// Ctrl+S is a hint in the menu only: no table has it.
TEST_F(Accelerators, CtrlSIsInNoTable) {
    SwitchPage(PAGE_MAF_EMULATION);
    folder_.Write("saved.crv", "");
    std::snprintf(gProfilePath, sizeof gProfilePath, "%s", folder_.File("saved.crv").c_str());
    PressCtrl('S');
    EXPECT_TRUE(sCommands.empty());
    ASSERT_EQ(sKeysAtMain.size(), 1u);
    EXPECT_EQ(sKeysAtMain[0], static_cast<uintptr_t>('S'));
    EXPECT_EQ(ReadWholeFile(folder_.File("saved.crv")), "") << "nothing was saved";
}

// Page 9 takes table 109 while a setting control has the focus: "+" is typed into
// the edit, "=" and "I" are consumed and go to the edit, which ignores them; with the
// focus on the main window table 133 applies and "+" steps the grid.
TEST_F(Accelerators, PageNineChoosesTheTableByTheFocus) {
    SwitchPage(PAGE_BOOST);
    gBoostMap[0] = 40;
    plat::Hwnd edit = nullptr;
    for (int i = 0; i < gBoostControls.table->count; i++)
        if (gBoostControls.table->rows[i].kind == PAGE_EDIT) edit = gBoostControls.handles[i];
    ASSERT_NE(edit, nullptr);
    plat::SetWindowText(edit, "");
    plat::SetFocus(edit);
    PressPlus();
    EXPECT_EQ(TextOf(edit), "+") << "table 109 has no \"+\"";
    PressEquals();
    Press('I', 0, 'i');
    EXPECT_EQ(TextOf(edit), "+") << "\"=\" and \"I\" consumed";
    EXPECT_TRUE(sCommands.empty()) << "their commands went to the edit";
    EXPECT_EQ(gBoostMap[0], 40);
    FocusMainWindow();
    PressPlus();
    ASSERT_EQ(sCommands.size(), 1u);
    EXPECT_EQ(sCommands[0], ID_INCREASE);
    EXPECT_EQ(gBoostMap[0], 41);
}

// Page 7 takes table 133 whatever has the focus: "+", "-" and "=" typed into one of
// its edits are consumed as commands for the edit, so they change neither the edit
// nor the meth-map.
TEST_F(Accelerators, PageSevenConsumesPlusTypedIntoAnEdit) {
    SwitchPage(PAGE_NOS_METHANOL);
    gMethMap[0] = 10;
    plat::Hwnd edit = nullptr;
    for (int i = 0; i < gMethControls.table->count; i++)
        if (gMethControls.table->rows[i].kind == PAGE_EDIT && !edit) edit = gMethControls.handles[i];
    ASSERT_NE(edit, nullptr);
    plat::SetWindowText(edit, "");
    plat::SetFocus(edit);
    PressPlus();
    PressMinus();
    PressEquals();
    Press('7', 0, '7');
    EXPECT_EQ(TextOf(edit), "7") << "only the digit was typed";
    EXPECT_EQ(gMethMap[0], 10);
    EXPECT_TRUE(sCommands.empty());
}

}  // namespace
