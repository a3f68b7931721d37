// Rectangle fills, pattern operations and block transfers, written straight into
// the image; every rectangle is half-open (its right and bottom edges excluded).
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

QRect HalfOpen(int x, int y, int width, int height) {
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    return QRect(x, y, width, height);
}

template <typename Op>
void ForEachPixel(QImage* image, const QRect& area, Op op) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image->scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) row[x] = op(row[x]);
    }
}

bool RowHolds(const QImage* image, int y, int left, int right, QRgb rgb) {
    const auto* row = reinterpret_cast<const QRgb*>(image->constBits() + y * image->bytesPerLine());
    QRgb differ = 0;  // no early exit: the loop runs on vector registers
    for (int x = left; x <= right; ++x) differ |= row[x] ^ rgb;
    return differ == 0;
}

// Writes from the first row that does not hold the colour yet, and gives the rows
// written: a fill over its own colour writes nothing, so a window's picture that
// the screen shares stays shared.
QRect Fill(QImage* image, const QRect& area, QRgb rgb) {
    int y = area.top();
    while (y <= area.bottom() && RowHolds(image, y, area.left(), area.right(), rgb)) ++y;
    if (y > area.bottom()) return QRect();
    QRect written(QPoint(area.left(), y), area.bottomRight());
    uchar* bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    for (; y <= area.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + area.left(), row + area.right() + 1, rgb);
    }
    return written;
}

// A window surface without pixels, all of that colour: a fill changes nothing.
bool IsBlankIn(Hdc dc, QRgb rgb) {
    return dc->window != nullptr && dc->image->isNull() && dc->window->blankColour == rgb;
}

}  // namespace

int FillRect(Hdc dc, const Rect* rect, Hbrush brush) {
    BrushImpl* b = AsBrush(brush);
    if (!IsLiveDc(dc) || rect == nullptr || b == nullptr) return 0;
    if (rect->right <= rect->left || rect->bottom <= rect->top || b->hollow) return 1;
    if (IsBlankIn(dc, b->rgb)) return 1;
    QRect area = QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    area = area.intersected(DrawableRect(dc));
    if (!area.isEmpty()) NoteDrawn(dc, Fill(dc->image, area, b->rgb));
    return 1;
}

int PatBlt(Hdc dc, int x, int y, int width, int height, uint32_t rop) {
    if (!IsLiveDc(dc) || dc->image == nullptr) return 0;
    QRect area = HalfOpen(x, y, width, height).intersected(DrawableRect(dc));
    if (area.isEmpty()) return 1;
    NoteDrawn(dc, area);
    const BrushImpl* brush = dc->brush;
    switch (rop) {
    case PATCOPY:
        if (!brush->hollow) Fill(dc->image, area, brush->rgb);
        return 1;
    case PATINVERT: {
        const QRgb pattern = brush->hollow ? 0 : (brush->rgb & 0xFFFFFF);
        ForEachPixel(dc->image, area, [pattern](QRgb p) { return p ^ pattern; });
        return 1;
    }
    case DSTINVERT: ForEachPixel(dc->image, area, [](QRgb p) { return p ^ 0xFFFFFFu; }); return 1;
    case BLACKNESS: Fill(dc->image, area, qRgb(0, 0, 0)); return 1;
    case WHITENESS: Fill(dc->image, area, qRgb(255, 255, 255)); return 1;
    default: return 0;
    }
}

int BitBlt(Hdc dest, int x, int y, int width, int height, Hdc source, int sourceX, int sourceY, uint32_t rop) {
    if (rop != SRCCOPY) return PatBlt(dest, x, y, width, height, rop);
    if (!IsLiveDc(dest) || !IsLiveDc(source) || dest->image == nullptr || source->image == nullptr) return 0;
    EnsurePixels(source);
    QRect area = HalfOpen(x, y, width, height).intersected(DrawableRect(dest));
    const QPoint shift(sourceX - x, sourceY - y);
    area = area.translated(shift).intersected(source->image->rect()).translated(-shift);
    if (area.isEmpty()) return 1;
    const size_t bytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
    // Rows in an order that also copies correctly within one image.
    const bool upwards = source->image == dest->image && shift.y() < 0;
    for (int k = 0; k < area.height(); ++k) {
        int row = upwards ? area.bottom() - k : area.top() + k;
        const uchar* from = source->image->constScanLine(row + shift.y()) + (area.left() + shift.x()) * 4;
        uchar* to = dest->image->scanLine(row) + area.left() * 4;
        std::memmove(to, from, bytes);
    }
    NoteDrawn(dest, area);
    return 1;
}

}  // namespace plat
