// Lines: our own line drawing straight into the image. A one-pixel line leaves out
// its end pixel; a wide pen covers both ends, rounded. A context keeps what its lines
// need (its line target), so that a chain of lines such as a plot's curve costs what
// its pixels cost; a one-pixel line that lies inside the drawable rectangle, as nearly
// all do, is drawn without a test per pixel, and a chain of them (PolylineTo) writes
// its lines up and down one column as one run of pixels. In a window's image a line
// tells the window only the pixels it changed, so that a line drawn again where it
// already was costs no comparison with the screen.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/gdi_internal.h"

namespace plat {

using namespace detail;

namespace {

__extension__ typedef __int128 Wide;

// The pen's colour written into a memory context's pixels.
struct PlainInk {
    QRgb rgb;
    void Put(QRgb* p, int64_t) const { *p = rgb; }
    void Finish() const {}
};

// The pen's colour written into a window's image, gathering the runs of pixels it
// changed: a run ends where more than kRunGap unchanged pixels follow, and tells the
// window the rectangle between its first and last pixel (a line's pixels go one way
// in each direction, so that rectangle holds the whole run).
class TrackedInk {
public:
    TrackedInk(Hdc dc, const LineTarget& t, QRgb rgb) : dc_(dc), pixels_(t.pixels), stride_(t.stride), rgb_(rgb) {}
    void Put(QRgb* p, int64_t step) {
        const QRgb old = *p;
        *p = rgb_;
        if (old == rgb_) return;
        if (first_ != nullptr && step - lastStep_ > kRunGap) Finish();
        if (first_ == nullptr) first_ = p;
        last_ = p;
        lastStep_ = step;
    }
    void Finish() {
        if (first_ == nullptr) return;
        const QPoint a = PointOf(first_), b = PointOf(last_);
        NoteDrawn(dc_, QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                             QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y()))));
        first_ = nullptr;
    }

private:
    static constexpr int64_t kRunGap = 32;
    QPoint PointOf(const QRgb* p) const {
        const qsizetype offset = p - pixels_;
        return QPoint(static_cast<int>(offset % stride_), static_cast<int>(offset / stride_));
    }
    Hdc dc_;
    const QRgb* pixels_;
    qsizetype stride_;
    QRgb rgb_;
    QRgb* first_ = nullptr;
    QRgb* last_ = nullptr;
    int64_t lastStep_ = 0;
};

struct LineSteps {
    int64_t major0, minor0;  // start point on the two axes
    int64_t majorStep, minorStep;
    int64_t n;       // steps along the longer axis: pixels drawn, end left out
    int64_t dMinor;  // extent along the shorter axis
};

// Steps i = first..last of the line on the image, as pixels whose minor coordinate is
// start + round(i * dMinor / n), an exact half rounded back towards the start.
template <bool XMajor, typename Ink>
void Plot(const LineTarget& t, const LineSteps& s, int64_t first, int64_t last, Ink& ink) {
    const int64_t twoN = 2 * s.n;
    Wide start = Wide(2) * first * s.dMinor + s.n - 1;
    int64_t m = static_cast<int64_t>(start / twoN);
    int64_t e = static_cast<int64_t>(start - Wide(m) * twoN);
    const int64_t minLo = XMajor ? t.clip.top() : t.clip.left();
    const int64_t minHi = XMajor ? t.clip.bottom() : t.clip.right();
    int64_t major = s.major0 + s.majorStep * first;
    for (int64_t i = first; i <= last; ++i, major += s.majorStep) {
        int64_t minor = s.minor0 + s.minorStep * m;
        if (minor >= minLo && minor <= minHi) {
            int64_t x = XMajor ? major : minor;
            int64_t y = XMajor ? minor : major;
            ink.Put(t.pixels + y * t.stride + x, i);
        }
        e += 2 * s.dMinor;
        if (e >= twoN) {
            e -= twoN;
            ++m;
        }
    }
}

