// The painting model: a persistent image per window, the erase message only when
// the window becomes visible, is invalidated with erase or loses a child, and
// synchronous painting without processing other messages.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "window_fixture.h"

using namespace plat;

namespace {

constexpr Colorref kRed = 0x0000FF;
constexpr Colorref kGreen = 0x00FF00;
constexpr Colorref kGrey = 0xB0B0B0;

class Painting : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        red_ = CreateSolidBrush(kRed);
        green_ = CreateSolidBrush(kGreen);
        // The window under test: a child of the test class (white background).
        canvas_ = Child(kTestClass, "", 0, 20, 20, 200, 150);
        Handle([this](const Msg& m, intptr_t* result) { return OnMessage(m, result); });
        PumpMessages();
        ClearSeen();
    }
    void TearDown() override {
        WindowTest::TearDown();
        DeleteObject(red_);
        DeleteObject(green_);
    }

    // Paints fill_ (when set) into fillRect_; answers erases by eraseAnswer_.
    bool OnMessage(const Msg& m, intptr_t* result) {
        if (m.message == WM_PAINT && m.hwnd == canvas_) {
            PaintStruct ps{};
            Hdc dc = BeginPaint(m.hwnd, &ps);
            lastErase_ = ps.erase;
            if (fill_ != nullptr) FillRect(dc, &fillRect_, fill_);
            EndPaint(m.hwnd, &ps);
            *result = 0;
            return true;
        }
        if (m.message == WM_ERASEBKGND && m.hwnd == canvas_ && eraseAnswer_ >= 0) {
            *result = eraseAnswer_;
            return true;
        }
        return false;
    }

    void Repaint(bool erase) {
        InvalidateRect(canvas_, nullptr, erase ? 1 : 0);
        UpdateWindow(canvas_);
    }
    Colorref Pixel(int x, int y) const { return GetWindowImage(canvas_).At(x, y); }

    Hwnd canvas_ = nullptr;
    Hbrush red_ = nullptr, green_ = nullptr, fill_ = nullptr;
    Rect fillRect_{};
    int eraseAnswer_ = -1;  // -1: default processing
    int lastErase_ = -1;
};

TEST_F(Painting, APaintWithoutEraseDrawsOverThePreviousPicture) {
    fill_ = red_;
    fillRect_ = Rect{10, 10, 30, 30};
    Repaint(false);
    fill_ = green_;
    fillRect_ = Rect{50, 10, 70, 30};
    Repaint(false);
    EXPECT_EQ(Pixel(15, 15), kRed) << "the first paint's pixels stay";
    EXPECT_EQ(Pixel(55, 15), kGreen);
    EXPECT_EQ(Count(canvas_, WM_ERASEBKGND), 0);
    EXPECT_EQ(Count(canvas_, WM_PAINT), 2);
}

TEST_F(Painting, AnEraseIsSentOnlyWhenAskedOnceBeforeThePaint) {
    fill_ = red_;
    fillRect_ = Rect{10, 10, 30, 30};
    Repaint(false);
    fill_ = nullptr;
    Repaint(true);
    ASSERT_EQ(Count(canvas_, WM_ERASEBKGND), 1);
    EXPECT_EQ(Pixel(15, 15), kWhite) << "default erase fills the class background";
    EXPECT_EQ(lastErase_, 0);
    // An erase answered as done without erasing keeps the pixels.
    fill_ = red_;
    Repaint(false);
    fill_ = nullptr;
    eraseAnswer_ = 1;
    Repaint(true);
    EXPECT_EQ(Pixel(15, 15), kRed);
    EXPECT_EQ(lastErase_, 0);
    eraseAnswer_ = 0;
    Repaint(true);
    EXPECT_EQ(lastErase_, 1) << "an erase that gave 0 leaves it to the paint";
    EXPECT_EQ(Count(canvas_, WM_ERASEBKGND), 3);
    EXPECT_EQ(Count(canvas_, WM_PAINT), 5);
}

