// A top-level test window of a registered class that records every message its
// procedure gets, with per-test behaviour, and helpers for pixels and messages.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"

// Classes registered for the tests: with double clicks and a white background, and
// without double clicks on the panel grey.
constexpr const char* kTestClass = "TESTWINDOW";
constexpr const char* kPlainClass = "TESTPLAIN";
constexpr plat::Colorref kWhite = 0xFFFFFF;
constexpr plat::Colorref kPanelGrey = 0xB0B0B0;

// Gives true (and its result) for a message it handles; otherwise DefWindowProc runs.
using TestHandler = std::function<bool(const plat::Msg&, intptr_t* result)>;

class WindowTest : public testing::Test {
public:
    static intptr_t Proc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

protected:
    void SetUp() override;
    void TearDown() override;

    // A child of a test class or a standard control; it is destroyed with the main window.
    plat::Hwnd Child(const char* className, const char* text, uint32_t style, int x, int y, int width, int height,
                     plat::Hwnd parent = nullptr);
    // The messages of that kind the window got, in order.
    std::vector<plat::Msg> Seen(plat::Hwnd hwnd, uint32_t message) const;
    // The windows that got this message, in order.
    std::vector<plat::Hwnd> Receivers(uint32_t message) const;
    int Count(plat::Hwnd hwnd, uint32_t message) const { return static_cast<int>(Seen(hwnd, message).size()); }
    void ClearSeen();

    static void Handle(TestHandler handler);

    plat::Hwnd main_ = nullptr;
};

// The bounding box of the pixels that are not the background colour.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
};
Ink InkOf(const plat::PixelImage& image, plat::Colorref background, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1);
