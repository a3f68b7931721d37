// The message loop: order of messages and of input, waking for what arrives,
// quitting, closing, timers that never pile up and keep firing in a message box,
// the Enter key polled while the thread is held, and the close that a termination
// signal asks for.
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "platform/system/system.h"
#include "platform/ui/dialogs.h"
#include "wait.h"
#include "window_fixture.h"

using namespace plat;

namespace {

class Loop : public WindowTest {};

TEST_F(Loop, PostedMessagesComeInOrderAndQuitComesAfterThem) {
    PostMessage(main_, WM_APP, 1, 0);
    PostQuitMessage(3);
    PostMessage(main_, WM_APP, 2, 0);
    Msg msg{};
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 2u);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

// Keys typed and a click made while the loop is held (a block upload sleeps): the
// click on the button applies the page after the edit has taken the keys.
TEST_F(Loop, InputReachesItsWindowsInTheOrderItArrived) {
    Hwnd page = Child("BUTTON", "", BS_GROUPBOX, 10, 10, 200, 100);
    Hwnd edit = Child("EDIT", "", WS_BORDER, 10, 20, 80, 20, page);
    Hwnd button = Child("BUTTON", "LS Switches", BS_PUSHBUTTON, 10, 150, 180, 24);
    std::string textAtClick;
    Handle([&](const Msg& m, intptr_t*) {
        if (m.message != WM_COMMAND || m.lParam != reinterpret_cast<intptr_t>(button)) return false;
        char text[32];
        GetWindowText(edit, text, sizeof text);
        textAtClick = text;
        EnableWindow(page, 0);
        ShowWindow(page, SW_HIDE);
        SetFocus(main_);
        return false;
    });
    PumpMessages();
    SetFocus(edit);
    SimulateKeyStroke('4', 0, '4');
    SimulateKeyStroke('5', 0, '5');
    PumpMessages();
    SimulateKeyStroke('0', 0, '0');
    SimulateKeyStroke('0', 0, '0');
    SimulateClick(button, 20, 10);
    // The window system hands everything over at once; the click waits its turn.
    Msg msg{};
    ASSERT_EQ(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE), 1);
    EXPECT_EQ(CountQueuedMessages(edit, WM_KEYDOWN), 2);
    EXPECT_EQ(CountQueuedMessages(button, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(Count(main_, WM_COMMAND), 0) << "not clicked before the keys were dispatched";
    PumpMessages();
    EXPECT_EQ(textAtClick, "4500");
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "4500");
    EXPECT_EQ(Count(main_, WM_COMMAND), 1);
}

// Input that arrives while GetMessage waits wakes it, message by message: all of it
// comes long before a timer set to fire seconds later.
TEST_F(Loop, AWaitingGetMessageWakesForEveryMessageThatArrives) {
    SetFocus(main_);
    PumpMessages();
    SetTimer(main_, 7, 5000, nullptr);
    SimulateKeyStroke('A', 0, 'a');
    SimulateKeyStroke('B', 0, 'b');
    std::vector<uint32_t> got;
    Msg msg{};
    for (int i = 0; i < 4 && GetMessage(&msg, nullptr, 0, 0); i++) got.push_back(msg.message);
    KillTimer(main_, 7);
    EXPECT_EQ(got, (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP}));
}

// A modal loop serves what waited before it opened and what is posted while it runs.
TEST_F(Loop, AMessageBoxServesMessagesPostedBeforeAndDuringIt) {
    std::vector<uintptr_t> served;
    Handle([&](const Msg& m, intptr_t*) {
        if (m.message != WM_APP) return false;
        served.push_back(m.wParam);
        EXPECT_EQ(GetActiveModalKind(), MODAL_MESSAGE_BOX) << "message " << m.wParam;
        if (m.wParam == 1) PostMessage(main_, WM_APP, 2, 0);
        if (m.wParam == 2) CloseActiveModal(IDOK);
        return true;
    });
    PostMessage(main_, WM_APP, 1, 0);
    EXPECT_EQ(MessageBox(main_, "text", "Error", MB_OK), IDOK);
    EXPECT_EQ(served, (std::vector<uintptr_t>{1, 2}));
}