TEST_F(Painting, BecomingVisibleResetsTheImageToGreyAndAsksForAnErase) {
    fill_ = red_;
    fillRect_ = Rect{0, 0, 200, 150};
    Repaint(false);
    ShowWindow(canvas_, SW_HIDE);
    PumpMessages();
    ClearSeen();
    eraseAnswer_ = 1;  // as the editors answer with their erase counter at 0
    fill_ = nullptr;
    ShowWindow(canvas_, SW_SHOW);
    PumpMessages();
    EXPECT_EQ(Count(canvas_, WM_ERASEBKGND), 1);
    EXPECT_EQ(Count(canvas_, WM_PAINT), 1);
    EXPECT_EQ(Pixel(100, 75), kGrey) << "what an uncovered screen holds";
    // The same through the parent: hiding and showing the parent.
    ClearSeen();
    ShowWindow(main_, SW_HIDE);
    ShowWindow(main_, SW_SHOW);
    PumpMessages();
    EXPECT_EQ(Count(canvas_, WM_ERASEBKGND), 1);
}

TEST_F(Painting, ADestroyedChildAsksItsParentToEraseAndRepaintItsArea) {
    fill_ = red_;
    fillRect_ = Rect{0, 0, 200, 150};
    Repaint(false);
    Hwnd edit = Child("EDIT", "", WS_BORDER, 40, 40, 37, 20, canvas_);
    PumpMessages();
    ClearSeen();
    fill_ = nullptr;
    DestroyWindow(edit);
    PumpMessages();
    EXPECT_EQ(Count(canvas_, WM_ERASEBKGND), 1);
    EXPECT_EQ(Count(canvas_, WM_PAINT), 1);
    EXPECT_EQ(Pixel(50, 50), kWhite) << "erased under the edit";
    EXPECT_EQ(Pixel(20, 20), kRed) << "outside the edit's area untouched";
    EXPECT_EQ(IsWindow(edit), 0);
}

TEST_F(Painting, UpdateWindowPaintsNowParentFirstAndShowsItWithoutOtherMessages) {
    Hwnd inner = Child(kTestClass, "", 0, 10, 10, 50, 50, canvas_);
    PumpMessages();
    ClearSeen();
    PostMessage(main_, WM_APP, 0, 0);
    fill_ = green_;
    fillRect_ = Rect{100, 100, 150, 140};
    InvalidateRect(canvas_, nullptr, 0);
    InvalidateRect(inner, nullptr, 0);
    UpdateWindow(canvas_);
    EXPECT_EQ(Receivers(WM_PAINT), (std::vector<Hwnd>{canvas_, inner}));
    EXPECT_EQ(CountQueuedMessages(main_, WM_APP), 1) << "nothing else was processed";
    EXPECT_EQ(ScreenImage(canvas_).At(120, 120), kGreen) << "on the screen before returning";
}

TEST_F(Painting, TheLoopGivesPaintsOnlyWhenNothingElseWaitsAndNeverToHiddenWindows) {
    InvalidateRect(canvas_, nullptr, 0);
    PostMessage(main_, WM_APP, 7, 0);
    Msg msg{};
    ASSERT_EQ(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, WM_APP);
    ASSERT_EQ(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE), 1);
    EXPECT_EQ(msg.message, WM_PAINT);
    EXPECT_EQ(msg.hwnd, canvas_);
    DispatchMessage(&msg);
    ShowWindow(canvas_, SW_HIDE);
    InvalidateRect(canvas_, nullptr, 1);
    PumpMessages();
    ClearSeen();
    PumpMessages();
    EXPECT_EQ(Count(canvas_, WM_PAINT), 0);
}

