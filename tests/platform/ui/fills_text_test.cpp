// Fills, pattern operations, block transfers and text placement on memory surfaces.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/ui/test_drivers.h"
#include "surface.h"
#include "window_fixture.h"

using namespace plat;

namespace {

// InkOf is given kPaper as the background colour, so the bounds it reports cover only pixels that
// drawing changed.
constexpr Colorref kPaper = Surface::PAPER;
constexpr Colorref kRed = 0x0000FF;
constexpr Colorref kGreen = 0x00FF00;

// Checks each edge on its own so a failure names the edge that is off; the bounds are inclusive
// pixel columns and rows, so a Rect right of 8 shows up as 7.
void ExpectInk(const Ink& ink, int left, int top, int right, int bottom) {
    EXPECT_EQ(ink.left, left);
    EXPECT_EQ(ink.top, top);
    EXPECT_EQ(ink.right, right);
    EXPECT_EQ(ink.bottom, bottom);
}

TEST(Fills, FillRectAndPatCopyLeaveOutTheRightAndBottomEdges) {
    Surface a(20, 20);
    Hbrush red = CreateSolidBrush(kRed);
    // Right and bottom are exclusive: columns 3 to 7 and rows 4 to 9 get paint, which is what
    // ExpectInk checks.
    Rect r{3, 4, 8, 10};
    FillRect(a.dc(), &r, red);
    ExpectInk(InkOf(a.Image(), kPaper), 3, 4, 7, 9);

    Surface b(20, 20);
    SelectObject(b.dc(), red);
    // PatBlt takes a width and height instead of corners: x 3 plus width 5 and y 4 plus height 6
    // give the same columns 3 to 7 and rows 4 to 9 as the Rect above.
    PatBlt(b.dc(), 3, 4, 5, 6, PATCOPY);
    ExpectInk(InkOf(b.Image(), kPaper), 3, 4, 7, 9);
    // A negative width extends to the left of x.
    Surface c(20, 20);
    SelectObject(c.dc(), red);
    // x 8 with width -5 spans columns 3 to 7, the same box as the positive-width call.
    PatBlt(c.dc(), 8, 4, -5, 6, PATCOPY);
    ExpectInk(InkOf(c.Image(), kPaper), 3, 4, 7, 9);
    // An empty rectangle fills nothing.
    Rect empty{5, 5, 5, 9};
    Surface d(20, 20);
    FillRect(d.dc(), &empty, red);
    EXPECT_TRUE(InkOf(d.Image(), kPaper).Empty());
    DeleteObject(red);
}

// Fills, lines and texts all stop at the narrowed clip; narrowing twice keeps the
// overlap, and the null region gives the whole surface back.
TEST(Fills, IntersectClipRectCutsEveryDrawingAndSelectClipRgnGivesItBack) {
    Hbrush red = CreateSolidBrush(kRed);
    Hpen pen = CreatePen(PS_SOLID, 0, kRed);
    // Three kinds of drawing (a pattern fill, two lines, text) run against the same clip, so each
    // must respect it on its own.
    const std::function<void(Hdc)> draws[] = {
        [](Hdc dc) { PatBlt(dc, 0, 0, 40, 30, PATCOPY); },
        [](Hdc dc) {
            MoveToEx(dc, 0, 0, nullptr);
            LineTo(dc, 40, 30);
            MoveToEx(dc, 0, 12, nullptr);
            LineTo(dc, 40, 12);
        },
        [](Hdc dc) { TextOut(dc, 0, 0, "WWWWWWW", 7); },
    };
    for (const auto& draw : draws) {
        Surface s(40, 30);
        SelectObject(s.dc(), red);
        SelectObject(s.dc(), pen);
        SetTextColor(s.dc(), kRed);
        // The first clip keeps columns 10 to 29 and rows 5 to 19; the second keeps columns 0 to 24
        // and rows 0 to 39. Their overlap, columns 10 to 24 and rows 5 to 19, is what the bounds
        // below allow.
        EXPECT_EQ(IntersectClipRect(s.dc(), 10, 5, 30, 20), 1);
        EXPECT_EQ(IntersectClipRect(s.dc(), 0, 0, 25, 40), 1);
        draw(s.dc());
        Ink ink = InkOf(s.Image(), kPaper);
        EXPECT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, 10);
        EXPECT_GE(ink.top, 5);
        EXPECT_LE(ink.right, 24);
        EXPECT_LE(ink.bottom, 19);
        // The address of a local Ink is used only as a non-null handle; the expected 0 shows it is
        // refused and the narrowed clip stays in place.
        EXPECT_EQ(SelectClipRgn(s.dc(), reinterpret_cast<Hrgn>(&ink)), 0) << "no regions are made";
        // A null region resets the clip to the whole surface and returns 1.
        EXPECT_EQ(SelectClipRgn(s.dc(), nullptr), 1);
        // Row 29 lies outside the old clip, so a pixel there proves the reset reached line drawing
        // too.
        MoveToEx(s.dc(), 0, 29, nullptr);
        LineTo(s.dc(), 40, 29);
        EXPECT_EQ(s.Image().At(0, 29), kRed) << "lines take the clip given back";
        PatBlt(s.dc(), 0, 0, 40, 30, PATCOPY);
        // With the clip gone, the full fill covers every pixel of the 40 by 30 surface.
        ExpectInk(InkOf(s.Image(), kPaper), 0, 0, 39, 29);
    }
    DeleteObject(pen);
    DeleteObject(red);
}