// Any line, its far parts cut away: only the steps whose major coordinate lies
// inside the clip are walked.
template <typename Ink>
void DrawClippedThinLine(const LineTarget& t, QPoint from, QPoint to, Ink& ink) {
    int64_t dx = int64_t{to.x()} - from.x();
    int64_t dy = int64_t{to.y()} - from.y();
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    LineSteps s;
    s.major0 = xMajor ? from.x() : from.y();
    s.minor0 = xMajor ? from.y() : from.x();
    int64_t dMajor = xMajor ? dx : dy;
    int64_t dMinor = xMajor ? dy : dx;
    s.n = std::llabs(dMajor);
    if (s.n == 0) return;
    s.dMinor = std::llabs(dMinor);
    s.majorStep = dMajor > 0 ? 1 : -1;
    s.minorStep = dMinor >= 0 ? 1 : -1;
    int64_t lo = xMajor ? t.clip.left() : t.clip.top();
    int64_t hi = xMajor ? t.clip.right() : t.clip.bottom();
    int64_t first = s.majorStep > 0 ? lo - s.major0 : s.major0 - hi;
    int64_t last = s.majorStep > 0 ? hi - s.major0 : s.major0 - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, s.n - 1);
    if (first > last) return;
    if (xMajor) {
        Plot<true>(t, s, first, last, ink);
    } else {
        Plot<false>(t, s, first, last, ink);
    }
}

// A line whose two ends lie inside the clip, so every pixel of it does: the same
// pixels as above, stepped with the error term alone.
template <typename Ink>
void DrawInsideThinLine(const LineTarget& t, QPoint from, QPoint to, Ink& ink) {
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    const int adx = std::abs(dx), ady = std::abs(dy);
    QRgb* p = t.pixels + from.y() * t.stride + from.x();
    const qsizetype xStep = dx > 0 ? 1 : -1, yStep = dy > 0 ? t.stride : -t.stride;
    if (ady == 0) {
        for (int i = 0; i < adx; ++i, p += xStep) ink.Put(p, i);
        return;
    }
    if (adx == 0) {
        for (int i = 0; i < ady; ++i, p += yStep) ink.Put(p, i);
        return;
    }
    const bool xMajor = adx >= ady;
    const int n = xMajor ? adx : ady, dMinor = xMajor ? ady : adx;
    const qsizetype majorStep = xMajor ? xStep : yStep, minorStep = xMajor ? yStep : xStep;
    int e = n - 1;
    for (int i = 0; i < n; ++i, p += majorStep) {
        ink.Put(p, i);
        e += 2 * dMinor;
        if (e >= 2 * n) {
            e -= 2 * n;
            p += minorStep;
        }
    }
}

bool Inside(const QRect& clip, QPoint p) {
    return p.x() >= clip.left() && p.x() <= clip.right() && p.y() >= clip.top() && p.y() <= clip.bottom();
}

template <typename Ink>
void DrawThinLine(const LineTarget& t, QPoint from, QPoint to, Ink ink) {
    if (Inside(t.clip, from) && Inside(t.clip, to)) {
        DrawInsideThinLine(t, from, to, ink);
    } else {
        DrawClippedThinLine(t, from, to, ink);
    }
    ink.Finish();
}

// Writes rows top..bottom of column x, all inside the drawable rectangle.
template <typename Ink>
void WriteColumn(const LineTarget& t, int x, int top, int bottom, Ink ink) {
    QRgb* p = t.pixels + qsizetype{top} * t.stride + x;
    for (int y = top; y <= bottom; ++y, p += t.stride) ink.Put(p, y - top);
    ink.Finish();
}

