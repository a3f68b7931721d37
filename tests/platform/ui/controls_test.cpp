// Standard controls: notifications to the parent by handle, the group box that
// swallows them, pressed and checked states, the drop-down list with no selection
// that only its opened list lets the wheel move, the edit that takes no more than
// fits, the control font everywhere, static text on one line shown at once, and focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "window_fixture.h"

using namespace plat;

namespace {

class Controls : public WindowTest {
protected:
    std::string Text(Hwnd hwnd) const {
        char text[128];
        GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    void Type(Hwnd edit, char c, int times) {
        for (int i = 0; i < times; ++i) PostMessage(edit, WM_KEYDOWN, static_cast<uintptr_t>(c), 0);
        PumpMessages();
    }
};

TEST_F(Controls, AClickReachesTheParentWithTheButtonsHandleAndNoId) {
    Hwnd button = Child("BUTTON", "Connect", BS_PUSHBUTTON, 10, 10, 100, 24);
    PumpMessages();
    SimulateClick(button, 10, 10);
    PumpMessages();
    std::vector<Msg> commands = Seen(main_, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 0);
    EXPECT_EQ(HIWORD(commands[0].wParam), BN_CLICKED);
    EXPECT_EQ(commands[0].lParam, reinterpret_cast<intptr_t>(button));
    EXPECT_EQ(GetFocus(), button) << "a clicked button takes the focus";
}

TEST_F(Controls, AGroupBoxSwallowsItsChildrensNotifications) {
    Hwnd group = Child("BUTTON", "Settings", BS_GROUPBOX, 10, 10, 200, 100);
    Hwnd inside = Child("BUTTON", "", BS_AUTOCHECKBOX, 10, 20, 100, 20, group);
    // A registered-class window gets its own buttons' clicks.
    Hwnd editor = Child(kPlainClass, "", 0, 10, 120, 200, 100);
    Hwnd trace = Child("BUTTON", "Trace", BS_PUSHBUTTON, 10, 10, 80, 22, editor);
    PumpMessages();
    SimulateClick(inside, 5, 5);
    SimulateClick(trace, 5, 5);
    PumpMessages();
    EXPECT_EQ(Count(main_, WM_COMMAND), 0);
    ASSERT_EQ(Count(editor, WM_COMMAND), 1);
    EXPECT_EQ(Seen(editor, WM_COMMAND)[0].lParam, reinterpret_cast<intptr_t>(trace));
    EXPECT_EQ(SendMessage(inside, BM_GETCHECK, 0, 0), 1) << "the check box still toggled itself";
}

TEST_F(Controls, APushedStateStaysUntilChangedAndAClickReleasesItBeforeTheNotification) {
    Hwnd button = Child("BUTTON", "Parameters", BS_PUSHBUTTON, 10, 10, 180, 24);
    SendMessage(button, BM_SETSTATE, 1, 0);
    PumpMessages();
    EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    intptr_t stateAtClick = -1;
    Handle([&](const Msg& m, intptr_t*) {
        if (m.message == WM_COMMAND) stateAtClick = SendMessage(button, BM_GETSTATE, 0, 0);
        return false;
    });
    SimulateClick(button, 5, 5);
    PumpMessages();
    EXPECT_EQ(stateAtClick & BST_PUSHED, 0);
    SendMessage(button, BM_SETSTATE, 0, 0);
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // Disabled it stays shown pressed, and so when enabled again.
    SendMessage(button, BM_SETSTATE, 1, 0);
    EnableWindow(button, 0);
    EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EnableWindow(button, 1);
    EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    // Disabled through its parent likewise.
    Hwnd group = Child("BUTTON", "", BS_GROUPBOX, 200, 10, 150, 100);
    Hwnd inner = Child("BUTTON", "Trace", BS_PUSHBUTTON, 10, 20, 100, 22, group);
    SendMessage(inner, BM_SETSTATE, 1, 0);
    EnableWindow(group, 0);
    ShowWindow(group, SW_HIDE);
    EXPECT_NE(SendMessage(inner, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(Controls, ACheckBoxKeepsTheCheckSetAndTogglesWhenClicked) {
    Hwnd box = Child("BUTTON", "Enable O2 Feedback", BS_AUTOCHECKBOX, 10, 10, 200, 20);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
    SendMessage(box, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0);
    PumpMessages();
    SimulateClick(box, 5, 5);
    PumpMessages();
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(Count(main_, WM_COMMAND), 1);
}

TEST_F(Controls, ADropDownListHasNoSelectionUntilOneIsSetAndLosesItForAMissingItem) {
    Hwnd list = Child("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 80, 100);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("Volts")), 0);
    EXPECT_EQ(SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("BAR")), 1);
    EXPECT_EQ(SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("PSi")), 2);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR) << "adding selects nothing";
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, 3, 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
    SendMessage(list, CB_SETCURSEL, 1, 0);
    EXPECT_EQ(SendMessage(list, CB_SETCURSEL, static_cast<uintptr_t>(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
    Rect r{};
    GetClientRect(list, &r);
    EXPECT_LT(r.bottom, 40) << "the given height is the opened list's";
}

// The wheel over a closed list, also one with the focus, changes nothing; opened, the
// list scrolls under the wheel and the choice waits for a click.
TEST_F(Controls, OnlyAnOpenedDropDownListTakesTheWheel) {
    const char* items[] = {"1/2", "1", "2", "3", "4", "6", "8", "16", "32", "64", "60-2"};
    Hwnd list = Child("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 90, 100);
    for (const char* item : items) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(item));
    SendMessage(list, CB_SETCURSEL, 10, 0);
    PumpMessages();
    SetFocus(main_);
    for (int delta : {120, -120, 360}) {
        SimulateWheel(list, 20, 10, delta);
        PumpMessages();
        EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 10) << "closed, wheel " << delta;
    }
    EXPECT_EQ(GetFocus(), main_) << "the wheel gave it no focus";
    SetFocus(list);
    SimulateWheel(list, 20, 10, 120);
    PumpMessages();
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 10) << "closed with the focus";

    // More items than the screen holds, so that the opened list can scroll.
    for (int i = 0; i < 100; i++) SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("x"));
    SimulateClick(list, 20, 10);
    PumpMessages();
    ASSERT_EQ(GetActiveModalKind(), MODAL_DROPPED_LIST);
    Rect opened{};
    ASSERT_EQ(GetActiveModalRect(&opened), 1);
    PixelImage before = RenderActivePopup();
    Point centre{(opened.left + opened.right) / 2, (opened.top + opened.bottom) / 2};
    ScreenToClient(list, &centre);
    SimulateWheel(list, centre.x, centre.y, 120);
    PumpMessages();
    EXPECT_NE(RenderActivePopup().pixels, before.pixels) << "the opened list scrolled";
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 10);
    CloseActiveModal(0);
    PumpMessages();
    EXPECT_EQ(GetActiveModalKind(), MODAL_NONE);
}

// A click that waited behind the one that dropped a list down lands outside the
// opened list: it closes the list and presses nothing.
TEST_F(Controls, AClickQueuedBehindTheOneThatOpensAListOnlyClosesIt) {
    Hwnd list = Child("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 10, 90, 100);
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("Volts"));
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("BAR"));
    Hwnd button = Child("BUTTON", "LS Switches", BS_PUSHBUTTON, 200, 10, 180, 24);
    PumpMessages();
    SimulateClick(list, 20, 10);
    SimulateClick(button, 20, 10);
    PumpMessages();
    EXPECT_EQ(GetActiveModalKind(), MODAL_NONE);
    EXPECT_EQ(Count(main_, WM_COMMAND), 0);
    EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), CB_ERR);
    SimulateClick(button, 20, 10);
    PumpMessages();
    EXPECT_EQ(Count(main_, WM_COMMAND), 1) << "the next click presses it";
}

