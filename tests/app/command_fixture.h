// The fixture of the command tests: the real program under its own loop, driven by
// real key events, with a spy in front of the main window's procedure that notes
// the commands the accelerators send it; and a timer that answers modal windows.
#pragma once

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/cell_clipboard.h"
#include "app/main_window_proc.h"
#include "app/page_switching.h"
#include "app/paths.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "program_fixture.h"

constexpr uintptr_t NO_MODIFIERS = 0;

class CommandTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        sCommands.clear();
        sKeysAtMain.clear();
        sSwallowAccelerators = false;
        RegisterSpiedMainClass();
        StartProgram();
        LoadAcceleratorTables(&gProgramResources);
        plat::PumpMessages();
    }
    void TearDown() override {
        if (watcher_) plat::DestroyWindow(watcher_);
        sSteps.clear();
        gClipboardCols = gClipboardRows = 0;
        gProfilePath[0] = gProfileName[0] = '\0';
        ClearVisitedCells();
        gCursorCol = gCursorRow = gAnchorCol = gAnchorRow = gCurvePos = gCurveAnchor = 0;
        gActiveTempCurve = 0;
        gPendingKey = PendingKey{};
        ProgramTest::TearDown();
    }

    // The main class, registered before the program registers its own under the same
    // name: the spy notes accelerator commands and the key-downs that reach the window,
    // then hands every message to MainWndProc (the accelerator commands only while
    // sSwallowAccelerators is off).
    static intptr_t SpyProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        if (message == plat::WM_COMMAND && plat::HIWORD(wParam) == plat::NOTIFY_ACCELERATOR) {
            sCommands.push_back(plat::LOWORD(wParam));
            if (sSwallowAccelerators) return 0;
        }
        if (message == plat::WM_KEYDOWN) sKeysAtMain.push_back(wParam);
        return MainWndProc(hwnd, message, wParam, lParam);
    }
    static void RegisterSpiedMainClass() {
        plat::WndClass main{};
        main.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
        main.proc = SpyProc;
        main.instance = &gProgramResources;
        main.cursor = plat::LoadCursor(nullptr, plat::IDC_ARROW);
        main.background = plat::CreateSolidBrush(0xB0B0B0);
        main.menuName = plat::ResourceId(IDM_MAIN_MENU);
        main.className = "TARNWICK";
        plat::RegisterClass(&main);
    }

    // Runs the program's loop until done() holds; false when it did not within the
    // deadline.
    static bool RunLoopUntil(const std::function<bool()>& done, int milliseconds = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            plat::Msg msg;
            if (!plat::GetMessage(&msg, nullptr, 0, 0)) return done();
            HandleLoopMessage(&msg);
        }
        return true;
    }

    // Presses and releases the key as the keyboard does, then runs the program's loop
    // until the release has been handled.
    static void Press(uint32_t vk, uintptr_t modifiers = NO_MODIFIERS, uint32_t character = 0) {
        plat::SimulateKeyStroke(vk, modifiers, character);
        bool released = false;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!released && std::chrono::steady_clock::now() < end) {
            plat::Msg msg;
            if (!plat::GetMessage(&msg, nullptr, 0, 0)) break;
            released = msg.message == plat::WM_KEYUP && msg.wParam == vk;
            HandleLoopMessage(&msg);
        }
        ASSERT_TRUE(released) << "key " << vk << " was not handled";
    }
    // The three character keys of the tables, as typed on a main keyboard.
    static void PressPlus() { Press(plat::VK_OEM_BASE + '+', plat::MK_SHIFT, '+'); }
    static void PressMinus() { Press(plat::VK_OEM_BASE + '-', NO_MODIFIERS, '-'); }
    static void PressEquals() { Press(plat::VK_OEM_BASE + '=', NO_MODIFIERS, '='); }
    static void PressCtrl(char letter) { Press(static_cast<uint32_t>(letter), plat::MK_CONTROL, 0); }
    static void PressCtrlShift(char letter) {
        Press(static_cast<uint32_t>(letter), plat::MK_CONTROL | plat::MK_SHIFT, 0);
    }

    // Types the text key by key into whatever has the focus, without running the loop.
    static void TypeText(const std::string& text) {
        for (char c : text) {
            if (c >= 'a' && c <= 'z')
                plat::SimulateKeyStroke(static_cast<uint32_t>(c - 'a' + 'A'), 0, c);
            else if (c >= 'A' && c <= 'Z')
                plat::SimulateKeyStroke(static_cast<uint32_t>(c), plat::MK_SHIFT, c);
            else if (c >= '0' && c <= '9')
                plat::SimulateKeyStroke(static_cast<uint32_t>(c), 0, c);
            else
                plat::SimulateKeyStroke(plat::VK_OEM_BASE + static_cast<unsigned char>(c), 0, c);
        }
    }

    // Runs step at every tick of a 20-ms timer, inside whatever loop is running (a
    // modal dialog's too), until it gives true; steps given one after another run in
    // that order.
    void WhileRunning(std::function<bool()> step) {
        if (!watcher_) {
            plat::WndClass wc{};
            wc.proc = WatcherProc;
            wc.className = "COMMANDWATCHER";
            plat::RegisterClass(&wc);
            watcher_ = plat::CreateWindow("COMMANDWATCHER", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
            plat::SetTimer(watcher_, 1, 20, nullptr);
        }
        sSteps.push_back(std::move(step));
    }
    static intptr_t WatcherProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        if (message != plat::WM_TIMER) return plat::DefWindowProc(hwnd, message, wParam, lParam);
        if (!sSteps.empty() && sSteps.front()()) sSteps.pop_front();
        return 0;
    }
    static bool StepsDone() { return sSteps.empty(); }
    // Posts the command as the menu bar does and runs the loop until it and every
    // step given to WhileRunning are done.
    void RunMenuCommand(uint16_t id) {
        plat::PostMessage(gMainWindow, plat::WM_COMMAND, plat::MAKEWPARAM(id, 0), 0);
        bool posted = true;
        EXPECT_TRUE(RunLoopUntil([&] {
            posted = posted && plat::CountQueuedMessages(gMainWindow, plat::WM_COMMAND) > 0;
            return !posted && StepsDone();
        })) << "command "
            << id;
    }

    static std::string TextOf(plat::Hwnd hwnd) {
        char text[512] = "";
        plat::GetWindowText(hwnd, text, sizeof text);
        return text;
    }
    static std::string ModalText() {
        char text[512] = "";
        plat::GetActiveModalText(text, sizeof text);
        return text;
    }

    static inline std::vector<uint16_t> sCommands;
    static inline std::vector<uintptr_t> sKeysAtMain;
    static inline bool sSwallowAccelerators = false;
    static inline std::deque<std::function<bool()>> sSteps;
    plat::Hwnd watcher_ = nullptr;
};
