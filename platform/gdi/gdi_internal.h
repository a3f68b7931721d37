// The layer's inside view of drawing objects and device contexts. Only platform/ui
// and platform/gdi include this header.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>

#include "platform/gdi/gdi.h"

class QPainter;

namespace plat::detail {

struct Window;

enum GdiKind : uint8_t { GDI_PEN = 1, GDI_BRUSH, GDI_FONT, GDI_BITMAP };

struct PenImpl : PenObject {
    int style = PS_SOLID;
    int width = 0;
    QRgb rgb = 0;
    bool stock = false;
};

struct BrushImpl : BrushObject {
    QRgb rgb = 0;
    bool hollow = false;
    bool stock = false;
};

struct FontImpl : FontObject {
    QFont font;
    int ascent = 0;
    int descent = 0;
    int escapement = 0;
    bool stock = false;
};

// An RGB32 image for a surface or a bitmap (platform/gdi/pixel_memory.cpp); null
// when it cannot be had.
QImage NewPixelImage(int width, int height);

// A bitmap's pixels are made on first use: the 1600 x 1200 back surface costs
// nothing at start-up.
struct BitmapImpl : BitmapObject {
    QImage image;
    QSize size;
    bool stock = false;
};

// Makes the bitmap's pixels, black, when it has none yet.
void EnsureBitmapPixels(BitmapImpl* bitmap);

}  // namespace plat::detail

namespace plat {

// What a memory context's one-pixel lines need, kept from one line to the next
// (lines.cpp) so that a line costs what its pixels cost: the bitmap's pixels and
// their stride, the drawable rectangle and the pen. Forgotten (ready false) whenever
// any of them may change: a pen or a bitmap selected, a painter begun on the image,
// the image about to change (EndPaintersOn).
struct LineTarget {
    bool ready = false;
    bool thin = false;  // a one-pixel pen: the lines go straight into the pixels
    QRgb* pixels = nullptr;
    qsizetype stride = 0;                            // in pixels
    int left = 0, top = 0, right = -1, bottom = -1;  // the drawable rectangle, both ends included
    QRgb rgb = 0;
};

struct DcObject {
    QImage* image = nullptr;
    detail::Window* window = nullptr;  // a window's context
    detail::BitmapImpl* bitmap = nullptr;
    detail::PenImpl* pen = nullptr;
    detail::BrushImpl* brush = nullptr;
    detail::FontImpl* font = nullptr;
    Colorref textColor = 0;
    Colorref bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    uint32_t align = TA_LEFT | TA_TOP;
    QPoint position;
    QRect clip;  // in image coordinates; empty clips everything
    QPainter* painter = nullptr;
    LineTarget lines;
};

}  // namespace plat

namespace plat::detail {

inline QRgb ToRgb(Colorref c) {
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}
inline Colorref FromRgb(QRgb rgb) {
    return RGB(static_cast<uint8_t>(qRed(rgb)), static_cast<uint8_t>(qGreen(rgb)), static_cast<uint8_t>(qBlue(rgb)));
}

PenImpl* AsPen(Hgdiobj object);
BrushImpl* AsBrush(Hgdiobj object);
FontImpl* AsFont(Hgdiobj object);
BitmapImpl* AsBitmap(Hgdiobj object);

// The font of controls without WM_SETFONT, which is also the system font of a context.
FontImpl* DefaultControlFont();

// Contexts (dc.cpp).
Hdc NewWindowDc(Window* window, const QRect& clip);
void FreeDc(Hdc dc);
// Whether the handle names a context that exists. The context last found live is
// kept, so that a painter drawing with one context call after call is spared the
// look-up.
extern Hdc gLastLiveDc;
bool LooksUpLiveDc(Hdc dc);
inline bool IsLiveDc(Hdc dc) {
    return dc != nullptr && (dc == gLastLiveDc || LooksUpLiveDc(dc));
}
// A painter on the context's image, begun on first use and ended with the context.
QPainter* PainterOf(Hdc dc);
void EndPainter(Hdc dc);
// Ends the painters of every context drawing into this image, and has them forget
// their line target (before the image changes).
void EndPaintersOn(const QImage* image);
// The rectangle a context may draw into: its clip within its image.
QRect DrawableRect(Hdc dc);

}  // namespace plat::detail