// One-pixel lines from the start through every point, the same pixels as LineTo to
// each in turn. All are in one colour, so only which pixels they set counts, not in
// which order: the vertical lines inside the drawable rectangle that follow one
// another in one column touch or overlap, and their pixels are gathered into one
// run of rows, written once the chain leaves it; any other line is drawn as it
// comes.
template <typename Ink>
void DrawThinChain(const LineTarget& t, QPoint start, const Point* points, uint32_t count, Ink ink) {
    const int64_t clipTop = t.clip.top(), clipHeight = t.clip.height();
    int fromX = start.x(), fromY = start.y();
    bool fromInside = Inside(t.clip, start);
    int runX = 0, runTop = 1, runBottom = 0;  // none while runTop > runBottom
    for (uint32_t k = 0; k < count; ++k) {
        const int x = points[k].x, y = points[k].y;
        if (x == fromX && fromInside && static_cast<uint64_t>(y - clipTop) < static_cast<uint64_t>(clipHeight)) {
            if (y == fromY) continue;
            // The rows from the start up to, not including, the end.
            const int last = y > fromY ? y - 1 : y + 1;
            const int top = std::min(fromY, last), bottom = std::max(fromY, last);
            if (runTop <= runBottom && x == runX && top <= runBottom + 1 && bottom >= runTop - 1) {
                runTop = std::min(runTop, top);
                runBottom = std::max(runBottom, bottom);
            } else {
                if (runTop <= runBottom) WriteColumn(t, runX, runTop, runBottom, ink);
                runX = x;
                runTop = top;
                runBottom = bottom;
            }
            fromY = y;
            continue;
        }
        if (x == fromX && y == fromY) continue;
        if (runTop <= runBottom) WriteColumn(t, runX, runTop, runBottom, ink);
        runTop = 1;
        runBottom = 0;
        DrawThinLine(t, QPoint(fromX, fromY), QPoint(x, y), ink);
        fromX = x;
        fromY = y;
        fromInside = Inside(t.clip, QPoint(x, y));
    }
    if (runTop <= runBottom) WriteColumn(t, runX, runTop, runBottom, ink);
}

// A wide pen covers the pixels whose centres lie within half its width of the
// segment, as a round pen of that width swept along it covers: a band between the
// segment's two sides, and a disc at each end. The band's corners are placed to 1/64
// pixel, and a centre on a side counts as inside where the side runs rightwards or
// straight up. These are the pixels Qt's painter drew for a round-capped pen, but for
// one now and then beside a long line, which its fixed-point stepping put on the other
// side. I is the arithmetic: 64 bits for the coordinates a window can show, 128 for any.
template <typename I>
struct Band {
    I x[4], y[4];               // corners, in 1/64 pixel: from + n, to + n, to - n, from - n
    I edgeX[4], edgeY[4];       // corner k to corner k + 1
    bool onEdgeInside[4];       // a centre on the edge counts as inside
    int64_t firstRow, lastRow;  // the rows whose centres the band spans
};

template <typename I>
I FloorDiv(I a, I d) {  // d > 0
    I q = a / d;
    return (a % d != 0 && a < 0) ? q - 1 : q;
}

template <typename I>
Band<I> BandOf(QPoint from, QPoint to, int width) {
    const double dx = double(to.x()) - from.x(), dy = double(to.y()) - from.y();
    const double length = std::sqrt(dx * dx + dy * dy), half = width / 2.0;
    const double nx = -dy / length * half, ny = dx / length * half;
    const double ends[4][2] = {{from.x() + nx, from.y() + ny},
                               {to.x() + nx, to.y() + ny},
                               {to.x() - nx, to.y() - ny},
                               {from.x() - nx, from.y() - ny}};
    Band<I> b;
    for (int k = 0; k < 4; ++k) {
        b.x[k] = static_cast<I>(std::llround(ends[k][0] * 64));
        b.y[k] = static_cast<I>(std::llround(ends[k][1] * 64));
    }
    I top = b.y[0], bottom = b.y[0];
    for (int k = 0; k < 4; ++k) {
        b.edgeX[k] = b.x[(k + 1) % 4] - b.x[k];
        b.edgeY[k] = b.y[(k + 1) % 4] - b.y[k];
        b.onEdgeInside[k] = b.edgeX[k] > 0 || (b.edgeX[k] == 0 && b.edgeY[k] < 0);
        top = std::min(top, b.y[k]);
        bottom = std::max(bottom, b.y[k]);
    }
    b.firstRow = static_cast<int64_t>(-FloorDiv<I>(32 - top, 64));  // centre 64 y + 32 at or below top
    b.lastRow = static_cast<int64_t>(FloorDiv<I>(bottom - 32, 64));
    return b;
}

struct Span {
    int64_t left = 1, right = 0;  // empty while left > right
};

