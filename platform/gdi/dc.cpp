// Device contexts: their creation, their separate drawing state, and pixel access.
#include <QPainter>

#include <unordered_set>

#include "platform/gdi/gdi_internal.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// Every context made and not yet freed; LooksUpLiveDc checks a handle against it and FreeDc takes
// it out, so a freed handle is no longer found.
std::unordered_set<Hdc>& LiveDcs() {
    static std::unordered_set<Hdc> dcs;
    return dcs;
}

// Starts with the stock black pen, the white brush and the default control font, and is registered
// as live; its callers then give it an image and a clip.
Hdc NewDc() {
    Hdc dc = new DcObject;
    dc->pen = AsPen(GetStockObject(BLACK_PEN));
    dc->brush = AsBrush(GetStockObject(WHITE_BRUSH));
    dc->font = DefaultControlFont();
    LiveDcs().insert(dc);
    return dc;
}

// The stock one-pixel bitmap a new memory context holds.
BitmapImpl* StockBitmap() {
    static BitmapImpl* const bitmap = [] {
        auto* b = new BitmapImpl;
        b->kind = GDI_BITMAP;
        b->stock = true;
        b->image = QImage(1, 1, QImage::Format_RGB32);
        b->image.fill(qRgb(0, 0, 0));
        b->size = QSize(1, 1);
        return b;
    }();
    return bitmap;
}

}  // namespace

Hdc detail::NewWindowDc(Window* window, const QRect& clip) {
    Hdc dc = NewDc();
    dc->window = window;
    dc->image = &window->surface;
    // baseClip keeps the painted part cut to the surface, so SelectClipRgn with no region gives it
    // back after IntersectClipRect has narrowed clip.
    dc->clip = dc->baseClip = clip.intersected(SurfaceRect(window));
    return dc;
}

void detail::FreeDc(Hdc dc) {
    // An unknown or already freed handle is ignored; the painter is ended before the context goes,
    // and the cached handle is cleared so it never names freed memory.
    if (!IsLiveDc(dc)) return;
    EndPainter(dc);
    LiveDcs().erase(dc);
    if (gLastLiveDc == dc) gLastLiveDc = nullptr;
    delete dc;
}

// The last handle LooksUpLiveDc found live; FreeDc resets it when that context is freed.
Hdc detail::gLastLiveDc = nullptr;

bool detail::LooksUpLiveDc(Hdc dc) {
    if (LiveDcs().count(dc) == 0) return false;
    gLastLiveDc = dc;
    return true;
}

// A painter may move the image's pixels (it detaches a shared image): the line target
// is made again after it.
QPainter* detail::PainterOf(Hdc dc) {
    // Made on first drawing and kept until EndPainter, with antialiasing off for shapes and text
    // and the drawable rectangle as its clip.
    if (dc->painter == nullptr) {
        dc->lines.ready = false;
        QRect drawable = DrawableRect(dc);  // first: it makes a bitmap's pixels
        dc->painter = new QPainter(dc->image);
        dc->painter->setRenderHint(QPainter::Antialiasing, false);
        dc->painter->setRenderHint(QPainter::TextAntialiasing, false);
        dc->painter->setClipRect(drawable);
    }
    return dc->painter;
}

void detail::EndPainter(Hdc dc) {
    if (dc->painter == nullptr) return;
    dc->painter->end();
    delete dc->painter;
    dc->painter = nullptr;
}

void detail::EndPaintersOn(const QImage* image) {
    // Every live context on that image loses its painter and line target, so its next drawing
    // makes both anew.
    for (Hdc dc : LiveDcs()) {
        if (dc->image != image) continue;
        EndPainter(dc);
        dc->lines.ready = false;
    }
}

void detail::EnsurePixels(Hdc dc) {
    if (dc->bitmap != nullptr) EnsureBitmapPixels(dc->bitmap);
    if (dc->window != nullptr) MakeSurfacePixels(dc->window);
}