TEST_F(Controls, AnEditWithoutScrollingTakesNoMoreThanFitsWhileSetTextTakesAll) {
    Hwnd cell = Child("EDIT", "", WS_BORDER, 10, 10, 37, 20);
    Hwnd wide = Child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, 10, 40, 37, 20);
    PumpMessages();
    Type(cell, '0', 12);
    Type(wide, '0', 12);
    std::string typed = Text(cell);
    EXPECT_GE(typed.size(), 3u);
    EXPECT_LE(typed.size(), 5u) << "about four digits fit in 37 pixels";
    EXPECT_EQ(typed, std::string(typed.size(), '0'));
    EXPECT_EQ(Text(wide).size(), 12u);
    SetWindowText(cell, "123456789012");
    EXPECT_EQ(Text(cell), "123456789012");
    // Reading into a small buffer cuts and terminates.
    char small[5];
    EXPECT_EQ(GetWindowText(cell, small, sizeof small), 4);
    EXPECT_EQ(std::string(small), "1234");
}

// The press, the drag and the release come through the queue to the edit, also
// while the pointer is outside it, to the left (negative positions).
TEST_F(Controls, ADragOutOfAnEditSelectsWhatItPassed) {
    Hwnd edit = Child("EDIT", "12345", WS_BORDER, 60, 10, 80, 20);
    PumpMessages();
    SimulateMouse(edit, WM_LBUTTONDOWN, 70, 10, 0);
    SimulateMouse(edit, WM_MOUSEMOVE, 30, 10, MK_LBUTTON);
    SimulateMouse(edit, WM_MOUSEMOVE, -40, 10, MK_LBUTTON);
    PumpMessages();
    SimulateMouse(edit, WM_LBUTTONUP, -40, 10, 0);
    PumpMessages();
    EXPECT_EQ(GetFocus(), edit);
    SimulateKeyStroke('9', 0, '9');
    PumpMessages();
    EXPECT_EQ(Text(edit), "9") << "the whole text was selected and typed over";
}

