// Keyboard routing and accelerators: every key reaches the program's loop before
// any window; an accelerator consumes its key and sends its command to the window
// with the focus; a key posted to an edit types its character.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/accelerators.h"
#include "platform/ui/dialogs.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "window_fixture.h"

using namespace plat;

namespace {

class Keyboard : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        edit_ = Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 10, 120, 20);
        editorTable_ = LoadAccelerators(&gProgramResources, IDA_EDITOR_ACCELERATORS);
        ASSERT_NE(editorTable_, nullptr);
        PumpMessages();
        ClearSeen();
    }

    // The program's loop while messages wait: accelerators first, then translation.
    void RunLoop(Haccel table) {
        Msg msg{};
        for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (table != nullptr && TranslateAccelerator(msg.hwnd, table, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    std::string EditText() const {
        char text[128];
        GetWindowText(edit_, text, sizeof text);
        return text;
    }

    std::vector<uint16_t> Commands() const {
        std::vector<uint16_t> ids;
        for (const Msg& m : Seen(main_, WM_COMMAND)) {
            EXPECT_EQ(HIWORD(m.wParam), NOTIFY_ACCELERATOR);
            EXPECT_EQ(m.lParam, 0);
            ids.push_back(LOWORD(m.wParam));
        }
        return ids;
    }

    Hwnd edit_ = nullptr;
    Haccel editorTable_ = nullptr;
};

TEST_F(Keyboard, AKeyWaitsInTheQueueForTheFocusWindowBeforeAnyWidgetSeesIt) {
    SetFocus(edit_);
    SimulateKeyStroke('7', 0, '7');
    Msg msg{};
    ASSERT_EQ(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE), 1);
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.hwnd, edit_);
    EXPECT_EQ(msg.wParam, '7');
    EXPECT_EQ(EditText(), "") << "the edit has not seen the key yet";
    RunLoop(nullptr);
    EXPECT_EQ(EditText(), "7");
}

TEST_F(Keyboard, AnAcceleratorKeyIsConsumedAndItsCommandSentToTheFocusWindow) {
    SetFocus(main_);
    SimulateKeyStroke('I', 0, 'i');
    RunLoop(editorTable_);
    EXPECT_EQ(Commands(), std::vector<uint16_t>{ID_INTERPOLATE});
    EXPECT_EQ(Count(main_, WM_KEYDOWN), 0) << "consumed";
    EXPECT_EQ(Count(main_, WM_KEYUP), 1);
}

TEST_F(Keyboard, AMatchedKeyNeverReachesAFocusedControlWhichIgnoresTheCommand) {
    SetFocus(edit_);
    SimulateKeyStroke('I', 0, 'i');
    SimulateKeyStroke(VK_OEM_BASE + '+', MK_SHIFT, '+');
    SimulateKeyStroke('5', 0, '5');
    RunLoop(editorTable_);
    EXPECT_EQ(EditText(), "5");
    EXPECT_TRUE(Commands().empty());
}

struct AccelCase {
    const char* name;
    uint32_t vk;
    uintptr_t modifiers;
    uint32_t character;
    int command;  // 0: no accelerator
    bool byCharacter = false;  // a character entry: the key-down passes, the character is consumed
};

class AcceleratorMatch : public Keyboard, public testing::WithParamInterface<AccelCase> {};

