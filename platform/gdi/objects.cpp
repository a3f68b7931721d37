// Pens, brushes, bitmaps and the stock objects; selecting and deleting objects.
#include <QPainter>

#include "platform/gdi/gdi_internal.h"

namespace plat {

using namespace detail;

namespace {

// Builds a heap pen that the caller owns; a negative width is stored as 0. The stock flag makes
// DeleteObject leave the pen alive.
PenImpl* MakePen(int style, int width, Colorref color, bool stock) {
    auto* pen = new PenImpl;
    pen->kind = GDI_PEN;
    pen->style = style;
    pen->width = width < 0 ? 0 : width;
    pen->rgb = ToRgb(color);
    pen->stock = stock;
    return pen;
}

// The hollow flag is set only for the NULL_BRUSH stock brush.
BrushImpl* MakeBrush(Colorref color, bool hollow, bool stock) {
    auto* brush = new BrushImpl;
    brush->kind = GDI_BRUSH;
    brush->rgb = ToRgb(color);
    brush->hollow = hollow;
    brush->stock = stock;
    return brush;
}

}  // namespace

// Each As* helper checks the kind tag before downcasting. A null handle, or one of another kind,
// gives nullptr instead of a wrong cast.
PenImpl* detail::AsPen(Hgdiobj object) {
    return object != nullptr && object->kind == GDI_PEN ? static_cast<PenImpl*>(object) : nullptr;
}
BrushImpl* detail::AsBrush(Hgdiobj object) {
    return object != nullptr && object->kind == GDI_BRUSH ? static_cast<BrushImpl*>(object) : nullptr;
}
FontImpl* detail::AsFont(Hgdiobj object) {
    return object != nullptr && object->kind == GDI_FONT ? static_cast<FontImpl*>(object) : nullptr;
}
BitmapImpl* detail::AsBitmap(Hgdiobj object) {
    return object != nullptr && object->kind == GDI_BITMAP ? static_cast<BitmapImpl*>(object) : nullptr;
}

Hpen CreatePen(int style, int width, Colorref color) {
    return MakePen(style, width, color, false);
}

Hbrush CreateSolidBrush(Colorref color) {
    return MakeBrush(color, false, false);
}

// The stock objects are function-local statics, built once on the first call. They are marked
// stock, so DeleteObject never frees them. An unknown index gives nullptr.
Hgdiobj GetStockObject(int index) {
    static PenImpl* const blackPen = MakePen(PS_SOLID, 0, 0x000000, true);
    static PenImpl* const whitePen = MakePen(PS_SOLID, 0, 0xFFFFFF, true);
    static PenImpl* const nullPen = MakePen(PS_NULL, 0, 0x000000, true);
    static BrushImpl* const white = MakeBrush(0xFFFFFF, false, true);
    static BrushImpl* const lightGray = MakeBrush(0xC0C0C0, false, true);
    static BrushImpl* const gray = MakeBrush(0x808080, false, true);
    static BrushImpl* const black = MakeBrush(0x000000, false, true);
    static BrushImpl* const hollow = MakeBrush(0x000000, true, true);
    switch (index) {
    case WHITE_BRUSH: return white;
    case LTGRAY_BRUSH: return lightGray;
    case GRAY_BRUSH: return gray;
    case BLACK_BRUSH: return black;
    case NULL_BRUSH: return hollow;
    case WHITE_PEN: return whitePen;
    case BLACK_PEN: return blackPen;
    case NULL_PEN: return nullPen;
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: return DefaultControlFont();
    default: return nullptr;
    }
}

// The context is ignored, and no pixels are allocated here: the image stays null until
// EnsureBitmapPixels fills it. A zero or negative side gives nullptr.
Hbitmap CreateCompatibleBitmap(Hdc, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* bitmap = new BitmapImpl;
    bitmap->kind = GDI_BITMAP;
    bitmap->size = QSize(width, height);
    return bitmap;
}

Hgdiobj SelectObject(Hdc dc, Hgdiobj object) {
    // Gives back the object of the same kind that was selected before, so the caller can select it
    // again. A dead context, a null object or an unknown kind gives nullptr.
    if (!IsLiveDc(dc) || object == nullptr) return nullptr;
    Hgdiobj previous = nullptr;
    if (PenImpl* pen = AsPen(object)) {
        previous = dc->pen;
        dc->pen = pen;
        // The bitmap branch clears lines.ready too, whenever what lines are drawn with or into
        // changes.
        dc->lines.ready = false;
    } else if (BrushImpl* brush = AsBrush(object)) {
        previous = dc->brush;
        dc->brush = brush;
    } else if (FontImpl* font = AsFont(object)) {
        previous = dc->font;
        dc->font = font;
    } else if (BitmapImpl* bitmap = AsBitmap(object)) {
        // Only a memory context takes a bitmap; it then draws into it.
        if (dc->window != nullptr) return nullptr;
        // Any painter on the old image must end before dc->image points at another one.
        EndPainter(dc);
        previous = dc->bitmap;
        dc->bitmap = bitmap;
        dc->image = &bitmap->image;
        // Clipping restarts at the whole bitmap. For example, a 100x50 bitmap gives the rectangle
        // (0,0) to (99,49).
        dc->clip = dc->baseClip = QRect(QPoint(0, 0), bitmap->size);
        dc->lines.ready = false;
    }
    return previous;
}

void detail::EnsureBitmapPixels(BitmapImpl* bitmap) {
    // Allocates at most once, filling the new pixels with black. If the allocation fails, the
    // image stays null and the next call tries again.
    if (!bitmap->image.isNull() || bitmap->size.isEmpty()) return;
    bitmap->image = NewPixelImage(bitmap->size.width(), bitmap->size.height());
    if (!bitmap->image.isNull()) bitmap->image.fill(qRgb(0, 0, 0));
}

int DeleteObject(Hgdiobj object) {
    if (object == nullptr) return 0;
    switch (object->kind) {
    // Gives 1 for every known kind, even a stock object it keeps. It gives 0 for null or an
    // unknown kind.
    case GDI_PEN: if (!AsPen(object)->stock) delete AsPen(object); return 1;
    case GDI_BRUSH: if (!AsBrush(object)->stock) delete AsBrush(object); return 1;
    case GDI_FONT: if (!AsFont(object)->stock) delete AsFont(object); return 1;
    case GDI_BITMAP:
        // Painters on the bitmap's image are ended before the bitmap is freed.
        EndPaintersOn(&AsBitmap(object)->image);
        if (!AsBitmap(object)->stock) delete AsBitmap(object);
        return 1;
    default: return 0;
    }
}

}  // namespace plat