// An event the pump delivers queues a message and then runs a loop of its own, as a
// control's own menu does: that loop serves the message, long before its deadline.
TEST_F(Loop, ALoopBegunWhereAMessageWasQueuedServesIt) {
    QEventLoop* nested = nullptr;
    bool servedInside = false;
    Handle([&](const Msg& m, intptr_t*) {
        if (m.message != WM_APP || m.wParam != 0) return false;
        servedInside = nested != nullptr;
        if (nested != nullptr) nested->quit();
        return true;
    });
    QTimer::singleShot(0, [&] {
        PostMessage(main_, WM_APP, 0, 0);
        QEventLoop loop;
        nested = &loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        nested = nullptr;
        PostMessage(main_, WM_APP, 1, 0);
    });
    Msg msg{};
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.wParam, 1u) << "the first message waited for the loop to end";
    EXPECT_TRUE(servedInside);
}

TEST_F(Loop, MessagesToAWindowThatIsGoneAreDropped) {
    Hwnd child = Child(kTestClass, "", 0, 0, 0, 10, 10);
    PostMessage(child, WM_APP, 0, 0);
    DestroyWindow(child);
    EXPECT_EQ(CountQueuedMessages(child, WM_APP), 0);
    EXPECT_EQ(SendMessage(child, WM_APP, 0, 0), 0);
    EXPECT_EQ(PostMessage(child, WM_APP, 0, 0), 0);
    Msg stale{child, WM_APP, 0, 0};
    EXPECT_EQ(DispatchMessage(&stale), 0);
    EXPECT_EQ(Count(child, WM_APP), 0);
    EXPECT_EQ(Count(child, WM_DESTROY), 1);
    // Handles never given out name no window either.
    for (uintptr_t never : {uintptr_t{0}, uintptr_t{1} << 40, ~uintptr_t{0}}) {
        EXPECT_EQ(IsWindow(reinterpret_cast<Hwnd>(never)), 0) << never;
        EXPECT_EQ(SendMessage(reinterpret_cast<Hwnd>(never), WM_APP, 0, 0), 0) << never;
    }
}

