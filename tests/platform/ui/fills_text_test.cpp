// Fills, pattern operations, block transfers and text placement on memory surfaces.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/ui/test_drivers.h"
#include "window_fixture.h"

using namespace plat;

namespace {

constexpr Colorref kPaper = 0xFFFFFF;
constexpr Colorref kRed = 0x0000FF;
constexpr Colorref kGreen = 0x00FF00;

class Surface {
public:
    Surface(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateCompatibleBitmap(dc_, width, height);
        SelectObject(dc_, bitmap_);
        PatBlt(dc_, 0, 0, width, height, WHITENESS);
    }
    ~Surface() {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    Hdc dc() const { return dc_; }
    PixelImage Image() const {
        PixelImage image;
        image.width = width_;
        image.height = height_;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) image.pixels.push_back(GetPixel(dc_, x, y));
        }
        return image;
    }

private:
    int width_, height_;
    Hdc dc_;
    Hbitmap bitmap_;
};

void ExpectInk(const Ink& ink, int left, int top, int right, int bottom) {
    EXPECT_EQ(ink.left, left);
    EXPECT_EQ(ink.top, top);
    EXPECT_EQ(ink.right, right);
    EXPECT_EQ(ink.bottom, bottom);
}

TEST(Fills, FillRectAndPatCopyLeaveOutTheRightAndBottomEdges) {
    Surface a(20, 20);
    Hbrush red = CreateSolidBrush(kRed);
    Rect r{3, 4, 8, 10};
    FillRect(a.dc(), &r, red);
    ExpectInk(InkOf(a.Image(), kPaper), 3, 4, 7, 9);

    Surface b(20, 20);
    SelectObject(b.dc(), red);
    PatBlt(b.dc(), 3, 4, 5, 6, PATCOPY);
    ExpectInk(InkOf(b.Image(), kPaper), 3, 4, 7, 9);
    // A negative width extends to the left of x.
    Surface c(20, 20);
    SelectObject(c.dc(), red);
    PatBlt(c.dc(), 8, 4, -5, 6, PATCOPY);
    ExpectInk(InkOf(c.Image(), kPaper), 3, 4, 7, 9);
    // An empty rectangle fills nothing.
    Rect empty{5, 5, 5, 9};
    Surface d(20, 20);
    FillRect(d.dc(), &empty, red);
    EXPECT_TRUE(InkOf(d.Image(), kPaper).Empty());
    DeleteObject(red);
}

TEST(Fills, PatInvertWithWhiteInvertsEverythingAndTwiceRestores) {
    Surface s(40, 30);
    Hpen pen = CreatePen(PS_SOLID, 0, 0x123456);
    SelectObject(s.dc(), pen);
    MoveToEx(s.dc(), 0, 5, nullptr);
    LineTo(s.dc(), 40, 25);
    TextOut(s.dc(), 2, 2, "Ab", 2);
    PixelImage before = s.Image();
    SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
    PatBlt(s.dc(), 5, 0, 20, 30, PATINVERT);
    PixelImage once = s.Image();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            Colorref expected = x >= 5 && x < 25 ? (before.At(x, y) ^ 0xFFFFFF) : before.At(x, y);
            ASSERT_EQ(once.At(x, y), expected) << x << "," << y;
        }
    }
    PatBlt(s.dc(), 5, 0, 20, 30, PATINVERT);
    EXPECT_EQ(s.Image().pixels, before.pixels);
    DeleteObject(pen);
}

TEST(Fills, BitBltCopiesTheRectangleAndCutsAtBothEdges) {
    Surface source(1600, 1200);
    Hbrush green = CreateSolidBrush(kGreen);
    Rect r{100, 200, 110, 205};
    FillRect(source.dc(), &r, green);
    Surface target(50, 50);
    BitBlt(target.dc(), 5, 5, 30, 30, source.dc(), 95, 195, SRCCOPY);
    ExpectInk(InkOf(target.Image(), kPaper), 10, 10, 19, 14);
    // Beyond the source's edge nothing is copied; beyond the target's nothing drawn.
    Surface edge(50, 50);
    BitBlt(edge.dc(), 40, 40, 30, 30, source.dc(), 1590, 1190, SRCCOPY);
    EXPECT_TRUE(InkOf(edge.Image(), kPaper).Empty());
    // Within one surface, overlapping.
    BitBlt(source.dc(), 102, 202, 10, 5, source.dc(), 100, 200, SRCCOPY);
    EXPECT_EQ(GetPixel(source.dc(), 111, 206), kGreen);
    EXPECT_EQ(GetPixel(source.dc(), 100, 200), kGreen);
    DeleteObject(green);
}