// The width of the black text in an image, within the given rows (all when none)
// and between the given margins, which leave out a control's frame and arrow.
int TextWidth(const PixelImage& image, int top = 0, int bottom = -1, int leftMargin = 0, int rightMargin = 0) {
    Ink ink;
    if (bottom < 0) bottom = image.height;
    for (int y = top; y < bottom; ++y) {
        for (int x = leftMargin; x < image.width - rightMargin; ++x) {
            Colorref c = image.At(x, y);
            if ((c & 0xFF) > 0x40 || ((c >> 8) & 0xFF) > 0x40 || ((c >> 16) & 0xFF) > 0x40) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink.Empty() ? 0 : ink.right - ink.left + 1;
}

// One text in a label, as a group box's caption, in a closed drop-down list and in
// its opened list: the same width wherever it stands, the control font's.
TEST_F(Controls, GroupCaptionsAndOpenedListsShowTheControlFont) {
    const char* text = "MAP Settings";
    Hwnd label = Child("STATIC", text, SS_LEFT, 10, 10, 150, 20);
    Hwnd group = Child("BUTTON", text, BS_GROUPBOX, 10, 40, 200, 60);
    Hwnd list = Child("COMBOBOX", "", CBS_DROPDOWNLIST, 10, 110, 150, 100);
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(text));
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("-"));
    SendMessage(list, CB_SETCURSEL, 0, 0);
    PumpMessages();
    int width = TextWidth(RenderWindow(label));
    ASSERT_GT(width, 40);
    EXPECT_EQ(TextWidth(RenderWindow(group), 0, 14), width) << "the group's caption";
    // Inside the closed list's sunken frame, left of its arrow button.
    EXPECT_EQ(TextWidth(RenderWindow(list), 3, -1, 3, 24), width) << "the closed list";
    SendMessage(list, CB_SETCURSEL, 1, 0);
    SimulateClick(list, 20, 10);
    PumpMessages();
    ASSERT_EQ(GetActiveModalKind(), MODAL_DROPPED_LIST);
    PixelImage opened = RenderActivePopup();
    EXPECT_EQ(TextWidth(opened, 2, opened.height / 2, 2, 2), width) << "the opened list";
    CloseActiveModal(0);
    PumpMessages();
}

