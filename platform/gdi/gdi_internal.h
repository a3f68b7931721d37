// The layer's inside view of drawing objects and device contexts. Only platform/ui
// and platform/gdi include this header.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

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

// A glyph as its font draws it alone (platform/gdi/glyphs.cpp): its advance in
// 1/64 pixel and its ink as runs of pixels along device rows, placed from the pen
// point on the baseline, in the font's orientation.
struct GlyphSpan {
    int16_t dx, dy, length;
};
struct Glyph {
    int32_t advance = 0;
    uint32_t first = 0;  // its spans in FontImpl::spans
    uint16_t count = 0;
    bool ready = false;
    // The rectangle of its ink from the pen point, both ends included (none: left > right).
    int16_t inkLeft = 0, inkTop = 0, inkRight = -1, inkBottom = -1;
};

struct FontImpl : FontObject {
    QFont font;
    int ascent = 0;
    int descent = 0;
    int escapement = 0;
    bool stock = false;
    // The Latin-1 glyphs, each shaped and rasterised on its first use.
    std::array<Glyph, 256> glyphs{};
    std::vector<GlyphSpan> spans;
};

// The glyph of a Latin-1 character in the font, made on first use.
const Glyph& GlyphOf(FontImpl* font, uint8_t character);
// Whether TextOut draws the font from its glyphs: upright or turned by 900, without
// underline or strike-out. Other fonts draw through the painter.
bool DrawsFromGlyphs(const FontImpl* font);

// Text as TextOut places it (text.cpp), as Qt's layout places it. The text's advance
// in whole pixels: the glyphs' advances in 1/64 pixel summed, then rounded.
int TextWidth(FontImpl* font, const char* text, int length);
// Whether Qt lays out each character of the text as its glyph alone, so that the
// glyph cache can draw it: no control characters, which Qt's layout turns into tab
// stops, breaks or nothing, and no soft hyphen, which it hides.
bool PlacesEachGlyph(const char* text, int length);
// The offset of the text's left end from the reference point for a TA_LEFT,
// TA_CENTER or TA_RIGHT alignment, along the text.
int AlongOffset(uint32_t align, int width);
// Writes the ink of the text in a font the glyphs serve, upright, with its cell's
// top-left at (x, y), in one colour into a 32-bit image, cut to the clip; gives the
// rectangle written (empty for none).
QRect WriteTextInk(QImage* image, const QRect& clip, FontImpl* font, const char* text, int length, int x, int y,
                   QRgb rgb);
// The rectangle the ink of that text takes, upright with its cell's top-left at
// (x, y), cut to the clip (empty for none).
QRect TextInkRect(FontImpl* font, const char* text, int length, int x, int y, const QRect& clip);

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

// What a context's lines need, kept from one line to the next (lines.cpp) so that a
// line costs what its pixels cost: the image's pixels, their stride and the drawable
// rectangle. Forgotten (ready false) whenever any of them may change: a bitmap
// selected, a painter begun on the image, the image about to change (EndPaintersOn).
struct LineTarget {
    bool ready = false;
    QRgb* pixels = nullptr;  // null: nothing can be drawn
    qsizetype stride = 0;    // in pixels
    QRect clip;              // the drawable rectangle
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
    QRect clip;      // in image coordinates; empty clips everything
    QRect baseClip;  // the clip the context started with or its bitmap gave it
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
// Makes the pixels of the context's bitmap or window surface when it has none yet.
void EnsurePixels(Hdc dc);
// The rectangle a context may draw into: its clip within its image (whose pixels it
// makes first).
QRect DrawableRect(Hdc dc);
// Tells a window's context what a drawing operation changed (in image coordinates,
// within DrawableRect), so that the window shows it (showing.cpp). What it leaves
// out must hold the pixels it held before: only the areas told are compared with
// what the screen shows.
void NoteDrawn(Hdc dc, const QRect& area);

// A window's image is shown in tiles this many rows high.
constexpr int kTileHeight = 8;

// Gathers the rows of pixels that a drawing operation changed and tells them to the
// window (NoteDrawn), one rectangle per band of tiles the rows fall in; for a memory
// context it does nothing. The rows may come in any order; the last band is told
// when the gatherer ends.
class ChangedRows {
public:
    explicit ChangedRows(Hdc dc) : dc_(dc->window != nullptr ? dc : nullptr) {}
    ~ChangedRows() { Flush(); }
    ChangedRows(const ChangedRows&) = delete;
    ChangedRows& operator=(const ChangedRows&) = delete;
    bool Tracks() const { return dc_ != nullptr; }
    // Pixels left..right of row y changed.
    void Add(int64_t left, int64_t right, int64_t y) {
        if (dc_ == nullptr) return;
        if (left_ <= right_ && (y < bandTop_ || y >= bandTop_ + kTileHeight)) Flush();
        if (left_ > right_) bandTop_ = y - (y % kTileHeight + kTileHeight) % kTileHeight;
        left_ = std::min(left_, left);
        right_ = std::max(right_, right);
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
    }
    void Flush();

private:
    Hdc dc_;
    int64_t bandTop_ = 0;
    int64_t left_ = INT64_MAX, right_ = INT64_MIN, top_ = INT64_MAX, bottom_ = INT64_MIN;
};

}  // namespace plat::detail