TEST_P(AcceleratorMatch, NeedsExactlyTheNamedCtrlAndShift) {
    const AccelCase& c = GetParam();
    SetFocus(main_);
    SimulateKeyStroke(c.vk, c.modifiers, c.character);
    RunLoop(editorTable_);
    std::vector<uint16_t> expected;
    if (c.command != 0) expected.push_back(static_cast<uint16_t>(c.command));
    EXPECT_EQ(Commands(), expected) << c.name;
    EXPECT_EQ(Count(main_, WM_KEYDOWN), c.command != 0 && !c.byCharacter ? 0 : 1) << c.name;
    if (c.byCharacter) {
        EXPECT_EQ(Count(main_, WM_CHAR), 0) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table133, AcceleratorMatch,
    testing::Values(AccelCase{"CtrlC", 'C', MK_CONTROL, 3, ID_COPY_CELLS},
                    AccelCase{"CtrlShiftC", 'C', MK_CONTROL | MK_SHIFT, 3, ID_CROP_LOG_FILE},
                    AccelCase{"Down", VK_DOWN, 0, 0, ID_CURSOR_DOWN},
                    AccelCase{"ShiftDown", VK_DOWN, MK_SHIFT, 0, ID_EXTEND_DOWN},
                    AccelCase{"CtrlDown", VK_DOWN, MK_CONTROL, 0, 0},
                    AccelCase{"ShiftI", 'I', MK_SHIFT, 'I', 0},
                    AccelCase{"Escape", VK_ESCAPE, 0, 0x1B, ID_CLEAR_MARKS},
                    AccelCase{"PageDown", VK_NEXT, 0, 0, ID_STEP_DOWN},
                    AccelCase{"F8", VK_F8, 0, 0, ID_START_RECORD_PASS},
                    // Character entries match the typed character from either key.
                    AccelCase{"Plus", VK_OEM_BASE + '+', MK_SHIFT, '+', ID_INCREASE, true},
                    AccelCase{"KeypadPlus", VK_ADD, 0, '+', ID_INCREASE, true},
                    AccelCase{"Minus", VK_OEM_BASE + '-', 0, '-', ID_DECREASE, true},
                    AccelCase{"Digit", '4', 0, '4', 0}),
    [](const testing::TestParamInfo<AccelCase>& param) { return std::string(param.param.name); });

TEST_F(Keyboard, AKeyPostedToAnEditTypesItsCharacter) {
    PostMessage(edit_, WM_KEYDOWN, '7', 0);
    RunLoop(nullptr);
    EXPECT_EQ(EditText(), "7");
    PostMessage(edit_, WM_KEYDOWN, VK_DELETE, 0);
    RunLoop(nullptr);
    EXPECT_EQ(EditText(), "7") << "Delete types nothing";
    // A key taken from the queue and posted on, as the pending key is.
    SetFocus(main_);
    SimulateKeyStroke('5', 0, '5');
    Msg key{};
    while (PeekMessage(&key, nullptr, 0, 0, PM_REMOVE) && key.message != WM_KEYDOWN) {
    }
    ASSERT_EQ(key.message, WM_KEYDOWN);
    PostMessage(edit_, key.message, key.wParam, key.lParam);
    RunLoop(nullptr);
    EXPECT_EQ(EditText(), "75");
}

// Input that all came while the loop was busy is taken key by key: each key goes to
// the window that has the focus when it is taken, as the keys and clicks before it
// left it. Here Enter moves the focus to the first edit, a click to the second.
TEST_F(Keyboard, EachKeyGoesToTheFocusThatTheInputBeforeItLeft) {
    Hwnd second = Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 40, 120, 20);
    PumpMessages();
    Handle([this](const Msg& m, intptr_t*) {
        if (m.hwnd != main_ || m.message != WM_KEYDOWN || m.wParam != VK_RETURN) return false;
        SetFocus(edit_);
        return true;
    });
    SetFocus(main_);
    SimulateKeyStroke(VK_RETURN, 0, '\r');
    SimulateKeyStroke('1', 0, '1');
    SimulateKeyStroke('2', 0, '2');
    SimulateClick(second, 5, 5);
    SimulateKeyStroke('3', 0, '3');
    RunLoop(nullptr);
    EXPECT_EQ(EditText(), "12");
    char text[16];
    GetWindowText(second, text, sizeof text);
    EXPECT_STREQ(text, "3");
    EXPECT_EQ(Count(main_, WM_KEYDOWN), 1) << "only Enter reached the main window";
}

// A click into a window that is not active yet activates it before the press lands,
// as the window system does, however late the window system's own activation
// comes: the edit clicked keeps the focus and gets the keys typed after the click.
TEST_F(Keyboard, TheFirstClickIntoAnInactiveWindowLeavesTheFocusOnWhatItClicked) {
    SimulateWindowActivation(main_, false);
    PumpMessages();
    ClearSeen();
    SimulateClick(edit_, 5, 5);
    PumpMessages();
    EXPECT_EQ(Count(main_, WM_ACTIVATE), 1) << "activated by the press";
    SimulateWindowActivation(main_, true);
    SimulateKeyStroke('8', 0, '8');
    RunLoop(nullptr);
    EXPECT_EQ(Count(main_, WM_ACTIVATE), 1) << "the window system's activation is not told again";
    EXPECT_EQ(GetFocus(), edit_);
    EXPECT_EQ(EditText(), "8");
}