// The columns of row y whose centres lie inside the band. The band is convex, so the
// row is bounded by the edges whose rows include it; inside an edge means on its
// right-hand side going round the corners (a negative cross product).
template <typename I>
Span BandColumns(const Band<I>& b, int64_t row) {
    Span span{INT64_MIN, INT64_MAX};
    const I y = I(64) * row + 32;
    int edges = 0;
    for (int k = 0; k < 4; ++k) {
        const I y0 = b.y[k], y1 = b.y[(k + 1) % 4];
        if (y < std::min(y0, y1) || y > std::max(y0, y1)) continue;
        ++edges;
        // cross(edge, centre - corner) = c - 64 edgeY column
        const I c = b.edgeX[k] * (y - y0) - b.edgeY[k] * (32 - b.x[k]);
        if (b.edgeY[k] == 0) {
            if (c > 0 || (c == 0 && !b.onEdgeInside[k])) return Span{};
        } else if (b.edgeY[k] > 0) {
            const I d = 64 * b.edgeY[k];
            const I low = b.onEdgeInside[k] ? -FloorDiv<I>(-c, d) : FloorDiv<I>(c, d) + 1;
            span.left = std::max<int64_t>(span.left, static_cast<int64_t>(std::max<I>(low, INT64_MIN)));
        } else {
            const I d = -64 * b.edgeY[k];
            const I high = b.onEdgeInside[k] ? FloorDiv<I>(-c, d) : FloorDiv<I>(-c - 1, d);
            span.right = std::min<int64_t>(span.right, static_cast<int64_t>(std::min<I>(high, INT64_MAX)));
        }
    }
    return edges > 0 ? span : Span{};
}

// The columns of row y whose centres lie within width / 2 of the end point (x, y0):
// in doubled coordinates the centre is (2 column + 1, 2 row + 1) from (2 x, 2 y0).
Span DiscColumns(int64_t x, int64_t y0, int64_t width, int64_t row) {
    const int64_t across = 2 * (row - y0) + 1;
    if (std::llabs(across) >= width) return Span{};
    const int64_t room = width * width - across * across;  // along^2 < room
    auto along = static_cast<int64_t>(std::sqrt(static_cast<double>(room - 1)));
    while (along > 0 && along * along >= room) --along;
    while ((along + 1) * (along + 1) < room) ++along;
    if (along % 2 == 0) --along;  // centres lie an odd number of half pixels off
    if (along < 1) return Span{};
    return Span{x + (-along - 1) / 2, x + (along - 1) / 2};
}

// Writes a row's pixels left..right in the pen's colour; in a window's image it tells
// the rows it changed.
class SpanWriter {
public:
    SpanWriter(Hdc dc, const LineTarget& t, QRgb rgb) : t_(t), rgb_(rgb), changed_(dc) {}
    void Write(int64_t row, Span span) {
        if (span.left > span.right) return;
        const int64_t left = std::max<int64_t>(span.left, t_.clip.left());
        const int64_t right = std::min<int64_t>(span.right, t_.clip.right());
        if (left > right) return;
        QRgb* pixels = t_.pixels + row * t_.stride;
        if (changed_.Tracks()) {
            QRgb differ = 0;
            for (int64_t x = left; x <= right; ++x) differ |= pixels[x] ^ rgb_;
            if (differ == 0) return;
            changed_.Add(left, right, row);
        }
        std::fill(pixels + left, pixels + right + 1, rgb_);
    }

private:
    const LineTarget& t_;
    QRgb rgb_;
    ChangedRows changed_;
};

// Adds a disc's part of the row to the run of the band's part: joined where they
// meet or overlap (the pen's pixels on a row lie in one run), written apart where
// rounding of the band's corners left a gap between them.
void Join(SpanWriter* writer, int64_t row, Span* run, Span part) {
    if (part.left > part.right) return;
    if (run->left > run->right) {
        *run = part;
    } else if (part.left - 1 <= run->right && part.right + 1 >= run->left) {  // the run may be unbounded
        run->left = std::min(run->left, part.left);
        run->right = std::max(run->right, part.right);
    } else {
        writer->Write(row, part);
    }
}