// With a white brush PATINVERT XORs each pixel in the band with 0xFFFFFF; for example a pixel of
// 0x123456 becomes 0xEDCBA9, and a second pass turns it back.
TEST(Fills, PatInvertWithWhiteInvertsEverythingAndTwiceRestores) {
    Surface s(40, 30);
    Hpen pen = CreatePen(PS_SOLID, 0, 0x123456);
    SelectObject(s.dc(), pen);
    MoveToEx(s.dc(), 0, 5, nullptr);
    LineTo(s.dc(), 40, 25);
    TextOut(s.dc(), 2, 2, "Ab", 2);
    // A line and text are drawn first so the band holds more than one colour before inverting.
    PixelImage before = s.Image();
    SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
    PatBlt(s.dc(), 5, 0, 20, 30, PATINVERT);
    PixelImage once = s.Image();
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Columns 5 to 24 (x 5 plus width 20) are inverted; all others must be untouched.
            Colorref expected = x >= 5 && x < 25 ? (before.At(x, y) ^ 0xFFFFFF) : before.At(x, y);
            ASSERT_EQ(once.At(x, y), expected) << x << "," << y;
        }
    }
    PatBlt(s.dc(), 5, 0, 20, 30, PATINVERT);
    // XOR twice with the same value is the identity, so the whole pixel buffer must match the copy
    // taken before.
    EXPECT_EQ(s.Image().pixels, before.pixels);
    DeleteObject(pen);
}

TEST(Fills, BitBltCopiesTheRectangleAndCutsAtBothEdges) {
    // The source is much larger than the target, so the copy has to pick out a window rather than
    // the whole surface.
    Surface source(1600, 1200);
    Hbrush green = CreateSolidBrush(kGreen);
    // Green covers columns 100 to 109 and rows 200 to 204 of the source.
    Rect r{100, 200, 110, 205};
    FillRect(source.dc(), &r, green);
    Surface target(50, 50);
    // Source origin (95,195) lands on target (5,5), an offset of 90 and 190: green columns 100 to
    // 109 map to 10 to 19 and rows 200 to 204 to 10 to 14.
    BitBlt(target.dc(), 5, 5, 30, 30, source.dc(), 95, 195, SRCCOPY);
    ExpectInk(InkOf(target.Image(), kPaper), 10, 10, 19, 14);
    // Beyond the source's edge nothing is copied; beyond the target's nothing drawn.
    Surface edge(50, 50);
    // Only source columns 1590 to 1599 and rows 1190 to 1199 exist, and that corner is paper, so
    // the clipped copy leaves the target blank.
    BitBlt(edge.dc(), 40, 40, 30, 30, source.dc(), 1590, 1190, SRCCOPY);
    EXPECT_TRUE(InkOf(edge.Image(), kPaper).Empty());
    // Within one surface, overlapping.
    BitBlt(source.dc(), 102, 202, 10, 5, source.dc(), 100, 200, SRCCOPY);
    // The copied block ends at 102+9 and 202+4, so (111,206) must be green, as it would be if the
    // source were read before being overwritten.
    EXPECT_EQ(GetPixel(source.dc(), 111, 206), kGreen);
    // The destination starts at (102,202), so the green corner at (100,200) is never written over.
    EXPECT_EQ(GetPixel(source.dc(), 100, 200), kGreen);
    DeleteObject(green);
}

