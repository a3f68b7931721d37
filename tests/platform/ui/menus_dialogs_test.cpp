// Menus from the resource tables, pop-ups tracked at a screen point with their
// commands posted after closing, the menu bar, the About dialog and the file
// dialogs, each driven from a timer that keeps firing inside their modal loops.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "temp_dir.h"
#include "wait.h"
#include "window_fixture.h"

using namespace plat;

namespace {

constexpr Hinstance kProgram = &gProgramResources;

// Runs step at each tick of a 20-ms timer of the main window, inside whatever modal
// loop is open, until it gives true.
class Modal : public WindowTest {
protected:
    // The step must check which modal is open, because the timer ticks before the modal opens as
    // well as inside it; returning true once retires the step.
    void Drive(std::function<bool()> step) {
        step_ = std::move(step);
        // The handler claims only the main window's timer messages and answers them with 0;
        // returning false lets every other message go on as if unhandled.
        Handle([this](const Msg& m, intptr_t* result) {
            if (m.message != WM_TIMER || m.hwnd != main_) return false;
            ++ticks_;
            // Clearing step_ after its first true makes later ticks do nothing but count, since
            // the timer keeps running until TearDown.
            if (step_ && step_()) step_ = nullptr;
            *result = 0;
            return true;
        });
        // Timer 9 fires every 20 ms, and the modal loop opened by the call after Drive dispatches
        // its messages, so the step runs inside that loop.
        SetTimer(main_, 9, 20, nullptr);
    }
    void TearDown() override {
        // Killing the timer before the base tear-down means no tick can call a step that still
        // holds references to the finished test's locals.
        KillTimer(main_, 9);
        WindowTest::TearDown();
    }
    std::function<bool()> step_;
    // Number of main-window timer ticks handled, whether or not a step ran.
    int ticks_ = 0;
};

// Reads the open modal's text: the item list of a pop-up, the title of a dialog, or the message of
// a message box.
std::string ModalText() {
    char text[1024];
    GetActiveModalText(text, sizeof text);
    return text;
}

TEST_F(Modal, APopUpOpensAtThePointShowsItsChecksAndPostsTheChoiceAfterClosing) {
    Hmenu menu = LoadMenu(kProgram, "loglocalMENU");
    ASSERT_NE(menu, nullptr);
    Hmenu popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 20);
    // CheckMenuItem gives the item's previous state, so AFR reports unchecked here and stays
    // checked, which the open pop-up later reports as 1.
    EXPECT_EQ(CheckMenuItem(popup, ID_CHANNEL_AFR, MF_BYCOMMAND | MF_CHECKED), static_cast<int>(MF_UNCHECKED));
    // An id that is not in the menu gives -1.
    EXPECT_EQ(CheckMenuItem(popup, 12345, MF_BYCOMMAND | MF_CHECKED), -1) << "not found";
    Rect at{};
    int afrChecked = -1, rpmChecked = -1;
    Drive([&] {
        // Ticks before the pop-up is open return false, so the same step runs again on the next
        // tick.
        if (GetActiveModalKind() != MODAL_POPUP_MENU) return false;
        GetActiveModalRect(&at);
        afrChecked = ActiveMenuItemChecked(ID_CHANNEL_AFR);
        rpmChecked = ActiveMenuItemChecked(ID_CHANNEL_RPM);
        // Choosing KNOCK closes the pop-up, and the step retires only when the choice was
        // accepted.
        return ChooseActiveMenuItem(ID_CHANNEL_KNOCK) == 1;
    });
    // Without TPM_RETURNCMD a choice returns 1, and its WM_COMMAND is posted rather than sent, so
    // none has arrived when the call returns.
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_VERTICAL, 100, 120, main_, nullptr), 1);
    EXPECT_EQ(Count(main_, WM_COMMAND), 0) << "not inside the menu's loop";
    EXPECT_EQ(at.left, 100);
    EXPECT_EQ(at.top, 120);
    EXPECT_EQ(afrChecked, 1);
    EXPECT_EQ(rpmChecked, 0);
    // Pumping delivers the posted command: one WM_COMMAND with the chosen id in the low word, 0 in
    // the high word and lParam 0, as a menu sends.
    PumpMessages();
    std::vector<Msg> commands = Seen(main_, WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(ID_CHANNEL_KNOCK, 0));
    EXPECT_EQ(commands[0].lParam, 0);
    DestroyMenu(menu);
}