// The screen gets only the tiles whose pixels changed: drawing the same picture
// again, or covering a part and drawing it back, copies nothing to the screen, and
// a control over the window is not drawn again while nothing under it changed.
TEST_F(Painting, APaintPutsOnTheScreenOnlyWhatItChanged) {
    std::vector<std::pair<Rect, Hbrush>> fills = {{Rect{0, 0, 200, 150}, red_}};
    Handle([&](const Msg& m, intptr_t* result) {
        if (m.message != WM_PAINT || m.hwnd != canvas_) return false;
        PaintStruct ps{};
        Hdc dc = BeginPaint(m.hwnd, &ps);
        for (const auto& [rect, brush] : fills) FillRect(dc, &rect, brush);
        EndPaint(m.hwnd, &ps);
        *result = 0;
        return true;
    });
    Hwnd button = Child("BUTTON", "Trace", BS_PUSHBUTTON, 10, 100, 80, 22, canvas_);
    Repaint(false);
    PumpMessages();
    WatchScreenPaints(canvas_);
    WatchScreenPaints(button);
    Repaint(false);
    fills.push_back({Rect{20, 20, 180, 60}, green_});
    fills.push_back({Rect{20, 20, 180, 60}, red_});
    Repaint(false);
    EXPECT_EQ(ScreenPaints(canvas_, nullptr), 0) << "the same picture again";
    fills.push_back({Rect{120, 30, 124, 34}, green_});
    Repaint(false);
    Rect painted{};
    EXPECT_EQ(ScreenPaints(canvas_, &painted), 1);
    EXPECT_TRUE(painted.left <= 120 && painted.top <= 30 && painted.right >= 124 && painted.bottom >= 34);
    EXPECT_LE((painted.right - painted.left) * (painted.bottom - painted.top), 64 * 16) << "only around the change";
    EXPECT_EQ(ScreenPaints(button, nullptr), 0) << "nothing under the button changed";
    EXPECT_EQ(ScreenImage(canvas_).At(121, 31), kGreen);
    EXPECT_EQ(ScreenImage(canvas_).At(119, 31), kRed);
    // What the screen shows is the window's picture, everywhere but under the button.
    PixelImage screen = ScreenImage(canvas_), image = GetWindowImage(canvas_);
    int differ = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) differ += screen.At(x, y) != image.At(x, y) && !(x >= 10 && x < 90 && y >= 100 && y < 122);
    EXPECT_EQ(differ, 0);
}

// Until the paint ends the screen keeps the previous picture, so a repaint of the
// window system in between shows no half-drawn state.
TEST_F(Painting, TheScreenShowsAPaintOnlyOnceItEnds) {
    fill_ = red_;
    fillRect_ = Rect{0, 0, 200, 150};
    Repaint(false);
    Colorref midway = 0;
    Handle([&](const Msg& m, intptr_t* result) {
        if (m.message != WM_PAINT || m.hwnd != canvas_) return false;
        PaintStruct ps{};
        Hdc dc = BeginPaint(m.hwnd, &ps);
        Rect all{0, 0, 200, 150};
        FillRect(dc, &all, green_);
        midway = RenderWindow(canvas_).At(50, 50);
        EndPaint(m.hwnd, &ps);
        *result = 0;
        return true;
    });
    Repaint(false);
    EXPECT_EQ(midway, kRed);
    EXPECT_EQ(ScreenImage(canvas_).At(50, 50), kGreen);
    EXPECT_EQ(RenderWindow(canvas_).At(50, 50), kGreen);
}

TEST_F(Painting, ASizeChangeOfARedrawClassAsksForAWholeErase) {
    MoveWindow(canvas_, 20, 20, 260, 180, 1);
    PumpMessages();
    EXPECT_EQ(Count(canvas_, WM_ERASEBKGND), 1);
    Rect client{};
    GetClientRect(canvas_, &client);
    EXPECT_EQ(client.right, 260);
    EXPECT_EQ(client.bottom, 180);
    EXPECT_EQ(Pixel(250, 170), kWhite);
}

// The image change count stays while only the window's own paints draw, and moves
// with each of the other things that can change its image.
TEST_F(Painting, TheImageChangeCountMovesOnlyForWhatIsNotTheWindowsOwnPaint) {
    fill_ = red_;
    fillRect_ = Rect{0, 0, 50, 50};
    Repaint(false);
    const struct {
        const char* what;
        std::function<void()> step;
        bool counts;
    } cases[] = {
        {"a paint without erase", [this] { Repaint(false); }, false},
        {"a paint with erase", [this] { Repaint(true); }, true},
        {"a context of GetDC released", [this] { ReleaseDC(canvas_, GetDC(canvas_)); }, true},
        {"hidden and shown again",
         [this] {
             ShowWindow(canvas_, SW_HIDE);
             ShowWindow(canvas_, SW_SHOW);
             Repaint(false);
         },
         true},
        {"a size change", [this] { MoveWindow(canvas_, 20, 20, 210, 150, 1); }, true},
    };
    for (const auto& c : cases) {
        uint32_t before = GetImageChangeCount(canvas_);
        c.step();
        EXPECT_EQ(GetImageChangeCount(canvas_) != before, c.counts) << c.what;
    }
}

}  // namespace