TEST(Fills, ANewMemoryContextHasTheDefaultState) {
    Surface s(60, 30);
    Point size{};
    // The extent is measured in the default font before any state changes, so it matches the cell
    // TextOut fills below.
    GetTextExtentPoint(s.dc(), "X", 1, &size);
    // OPAQUE white behind black text, TA_LEFT | TA_TOP at the reference point.
    SetBkColor(s.dc(), kGreen);
    // SetBkColor returns the previous colour, so setting white right after green must hand back
    // green.
    EXPECT_EQ(SetBkColor(s.dc(), 0xFFFFFF), kGreen);
    // The background is set back to green so the cell TextOut fills can be told apart from the
    // paper.
    SetBkColor(s.dc(), kGreen);
    TextOut(s.dc(), 10, 5, "X", 1);
    // In the default OPAQUE mode the whole cell is filled with the background, so both its
    // top-left and bottom-right pixels are green.
    EXPECT_EQ(GetPixel(s.dc(), 10, 5), kGreen);
    EXPECT_EQ(GetPixel(s.dc(), 10 + size.x - 1, 5 + size.y - 1), kGreen);
    // One pixel past the advance is untouched, which bounds the fill to exactly size.x columns.
    EXPECT_EQ(GetPixel(s.dc(), 10 + size.x, 5), kPaper);
    // Each setter returns the old value, so these three calls read the defaults: left-top
    // alignment, OPAQUE and black text.
    EXPECT_EQ(SetTextAlign(s.dc(), TA_RIGHT), TA_LEFT | TA_TOP);
    EXPECT_EQ(SetBkMode(s.dc(), TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextColor(s.dc(), kRed), 0x000000u);
}

Hfont ArialFont(int height, int width, int escapement) {
    // The escapement is passed as both the escapement and the orientation; the other arguments are
    // fixed for every font the tests make.
    return CreateFont(height, width, escapement, escapement, 200, 0, 0, 0, 0, 0, 0, 0, 0x10, "Arial");
}

// Pairs an alignment flag with the name used for the generated test name.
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
    // Expected start of the advance: x for left, x minus the width for right, x minus half the
    // width for centre (integer division). A width of 21 gives 79 for right and 90 for centre.
    int left = GetParam().align == TA_LEFT ? 100 : GetParam().align == TA_RIGHT ? 100 - size.x : 100 - size.x / 2;
    // The ink may start up to two pixels inside the advance and end up to three pixels short of
    // it, to allow for the glyphs' side bearings.
    EXPECT_GE(ink.left, left) << GetParam().name;
    EXPECT_LE(ink.left, left + 2) << GetParam().name;
    EXPECT_LE(ink.right, left + size.x - 1) << GetParam().name;
    EXPECT_GE(ink.right, left + size.x - 4) << GetParam().name;
    EXPECT_EQ(size.y, 16);
    // With a 16-pixel cell and an ascent of 13, the H's bottom row sits at 20 + 12 = 32 when the
    // top of the cell is at y 20.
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
    // With TA_BASELINE at y 40, the lowest ink row of H is 39, directly above the reference point.
    EXPECT_EQ(InkOf(s.Image(), kPaper).bottom, 39);
    DeleteObject(font);
}