TEST_F(Modal, ACancelledPopUpSendsNothingAndReturnCmdGivesTheChoice) {
    Hmenu menu = LoadMenu(kProgram, "MAP2MAFLocalMenu");
    Hmenu popup = GetSubMenu(menu, 0);
    // Closing with 0 dismisses the pop-up without a choice, so TrackPopupMenuEx returns 0.
    Drive([] { return GetActiveModalKind() == MODAL_POPUP_MENU && CloseActiveModal(0) == 1; });
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_VERTICAL, 10, 10, main_, nullptr), 0);
    Drive([] { return GetActiveModalKind() == MODAL_POPUP_MENU && ChooseActiveMenuItem(ID_SMOOTH_MAP) == 1; });
    // With TPM_RETURNCMD the chosen id is the return value and no WM_COMMAND is posted, as the
    // pump and count that follow show.
    EXPECT_EQ(TrackPopupMenuEx(popup, TPM_VERTICAL | TPM_RETURNCMD, 10, 10, main_, nullptr), ID_SMOOTH_MAP);
    PumpMessages();
    EXPECT_EQ(Count(main_, WM_COMMAND), 0);
    DestroyMenu(menu);
}

TEST_F(Modal, TheClassMenuIsTheMenuBarOfATopLevelWindowWhoseItemsPostTheirCommand) {
    WndClass cls{};
    cls.proc = WindowTest::Proc;
    cls.instance = kProgram;
    // The class's menu name gives every top-level window of this class that menu as its menu bar.
    cls.menuName = IDM_MAIN_MENU;
    cls.className = "TESTMAIN";
    RegisterClass(&cls);
    // The class was registered as TESTMAIN, so creating the window by TestMain relies on class
    // names matching without regard to case.
    Hwnd top = CreateWindow("TestMain", "", WS_OVERLAPPEDWINDOW, 100, 100, 1024, 760, nullptr, nullptr, kProgram,
                            nullptr);
    ASSERT_NE(top, nullptr);
    Rect client{};
    GetClientRect(top, &client);
    // The 1024 by 760 window keeps a client area of 1008 by 702, so its non-client parts take 16
    // pixels of width and 58 of height.
    EXPECT_EQ(client.right, 1008);
    EXPECT_EQ(client.bottom, 702);
    ShowWindow(top, SW_SHOW);
    // Pumping after showing lets the show's messages pass before the timer starts driving the
    // menu.
    PumpMessages();
    // F10 reaches the default procedure, which opens the menu bar's first pop-up.
    std::string items;
    Drive([&] {
        if (GetActiveModalKind() != MODAL_POPUP_MENU) {
            // F10 is posted on each tick until a pop-up is open, so the step keeps trying until
            // the menu bar responds.
            PostMessage(top, WM_KEYDOWN, VK_F10, 0);
            return false;
        }
        // The item list is read while the pop-up is still open, before the choice closes it.
        items = ModalText();
        return ChooseActiveMenuItem(ID_EXIT) == 1;
    });
    // The command is posted after the menu's loop ends, so the test pumps until it arrives or
    // WaitUntil gives up.
    EXPECT_TRUE(WaitUntil([&] {
        PumpMessages();
        return Count(top, WM_COMMAND) > 0;
    }));
    // Item text keeps its tab-separated accelerator and its & mnemonic marker as written in the
    // resource.
    EXPECT_NE(items.find("Open calibration...\tCtrl-O"), std::string::npos) << items;
    EXPECT_NE(items.find("E&xit"), std::string::npos) << items;
    ASSERT_EQ(Count(top, WM_COMMAND), 1);
    EXPECT_EQ(Seen(top, WM_COMMAND)[0].wParam, MAKEWPARAM(ID_EXIT, 0));
    DestroyWindow(top);
}

intptr_t AboutProc(Hwnd dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    // Returning 1 from WM_INITDIALOG lets the dialog set its default focus, which the test reads
    // as the OK button.
    if (message == WM_INITDIALOG) return 1;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // Ending with the button's id makes DialogBox return IDOK or IDCANCEL; Enter and Esc
        // arrive here as those two commands.
        EndDialog(dialog, LOWORD(wParam));
        return 1;
    }
    return 0;
}

