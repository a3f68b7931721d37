// Lines: our own one-pixel line drawing straight into the image, which leaves out
// the end pixel, and wide pens with round ends through the painter.
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi_internal.h"

namespace plat {

using namespace detail;

namespace {

__extension__ typedef __int128 Wide;

struct LineSteps {
    int64_t major0, minor0;  // start point on the two axes
    int64_t majorStep, minorStep;
    int64_t n;       // steps along the longer axis: pixels drawn, end left out
    int64_t dMinor;  // extent along the shorter axis
};

// Steps i = first..last of the line on the image, as pixels whose minor coordinate is
// start + round(i * dMinor / n), an exact half rounded back towards the start.
template <bool XMajor>
void Plot(QImage* image, const QRect& clip, const LineSteps& s, int64_t first, int64_t last, QRgb rgb) {
    uchar* bits = image->bits();
    const int64_t stride = image->bytesPerLine();
    const int64_t twoN = 2 * s.n;
    Wide start = Wide(2) * first * s.dMinor + s.n - 1;
    int64_t m = static_cast<int64_t>(start / twoN);
    int64_t e = static_cast<int64_t>(start - Wide(m) * twoN);
    const int64_t minLo = XMajor ? clip.top() : clip.left();
    const int64_t minHi = XMajor ? clip.bottom() : clip.right();
    int64_t major = s.major0 + s.majorStep * first;
    for (int64_t i = first; i <= last; ++i, major += s.majorStep) {
        int64_t minor = s.minor0 + s.minorStep * m;
        if (minor >= minLo && minor <= minHi) {
            int64_t x = XMajor ? major : minor;
            int64_t y = XMajor ? minor : major;
            reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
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

void DrawThinLine(Hdc dc, QPoint from, QPoint to, QRgb rgb) {
    QRect clip = DrawableRect(dc);
    if (clip.isEmpty()) return;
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
    // Only the steps whose major coordinate lies inside the clip are walked.
    int64_t lo = xMajor ? clip.left() : clip.top();
    int64_t hi = xMajor ? clip.right() : clip.bottom();
    int64_t first = s.majorStep > 0 ? lo - s.major0 : s.major0 - hi;
    int64_t last = s.majorStep > 0 ? hi - s.major0 : s.major0 - lo;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, s.n - 1);
    if (first > last) return;
    if (xMajor) {
        Plot<true>(dc->image, clip, s, first, last, rgb);
    } else {
        Plot<false>(dc->image, clip, s, first, last, rgb);
    }
    if (dc->window != nullptr) NoteDrawn(dc, Spanned(from, to, 0).intersected(clip));
}

void DrawWideLine(Hdc dc, QPoint from, QPoint to, const PenImpl* pen) {
    QPainter* painter = PainterOf(dc);
    painter->setPen(QPen(QColor(pen->rgb), pen->width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawLine(from, to);
    NoteDrawn(dc, Spanned(from, to, pen->width + 1).intersected(DrawableRect(dc)));
}

}  // namespace

int LineTo(Hdc dc, int x, int y) {
    if (!IsLiveDc(dc) || dc->image == nullptr) return 0;
    QPoint from = dc->position;
    QPoint to(x, y);
    dc->position = to;
    const PenImpl* pen = dc->pen;
    if (pen == nullptr || pen->style == PS_NULL || from == to) return 1;
    if (pen->width <= 1) {
        DrawThinLine(dc, from, to, pen->rgb);
    } else {
        DrawWideLine(dc, from, to, pen);
    }
    return 1;
}

}  // namespace plat