TEST(Text, TheVerticalFontReadsUpwardsCentredOnYWithTheCellRightOfX) {
    Surface s(60, 200);
    // An escapement of 900 is in tenths of a degree, a quarter turn, matching the reference
    // drawing's rotate by escapement / 10.
    Hfont font = ArialFont(16, 10, 900);
    SelectObject(s.dc(), font);
    SetBkMode(s.dc(), TRANSPARENT);
    SetTextAlign(s.dc(), TA_CENTER | TA_TOP);
    Point size{};
    // size.x is the length along the text, which after the turn runs vertically, so the checks
    // below use it on the y axis.
    GetTextExtentPoint(s.dc(), "W.....", 6, &size);
    TextOut(s.dc(), 20, 100, "W.....", 6);
    Ink ink = InkOf(s.Image(), kPaper);
    EXPECT_GE(ink.left, 20);
    // The 16-pixel cell lies in columns 20 to 36, to the right of x.
    EXPECT_LE(ink.right, 20 + 16);
    EXPECT_GE(ink.top, 100 - size.x / 2 - 1);
    EXPECT_LE(ink.bottom, 100 + size.x / 2 + 1);
    // Centring puts the middle of the ink near row 100, within 6 pixels to allow for the uneven
    // ink of W and the dots.
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 100, 6);
    // The wide "W" comes first, so it is at the bottom: reading upwards.
    int low = 0, high = 0;
    PixelImage image = s.Image();
    for (int y = 0; y < 200; ++y) {
        // Counts inked pixels below row 100 (low) and at or above it (high); the W carries most of
        // the ink, so its position shows the reading direction.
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
    // Each digit is 1139/2048 of a 14-pixel em, about 7.79 pixels, so ten come to about 77.9.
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
    // Exactly as the layer has always stretched them: a digit of 1139/2048 em at 162 %
    // of 14 pixels and at 105 % of 13 pixels, in 1/64 pixel.
    EXPECT_EQ(b.x, 126);
    EXPECT_EQ(c.x, 76);
    DeleteObject(natural);
    DeleteObject(stretched);
    DeleteObject(small);
}


// The text as Qt's own drawing places it in the same font, the way the layer drew it
// through the painter: the advance placed by the alignment, the cell filled when
// OPAQUE, the whole frame turned by the escapement.
namespace reference {

// One reference scenario: font size, text, alignment flags, background mode and the reference
// point passed to TextOut.
struct Case {
    const char* name;
    int height, width, escapement;  // height 0: the system font
    const char* text;
    uint32_t align;
    int bkMode;
    int x, y;
};

// Takes the QFont held inside the layer's own font object, so the reference draws with the
// identical font.
QFont FontOf(Hfont font) {
    return detail::AsFont(font)->font;
}

// Builds the expected image on white with antialiasing off, red ink and green background, the same
// colours the test sets on the surface.
QImage Draw(Hfont font, const Case& c, QSize size) {
    const detail::FontImpl* impl = detail::AsFont(font);
    QImage image(size, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont f = FontOf(font);
    QString s = QString::fromLatin1(c.text);
    int width = QFontMetrics(f).horizontalAdvance(s);
    // Horizontal offset of the advance from the reference point: centre starts at -width/2,
    // truncated toward zero, so a width of 25 gives -12; right starts at -width.
    int left = (c.align & TA_CENTER) ? -width / 2 : (c.align & TA_RIGHT) ? -width : 0;
    // Vertical offset of the cell top: baseline moves it up by the ascent, bottom by the whole
    // cell height, top leaves it at 0.
    int top = (c.align & TA_BASELINE) ? -impl->ascent : (c.align & TA_BOTTOM) ? -(impl->ascent + impl->descent) : 0;
    painter.translate(c.x, c.y);
    // QPainter rotates clockwise on screen, so the negative angle turns the frame the other way;
    // the offsets, background and text are all placed in this turned frame around the reference
    // point.
    if (c.escapement != 0) painter.rotate(-c.escapement / 10.0);
    // The background covers the advance by the full cell height, the ascent plus the descent.
    if (c.bkMode == OPAQUE) painter.fillRect(QRect(left, top, width, impl->ascent + impl->descent), qRgb(0, 255, 0));
    painter.setFont(f);
    painter.setPen(QColor(255, 0, 0));
    // drawText places the baseline at the given point, hence top plus the ascent.
    painter.drawText(QPoint(left, top + impl->ascent), s);
    return image;
}

}  // namespace reference

class TextAgainstReference : public testing::TestWithParam<reference::Case> {};

// Every pixel, ink and background, as the reference draws it; also where the text
// runs over the surface's edges.
TEST_P(TextAgainstReference, DrawsEveryPixelAsQtPlacesTheText) {
    const reference::Case& c = GetParam();
    Surface s(160, 160);
    // Height 0 selects the stock system font, which is not deleted afterwards (see the end of the
    // test).
    Hfont font = c.height == 0 ? reinterpret_cast<Hfont>(GetStockObject(SYSTEM_FONT))
                               : ArialFont(c.height, c.width, c.escapement);
    SelectObject(s.dc(), font);
    SetTextAlign(s.dc(), c.align);
    SetBkMode(s.dc(), c.bkMode);
    SetTextColor(s.dc(), kRed);
    SetBkColor(s.dc(), kGreen);
    TextOut(s.dc(), c.x, c.y, c.text, static_cast<int>(std::strlen(c.text)));
    QImage expected = reference::Draw(font, c, QSize(160, 160));
    PixelImage image = s.Image();
    int wrong = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) wrong += image.At(x, y) != detail::FromRgb(expected.pixel(x, y)) ? 1 : 0;
    EXPECT_EQ(wrong, 0) << c.name;
    Point size{};
    GetTextExtentPoint(s.dc(), c.text, static_cast<int>(std::strlen(c.text)), &size);
    // The measured extent must equal Qt's advance, the width the reference used to place the text.
    EXPECT_EQ(size.x, QFontMetrics(reference::FontOf(font)).horizontalAdvance(QString::fromLatin1(c.text))) << c.name;
    if (c.height != 0) DeleteObject(font);
}