TEST_F(Loop, CreationSendsCreateWithItsDataBeforeShowingAndHonoursVisibility) {
    int data = 42;
    bool visibleAtCreate = true;
    void* param = nullptr;
    Handle([&](const Msg& m, intptr_t*) {
        if (m.message != WM_CREATE) return false;
        visibleAtCreate = IsWindowVisible(m.hwnd) != 0;
        param = reinterpret_cast<const CreateStruct*>(m.lParam)->param;
        return false;
    });
    Hwnd shown = CreateWindow(kTestClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main_, nullptr, nullptr, &data);
    EXPECT_EQ(param, &data);
    Hwnd hidden = CreateWindow(kTestClass, "", WS_CHILD, 0, 0, 10, 10, main_, nullptr, nullptr, nullptr);
    ASSERT_EQ(Count(shown, WM_CREATE), 1);
    EXPECT_EQ(param, nullptr) << "the last creation's data";
    EXPECT_FALSE(visibleAtCreate);
    EXPECT_EQ(IsWindowVisible(shown), 1);
    EXPECT_EQ(IsWindowVisible(hidden), 0);
    EXPECT_EQ(GetParent(hidden), main_);
    // A procedure that refuses its creation (-1) leaves no window.
    Handle([](const Msg& m, intptr_t* result) {
        if (m.message != WM_CREATE) return false;
        *result = -1;
        return true;
    });
    EXPECT_EQ(CreateWindow(kTestClass, "", WS_CHILD, 0, 0, 10, 10, main_, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(Loop, TheCloseBoxMessageDestroysTheWindowByDefault) {
    Hwnd top = CreateWindow(kTestClass, "x", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(top, SW_SHOW);
    PostMessage(top, WM_CLOSE, 0, 0);
    PumpMessages();
    EXPECT_EQ(IsWindow(top), 0);
    EXPECT_EQ(Count(top, WM_DESTROY), 1);
}

TEST_F(Loop, ATimerKeepsFiringInsideAMessageBox) {
    int ticks = 0;
    int modalSeen = MODAL_NONE;
    Handle([&](const Msg& m, intptr_t* result) {
        if (m.message != WM_TIMER || m.hwnd != main_) return false;
        if (++ticks == 3) {
            modalSeen = GetActiveModalKind();
            CloseActiveModal(IDOK);
        }
        *result = 0;
        return true;
    });
    SetTimer(main_, 1, 20, nullptr);
    EXPECT_EQ(MessageBox(main_, "text", "Error", MB_OK), IDOK);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(modalSeen, MODAL_MESSAGE_BOX);
    KillTimer(main_, 1);
}

// Signals raised inside a message box: the box stays and the window keeps living until
// the program's own loop takes the one close they ask for.
// A termination signal answers the message box open then as its Esc would, and one
// opened after it without showing it, and closes the window from the program's own
// loop: a program whose terminal went never waits on a question.
TEST_F(Loop, ATerminationSignalAnswersTheBoxesAndClosesTheWindowFromTheProgramsLoop) {
    signal(SIGTERM, SIG_DFL);  // as a program started from a terminal has them
    signal(SIGINT, SIG_DFL);
    ASSERT_EQ(CloseOnTerminationSignals(main_), 1);
    constexpr int kGiveUpTick = 500;  // 10 s
    int ticks = 0, modalAtSignal = MODAL_NONE;
    Handle([&](const Msg& m, intptr_t* result) {
        if (m.message != WM_TIMER || m.hwnd != main_) return false;
        ++ticks;
        if (ticks == 2) {
            modalAtSignal = GetActiveModalKind();
            raise(SIGTERM);
            raise(SIGINT);
        }
        if (ticks >= kGiveUpTick) CloseActiveModal(IDYES);  // the signal did not answer it
        *result = 0;
        return true;
    });
    SetTimer(main_, 1, 20, nullptr);
    EXPECT_EQ(MessageBox(main_, "Save it elsewhere?", "Error", MB_YESNO), IDNO);
    EXPECT_EQ(modalAtSignal, MODAL_MESSAGE_BOX);
    EXPECT_LT(ticks, kGiveUpTick);
    EXPECT_EQ(Count(main_, WM_CLOSE), 0) << "only the program's loop takes the close";
    int ticksBefore = ticks;
    EXPECT_EQ(MessageBox(main_, "text", "Error", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ticks, ticksBefore) << "a box after the signal is not shown";
    KillTimer(main_, 1);
    Msg msg{};
    for (int taken = 0; taken < 100 && IsWindow(main_); taken++) {
        ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(msg.hwnd, main_);
    EXPECT_EQ(msg.message, WM_CLOSE);
    EXPECT_EQ(IsWindow(main_), 0);
    EXPECT_EQ(Count(main_, WM_CLOSE), 1);
    main_ = nullptr;
}

// Once the window is gone (the program ends), a signal closes nothing: it answers
// the question of the message box open then as Esc would, so that an ending program
// never waits for a person who may not be there.
TEST_F(Loop, ASignalOnceTheWindowIsGoneAnswersTheOpenMessageBoxAsEscWould) {
    signal(SIGTERM, SIG_DFL);
    ASSERT_EQ(CloseOnTerminationSignals(main_), 1);
    EXPECT_EQ(TerminationSignalNoted(), 0);
    DestroyWindow(main_);
    main_ = nullptr;
    Hwnd clock = CreateWindow(kTestClass, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    constexpr int kGiveUpTick = 500;  // 10 s
    int ticks = 0, modalAtSignal = MODAL_NONE;
    Handle([&](const Msg& m, intptr_t* result) {
        if (m.message != WM_TIMER || m.hwnd != clock) return false;
        ++ticks;
        if (ticks == 2) {
            modalAtSignal = GetActiveModalKind();
            raise(SIGTERM);
        }
        if (ticks == kGiveUpTick) CloseActiveModal(IDYES);  // the signal did not answer it
        *result = 0;
        return true;
    });
    SetTimer(clock, 1, 20, nullptr);
    EXPECT_EQ(MessageBox(nullptr, "Save it elsewhere?", "Error", MB_YESNO), IDNO);
    EXPECT_LT(ticks, kGiveUpTick);
    EXPECT_EQ(modalAtSignal, MODAL_MESSAGE_BOX);
    EXPECT_EQ(TerminationSignalNoted(), SIGTERM);
    KillTimer(clock, 1);
    DestroyWindow(clock);
}

TEST_F(Loop, TimerTicksMissedWhileTheThreadIsHeldDoNotPileUp) {
    SetTimer(main_, 5, 10, nullptr);
    Sleep(150);  // holds the thread: fifteen periods pass
    Msg msg{};
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(CountQueuedMessages(main_, WM_TIMER), 1);
    Sleep(30);
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(CountQueuedMessages(main_, WM_TIMER), 1) << "still one waiting";
    // Stopping removes the waiting one and nothing comes after.
    KillTimer(main_, 5);
    EXPECT_EQ(CountQueuedMessages(main_, WM_TIMER), 0);
    PumpMessagesFor(40);
    EXPECT_EQ(Count(main_, WM_TIMER), 0);
}

TEST_F(Loop, SetTimerAgainRestartsTheTimerWithTheNewPeriod) {
    SetTimer(main_, 2, 5000, nullptr);
    SetTimer(main_, 2, 10, nullptr);
    // Two ticks long before the old period would have brought the first.
    EXPECT_TRUE(WaitUntil(
        [&] {
            PumpMessages();
            return Count(main_, WM_TIMER) >= 2;
        },
        4000));
    KillTimer(main_, 2);
    EXPECT_GE(Count(main_, WM_TIMER), 2);
    for (const Msg& m : Seen(main_, WM_TIMER)) EXPECT_EQ(m.wParam, 2u);
}

TEST_F(Loop, TheEnterKeyIsSeenWhileTheThreadIsHeldAndOtherInputIsSwallowed) {
    Hwnd button = Child("BUTTON", "Go", BS_PUSHBUTTON, 10, 10, 80, 24);
    PumpMessages();
    ClearSeen();
    GetAsyncKeyState(VK_RETURN);  // the first read only clears what was noted
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
    // Input that arrives while the program's loop is held.
    SimulateClick(button, 5, 5);
    SimulateKeyStroke('A', 0, 'a');
    SimulateKey(VK_RETURN, 0, '\r', true);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), ASYNC_KEY_DOWN | ASYNC_KEY_PRESSED);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), ASYNC_KEY_DOWN) << "pressed only once";
    SimulateKey(VK_RETURN, 0, '\r', false);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
    // A quick tap between two polls still counts.
    SimulateKeyStroke(VK_RETURN, 0, '\r');
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), ASYNC_KEY_PRESSED);
    EXPECT_EQ(GetAsyncKeyState('A'), 0);
    PumpMessages();
    EXPECT_EQ(Count(main_, WM_COMMAND), 0) << "the click was swallowed";
    EXPECT_EQ(Count(main_, WM_KEYDOWN), 0) << "the keys were swallowed";
}

// A recording stopped by Enter sees the press in a poll; the release comes after the
// recording, while the loop runs. The next recording must find Enter up.
TEST_F(Loop, TheEnterKeyIsNotedWhereverItsPressOrReleaseArrives) {
    SetFocus(main_);
    PumpMessages();
    GetAsyncKeyState(VK_RETURN);
    SimulateKey(VK_RETURN, 0, '\r', true);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), ASYNC_KEY_DOWN | ASYNC_KEY_PRESSED) << "pressed in a poll";
    SimulateKey(VK_RETURN, 0, '\r', false);
    PumpMessages();
    EXPECT_EQ(Count(main_, WM_KEYUP), 1) << "the release went to the program as usual";
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0) << "released outside any poll";
    // A whole stroke outside any poll: up again, pressed once since the last poll.
    SimulateKeyStroke(VK_RETURN, 0, '\r');
    PumpMessages();
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), ASYNC_KEY_PRESSED);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
    EXPECT_EQ(Count(main_, WM_KEYDOWN), 1);
}

// Enter held down while another program takes the focus: its release goes to that
// program, so the key counts as up from then on.
TEST_F(Loop, TheEnterKeyIsUpOnceAnotherProgramHasTheFocus) {
    SetFocus(main_);
    SimulateActivation(true);
    PumpMessages();
    GetAsyncKeyState(VK_RETURN);
    SimulateKey(VK_RETURN, 0, '\r', true);
    PumpMessages();
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), ASYNC_KEY_DOWN | ASYNC_KEY_PRESSED) << "held in the program";
    SimulateActivation(false);
    SimulateActivation(true);
    PumpMessages();
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);
}

}  // namespace