template <typename I>
void DrawWideLineAs(Hdc dc, const LineTarget& t, QPoint from, QPoint to, int width, QRgb rgb) {
    const Band<I> band = BandOf<I>(from, to, width);
    const int64_t reach = width;  // the discs' rows lie within this of their centres
    int64_t first = std::min({band.firstRow, int64_t{from.y()} - reach, int64_t{to.y()} - reach});
    int64_t last = std::max({band.lastRow, int64_t{from.y()} + reach, int64_t{to.y()} + reach});
    first = std::max<int64_t>(first, t.clip.top());
    last = std::min<int64_t>(last, t.clip.bottom());
    SpanWriter writer(dc, t, rgb);
    for (int64_t row = first; row <= last; ++row) {
        Span run = row >= band.firstRow && row <= band.lastRow ? BandColumns(band, row) : Span{};
        if (std::llabs(row - from.y()) <= reach) Join(&writer, row, &run, DiscColumns(from.x(), from.y(), width, row));
        if (std::llabs(row - to.y()) <= reach) Join(&writer, row, &run, DiscColumns(to.x(), to.y(), width, row));
        writer.Write(row, run);
    }
}

// Coordinates and widths up to these keep every product of the band's arithmetic
// within 64 bits.
constexpr int kNearCoordinate = 1 << 20;
constexpr int kNarrowWidth = 1 << 12;

bool Near(QPoint p) {
    return std::abs(p.x()) <= kNearCoordinate && std::abs(p.y()) <= kNearCoordinate;
}

void DrawWideLine(Hdc dc, const LineTarget& t, QPoint from, QPoint to, int width, QRgb rgb) {
    if (width <= kNarrowWidth && Near(from) && Near(to)) {
        DrawWideLineAs<int64_t>(dc, t, from, to, width, rgb);
    } else {
        DrawWideLineAs<Wide>(dc, t, from, to, width, rgb);
    }
}

// The context's line target, made again after anything it holds may have changed.
// Getting the pixels for writing parts a window's image from the picture on the
// screen, once.
const LineTarget& LinesOf(Hdc dc) {
    LineTarget& lines = dc->lines;
    if (lines.ready) return lines;
    lines.clip = DrawableRect(dc);
    lines.pixels = lines.clip.isEmpty() ? nullptr : reinterpret_cast<QRgb*>(dc->image->bits());
    lines.stride = dc->image->bytesPerLine() / qsizetype{sizeof(QRgb)};
    lines.ready = true;
    return lines;
}

void DrawLine(Hdc dc, QPoint from, QPoint to) {
    const PenImpl* pen = dc->pen;
    if (pen == nullptr || pen->style == PS_NULL) return;
    const LineTarget& t = LinesOf(dc);
    if (t.pixels == nullptr) return;
    if (pen->width > 1) {
        DrawWideLine(dc, t, from, to, pen->width, pen->rgb);
    } else if (dc->window != nullptr) {
        DrawThinLine(t, from, to, TrackedInk(dc, t, pen->rgb));
    } else {
        DrawThinLine(t, from, to, PlainInk{pen->rgb});
    }
}

// A chain in the context's pen: with a wide pen its lines one after the other.
void DrawChain(Hdc dc, QPoint from, const Point* points, uint32_t count) {
    const PenImpl* pen = dc->pen;
    if (pen == nullptr || pen->style == PS_NULL) return;
    const LineTarget& t = LinesOf(dc);
    if (t.pixels == nullptr) return;
    if (pen->width > 1) {
        for (uint32_t k = 0; k < count; ++k) {
            const QPoint to(points[k].x, points[k].y);
            if (to != from) DrawWideLine(dc, t, from, to, pen->width, pen->rgb);
            from = to;
        }
    } else if (dc->window != nullptr) {
        DrawThinChain(t, from, points, count, TrackedInk(dc, t, pen->rgb));
    } else {
        DrawThinChain(t, from, points, count, PlainInk{pen->rgb});
    }
}

}  // namespace

int PolylineTo(Hdc dc, const Point* points, uint32_t count) {
    if (!IsLiveDc(dc) || dc->image == nullptr || (points == nullptr && count > 0)) return 0;
    if (count == 0) return 1;
    DrawChain(dc, dc->position, points, count);
    dc->position = QPoint(points[count - 1].x, points[count - 1].y);
    return 1;
}

int LineTo(Hdc dc, int x, int y) {
    if (!IsLiveDc(dc) || dc->image == nullptr) return 0;
    QPoint from = dc->position;
    QPoint to(x, y);
    dc->position = to;
    if (from != to) DrawLine(dc, from, to);
    return 1;
}

}  // namespace plat
