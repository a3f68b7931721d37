// The drawing helpers on a bitmap: a line dropped whole when a coordinate lies past
// +-32000, the end pixel left out, the four sides of a frame, and a text drawn as
// Qt's painter draws it.
#include "views/drawing.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "qt_text.h"
#include "views/palette.h"

namespace {

// Pure black and pure white as GetPixel returns them: kInk is the stock black pen's colour and
// kPaper is what WHITENESS leaves, so a probe tells drawn from untouched pixels.
constexpr plat::Colorref kInk = 0x000000, kPaper = 0xFFFFFF;

// Each test draws on a 100 x 100 bitmap in a memory context, cleared to white with the black stock
// pen selected, so ink counts start from zero.
class Drawing : public testing::Test {
protected:
    void SetUp() override {
        dc_ = plat::CreateCompatibleDC(nullptr);
        bitmap_ = plat::CreateCompatibleBitmap(dc_, 100, 100);
        plat::SelectObject(dc_, bitmap_);
        Clear();
        // Selected after the bitmap is in place and cleared; InkCount and the probes look for this
        // pen's colour, kInk.
        plat::SelectObject(dc_, plat::GetStockObject(plat::BLACK_PEN));
    }
    // The context goes before the bitmap it still holds selected, so the bitmap is no longer in
    // use when it is deleted.
    void TearDown() override {
        plat::DeleteDC(dc_);
        plat::DeleteObject(bitmap_);
    }
    void Clear() { plat::PatBlt(dc_, 0, 0, 100, 100, plat::WHITENESS); }
    // Counts every pixel of the surface that is exactly kInk; a count of 0 shows nothing was
    // drawn, and an exact count pins a shape's length.
    int InkCount() {
        int n = 0;
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 100; x++) n += plat::GetPixel(dc_, x, y) == kInk;
        return n;
    }
    plat::Hdc dc_ = nullptr;
    plat::Hbitmap bitmap_ = nullptr;
};

// Each coordinate sits either exactly at +-32000, where the line is drawn, or one past it. The
// probe point lies on the line inside the bitmap. For example, a line (10,10)-(32001,10) clipped
// to the bitmap would still ink (50,10). Expecting no ink there and an InkCount of 0 shows the
// whole line is dropped.
TEST_F(Drawing, ALineWithACoordinatePastTheLimitIsDroppedWhole) {
    const struct {
        int x1, y1, x2, y2;
        bool drawn;
        int probeX, probeY;
    } cases[] = {
        {10, 10, 32000, 10, true, 50, 10},
        {10, 10, 32001, 10, false, 50, 10},
        {-32000, 20, 90, 20, true, 50, 20},
        {-32001, 20, 90, 20, false, 50, 20},
        {30, -32000, 30, 90, true, 30, 50},
        {30, -32001, 30, 90, false, 30, 50},
        {40, 10, 40, 32000, true, 40, 50},
        {40, 10, 40, 32001, false, 40, 50},
        {-32000, -32000, 32000, 32000, true, 50, 50},
    };
    for (const auto& c : cases) {
        Clear();
        DrawLineClipped(dc_, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(plat::GetPixel(dc_, c.probeX, c.probeY) == kInk, c.drawn)
            << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
        if (!c.drawn) {
            EXPECT_EQ(InkCount(), 0) << "nothing at all, not a cut line";
        }
    }
}

// The line runs from x 10 to x 40: pixels 10 through 39 are inked and 40 is not, 30 in all.
TEST_F(Drawing, ALineLeavesItsEndPixelOut) {
    DrawLineClipped(dc_, 10, 50, 40, 50);
    EXPECT_EQ(plat::GetPixel(dc_, 10, 50), kInk);
    EXPECT_EQ(plat::GetPixel(dc_, 39, 50), kInk);
    EXPECT_EQ(plat::GetPixel(dc_, 40, 50), kPaper);
    EXPECT_EQ(InkCount(), 30);
}

// The corners (10,10) and (30,20) are both inked, so the frame is 21 x 11 pixels: 2 x 21 + 2 x 11
// - 4 shared corners = 60 = 2 x 20 + 2 x 10.
TEST_F(Drawing, AFrameHasItsFourSidesAndCorners) {
    DrawFrameRect(dc_, 10, 10, 30, 20);
    for (auto [x, y] : {std::pair{10, 10}, {30, 10}, {30, 20}, {10, 20}, {20, 10}, {30, 15}, {20, 20}, {10, 15}})
        EXPECT_EQ(plat::GetPixel(dc_, x, y), kInk) << x << "," << y;
    EXPECT_EQ(plat::GetPixel(dc_, 20, 15), kPaper) << "inside";
    EXPECT_EQ(InkCount(), 2 * 20 + 2 * 10);
}

// In the palette's small font, right-aligned: every pixel as Qt's painter draws the
// text.
TEST_F(Drawing, ATextIsDrawnAsQtDrawsItsWholeLength) {
    // The palette is created first because gFontSmall is selected next. A transparent background
    // lets only the glyph pixels change the white paper.
    CreatePalette();
    plat::SelectObject(dc_, gFontSmall);
    plat::SetBkMode(dc_, plat::TRANSPARENT);
    plat::SetTextAlign(dc_, plat::TA_RIGHT | plat::TA_TOP);
    DrawTextAt(dc_, 80, 30, "12.5");
    // The reference image is painted by Qt on white with the same font, anchor (80, 30) and
    // right/top alignment. Every one of the 10,000 pixels must match. The ink count above 10 rules
    // out both sides drawing nothing.
    QImage expected(100, 100, QImage::Format_RGB32);
    expected.fill(Qt::white);
    DrawQtText(&expected, kSmallFont, 80, 30, plat::TA_RIGHT | plat::TA_TOP, kInk, "12.5");
    int differing = 0, inked = 0;
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++) {
            differing += ColourAt(expected, x, y) != plat::GetPixel(dc_, x, y);
            inked += plat::GetPixel(dc_, x, y) == kInk;
        }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(differing, 0);
}

}  // namespace
