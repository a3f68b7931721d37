// The recording test window; see window_fixture.h.
#include "window_fixture.h"

#include <QApplication>
#include <QWidget>

#include "wait.h"

using namespace plat;

namespace {

// Every message that reaches Proc is appended here in arrival order, including those the handler
// answers. SetUp and ClearSeen empty it, and Seen and Receivers read it.
std::vector<Msg> gSeen;
// Holds a single handler. Handle replaces any earlier one, and SetUp and TearDown reset it to
// empty.
TestHandler gHandler;

// The static flag registers both classes only once per process. The struct is reused, so the
// second class keeps the same procedure but drops double clicks and takes a panel grey background.
void RegisterTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WndClass cls{};
    cls.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    cls.proc = WindowTest::Proc;
    cls.background = CreateSolidBrush(kWhite);
    cls.className = kTestClass;
    ASSERT_NE(RegisterClass(&cls), 0);
    cls.style = CS_HREDRAW | CS_VREDRAW;
    cls.background = CreateSolidBrush(kPanelGrey);
    cls.className = kPlainClass;
    ASSERT_NE(RegisterClass(&cls), 0);
}

// The window shown becomes the active one, as on Windows or under a window manager;
// under an X server without one nothing activates it, and what a click focuses is
// decided only in an active window.
void ActivateShownWindows() {
    // Every visible top-level widget is asked to activate, then events are processed until Qt
    // reports some active window or the wait gives up.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) top->activateWindow();
    EXPECT_TRUE(WaitUntil([] {
        QCoreApplication::processEvents();
        return QApplication::activeWindow() != nullptr;
    }));
}

}  // namespace

intptr_t WindowTest::Proc(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Msg msg{hwnd, message, wParam, lParam};
    gSeen.push_back(msg);
    intptr_t result = 0;
    // A handler returning true supplies the result and skips DefWindowProc. Otherwise default
    // processing answers.
    if (gHandler && gHandler(msg, &result)) return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void WindowTest::Handle(TestHandler handler) {
    gHandler = std::move(handler);
}

void WindowTest::SetUp() {
    RegisterTestClasses();
    gSeen.clear();
    gHandler = nullptr;
    // 416 x 338 outside without a menu is a 400 x 300 client area.
    main_ = CreateWindow(kTestClass, "test", WS_OVERLAPPEDWINDOW, 10, 10, 416, 338, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main_, nullptr);
    ShowWindow(main_, SW_SHOW);
    UpdateWindow(main_);
    PumpMessages();
    ActivateShownWindows();
}

void WindowTest::TearDown() {
    // The handler is cleared before destruction, so the destroy messages get default processing.
    // The queue is then drained until it is empty or WM_QUIT is removed.
    gHandler = nullptr;
    DestroyWindow(main_);
    PumpMessages();
    Msg msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
    }
}

Hwnd WindowTest::Child(const char* className, const char* text, uint32_t style, int x, int y, int width, int height,
                       Hwnd parent) {
    // WS_CHILD and WS_VISIBLE are always added, and a null parent puts the child under main_.
    return CreateWindow(className, text, style | WS_CHILD | WS_VISIBLE, x, y, width, height,
                        parent != nullptr ? parent : main_, nullptr, nullptr, nullptr);
}

std::vector<Msg> WindowTest::Seen(Hwnd hwnd, uint32_t message) const {
    std::vector<Msg> out;
    for (const Msg& m : gSeen) {
        if (m.hwnd == hwnd && m.message == message) out.push_back(m);
    }
    return out;
}

std::vector<Hwnd> WindowTest::Receivers(uint32_t message) const {
    std::vector<Hwnd> out;
    for (const Msg& m : gSeen) {
        if (m.message == message) out.push_back(m.hwnd);
    }
    return out;
}

void WindowTest::ClearSeen() {
    gSeen.clear();
}

// A negative x1 or y1 means the image's full width or height. Right and bottom are the last
// differing column and row, not one past, so a single pixel at (5,7) gives 5 for both left and
// right.
Ink InkOf(const PixelImage& image, Colorref background, int x0, int y0, int x1, int y1) {
    Ink ink;
    if (x1 < 0) x1 = image.width;
    if (y1 < 0) y1 = image.height;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (image.At(x, y) == background) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
        }
    }
    return ink;
}