QRect detail::DrawableRect(Hdc dc) {
    EnsurePixels(dc);
    // Empty for a context without an image; otherwise the clip cut to the image, whose pixels
    // EnsurePixels has made first.
    return dc->image == nullptr ? QRect() : dc->clip.intersected(dc->image->rect());
}

// The given context is not used: the new one holds the 1x1 stock bitmap and clips to it.
Hdc CreateCompatibleDC(Hdc) {
    Hdc dc = NewDc();
    dc->bitmap = StockBitmap();
    dc->image = &dc->bitmap->image;
    dc->clip = dc->baseClip = dc->image->rect();
    return dc;
}

int DeleteDC(Hdc dc) {
    // Only memory contexts are deleted here; a window's context gives 0 and stays live.
    if (!IsLiveDc(dc) || dc->window != nullptr) return 0;
    FreeDc(dc);
    return 1;
}

namespace {

// The line target and a painter hold the clip: both take the new one.
void SetClip(Hdc dc, const QRect& clip) {
    dc->clip = clip;
    dc->lines.ready = false;
    if (dc->painter != nullptr) dc->painter->setClipRect(DrawableRect(dc));
}

}  // namespace

int IntersectClipRect(Hdc dc, int left, int top, int right, int bottom) {
    if (!IsLiveDc(dc)) return 0;
    // right and bottom are excluded, so (0, 0, 10, 5) becomes the inclusive QRect 0..9 by 0..4;
    // intersecting means the clip only ever narrows.
    SetClip(dc, dc->clip.intersected(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))));
    return 1;
}

int SelectClipRgn(Hdc dc, Hrgn region) {
    if (!IsLiveDc(dc) || region != nullptr) return 0;
    SetClip(dc, dc->baseClip);
    return 1;
}

int MoveToEx(Hdc dc, int x, int y, Point* previous) {
    if (!IsLiveDc(dc)) return 0;
    if (previous != nullptr) *previous = Point{dc->position.x(), dc->position.y()};
    dc->position = QPoint(x, y);
    return 1;
}

uint32_t SetTextAlign(Hdc dc, uint32_t align) {
    if (!IsLiveDc(dc)) return 0;
    uint32_t previous = dc->align;
    dc->align = align;
    return previous;
}

Colorref SetTextColor(Hdc dc, Colorref color) {
    if (!IsLiveDc(dc)) return CLR_INVALID;
    Colorref previous = dc->textColor;
    // Only the low 24 bits are kept: CLR_INVALID passed in is stored as 0xFFFFFF, white.
    dc->textColor = color & 0xFFFFFF;
    return previous;
}

Colorref SetBkColor(Hdc dc, Colorref color) {
    if (!IsLiveDc(dc)) return CLR_INVALID;
    Colorref previous = dc->bkColor;
    dc->bkColor = color & 0xFFFFFF;
    return previous;
}

int SetBkMode(Hdc dc, int mode) {
    if (!IsLiveDc(dc) || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

Colorref GetPixel(Hdc dc, int x, int y) {
    if (!IsLiveDc(dc)) return CLR_INVALID;
    // A window surface with no pixels yet reads as its blank colour inside the surface, without
    // making pixels; unlike SetPixel, the clip is not applied.
    if (dc->window != nullptr && dc->image->isNull() && SurfaceRect(dc->window).contains(x, y)) {
        return FromRgb(dc->window->blankColour);
    }
    if (dc->bitmap != nullptr) EnsureBitmapPixels(dc->bitmap);
    if (dc->image == nullptr || !dc->image->rect().contains(x, y)) return CLR_INVALID;
    return FromRgb(dc->image->pixel(x, y));
}

Colorref SetPixel(Hdc dc, int x, int y, Colorref color) {
    // DrawableRect applies the clip and makes the pixels; the window is then told of the one
    // changed pixel.
    if (!IsLiveDc(dc) || !DrawableRect(dc).contains(x, y)) return CLR_INVALID;
    dc->image->setPixel(x, y, ToRgb(color));
    NoteDrawn(dc, QRect(x, y, 1, 1));
    return color & 0xFFFFFF;
}

}  // namespace plat