// A message posted while input waits is taken before that input, as the window
// system's queue gives them: the key passed on to the edit (the cell box's pending
// key) is typed before the keys that came after it.
TEST_F(Keyboard, AMessagePostedWhileInputWaitsIsTakenBeforeIt) {
    Handle([this](const Msg& m, intptr_t*) {
        if (m.hwnd != main_ || m.message != WM_KEYDOWN || m.wParam != '1') return false;
        SetFocus(edit_);
        PostMessage(edit_, m.message, m.wParam, m.lParam);
        return true;
    });
    SetFocus(main_);
    SimulateKeyStroke('1', 0, '1');
    SimulateKeyStroke('2', 0, '2');
    SimulateKeyStroke('3', 0, '3');
    RunLoop(nullptr);
    EXPECT_EQ(EditText(), "123");
}

// Input that waited when a message box opened is not taken inside it: it goes to the
// focus once the box has ended, the main window, which its activation gave the focus.
TEST_F(Keyboard, InputWaitsWhileAMessageBoxIsOpen) {
    std::string textInsideBox = "not seen";
    Handle([&](const Msg& m, intptr_t*) {
        if (m.hwnd != main_) return false;
        if (m.message == WM_APP) {
            SetTimer(main_, 9, 50, nullptr);
            MessageBox(main_, "text", "Error", MB_OK);
            return true;
        }
        if (m.message != WM_TIMER || m.wParam != 9) return false;
        KillTimer(main_, 9);
        textInsideBox = EditText();
        CloseActiveModal(IDOK);
        return true;
    });
    SetFocus(edit_);
    SimulateKeyStroke('4', 0, '4');
    PostMessage(main_, WM_APP, 0, 0);
    RunLoop(nullptr);
    EXPECT_EQ(textInsideBox, "");
    EXPECT_EQ(EditText(), "");
    EXPECT_EQ(Count(main_, WM_KEYDOWN), 1) << "the window activated again after the box has the focus";
}

TEST_F(Keyboard, AHeldKeyRepeatsAsMoreKeyDownsWithoutKeyUpsBetween) {
    SetFocus(main_);
    SimulateKey(VK_RIGHT, 0, 0, true);
    SimulateKey(VK_RIGHT, 0, 0, false, true);
    SimulateKey(VK_RIGHT, 0, 0, true, true);
    SimulateKey(VK_RIGHT, 0, 0, false);
    RunLoop(nullptr);
    std::vector<Msg> downs = Seen(main_, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].lParam & KEYDATA_REPEAT, 0);
    EXPECT_NE(downs[1].lParam & KEYDATA_REPEAT, 0);
    EXPECT_EQ(Count(main_, WM_KEYUP), 1);
    // Autorepeats are accelerator keys too.
    ClearSeen();
    SimulateKey(VK_RIGHT, 0, 0, true);
    SimulateKey(VK_RIGHT, 0, 0, true, true);
    SimulateKey(VK_RIGHT, 0, 0, false);
    RunLoop(editorTable_);
    EXPECT_EQ(Commands(), (std::vector<uint16_t>{ID_CURSOR_RIGHT, ID_CURSOR_RIGHT}));
}

TEST_F(Keyboard, TheKeypadDigitsAreNotTheDigitKeys) {
    SetFocus(main_);
    SimulateKeyStroke(VK_NUMPAD0 + 7, 0, '7');
    RunLoop(nullptr);
    std::vector<Msg> downs = Seen(main_, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, VK_NUMPAD0 + 7);
    EXPECT_NE(downs[0].lParam & KEYDATA_KEYPAD, 0);
    ASSERT_EQ(Count(main_, WM_CHAR), 1);
    EXPECT_EQ(Seen(main_, WM_CHAR)[0].wParam, '7');
}

}  // namespace
