// Lines: our own one-pixel line drawing straight into the image, which leaves out
// the end pixel, and wide pens with round ends through the painter. A memory context
// keeps what its one-pixel lines need (its line target), so that a chain of lines
// such as a plot's curve costs what its pixels cost; a line that lies inside the
// drawable rectangle, as nearly all do, is drawn without a test per pixel.
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi_internal.h"

namespace plat {

using namespace detail;

namespace {

__extension__ typedef __int128 Wide;

// Where a one-pixel line goes: the pixels, their stride and the rectangle drawn into.
struct Target {
    QRgb* pixels;
    qsizetype stride;
    QRect clip;
};

struct LineSteps {
    int64_t major0, minor0;  // start point on the two axes
    int64_t majorStep, minorStep;
    int64_t n;       // steps along the longer axis: pixels drawn, end left out
    int64_t dMinor;  // extent along the shorter axis
};

// Steps i = first..last of the line on the image, as pixels whose minor coordinate is
// start + round(i * dMinor / n), an exact half rounded back towards the start.
template <bool XMajor>
void Plot(const Target& t, const LineSteps& s, int64_t first, int64_t last, QRgb rgb) {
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
            t.pixels[y * t.stride + x] = rgb;
        }
        e += 2 * s.dMinor;
        if (e >= twoN) {
            e -= twoN;
            ++m;
        }
    }
}

// The rectangle of the two points, widened by margin pixels on every side.
QRect Spanned(QPoint a, QPoint b, int margin) {
    auto low = [margin](int p, int q) {
        return static_cast<int>(std::max<int64_t>(int64_t{std::min(p, q)} - margin, INT32_MIN));
    };
    auto high = [margin](int p, int q) {
        return static_cast<int>(std::min<int64_t>(int64_t{std::max(p, q)} + margin, INT32_MAX));
    };
    return QRect(QPoint(low(a.x(), b.x()), low(a.y(), b.y())), QPoint(high(a.x(), b.x()), high(a.y(), b.y())));
}

// Any line, its far parts cut away: only the steps whose major coordinate lies
// inside the clip are walked.
void DrawClippedThinLine(const Target& t, QPoint from, QPoint to, QRgb rgb) {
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
        Plot<true>(t, s, first, last, rgb);
    } else {
        Plot<false>(t, s, first, last, rgb);
    }
}

// A line whose two ends lie inside the clip, so every pixel of it does: the same
// pixels as above, stepped with the error term alone.
void DrawInsideThinLine(const Target& t, QPoint from, QPoint to, QRgb rgb) {
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    const int adx = std::abs(dx), ady = std::abs(dy);
    QRgb* p = t.pixels + from.y() * t.stride + from.x();
    const qsizetype xStep = dx > 0 ? 1 : -1, yStep = dy > 0 ? t.stride : -t.stride;
    if (ady == 0) {
        for (int i = 0; i < adx; ++i, p += xStep) *p = rgb;
        return;
    }
    if (adx == 0) {
        for (int i = 0; i < ady; ++i, p += yStep) *p = rgb;
        return;
    }
    const bool xMajor = adx >= ady;
    const int n = xMajor ? adx : ady, dMinor = xMajor ? ady : adx;
    const qsizetype majorStep = xMajor ? xStep : yStep, minorStep = xMajor ? yStep : xStep;
    int e = n - 1;
    for (int i = 0; i < n; ++i, p += majorStep) {
        *p = rgb;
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

void DrawThinLine(const Target& t, QPoint from, QPoint to, QRgb rgb) {
    if (Inside(t.clip, from) && Inside(t.clip, to)) {
        DrawInsideThinLine(t, from, to, rgb);
    } else {
        DrawClippedThinLine(t, from, to, rgb);
    }
}

// The context's image as a line target, its pixels made first.
Target TargetOf(Hdc dc) {
    QRect clip = DrawableRect(dc);
    if (clip.isEmpty()) return Target{nullptr, 0, clip};
    return Target{reinterpret_cast<QRgb*>(dc->image->bits()), dc->image->bytesPerLine() / qsizetype{sizeof(QRgb)},
                  clip};
}

// A memory context's line target, made again after anything it holds may have changed.
const LineTarget& LinesOf(Hdc dc) {
    LineTarget& lines = dc->lines;
    if (lines.ready) return lines;
    const PenImpl* pen = dc->pen;
    Target t = TargetOf(dc);
    lines.thin = pen != nullptr && pen->style != PS_NULL && pen->width <= 1 && t.pixels != nullptr;
    lines.pixels = t.pixels;
    lines.stride = t.stride;
    lines.left = t.clip.left();
    lines.top = t.clip.top();
    lines.right = t.clip.right();
    lines.bottom = t.clip.bottom();
    lines.rgb = pen != nullptr ? pen->rgb : 0;
    lines.ready = true;
    return lines;
}

void DrawWideLine(Hdc dc, QPoint from, QPoint to, const PenImpl* pen) {
    QPainter* painter = PainterOf(dc);
    painter->setPen(QPen(QColor(pen->rgb), pen->width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawLine(from, to);
    NoteDrawn(dc, Spanned(from, to, pen->width + 1).intersected(DrawableRect(dc)));
}

// A window's context lives for one paint, and its image may share its pixels with
// what the screen shows: it is looked at afresh for each line, and each line tells the
// window what it drew.
void DrawWindowLine(Hdc dc, QPoint from, QPoint to) {
    const PenImpl* pen = dc->pen;
    if (pen == nullptr || pen->style == PS_NULL) return;
    if (pen->width > 1) {
        DrawWideLine(dc, from, to, pen);
        return;
    }
    Target t = TargetOf(dc);
    if (t.pixels == nullptr) return;
    DrawThinLine(t, from, to, pen->rgb);
    NoteDrawn(dc, Spanned(from, to, 0).intersected(t.clip));
}

void DrawMemoryLine(Hdc dc, QPoint from, QPoint to) {
    const LineTarget& lines = LinesOf(dc);
    if (lines.thin) {
        Target t{lines.pixels, lines.stride, QRect(QPoint(lines.left, lines.top), QPoint(lines.right, lines.bottom))};
        DrawThinLine(t, from, to, lines.rgb);
        return;
    }
    const PenImpl* pen = dc->pen;
    if (pen != nullptr && pen->style != PS_NULL && pen->width > 1) DrawWideLine(dc, from, to, pen);
}

}  // namespace

int LineTo(Hdc dc, int x, int y) {
    if (!IsLiveDc(dc) || dc->image == nullptr) return 0;
    QPoint from = dc->position;
    QPoint to(x, y);
    dc->position = to;
    if (from == to) return 1;
    if (dc->window != nullptr) {
        DrawWindowLine(dc, from, to);
    } else {
        DrawMemoryLine(dc, from, to);
    }
    return 1;
}

}  // namespace plat
