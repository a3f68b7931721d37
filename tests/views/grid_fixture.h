// The fixture of the grid editor tests: the real program's main window with a
// known calibration, the grid pages shown through SwitchPage, and helpers that read
// the editors' images: ink of one colour in a rectangle, and where a text's ink lies
// relative to its reference point in a font, measured on a bitmap of its own.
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

// The ink of the text drawn with its reference point at (0, 0): drawn at (200, 200)
// on a white bitmap of its own, then moved back.
inline Box GlyphInk(plat::Hfont font, uint32_t align, const char* text) {
    plat::Hdc dc = plat::CreateCompatibleDC(nullptr);
    plat::Hbitmap bitmap = plat::CreateCompatibleBitmap(dc, 400, 400);
    plat::SelectObject(dc, bitmap);
    plat::PatBlt(dc, 0, 0, 400, 400, plat::WHITENESS);
    plat::SelectObject(dc, font);
    plat::SetBkMode(dc, plat::TRANSPARENT);
    plat::SetTextAlign(dc, align);
    plat::SetTextColor(dc, 0x000000);
    plat::TextOut(dc, 200, 200, text, static_cast<int>(std::strlen(text)));
    Box box;
    for (int y = 0; y < 400; y++)
        for (int x = 0; x < 400; x++) {
            if (plat::GetPixel(dc, x, y) != 0x000000) continue;
            box.left = std::min(box.left, x - 200);
            box.top = std::min(box.top, y - 200);
            box.right = std::max(box.right, x - 200);
            box.bottom = std::max(box.bottom, y - 200);
        }
    plat::DeleteDC(dc);
    plat::DeleteObject(bitmap);
    return box;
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