// Shorthands for the two top-aligned alignments used in most cases below.
constexpr uint32_t kCentre = TA_CENTER | TA_TOP;
constexpr uint32_t kRight = TA_RIGHT | TA_TOP;

// The lambda turns each case's name into the test name; the cases near x 0, x 157, y 150 and the
// vertical ones near the top run past the 160-pixel surface to test cutting at the edges.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextAgainstReference,
    testing::Values(
        reference::Case{"cell_right", 15, 6, 0, "2.45", kRight, TRANSPARENT, 100, 40},
        reference::Case{"cell_right_opaque", 15, 6, 0, "4095", kRight, OPAQUE, 100, 40},
        reference::Case{"label_centre", 15, 6, 0, "10000", kCentre, TRANSPARENT, 80, 10},
        reference::Case{"label_centre_opaque", 15, 6, 0, "-75", kCentre, OPAQUE, 81, 10},
        reference::Case{"label_centre_odd_width", 15, 6, 0, "200", kCentre, TRANSPARENT, 80, 30},
        reference::Case{"left_baseline", 15, 6, 0, "Gear 4 %d", TA_LEFT | TA_BASELINE, OPAQUE, 5, 60},
        reference::Case{"left_bottom", 15, 6, 0, "n/a  0.5", TA_LEFT | TA_BOTTOM, TRANSPARENT, 5, 60},
        reference::Case{"title_centre", 16, 10, 0, "WG Duty map", kCentre, TRANSPARENT, 80, 70},
        reference::Case{"title_kerned_pairs", 16, 10, 0, "AV To 1111", TA_LEFT, OPAQUE, 2, 70},
        reference::Case{"natural_latin1", 16, 0, 0, "\xB5\xB0 \xC4\xE9\xFF", TA_LEFT, OPAQUE, 10, 100},
        reference::Case{"system_font", 0, 0, 0, "Throttle %", kRight, OPAQUE, 150, 120},
        reference::Case{"system_font_version", 0, 0, 0, "Tarnwick Version 1.0", TA_LEFT, OPAQUE, 3, 10},
        reference::Case{"system_font_sensor", 0, 0, 0, "External Temp.Sensor", kCentre, TRANSPARENT, 80, 30},
        reference::Case{"system_font_fuel_pump", 0, 0, 0, "Accel.FuelPump", kRight, OPAQUE, 157, 50},
        reference::Case{"system_font_kerning_pairs", 0, 0, 0, "AV To Yo 1111 F. L'", kCentre, OPAQUE, 81, 70},
        reference::Case{"system_font_odd_centre", 0, 0, 0, "Wa, Te.", kCentre, TRANSPARENT, 80, 90},
        reference::Case{"system_font_tab", 0, 0, 0, "Ta\tb Fu\255el", TA_LEFT, OPAQUE, 2, 90},
        reference::Case{"tab_and_soft_hyphen", 15, 6, 0, "Ta\tb Fu\255el", TA_LEFT, OPAQUE, 2, 110},
        reference::Case{"newline_in_the_text", 15, 6, 0, "AV\nTo", kRight, OPAQUE, 150, 100},
        reference::Case{"cut_at_the_left_edge", 15, 6, 0, "12345678", kRight, OPAQUE, 20, 140},
        reference::Case{"cut_at_the_bottom_edge", 16, 10, 0, "Wy.f,T", TA_LEFT, OPAQUE, 90, 150},
        reference::Case{"vertical_centre", 16, 10, 900, "MAP Pressure, Bar", kCentre, TRANSPARENT, 0, 80},
        reference::Case{"vertical_centre_opaque", 16, 10, 900, "MAP Voltage", kCentre, OPAQUE, 20, 81},
        reference::Case{"vertical_centre_odd_width", 16, 10, 900, "HH", kCentre, OPAQUE, 40, 80},
        reference::Case{"vertical_left", 16, 10, 900, "Throttle %", TA_LEFT, OPAQUE, 60, 150},
        reference::Case{"vertical_right_baseline", 16, 10, 900, "1.25", TA_RIGHT | TA_BASELINE, OPAQUE, 120, 40},
        reference::Case{"vertical_cut_at_the_top", 16, 10, 900, "MAP Pressure, PSi", TA_LEFT, OPAQUE, 140, 60}),
    [](const testing::TestParamInfo<reference::Case>& param) { return std::string(param.param.name); });

