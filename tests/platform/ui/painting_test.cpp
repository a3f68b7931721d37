// The painting model: a persistent image per window, the erase message only when
// the window becomes visible, is invalidated with erase or loses a child, and
// synchronous painting without processing other messages.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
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
// Each drawing operation tells the window only the pixels it changed. Each case
// draws over its first picture a second one that repeats most of its pixels and
// changes a few far from where the operation starts (past a long run of pixels it
// leaves as they were, in a later band of tiles, in a later glyph): the screen must
// show every change, and drawing the second picture again shows nothing anew.
struct RedrawCase {
    const char* name;
    std::function<void(Hdc dc, int picture)> draw;  // picture 0, then 1
};

class DrawnOnce : public Painting, public testing::WithParamInterface<RedrawCase> {};

TEST_P(DrawnOnce, TheScreenShowsEveryChangedPixelAndNothingWhenNothingChanged) {
    const RedrawCase& c = GetParam();
    int picture = 0;
    Handle([&](const Msg& m, intptr_t* result) {
        if (m.message != WM_PAINT || m.hwnd != canvas_) return false;
        PaintStruct ps{};
        Hdc dc = BeginPaint(m.hwnd, &ps);
        c.draw(dc, picture);
        EndPaint(m.hwnd, &ps);
        *result = 0;
        return true;
    });
    for (picture = 0; picture < 2; ++picture) {
        Repaint(false);
        PixelImage screen = ScreenImage(canvas_), image = GetWindowImage(canvas_);
        int stale = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x) stale += screen.At(x, y) != image.At(x, y);
        EXPECT_EQ(stale, 0) << c.name << ", picture " << picture;
    }
    picture = 1;
    WatchScreenPaints(canvas_);
    Repaint(false);
    EXPECT_EQ(ScreenPaints(canvas_, nullptr), 0) << c.name << ": the same picture again";
}

void Line(Hdc dc, int width, Colorref colour, Point from, Point to) {
    Hpen pen = CreatePen(PS_SOLID, width, colour);
    Hgdiobj old = SelectObject(dc, pen);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void Fill(Hdc dc, Rect rect, Colorref colour) {
    Hbrush brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void Text(Hdc dc, const char* text) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kRed);
    TextOut(dc, 20, 60, text, static_cast<int>(std::strlen(text)));
}

// A memory bitmap whose last rows the second picture changes, copied whole.
void Copy(Hdc dc, int picture) {
    Hdc memory = CreateCompatibleDC(nullptr);
    Hbitmap bitmap = CreateCompatibleBitmap(memory, 200, 150);
    SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 200, 150, WHITENESS);
    if (picture == 1) Fill(memory, Rect{150, 140, 160, 150}, kGreen);
    BitBlt(dc, 0, 0, 200, 150, memory, 0, 0, SRCCOPY);
    DeleteDC(memory);
    DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DrawnOnce,
    testing::Values(RedrawCase{"a line longer",
                               [](Hdc dc, int p) {
                                   Line(dc, 0, kRed, {10, 10}, {p == 0 ? 150 : 190, 10});
                               }},
                    RedrawCase{"a line down further",
                               [](Hdc dc, int p) {
                                   Line(dc, 1, kRed, {100, 2}, {110, p == 0 ? 40 : 140});
                               }},
                    RedrawCase{"a line changed at both ends",
                               [](Hdc dc, int p) {
                                   Line(dc, 0, kRed, {5, 20}, {195, 20});
                                   if (p == 0)
                                       Fill(dc, Rect{5, 20, 8, 21}, kGreen), Fill(dc, Rect{190, 20, 194, 21}, kGreen);
                               }},
                    RedrawCase{"a wide line longer",
                               [](Hdc dc, int p) {
                                   Line(dc, 3, kRed, {10, 100}, {p == 0 ? 60 : 190, 100});
                               }},
                    RedrawCase{"a wide line down further",
                               [](Hdc dc, int p) {
                                   Line(dc, 2, kRed, {150, 5}, {160, p == 0 ? 30 : 145});
                               }},
                    RedrawCase{"a fill taller",
                               [](Hdc dc, int p) {
                                   Fill(dc, Rect{10, 10, 190, p == 0 ? 100 : 145}, kRed);
                               }},
                    RedrawCase{"a fill changed in its last rows",
                               [](Hdc dc, int p) {
                                   if (p == 1) Fill(dc, Rect{30, 140, 40, 144}, kGreen);
                                   Fill(dc, Rect{10, 10, 190, 140}, kRed);
                               }},
                    RedrawCase{"a pattern fill taller",
                               [](Hdc dc, int p) {
                                   SelectObject(dc, GetStockObject(BLACK_BRUSH));
                                   PatBlt(dc, 10, 10, 180, p == 0 ? 90 : 135, PATCOPY);
                               }},
                    RedrawCase{"a text with its last character changed",
                               [](Hdc dc, int p) { Text(dc, p == 0 ? "12341" : "12348"); }},
                    RedrawCase{"a copy changed in its last rows", Copy}),
    [](const testing::TestParamInfo<RedrawCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name) ch = ch == ' ' ? '_' : ch;
        return name;
    });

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