TEST_F(Modal, TheAboutBoxFocusesOkAndEndsByEnterOrEsc) {
    std::string title, focused;
    Drive([&] {
        if (GetActiveModalKind() != MODAL_DIALOG) return false;
        title = ModalText();
        char text[32] = "";
        GetWindowText(GetFocus(), text, sizeof text);
        focused = text;
        // Enter on the focused OK button ends the box with IDOK.
        SimulateKeyStroke(VK_RETURN, 0, '\r');
        return true;
    });
    EXPECT_EQ(DialogBox(kProgram, IDD_ABOUT, main_, AboutProc), IDOK);
    EXPECT_EQ(title, "About");
    EXPECT_EQ(focused, "OK");
    Drive([] {
        if (GetActiveModalKind() != MODAL_DIALOG) return false;
        SimulateKeyStroke(VK_ESCAPE, 0, 0x1B);
        return true;
    });
    EXPECT_EQ(DialogBox(kProgram, IDD_ABOUT, main_, AboutProc), IDCANCEL);
    // Once the dialog ends, focus and activation return to its owner.
    EXPECT_EQ(GetFocus(), main_) << "the owner is active again";
    EXPECT_GE(Count(main_, WM_ACTIVATE), 1);
    // An id with no dialog resource makes DialogBox return -1 at once; no step is left that could
    // close a dialog.
    EXPECT_EQ(DialogBox(kProgram, 999, main_, AboutProc), -1);
}