// Every printable Latin-1 character before and after every other in the system font:
// for each character a line of it and the others in turn, each line drawn as Qt
// draws it, and as wide as Qt's layout says.
TEST(Text, EveryPairOfCharactersInTheSystemFontStandsWhereQtPutsIt) {
    // Each line holds up to 16 pairs, which fits in 400 columns for the system font as the test
    // uses it.
    constexpr int kWidth = 400, kHeight = 20, kPerLine = 16;
    Surface s(kWidth, kHeight);
    Hfont font = reinterpret_cast<Hfont>(GetStockObject(SYSTEM_FONT));
    SelectObject(s.dc(), font);
    SetBkMode(s.dc(), TRANSPARENT);
    SetTextColor(s.dc(), kRed);
    const QFont& qtFont = detail::AsFont(font)->font;
    std::string printable;
    // Keeps 0x20 to 0x7E and 0xA0 to 0xFF except 0xAD: 95 + 95 = 190 characters, giving 12 lines
    // for each first character and 2280 lines in all.
    for (int c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || (c > 0x9F && c != 0xAD)) printable += static_cast<char>(c);
    QImage expected(kWidth, kHeight, QImage::Format_RGB32);
    int wrongLines = 0, lines = 0;
    std::string firstWrong;
    for (char first : printable) {
        for (size_t from = 0; from < printable.size(); from += kPerLine) {
            std::string line;
            // A line reads first, c0, first, c1, …, first, so every character stands both after
            // and before the first one; 16 pairs plus the closing character make 33.
            for (size_t k = from; k < std::min(printable.size(), from + kPerLine); ++k) line += {first, printable[k]};
            line += first;
            // WHITENESS clears the surface so each line is compared alone.
            PatBlt(s.dc(), 0, 0, kWidth, kHeight, WHITENESS);
            TextOut(s.dc(), 2, 2, line.data(), static_cast<int>(line.size()));
            expected.fill(qRgb(255, 255, 255));
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(qtFont);
            painter.setPen(QColor(255, 0, 0));
            const QString text = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
            // The baseline at 2 plus the ascent matches TextOut's default top alignment at (2,2).
            painter.drawText(QPoint(2, 2 + detail::AsFont(font)->ascent), text);
            painter.end();
            Point size{};
            GetTextExtentPoint(s.dc(), line.data(), static_cast<int>(line.size()), &size);
            // A line counts as right only if its width and every pixel agree; the loop conditions
            // stop at the first difference.
            bool same = size.x == QFontMetrics(qtFont).horizontalAdvance(text);
            // Reads the QImage behind the context directly, so the pixels are compared in Qt's
            // form with no conversion.
            const QImage& drawn = *s.dc()->image;
            for (int y = 0; y < kHeight && same; ++y)
                for (int x = 0; x < kWidth && same; ++x) same = drawn.pixel(x, y) == expected.pixel(x, y);
            ++lines;
            // Every wrong line is counted but only the first is kept for the message.
            if (!same && wrongLines++ == 0) firstWrong = line;
        }
    }
    EXPECT_EQ(wrongLines, 0) << "of " << lines << " lines, the first \"" << firstWrong << "\"";
}

