// LineTo: which pixels a one-pixel line sets (its end pixel left out, in every
// direction), chained lines, clipping of far coordinates, and wide pens; PolylineTo
// against LineTo to each of its points, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "surface.h"
#include "window_fixture.h"

using namespace plat;

namespace {

constexpr Colorref kInk = 0x0000FF;  // red
constexpr Colorref kPaper = Surface::PAPER;

struct LineCase {
    const char* name;
    Point from, to;
    std::vector<std::pair<int, int>> pixels;
};

class ThinLine : public testing::TestWithParam<LineCase> {};

TEST_P(ThinLine, SetsEveryPixelUpToButNotIncludingTheEnd) {
    const LineCase& c = GetParam();
    Surface surface(20, 20, kInk);
    MoveToEx(surface.dc(), c.from.x, c.from.y, nullptr);
    LineTo(surface.dc(), c.to.x, c.to.y);
    std::set<std::pair<int, int>> expected(c.pixels.begin(), c.pixels.end());
    EXPECT_EQ(surface.Inked(), expected) << c.name;
    EXPECT_EQ(GetPixel(surface.dc(), c.to.x, c.to.y), kPaper) << c.name << ": end pixel drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Directions, ThinLine,
    testing::Values(LineCase{"right", {2, 5}, {7, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}}},
                    LineCase{"left", {7, 5}, {2, 5}, {{7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}}},
                    LineCase{"down", {4, 1}, {4, 5}, {{4, 1}, {4, 2}, {4, 3}, {4, 4}}},
                    LineCase{"up", {4, 5}, {4, 1}, {{4, 5}, {4, 4}, {4, 3}, {4, 2}}},
                    LineCase{"down right", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
                    LineCase{"up left", {5, 5}, {1, 1}, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
                    LineCase{"down left", {5, 1}, {1, 5}, {{5, 1}, {4, 2}, {3, 3}, {2, 4}}},
                    LineCase{"up right", {1, 5}, {5, 1}, {{1, 5}, {2, 4}, {3, 3}, {4, 2}}},
                    // An exact half rounds back towards the start, so the two
                    // directions differ in the middle.
                    LineCase{"shallow", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
                    LineCase{"shallow back", {4, 2}, {0, 0}, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
                    LineCase{"steep", {3, 0}, {4, 3}, {{3, 0}, {3, 1}, {4, 2}}},
                    LineCase{"to itself", {3, 3}, {3, 3}, {}}),
    [](const testing::TestParamInfo<LineCase>& param) {
        std::string name = param.param.name;
        for (char& ch : name) ch = ch == ' ' ? '_' : ch;
        return name;
    });

TEST(LineTo, MovesTheCurrentPositionToTheEnd) {
    Surface surface(10, 10, kInk);
    Point previous{};
    MoveToEx(surface.dc(), 1, 2, nullptr);
    LineTo(surface.dc(), 6, 2);
    MoveToEx(surface.dc(), 0, 0, &previous);
    EXPECT_EQ(previous.x, 6);
    EXPECT_EQ(previous.y, 2);
}

TEST(LineTo, AClosedChainOfFourLinesDrawsTheWholeFrameOnce) {
    Surface surface(10, 10, kInk);
    MoveToEx(surface.dc(), 1, 1, nullptr);
    LineTo(surface.dc(), 6, 1);
    LineTo(surface.dc(), 6, 4);
    LineTo(surface.dc(), 1, 4);
    LineTo(surface.dc(), 1, 1);
    std::set<std::pair<int, int>> expected;
    for (int x = 1; x <= 6; ++x) expected.insert({x, 1}), expected.insert({x, 4});
    for (int y = 1; y <= 4; ++y) expected.insert({1, y}), expected.insert({6, y});
    EXPECT_EQ(surface.Inked(), expected);
}

TEST(LineTo, FarCoordinatesAreCutAtTheEdgeWithThePixelsOfTheWholeLine) {
    Surface surface(16, 16, kInk);
    MoveToEx(surface.dc(), -32000, 3, nullptr);
    LineTo(surface.dc(), 32000, 3);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(GetPixel(surface.dc(), x, 3), kInk) << x;
    // The extremes of int: a diagonal through the origin.
    MoveToEx(surface.dc(), INT_MIN + 1, INT_MIN + 1, nullptr);
    LineTo(surface.dc(), INT_MAX, INT_MAX);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(GetPixel(surface.dc(), k, k), kInk) << k;
    // Entirely outside: nothing.
    Surface empty(16, 16, kInk);
    MoveToEx(empty.dc(), -100, 20, nullptr);
    LineTo(empty.dc(), 100, 40);
    EXPECT_TRUE(empty.Inked().empty());
}

TEST(LineTo, AWidePenDrawsBothEndsRoundedAndAsWideAsThePen) {
    Surface surface(30, 30, kInk);
    Hpen wide = CreatePen(PS_SOLID, 3, kInk);
    SelectObject(surface.dc(), wide);
    MoveToEx(surface.dc(), 5, 10, nullptr);
    LineTo(surface.dc(), 20, 10);
    EXPECT_EQ(GetPixel(surface.dc(), 20, 10), kInk) << "end included";
    EXPECT_EQ(GetPixel(surface.dc(), 5, 10), kInk) << "start included";
    EXPECT_EQ(GetPixel(surface.dc(), 23, 10), kPaper) << "no more than the cap";
    int thickness = 0;
    for (int y = 0; y < 30; ++y) thickness += GetPixel(surface.dc(), 12, y) == kInk ? 1 : 0;
    EXPECT_EQ(thickness, 3);
    EXPECT_EQ(GetPixel(surface.dc(), 20, 12), kPaper) << "no square corner";
    DeleteObject(wide);
}

// A wide pen covers the pixels whose centres lie within half its width of the
// segment. For a line along y = 10 that is the band 10 -+ w/2 between the end points
// and a disc of radius w/2 around each end; pixel (x, y) has its centre at
// (x + 0.5, y + 0.5). A centre on the band's edge counts on the lower edge, not the
// upper, so a 3-pixel line covers rows 9, 10 and 11 but not 8. The discs of radius 1
// and 1.5 around (5, 10) both hold the centres of pixels 4..5 by 9..10 and no others.
struct WideCase {
    const char* name;
    int width;
    Point from, to;
    std::vector<std::pair<int, int>> rows;  // per row: its first and last inked pixel
    int firstRow;
};

class WideLine : public testing::TestWithParam<WideCase> {};

TEST_P(WideLine, CoversTheCentresWithinHalfTheWidthOfTheSegmentBothEndsIncluded) {
    const WideCase& c = GetParam();
    Surface surface(24, 24);
    Hpen wide = CreatePen(PS_SOLID, c.width, kInk);
    SelectObject(surface.dc(), wide);
    MoveToEx(surface.dc(), c.from.x, c.from.y, nullptr);
    LineTo(surface.dc(), c.to.x, c.to.y);
    std::set<std::pair<int, int>> expected;
    for (size_t k = 0; k < c.rows.size(); ++k)
        for (int x = c.rows[k].first; x <= c.rows[k].second; ++x)
            expected.insert({x, c.firstRow + static_cast<int>(k)});
    EXPECT_EQ(surface.Inked(), expected) << c.name;
    SelectObject(surface.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

INSTANTIATE_TEST_SUITE_P(Pens, WideLine,
                         testing::Values(
                             // Band rows 9 and 10 from x 5 to 19; the discs add columns 4 and 20.
                             WideCase{"two pixels right", 2, {5, 10}, {20, 10}, {{4, 20}, {4, 20}}, 9},
                             WideCase{"two pixels left", 2, {20, 10}, {5, 10}, {{4, 20}, {4, 20}}, 9},
                             // Band rows 9, 10 and 11 (the centre 11.5 on the lower edge); row 11 only
                             // between the ends, the discs reaching no lower than row 10.
                             WideCase{"three pixels right", 3, {5, 10}, {20, 10}, {{4, 20}, {4, 20}, {5, 19}}, 9},
                             WideCase{"three pixels down",
                                      3,
                                      {10, 5},
                                      {10, 20},
                                      {{9, 10},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 11},
                                       {9, 10}},
                                      4},
                             // 45 degrees from (8, 8) to (14, 14): a centre lies within 1.5 of the line when
                             // |y - x| <= 2 (2 / 1.414 = 1.41), between the ends when 15 < x + y <= 27 (the
                             // centre on the first end's edge is left out, on the last end's kept, as on the
                             // lower edge above), and the discs add the 2 x 2 blocks 7..8 and 13..14.
                             WideCase{"three pixels diagonal",
                                      3,
                                      {8, 8},
                                      {14, 14},
                                      {{7, 9}, {7, 10}, {7, 11}, {8, 12}, {9, 13}, {10, 14}, {11, 14}, {12, 14}},
                                      7},
                             // Cut at the surface's edge with the pixels of the whole line: the cap beyond the
                             // left edge is gone, the band row 0 above is not the pen's.
                             WideCase{"three pixels cut at the edge", 3, {-5, 1}, {6, 1}, {{0, 6}, {0, 6}, {0, 5}}, 0},
                             WideCase{"far ends", 2, {-100000, 12}, {100000, 12}, {{0, 23}, {0, 23}}, 11}),
                         [](const testing::TestParamInfo<WideCase>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name) ch = ch == ' ' ? '_' : ch;
                             return name;
                         });

TEST(LineTo, AWideLineEntirelyOutsideDrawsNothing) {
    Surface surface(16, 16);
    Hpen wide = CreatePen(PS_SOLID, 3, kInk);
    SelectObject(surface.dc(), wide);
    MoveToEx(surface.dc(), -100, 18, nullptr);
    LineTo(surface.dc(), 100, 18);  // rows 17..19
    MoveToEx(surface.dc(), INT_MIN + 1, INT_MIN + 1, nullptr);
    LineTo(surface.dc(), -5, INT_MAX);
    EXPECT_TRUE(surface.Inked().empty());
    SelectObject(surface.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(wide);
}

// A memory context keeps what its lines need between lines: every selection of a pen
// or a bitmap, and a painter drawing in between, must still be followed by the next
// line, and a deleted context draws nothing.
TEST(LineTo, EachLineDrawsWithThePenAndBitmapSelectedAtThatMoment) {
    Surface surface(20, 20, kInk);
    Hdc dc = surface.dc();
    Hpen blue = CreatePen(PS_SOLID, 0, 0xFF0000);
    Hpen wide = CreatePen(PS_SOLID, 3, 0x00FF00);
    MoveToEx(dc, 0, 2, nullptr);
    LineTo(dc, 10, 2);
    SelectObject(dc, blue);
    LineTo(dc, 10, 12);
    EXPECT_EQ(GetPixel(dc, 5, 2), kInk);
    EXPECT_EQ(GetPixel(dc, 10, 7), 0xFF0000u) << "the pen selected between two lines";
    SelectObject(dc, wide);
    MoveToEx(dc, 2, 16, nullptr);
    LineTo(dc, 8, 16);  // through the painter
    SelectObject(dc, blue);
    MoveToEx(dc, 15, 0, nullptr);
    LineTo(dc, 15, 19);
    EXPECT_EQ(GetPixel(dc, 5, 16), 0x00FF00u);
    EXPECT_EQ(GetPixel(dc, 15, 10), 0xFF0000u) << "a thin line after the painter drew";
    // Another bitmap: the lines go into it, and the first one keeps its pixels.
    Hbitmap other = CreateCompatibleBitmap(dc, 20, 20);
    Hgdiobj first = SelectObject(dc, other);
    PatBlt(dc, 0, 0, 20, 20, WHITENESS);
    MoveToEx(dc, 0, 5, nullptr);
    LineTo(dc, 19, 5);
    EXPECT_EQ(GetPixel(dc, 3, 5), 0xFF0000u);
    EXPECT_EQ(GetPixel(dc, 5, 2), kPaper) << "not the first bitmap's line";
    SelectObject(dc, first);
    EXPECT_EQ(GetPixel(dc, 3, 5), kPaper) << "nothing went into the first bitmap";
    EXPECT_EQ(GetPixel(dc, 5, 2), kInk);
    // A deleted context is no context, even right after it drew.
    Hdc gone = CreateCompatibleDC(nullptr);
    SelectObject(gone, other);
    MoveToEx(gone, 0, 0, nullptr);
    EXPECT_EQ(LineTo(gone, 5, 5), 1);
    DeleteDC(gone);
    EXPECT_EQ(LineTo(gone, 9, 9), 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(other);
    DeleteObject(blue);
    DeleteObject(wide);
}

TEST(LineTo, ANullPenDrawsNothing) {
    Surface surface(10, 10, kInk);
    SelectObject(surface.dc(), GetStockObject(NULL_PEN));
    MoveToEx(surface.dc(), 0, 5, nullptr);
    LineTo(surface.dc(), 9, 5);
    EXPECT_TRUE(surface.Inked().empty());
}

// Chains for PolylineTo, from a seed: each kind stresses one part of it.
enum ChainKind {
    CURVE,    // a log plot's curve: many points a column, climbing and falling, at times past an edge
    COLUMN,   // up and down one column, with stops and a step aside now and then
    SCATTER,  // points anywhere around the surface, far ones among them
};
const char* const kChainKindNames[] = {"curve", "column", "scatter"};

std::vector<Point> MakeChain(ChainKind kind, std::mt19937* random, int width, int height) {
    auto pick = [random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(*random); };
    std::vector<Point> points;
    const int n = pick(1, 400);
    int x = pick(-3, width / 2), y = pick(-3, height + 2);
    for (int i = 0; i < n; ++i) {
        switch (kind) {
        case CURVE:
            x += pick(0, 5) == 0 ? 1 : 0;
            y = pick(0, 9) == 0 ? pick(-4, height + 3) : std::clamp(y + pick(-3, 3), -2, height + 1);
            break;
        case COLUMN:
            if (pick(0, 30) == 0) x += pick(-1, 1);
            if (pick(0, 3) != 0) y = pick(-2, height + 1);
            break;
        case SCATTER:
            x = pick(0, 20) == 0 ? pick(-100000, 100000) : pick(-5, width + 4);
            y = pick(0, 20) == 0 ? pick(-100000, 100000) : pick(-5, height + 4);
            break;
        }
        points.push_back(Point{x, y});
    }
    return points;
}

// The chain given to PolylineTo in batches of random sizes, empty ones among them.
void DrawInBatches(Hdc dc, const std::vector<Point>& points, std::mt19937* random) {
    size_t first = 0;
    while (first < points.size()) {
        const size_t n = std::min(points.size() - first, std::uniform_int_distribution<size_t>(0, 60)(*random));
        EXPECT_EQ(PolylineTo(dc, points.data() + first, static_cast<uint32_t>(n)), 1);
        first += n;
    }
}

void DrawOneByOne(Hdc dc, const std::vector<Point>& points) {
    for (const Point& p : points) LineTo(dc, p.x, p.y);
}

std::string ChainText(const std::vector<Point>& points) {
    std::string text;
    for (const Point& p : points) text += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return text;
}

// On a memory surface, clipped to the whole bitmap or to a rectangle inside it, with
// the one-pixel pens, a wide one and the null pen.
TEST(PolylineTo, SetsThePixelsOfLineToToEachPointInTurn) {
    constexpr int kW = 40, kH = 30;
    const int widths[] = {0, 1, 3};
    for (uint32_t seed = 1; seed <= 600; ++seed) {
        std::mt19937 random(seed);
        const auto kind = static_cast<ChainKind>(seed % 3);
        const int width = widths[(seed / 3) % 3];
        const bool clipped = (seed / 9) % 2 == 1, nullPen = seed % 50 == 0;
        const Point start{std::uniform_int_distribution<int>(-3, kW + 2)(random),
                          std::uniform_int_distribution<int>(-3, kH + 2)(random)};
        const std::vector<Point> points = MakeChain(kind, &random, kW, kH);
        Surface expected(kW, kH), actual(kW, kH);
        Hpen pen = nullPen ? nullptr : CreatePen(PS_SOLID, width, kInk);
        for (Surface* surface : {&expected, &actual}) {
            SelectObject(surface->dc(), nullPen ? GetStockObject(NULL_PEN) : pen);
            if (clipped) IntersectClipRect(surface->dc(), 3, 5, kW - 6, kH - 4);
            MoveToEx(surface->dc(), start.x, start.y, nullptr);
        }
        DrawOneByOne(expected.dc(), points);
        DrawInBatches(actual.dc(), points, &random);
        const std::string what = std::string(kChainKindNames[kind]) + " chain, seed " + std::to_string(seed) +
                                 ", pen width " + std::to_string(width) + (clipped ? ", clipped" : "") +
                                 (nullPen ? ", null pen" : "") + ", from (" + std::to_string(start.x) + "," +
                                 std::to_string(start.y) + ") through " + ChainText(points);
        ASSERT_EQ(actual.Inked(), expected.Inked()) << what;
        Point after{};
        MoveToEx(actual.dc(), 0, 0, &after);
        EXPECT_TRUE(after.x == points.back().x && after.y == points.back().y) << what;
        for (Surface* surface : {&expected, &actual}) SelectObject(surface->dc(), GetStockObject(BLACK_PEN));
        if (pen != nullptr) DeleteObject(pen);
    }
}

TEST(PolylineTo, NoPointsDrawNothingAndADeletedContextNothingAtAll) {
    Surface surface(10, 10, kInk);
    MoveToEx(surface.dc(), 2, 2, nullptr);
    EXPECT_EQ(PolylineTo(surface.dc(), nullptr, 0), 1);
    Point at{};
    MoveToEx(surface.dc(), 2, 2, &at);
    EXPECT_TRUE(at.x == 2 && at.y == 2);
    EXPECT_TRUE(surface.Inked().empty());
    Hdc gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    const Point points[] = {{1, 1}, {5, 5}};
    EXPECT_EQ(PolylineTo(gone, points, 2), 0);
}

// In a window's image the chain sets the same pixels, and the screen shows all it
// changed once the paint ends: what the lines leave out of their account of the
// change is not compared with the screen. Two windows side by side get the same
// chains, each drawn over the picture the chains before it left, into the part of
// the window made invalid: one window by LineTo, the other by PolylineTo.
class PolylineToWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        pen_ = CreatePen(PS_SOLID, 0, kInk);
        oneByOne_ = Child(kTestClass, "", 0, 10, 10, kW, kH);
        inBatches_ = Child(kTestClass, "", 0, 20 + kW, 10, kW, kH);
        Handle([this](const Msg& m, intptr_t* result) {
            if (m.message != WM_PAINT || (m.hwnd != oneByOne_ && m.hwnd != inBatches_)) return false;
            PaintStruct ps{};
            Hdc dc = BeginPaint(m.hwnd, &ps);
            SelectObject(dc, pen_);
            MoveToEx(dc, start_.x, start_.y, nullptr);
            if (m.hwnd == inBatches_) {
                DrawInBatches(dc, chain_, &batches_);
            } else {
                DrawOneByOne(dc, chain_);
            }
            EndPaint(m.hwnd, &ps);
            *result = 0;
            return true;
        });
        PumpMessages();
    }
    void TearDown() override {
        WindowTest::TearDown();
        DeleteObject(pen_);
    }
    void Paint(Hwnd window, const Rect& invalid) {
        InvalidateRect(window, &invalid, 0);
        UpdateWindow(window);
    }

    static constexpr int kW = 120, kH = 90;
    Hwnd oneByOne_ = nullptr, inBatches_ = nullptr;
    Hpen pen_ = nullptr;
    Point start_{};
    std::vector<Point> chain_;
    std::mt19937 batches_{11};
};

TEST_F(PolylineToWindow, SetsThePixelsOfLineToAndTheScreenShowsThemAll) {
    std::mt19937 random(7);
    auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int k = 0; k < 90; ++k) {
        chain_ = MakeChain(static_cast<ChainKind>(k % 3), &random, kW, kH);
        start_ = Point{pick(-3, kW + 2), pick(-3, kH + 2)};
        const int left = pick(0, kW / 2), top = pick(0, kH / 2);
        const Rect invalid = k % 4 == 0 ? Rect{0, 0, kW, kH} : Rect{left, top, pick(left + 1, kW), pick(top + 1, kH)};
        Paint(oneByOne_, invalid);
        Paint(inBatches_, invalid);
        const PixelImage expected = GetWindowImage(oneByOne_), image = GetWindowImage(inBatches_);
        ASSERT_EQ(image.pixels, expected.pixels)
            << "chain " << k << " from (" << start_.x << "," << start_.y << ") through " << ChainText(chain_);
        ASSERT_EQ(ScreenImage(inBatches_).pixels, image.pixels) << "the screen after chain " << k;
    }
}

}  // namespace