// A box of two buttons gives the one clicked, and Esc gives No or Cancel; a button
// the box lacks cannot be clicked.
TEST_F(Modal, MessageBoxesOfTwoButtonsGiveTheButtonClicked) {
    // -1 is not a button id, so it marks the cases answered by Esc rather than by a click.
    constexpr intptr_t ESC = -1;
    const struct {
        uint32_t type;
        intptr_t answer, result;
    } cases[] = {
        {MB_YESNO, IDYES, IDYES},       {MB_YESNO, IDNO, IDNO}, {MB_YESNO, ESC, IDNO},
        {MB_OKCANCEL, IDOK, IDOK},      {MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {MB_OKCANCEL, ESC, IDCANCEL},   {MB_OK, ESC, IDOK},
    };
    for (const auto& c : cases) {
        std::string text;
        int missing = -1;
        Drive([&] {
            if (GetActiveModalKind() != MODAL_MESSAGE_BOX) return false;
            text = ModalText();
            // Clicking a button the box lacks returns 0 and leaves the box open: IDOK is tried for
            // a Yes/No box and IDYES for the others.
            missing = CloseActiveModal(c.type == MB_YESNO ? IDOK : IDYES);
            if (c.answer == ESC)
                SimulateKeyStroke(VK_ESCAPE, 0, 0x1B);
            else
                CloseActiveModal(c.answer);
            return true;
        });
        // An MB_OK box answered by Esc still gives IDOK, its only button.
        EXPECT_EQ(MessageBox(main_, "Save it elsewhere?", "Error", c.type), c.result) << c.type << " " << c.answer;
        EXPECT_EQ(text, "Save it elsewhere?");
        EXPECT_EQ(missing, 0) << "no such button";
        EXPECT_EQ(GetFocus(), main_) << "the owner is active again";
    }
}

std::string WithoutWhiteSpace(std::string text) {
    // Spaces and newlines are dropped on both sides, so a line break that replaces a space or is
    // inserted mid-word compares equal, while a lost or changed character does not.
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
    return text;
}

// A message box shows every character of its text, breaking its lines where Qt's
// wrapping at spaces and slashes cannot: the program's long-path messages, a run
// with no break at all, a paragraph of words, and a path that looks like markup.
// Each keeps its text as the program wrote it.
TEST_F(Modal, AMessageBoxShowsItsWholeTextALongPathIncluded) {
    // 12 + 110 + 1 + 130 + 4 characters make 257, just over the 255 the message names.
    const std::string tooLong = "/home/tuner/" + std::string(110, 'a') + "/" + std::string(130, 'b') + ".crv";
    // 17 + 100 + 1 + 78 + 4 characters make 200, a long path with few slashes to break at.
    const std::string missing = "/home/tuner/maps/" + std::string(100, 'c') + "/" + std::string(78, 'd') + ".crv";
    std::string words;
    // Forty repetitions of the 13-character "engine speed " make a 520-character paragraph before
    // its last word.
    for (int i = 0; i < 40; ++i) words += "engine speed ";
    const std::string texts[] = {
        "Save it elsewhere?",
        "Cannot use " + tooLong + ":\nthe path is longer than 255 characters.",
        "The calibration was not opened:\ncannot open " + missing + ": No such file or directory",
        "The profile was not saved:\ncannot write " + std::string(300, 'x') + ": Permission denied",
        words + "end.",
        "Cannot use /home/tuner/<b>old</b>.crv:\nthe path is longer than 255 characters.",
    };
    ASSERT_EQ(tooLong.size(), 257u);
    for (const std::string& text : texts) {
        std::string given, shown;
        Drive([&] {
            if (GetActiveModalKind() != MODAL_MESSAGE_BOX) return false;
            given = ModalText();
            char lines[2048];
            // The shown text is the box's text with whatever line breaks the box added.
            GetActiveMessageBoxShownText(lines, sizeof lines);
            shown = lines;
            return CloseActiveModal(IDOK) == 1;
        });
        EXPECT_EQ(MessageBox(main_, text.c_str(), "Error", MB_OK), IDOK);
        EXPECT_EQ(given, text);
        EXPECT_EQ(WithoutWhiteSpace(shown), WithoutWhiteSpace(text)) << "shown:\n" << shown;
        // Only the short message must appear unchanged; the long ones may gain breaks.
        if (text == texts[0]) {
            EXPECT_EQ(shown, text) << "one line, as it was";
        }
    }
}

// The hook centres the dialog's frame on the main window, as the program's does.
uintptr_t CentringHook(Hwnd hook, uint32_t message, uintptr_t, intptr_t lParam) {
    // Only WM_INITDIALOG moves the frame; returning 0 leaves every other message to the dialog.
    if (message != WM_INITDIALOG) return 0;
    // For WM_INITDIALOG the lParam carries the OpenFileName the dialog was opened with, and its
    // owner is the window to centre on.
    auto* ofn = reinterpret_cast<OpenFileName*>(lParam);
    // The hook window is a child of the dialog's frame, so its parent is the frame, and that is
    // what gets moved.
    Hwnd frame = GetParent(hook);
    Rect m{}, r{};
    GetWindowRect(ofn->owner, &m);
    GetWindowRect(frame, &r);
    // Centre minus half the size: for an owner spanning x 100 to 1124 and a 600-wide frame, left =
    // 612 - 300 = 312. SWP_NOSIZE makes the zero width and height be ignored.
    SetWindowPos(frame, nullptr, (m.left + m.right) / 2 - (r.right - r.left) / 2,
                 (m.top + m.bottom) / 2 - (r.bottom - r.top) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 1;
}

class FileDialogs : public Modal {
protected:
    OpenFileName Form(const char* title, const char* extension) {
        OpenFileName ofn{};
        ofn.structSize = sizeof ofn;
        ofn.owner = main_;
        // Pairs of display text and pattern, ended by an empty string; the literal's own
        // terminator supplies the final null.
        ofn.filter = "Corvane Profile [*.crv]\0*.crv\0";
        ofn.file = file_;
        // The dialog may write at most 260 bytes, terminator included, unless a test lowers
        // maxFile.
        ofn.maxFile = sizeof file_;
        // The starting folder ends in a slash, and the folder the dialog reports back has none.
        ofn.initialDir = folder_.c_str();
        ofn.title = title;
        // The hook runs only because OFN_ENABLEHOOK is set; OFN_NOCHANGEDIR keeps the process's
        // current directory as it was.
        ofn.flags = OFN_EXPLORER | OFN_ENABLEHOOK | OFN_NOCHANGEDIR;
        ofn.defaultExtension = extension;
        ofn.hook = CentringHook;
        return ofn;
    }
    // Accepts name in the temporary folder once the dialog is open, noting its state.
    void Answer(const std::string& name) {
        // name is captured by value because the step outlives this call and runs inside the later
        // GetOpenFileName or GetSaveFileName.
        Drive([this, name] {
            if (GetActiveModalKind() != MODAL_FILE_DIALOG) return false;
            // The state is read before accepting, while the dialog still shows its title, folder
            // and filter.
            GetActiveFileDialogState(&state_);
            return AcceptActiveFileDialog((dir_.path() / name).string().c_str()) == 1;
        });
    }
    // dir_ must be declared before folder_, because folder_'s initializer reads dir_'s path.
    TempDir dir_;
    std::string folder_ = dir_.path().string() + "/";
    char file_[260] = "";
    FileDialogState state_{};
};

TEST_F(FileDialogs, TheOpenDialogAcceptsANameThatDoesNotExistAndIsCentredByItsHook) {
    OpenFileName ofn = Form("Open File", nullptr);
    Answer("car1.crv");
    std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(GetOpenFileName(&ofn), 1);
    EXPECT_EQ(std::string(file_), (dir_.path() / "car1.crv").string());
    // fileOffset indexes the file-name part of the full path held in file_.
    EXPECT_EQ(std::string(file_ + ofn.fileOffset), "car1.crv");
    EXPECT_STREQ(state_.title, "Open File");
    EXPECT_EQ(std::string(state_.folder), dir_.path().string());
    EXPECT_STREQ(state_.filter, "Corvane Profile [*.crv]");
    EXPECT_EQ(state_.save, 0);
    // Centred to within the offscreen platform's simulated frame of 2 pixels.
    Rect m{};
    GetWindowRect(main_, &m);
    EXPECT_NEAR((state_.frame.left + state_.frame.right) / 2, (m.left + m.right) / 2, 2);
    EXPECT_NEAR((state_.frame.top + state_.frame.bottom) / 2, (m.top + m.bottom) / 2, 2);
    EXPECT_EQ(std::filesystem::current_path().string(), before);
}

TEST_F(FileDialogs, TheSaveDialogAddsTheExtensionAndNeverAsksBeforeOverwriting) {
    dir_.Write("car2.crv", "old");
    std::strcpy(file_, "car2");
    OpenFileName ofn = Form("Save As", ".crv");
    // The bare name car2 with the default extension becomes car2.crv, which already exists; one
    // acceptance is enough for the call to return it.
    Answer("car2");
    ASSERT_EQ(GetSaveFileName(&ofn), 1);
    EXPECT_EQ(std::string(file_), (dir_.path() / "car2.crv").string());
    EXPECT_EQ(state_.save, 1);
    EXPECT_STREQ(state_.name, "car2") << "the buffer's text is the initial name";
    // The default extension is given as .crv, and the dialog reports it without the dot.
    EXPECT_STREQ(state_.defaultSuffix, "crv");
}

// The two failures are told apart by CommDlgExtendedError.
TEST_F(FileDialogs, CancelOrAPathTooLongForTheBufferChangesNothing) {
    OpenFileName ofn = Form("Open File", nullptr);
    std::strcpy(file_, "keep");
    Drive([] { return GetActiveModalKind() == MODAL_FILE_DIALOG && CloseActiveModal(IDCANCEL) == 1; });
    // Cancel returns 0 with extended error 0 and leaves the buffer's text as it was.
    EXPECT_EQ(GetOpenFileName(&ofn), 0);
    EXPECT_EQ(CommDlgExtendedError(), 0u) << "cancelled";
    EXPECT_STREQ(file_, "keep");
    EXPECT_EQ(GetFocus(), main_) << "the owner is active again";
    // Eight bytes cannot hold the accepted name's full path, so the call fails with
    // FNERR_BUFFERTOOSMALL and file_ still reads keep.
    ofn.maxFile = 8;
    Answer("a-rather-long-name.crv");
    EXPECT_EQ(GetOpenFileName(&ofn), 0);
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
    EXPECT_STREQ(file_, "keep");
    // With the full buffer restored, a success also resets the extended error to 0.
    ofn.maxFile = sizeof file_;
    Answer("short.crv");
    EXPECT_EQ(GetOpenFileName(&ofn), 1);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// The details view shows every size, type and date of a folder's files whole, and
// the name column takes the room left: the columns fill the view.
TEST_F(FileDialogs, TheFileListShowsEverySizeTypeAndDateWhole) {
    std::string profile;
    while (profile.size() < 13824) profile += "KNOCKFUEL:12 MAP_LO:1024 MAP_HI:4096\r\n";
    dir_.Write("car1.crv", profile.substr(0, 13824));  // 13.5 KiB
    dir_.Write("small.crv", "KNOCKFUEL:3\r\n");
    OpenFileName ofn = Form("Open File", nullptr);
    FileDialogColumns shown{};
    auto whole = [&shown] {
        // Column 0 is skipped because the name column takes whatever room is left; each other
        // column must be as wide as its widest text needs.
        for (int c = 1; c < shown.count; ++c)
            if (shown.columns[c].need > shown.columns[c].width) return false;
        return shown.count == 4;
    };
    // The start time bounds the wait: past EVENT_DEADLINE_MS the dialog is closed anyway, so the
    // assertions below report what was shown.
    const Clock::time_point start = Clock::now();
    Drive([&] {
        if (GetActiveModalKind() != MODAL_FILE_DIALOG) return false;
        GetActiveFileDialogColumns(&shown);
        // The folder is read in the background, its sizes and types after its names.
        bool listed = shown.rows == 2 && std::string(shown.columns[1].widest).find("KiB") != std::string::npos;
        if (!(listed && whole()) && MsSince(start) < EVENT_DEADLINE_MS) return false;
        // Cancelling makes GetOpenFileName return 0; this test checks the list, not a choice.
        return CloseActiveModal(IDCANCEL) == 1;
    });
    EXPECT_EQ(GetOpenFileName(&ofn), 0);
    ASSERT_EQ(shown.count, 4);
    EXPECT_EQ(shown.rows, 2);
    int sum = 0;
    for (int c = 0; c < shown.count; ++c) {
        const auto& column = shown.columns[c];
        sum += column.width;
        if (c > 0) {
            EXPECT_GE(column.width, column.need) << column.title << ": \"" << column.widest << "\" is cut short";
        }
    }
    EXPECT_NE(std::string(shown.columns[1].widest).find("KiB"), std::string::npos) << shown.columns[1].widest;
    EXPECT_GE(shown.columns[0].width, shown.columns[0].need) << "the names show whole too";
    // The widths add up to exactly the view's width.
    EXPECT_EQ(sum, shown.viewWidth) << "the columns fill the view";
}

TEST(Resources, StringsLoadByNumberIntoTheGivenRoom) {
    char name[100];
    // LoadString returns the number of characters copied, not counting the terminator.
    EXPECT_EQ(LoadString(kProgram, IDS_MAIN_CLASS, name, sizeof name), 8);
    EXPECT_STREQ(name, "TARNWICK");
    char small[4];
    // A 4-byte buffer keeps the first 3 characters and the terminator, and the count says 3.
    EXPECT_EQ(LoadString(kProgram, IDS_MAIN_CLASS, small, sizeof small), 3);
    EXPECT_STREQ(small, "TAR");
    // An unknown id returns 0 and leaves an empty string in the buffer.
    EXPECT_EQ(LoadString(kProgram, 4242, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(LoadMenu(kProgram, "NoSuchMenu"), nullptr);
    EXPECT_NE(LoadIcon(kProgram, IDI_LARGE_ICON), nullptr);
    EXPECT_NE(LoadIcon(kProgram, IDI_SMALL_ICON), nullptr);
}

TEST(Resources, ClassNamesMatchWithoutRegardToCase) {
    WndClass cls{};
    cls.proc = WindowTest::Proc;
    cls.className = "KNOCKCALIBRATIONTEST";
    // RegisterClass returns nonzero on success; the same name in different case then returns 0.
    EXPECT_NE(RegisterClass(&cls), 0);
    cls.className = "KnockCalibrationTest";
    EXPECT_EQ(RegisterClass(&cls), 0) << "the same name";
    // Creating a window by the mixed-case name finds the class registered in capitals.
    Hwnd window = CreateWindow("KnockCalibrationTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    DestroyWindow(window);
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

}  // namespace

namespace {

TEST(Application, NumbersUseAPointOnceTheApplicationExists) {
    // The numeric locale is still C, so printf formats with a point whatever the system's locale.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
    // GetProgramPath gives the running test program's path, which contains ui_tests.
    EXPECT_NE(std::string(plat::GetProgramPath()).find("ui_tests"), std::string::npos);
}

}  // namespace