// The system font, the controls' font, is hinted across as well: each letter's
// advance is whole pixels, so a letter repeated stands at equal steps, the same ink
// each time, with no gap a pixel wider here and there ("Sens or").
TEST(Text, ALetterRepeatedInTheSystemFontStandsAtEqualSteps) {
    constexpr int kRepeats = 16;
    Hfont font = reinterpret_cast<Hfont>(GetStockObject(SYSTEM_FONT));
    for (char letter : {'n', 's', 'o', 'e', 'l'}) {
        Surface one(300, 20), row(300, 20);
        const std::string text(kRepeats, letter);
        for (Surface* s : {&one, &row}) {
            SelectObject(s->dc(), font);
            SetBkMode(s->dc(), TRANSPARENT);
        }
        // One copy of the letter gives the ink pattern that each repeat must reproduce exactly.
        TextOut(one.dc(), 2, 2, &letter, 1);
        TextOut(row.dc(), 2, 2, text.data(), kRepeats);
        Point size{};
        GetTextExtentPoint(row.dc(), text.data(), kRepeats, &size);
        // A whole-pixel advance makes sixteen repeats an exact multiple of 16, for example 112
        // pixels for a 7-pixel step.
        EXPECT_EQ(size.x % kRepeats, 0) << letter << ": " << size.x << " pixels";
        const int step = size.x / kRepeats;
        std::set<std::pair<int, int>> steps;
        for (int k = 0; k < kRepeats; ++k)
            for (const auto& [x, y] : one.Inked()) steps.insert({x + k * step, y});
        EXPECT_EQ(row.Inked(), steps) << letter;
    }
}

// Digits keep their columns as the original platform draws them: a pair of ones
// is not drawn closer, so left-aligned numbers line up digit under digit.
TEST(Text, DigitsAreNotKerned) {
    Surface ones(120, 40), fives(120, 40);
    Hfont font = ArialFont(15, 6, 0);
    for (Surface* s : {&ones, &fives}) {
        SelectObject(s->dc(), font);
        SetBkMode(s->dc(), TRANSPARENT);
    }
    TextOut(ones.dc(), 10, 10, "1100", 4);
    TextOut(fives.dc(), 10, 10, "5500", 4);
    Point digit{};
    GetTextExtentPoint(ones.dc(), "0", 1, &digit);
    // If a digit advances 8 pixels, this is 27: one column past the first two digits, so only the
    // trailing zeros are compared.
    int after = 10 + 2 * digit.x + 1;  // past the first two digits
    // Ink is gathered only from that column on, so differences in the 1s and 5s themselves do not
    // count.
    Ink a = InkOf(ones.Image(), kPaper, after, 0, 120, 40);
    Ink b = InkOf(fives.Image(), kPaper, after, 0, 120, 40);
    // The zeros must stand in the same columns after "11" as after "55", which holds only if the
    // two 1s are not drawn closer together.
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    Point eleven{}, fiftyFive{};
    GetTextExtentPoint(ones.dc(), "1100", 4, &eleven);
    GetTextExtentPoint(fives.dc(), "5500", 4, &fiftyFive);
    // Whole strings must be equally wide too, so right- and centre-aligned numbers line up as
    // well.
    EXPECT_EQ(eleven.x, fiftyFive.x);
    DeleteObject(font);
}

}  // namespace