TEST(Fills, ANewMemoryContextHasTheDefaultState) {
    Surface s(60, 30);
    Point size{};
    GetTextExtentPoint(s.dc(), "X", 1, &size);
    // OPAQUE white behind black text, TA_LEFT | TA_TOP at the reference point.
    SetBkColor(s.dc(), kGreen);
    EXPECT_EQ(SetBkColor(s.dc(), 0xFFFFFF), kGreen);
    SetBkColor(s.dc(), kGreen);
    TextOut(s.dc(), 10, 5, "X", 1);
    EXPECT_EQ(GetPixel(s.dc(), 10, 5), kGreen);
    EXPECT_EQ(GetPixel(s.dc(), 10 + size.x - 1, 5 + size.y - 1), kGreen);
    EXPECT_EQ(GetPixel(s.dc(), 10 + size.x, 5), kPaper);
    EXPECT_EQ(SetTextAlign(s.dc(), TA_RIGHT), TA_LEFT | TA_TOP);
    EXPECT_EQ(SetBkMode(s.dc(), TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextColor(s.dc(), kRed), 0x000000u);
}

Hfont ArialFont(int height, int width, int escapement) {
    return CreateFont(height, width, escapement, escapement, 200, 0, 0, 0, 0, 0, 0, 0, 0x10, "Arial");
}

struct AlignCase {
    uint32_t align;
    const char* name;
};

class TextReference : public testing::TestWithParam<AlignCase> {};

// The ink of "HH" lies inside the advance placed by the alignment, its baseline
// (the bottom of the H) at the top of the cell plus the ascent.
TEST_P(TextReference, PlacesTheAdvanceByTheAlignment) {
    Surface s(200, 60);
    Hfont font = ArialFont(16, 0, 0);
    SelectObject(s.dc(), font);
    SetBkMode(s.dc(), TRANSPARENT);
    SetTextAlign(s.dc(), GetParam().align);
    Point size{};
    GetTextExtentPoint(s.dc(), "HH", 2, &size);
    TextOut(s.dc(), 100, 20, "HH", 2);
    Ink ink = InkOf(s.Image(), kPaper);
    int left = GetParam().align == TA_LEFT ? 100 : GetParam().align == TA_RIGHT ? 100 - size.x : 100 - size.x / 2;
    EXPECT_GE(ink.left, left) << GetParam().name;
    EXPECT_LE(ink.left, left + 2) << GetParam().name;
    EXPECT_LE(ink.right, left + size.x - 1) << GetParam().name;
    EXPECT_GE(ink.right, left + size.x - 4) << GetParam().name;
    EXPECT_EQ(size.y, 16);
    EXPECT_EQ(ink.bottom, 20 + 13 - 1) << "baseline at top + ascent";
    EXPECT_GE(ink.top, 20 + 2);
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextReference,
                         testing::Values(AlignCase{TA_LEFT, "left"}, AlignCase{TA_CENTER, "centre"},
                                         AlignCase{TA_RIGHT, "right"}),
                         [](const testing::TestParamInfo<AlignCase>& param) { return std::string(param.param.name); });

TEST(Text, BaselineAlignmentPutsTheBaselineOnY) {
    Surface s(100, 60);
    Hfont font = ArialFont(15, 6, 0);
    SelectObject(s.dc(), font);
    SetTextAlign(s.dc(), TA_LEFT | TA_BASELINE);
    SetBkMode(s.dc(), TRANSPARENT);
    TextOut(s.dc(), 10, 40, "H", 1);
    EXPECT_EQ(InkOf(s.Image(), kPaper).bottom, 39);
    DeleteObject(font);
}

TEST(Text, TheVerticalFontReadsUpwardsCentredOnYWithTheCellRightOfX) {
    Surface s(60, 200);
    Hfont font = ArialFont(16, 10, 900);
    SelectObject(s.dc(), font);
    SetBkMode(s.dc(), TRANSPARENT);
    SetTextAlign(s.dc(), TA_CENTER | TA_TOP);
    Point size{};
    GetTextExtentPoint(s.dc(), "W.....", 6, &size);
    TextOut(s.dc(), 20, 100, "W.....", 6);
    Ink ink = InkOf(s.Image(), kPaper);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 20 + 16);
    EXPECT_GE(ink.top, 100 - size.x / 2 - 1);
    EXPECT_LE(ink.bottom, 100 + size.x / 2 + 1);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 100, 6);
    // The wide "W" comes first, so it is at the bottom: reading upwards.
    int low = 0, high = 0;
    PixelImage image = s.Image();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 60; ++x) (y > 100 ? low : high) += image.At(x, y) != kPaper ? 1 : 0;
    }
    EXPECT_GT(low, 2 * high);
    DeleteObject(font);
}

// Liberation Sans has Arial's metrics: digits 1139/2048 em, a cell of 2288/2048 em.
TEST(Text, ArialHasArialMetricsAndTheWidthStretchesTheGlyphs) {
    Surface s(10, 10);
    Hfont natural = ArialFont(16, 0, 0);
    Hfont stretched = ArialFont(16, 10, 0);
    Hfont small = ArialFont(15, 6, 0);
    Point a{}, b{}, c{};
    SelectObject(s.dc(), natural);
    GetTextExtentPoint(s.dc(), "0000000000", 10, &a);
    SelectObject(s.dc(), stretched);
    GetTextExtentPoint(s.dc(), "0000000000", 10, &b);
    SelectObject(s.dc(), small);
    GetTextExtentPoint(s.dc(), "0000000000", 10, &c);
    EXPECT_NEAR(a.x, 78, 1);  // 10 digits at an em of 14 pixels
    EXPECT_EQ(a.y, 16);
    EXPECT_EQ(c.y, 15);
    // Average width 10 over Arial's 904/2048 em average at 14 pixels: 162 %.
    EXPECT_NEAR(static_cast<double>(b.x) / a.x, 10.0 / (904.0 / 2048.0 * 14.0), 0.04);
    DeleteObject(natural);
    DeleteObject(stretched);
    DeleteObject(small);
}

}  // namespace