// A blank static is a plain face; with text it shows the text alone over the
// window beneath (white here), on the screen before the call returns.
TEST_F(Controls, StaticTextIsOnTheScreenWhenSetWithoutProcessingMessages) {
    Hwnd line = Child("STATIC", "", SS_CENTER, 10, 10, 150, 20);
    PumpMessages();
    constexpr Colorref kFace = 0xF0F0F0;
    EXPECT_TRUE(InkOf(ScreenImage(line), kFace).Empty());
    SetWindowText(line, "(uploading e-map...)");
    Ink ink = InkOf(ScreenImage(line), kWhite);
    ASSERT_FALSE(ink.Empty());
    EXPECT_NEAR((ink.left + ink.right) / 2, 75, 3) << "centred";
    EXPECT_LT(ink.right - ink.left, 140) << "the text alone";
    EXPECT_EQ(Text(line), "(uploading e-map...)");
    SetWindowText(line, "");
    EXPECT_TRUE(InkOf(ScreenImage(line), kFace).Empty()) << "blank again: a plain face";
}

// A text wider than its field stays on one line and fills the field, cut off.
TEST_F(Controls, AStaticNeverWrapsItsText) {
    for (uint32_t align : {SS_LEFT, SS_CENTER, SS_RIGHT}) {
        Hwnd field = Child("STATIC", "(downloading meth-map...)", align, 10, 10, 80, 60);
        PumpMessages();
        Ink ink = InkOf(ScreenImage(field), kWhite);
        ASSERT_FALSE(ink.Empty()) << align;
        EXPECT_LT(ink.bottom, 20) << "one line, style " << align;
        EXPECT_GE(ink.right - ink.left, 72) << "the field's width, style " << align;
        DestroyWindow(field);
    }
}

// With redraw held back on the panel its statics' new texts stay off the screen;
// giving redraw back shows them all together, and nothing that did not change.
TEST_F(Controls, RedrawHeldBackShowsTheChangedStaticsTogether) {
    Hwnd panel = Child("BUTTON", "", BS_PUSHBUTTON, 10, 10, 180, 300);
    Hwnd rpm = Child("STATIC", "", SS_RIGHT, 100, 8, 50, 20, panel);
    Hwnd map = Child("STATIC", "", SS_RIGHT, 100, 28, 50, 20, panel);
    Hwnd line = Child("STATIC", "connected", SS_CENTER, 10, 276, 150, 20, panel);
    PumpMessages();
    constexpr Colorref kFace = 0xF0F0F0;
    for (Hwnd w : {rpm, map, line}) WatchScreenPaints(w);
    SendMessage(panel, WM_SETREDRAW, 0, 0);
    SetWindowText(rpm, "3250");
    SetWindowText(map, "0.50");
    EXPECT_EQ(ScreenPaints(rpm, nullptr), 0);
    EXPECT_TRUE(InkOf(ScreenImage(rpm), kFace).Empty()) << "held back";
    EXPECT_EQ(Text(rpm), "3250");
    SendMessage(panel, WM_SETREDRAW, 1, 0);
    EXPECT_EQ(ScreenPaints(rpm, nullptr), 1);
    EXPECT_EQ(ScreenPaints(map, nullptr), 1);
    EXPECT_EQ(ScreenPaints(line, nullptr), 0) << "unchanged";
    EXPECT_FALSE(InkOf(ScreenImage(rpm), kFace).Empty());
    EXPECT_FALSE(InkOf(ScreenImage(map), kFace).Empty());
    // Without it a static shows its text at once again.
    SetWindowText(rpm, "1000");
    EXPECT_EQ(ScreenPaints(rpm, nullptr), 2);
}

