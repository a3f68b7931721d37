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

// Whether the row's pixels left..right all hold the colour; it looks at them in
// blocks that run on vector registers and stops at the first block that differs.
bool RowHolds(const QImage* image, int y, int left, int right, QRgb rgb) {
    constexpr int kBlock = 16;
    const auto* row = reinterpret_cast<const QRgb*>(image->constBits() + y * image->bytesPerLine());
    int x = left;
    for (; x + kBlock - 1 <= right; x += kBlock) {
        QRgb differ = 0;
        for (int k = 0; k < kBlock; ++k) differ |= row[x + k] ^ rgb;
        if (differ != 0) return false;
    }
    QRgb differ = 0;
    for (; x <= right; ++x) differ |= row[x] ^ rgb;
    return differ == 0;
}

// Writes the rows that do not hold the colour yet, and tells a window only those: a
// fill over its own colour writes nothing, so a window's picture that the screen
// shares stays shared, and what it leaves as it was is not compared with the screen.
void Fill(Hdc dc, const QRect& area, QRgb rgb) {
    ChangedRows changed(dc);
    uchar* bits = nullptr;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (RowHolds(dc->image, y, area.left(), area.right(), rgb)) continue;
        if (bits == nullptr) bits = dc->image->bits();
        auto* row = reinterpret_cast<QRgb*>(bits + y * dc->image->bytesPerLine());
        std::fill(row + area.left(), row + area.right() + 1, rgb);
        changed.Add(area.left(), area.right(), y);
    }
}

// Copies the rows of the area from the source, shifted, and tells a window the rows
// that changed. Rows go in an order that also copies correctly within one image.
void CopyRows(Hdc dest, const QRect& area, Hdc source, QPoint shift) {
    const size_t bytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
    const bool upwards = source->image == dest->image && shift.y() < 0;
    ChangedRows changed(dest);
    for (int k = 0; k < area.height(); ++k) {
        int row = upwards ? area.bottom() - k : area.top() + k;
        const uchar* from = source->image->constScanLine(row + shift.y()) + (area.left() + shift.x()) * 4;
        const uchar* at = dest->image->constScanLine(row) + area.left() * 4;
        if (changed.Tracks() && std::memcmp(at, from, bytes) == 0) continue;
        std::memmove(dest->image->scanLine(row) + area.left() * 4, from, bytes);
        changed.Add(area.left(), area.right(), row);
    }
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
    if (!area.isEmpty()) Fill(dc, area, b->rgb);
    return 1;
}

int PatBlt(Hdc dc, int x, int y, int width, int height, uint32_t rop) {
    if (!IsLiveDc(dc) || dc->image == nullptr) return 0;
    QRect area = HalfOpen(x, y, width, height).intersected(DrawableRect(dc));
    if (area.isEmpty()) return 1;
    const BrushImpl* brush = dc->brush;
    switch (rop) {
    case PATCOPY:
        if (!brush->hollow) Fill(dc, area, brush->rgb);
        return 1;
    case PATINVERT: {
        const QRgb pattern = brush->hollow ? 0 : (brush->rgb & 0xFFFFFF);
        NoteDrawn(dc, area);
        ForEachPixel(dc->image, area, [pattern](QRgb p) { return p ^ pattern; });
        return 1;
    }
    case DSTINVERT:
        NoteDrawn(dc, area);
        ForEachPixel(dc->image, area, [](QRgb p) { return p ^ 0xFFFFFFu; });
        return 1;
    case BLACKNESS: Fill(dc, area, qRgb(0, 0, 0)); return 1;
    case WHITENESS: Fill(dc, area, qRgb(255, 255, 255)); return 1;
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
    CopyRows(dest, area, source, shift);
    return 1;
}

}  // namespace plat
