// The fixture of the grid editor tests: the real program's main window with a
// known calibration, the grid pages shown through SwitchPage, and helpers that read
// the editors' images: ink of one colour in a rectangle, and where a text's ink lies
// relative to its reference point in a font, as Qt's painter draws it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "app/page_layouts.h"
#include "app/page_switching.h"
#include "window_state/page_state.h"
#include "link/packets.h"
#include "link/automap.h"
#include "model/calibration.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "platform/ui/messages.h"
#include "platform/ui/test_drivers.h"
#include "program_fixture.h"
#include "qt_text.h"
#include "views/grid_editors.h"
#include "views/palette.h"

// The e-map window as the page builder makes it: 774 x 670, so W = 713 and H = 485.
constexpr int kMapW = 713, kMapH = 485;
constexpr plat::Colorref kPanel = 0xB0B0B0, kGridGrey = 0x787878, kLabelGrey = 0x808080, kBlack = 0x000000,
                         kWhite = 0xFFFFFF, kYellow = 0x00FFFF, kRed = 0x0000FF, kGarbage = 0x203040;

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);  // inclusive
    bool Empty() const { return left > right; }
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    if (b.Empty()) return out << "(no ink)";
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// The pixels of exactly that colour inside x0..x1-1, y0..y1-1.
inline Box InkOf(const plat::PixelImage& image, plat::Colorref colour, int x0, int y0, int x1, int y1) {
    Box box;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            if (image.At(x, y) != colour) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

inline Box Shifted(Box b, int dx, int dy) {
    if (b.Empty()) return b;
    return Box{b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
}

// The box of the ink of the text with its reference point at (0, 0), as Qt's painter
// draws it in the font.
inline Box GlyphInk(const ArialFontSpec& font, uint32_t align, const char* text) {
    Box box;
    for (const auto& [x, y] : QtTextInk(font, align, text)) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
    }
    return box;
}

// Whether the pixels of exactly that colour inside x0..x1-1, y0..y1-1 are the ink of
// the text, every pixel of it, as Qt's painter draws it with its reference point at
// (x, y); else how many are missing and how many are not the text's.
inline testing::AssertionResult InkIsText(const plat::PixelImage& image, plat::Colorref colour, int x0, int y0, int x1,
                                          int y1, const ArialFontSpec& font, uint32_t align, const char* text, int x,
                                          int y) {
    TextInk want;
    for (const auto& [dx, dy] : QtTextInk(font, align, text)) want.insert({x + dx, y + dy});
    int missing = 0, extra = 0;
    for (int py = y0; py < y1; py++)
        for (int px = x0; px < x1; px++) {
            const bool glyph = want.count({px, py}) != 0, ink = image.At(px, py) == colour;
            missing += glyph && !ink;
            extra += ink && !glyph;
        }
    for (const auto& [px, py] : want) missing += px < x0 || px >= x1 || py < y0 || py >= y1;
    if (missing == 0 && extra == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << missing << " pixels of the text missing, " << extra << " others inked";
}

constexpr uint32_t kCentred = plat::TA_CENTER | plat::TA_TOP;
constexpr uint32_t kRightAligned = plat::TA_RIGHT | plat::TA_TOP;

class GridEditorTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        StartProgram();
        UseKnownCalibration();
    }
    // MAP axis 410..2703 counts, volts shown; throttle axis 410..3686.
    static void UseKnownCalibration() {
        gHeader.MAP_LO = 410;
        gHeader.MAP_HI = 2703;
        gHeader.MAP_UNITS = 0;
        gHeader.FLM_LOAD = 1;
        gHeader.THROTTLE_LO = 410;
        gHeader.THROTTLE_HI = 3686;
        std::memset(&gLiveFrame, 0, sizeof gLiveFrame);
    }
    // Shows the page as the user would. The switch applies the Parameters page to the
    // model, so the known calibration is put back after it, and the page is erased
    // and painted afresh with it.
    static void ShowPage(int page) {
        SwitchPage(page);
        UseKnownCalibration();
        plat::PumpMessages();
        Erased(gPageWindows[page][0]);
    }
    // The editor erased and painted, as after a profile load.
    static plat::PixelImage Erased(plat::Hwnd hwnd) {
        gEraseCount = 1;
        plat::InvalidateRect(hwnd, nullptr, 1);
        plat::UpdateWindow(hwnd);
        return plat::GetWindowImage(hwnd);
    }
    static void Select(int anchorCol, int anchorRow, int cursorCol, int cursorRow) {
        gAnchorCol = anchorCol;
        gAnchorRow = anchorRow;
        gCursorCol = cursorCol;
        gCursorRow = cursorRow;
    }
    // Covers the whole image with one colour, so that a paint shows what it draws.
    static void Smear(plat::Hwnd hwnd, plat::Colorref colour = kGarbage) {
        plat::Hdc dc = plat::GetDC(hwnd);
        plat::Hbrush brush = plat::CreateSolidBrush(colour);
        plat::Rect all{0, 0, 2000, 2000};
        plat::FillRect(dc, &all, brush);
        plat::ReleaseDC(hwnd, dc);
        plat::DeleteObject(brush);
    }
    static plat::PixelImage Painted(plat::Hwnd hwnd) {
        RedrawCurrentPage();
        return plat::GetWindowImage(hwnd);
    }
    static intptr_t At(int x, int y) { return plat::MAKELPARAM(static_cast<uint16_t>(x), static_cast<uint16_t>(y)); }
};