// Giving redraw back paints the changed statics alone, not those lying between
// them, and what the screen shows then is what drawing the whole panel gives: a
// shorter text leaves nothing of the longer one before it.
TEST_F(Controls, RedrawGivenBackPaintsOnlyTheChangedStaticsAndLeavesNothingStale) {
    Hwnd panel = Child("BUTTON", "", BS_PUSHBUTTON, 10, 10, 180, 120);
    Hwnd top = Child("STATIC", "8888", SS_RIGHT, 100, 8, 50, 20, panel);
    Hwnd middle = Child("STATIC", "0.50", SS_RIGHT, 100, 28, 50, 20, panel);
    Hwnd bottom = Child("STATIC", "WWWW", SS_LEFT, 100, 48, 50, 20, panel);
    PumpMessages();
    for (Hwnd w : {top, middle, bottom}) WatchScreenPaints(w);
    SendMessage(panel, WM_SETREDRAW, 0, 0);
    SetWindowText(top, "1");
    SetWindowText(middle, "0.50");
    SetWindowText(bottom, ".");
    SendMessage(panel, WM_SETREDRAW, 1, 0);
    EXPECT_EQ(ScreenPaints(top, nullptr), 1);
    EXPECT_EQ(ScreenPaints(middle, nullptr), 0) << "unchanged, between two changed ones";
    EXPECT_EQ(ScreenPaints(bottom, nullptr), 1);
    PixelImage shown = ScreenImage(panel);
    PixelImage drawn = RenderWindow(panel);
    ASSERT_EQ(shown.width, drawn.width);
    ASSERT_EQ(shown.height, drawn.height);
    for (int y = 8; y < 68; y++)
        for (int x = 100; x < 150; x++)
            ASSERT_EQ(shown.At(x, y), drawn.At(x, y)) << "an old text's pixel left at " << x << "," << y;
}

TEST_F(Controls, ClicksOnAStaticFallThroughToTheButtonBeneath) {
    Hwnd frame = Child("BUTTON", "", BS_PUSHBUTTON, 10, 10, 180, 200);
    Hwnd label = Child("STATIC", "RPM:", SS_RIGHT, 10, 10, 80, 24, frame);
    PumpMessages();
    SetFocus(main_);
    SimulateClick(label, 5, 5);
    PumpMessages();
    ASSERT_EQ(Count(main_, WM_COMMAND), 1);
    EXPECT_EQ(Seen(main_, WM_COMMAND)[0].lParam, reinterpret_cast<intptr_t>(frame));
    EXPECT_EQ(GetFocus(), frame);
}

TEST_F(Controls, ADisabledButtonSendsNothing) {
    Hwnd button = Child("BUTTON", "Connect", BS_PUSHBUTTON, 10, 10, 100, 24);
    EXPECT_EQ(EnableWindow(button, 0), 0);
    EXPECT_EQ(IsWindowEnabled(button), 0);
    PumpMessages();
    SimulateClick(button, 5, 5);
    PumpMessages();
    EXPECT_EQ(Count(main_, WM_COMMAND), 0);
    EXPECT_EQ(EnableWindow(button, 1), 1);
}

TEST_F(Controls, FocusGoesWhereSetAndRegisteredClassWindowsNeverTakeItByClick) {
    Hwnd edit = Child("EDIT", "", WS_BORDER, 10, 10, 80, 20);
    Hwnd editor = Child(kTestClass, "", 0, 10, 50, 100, 100);
    PumpMessages();
    EXPECT_EQ(SetFocus(edit), GetFocus() == edit ? edit : GetFocus());
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SetFocus(main_), edit);
    EXPECT_EQ(GetFocus(), main_);
    SimulateClick(editor, 20, 20);
    PumpMessages();
    EXPECT_EQ(GetFocus(), main_);
    EXPECT_EQ(Count(editor, WM_LBUTTONDOWN), 1);
    SimulateClick(edit, 5, 5);
    PumpMessages();
    EXPECT_EQ(GetFocus(), edit);
}

}  // namespace
