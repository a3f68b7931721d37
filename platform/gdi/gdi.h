// Drawing: pens, brushes, fonts, bitmaps and device contexts, and the operations
// that draw with them into a window's image or a memory bitmap.
//
// Contract:
// - A device context keeps its own pen, brush, font, bitmap, text colour, background
//   mode and colour, text alignment, current position and clip rectangle; SelectObject
//   replaces the one of the object's kind and gives the previous one. A new context
//   starts with the black pen, the white brush, the system font (the default control
//   font), black text on an OPAQUE white background, TA_LEFT | TA_TOP and the current
//   position (0, 0). A window's context clips to the part being painted; a memory
//   context to its bitmap. Drawing outside is silently cut; no antialiasing anywhere.
// - Colours are 0x00BBGGRR.
// - LineTo draws from the current position towards (x, y) and leaves out the end
//   pixel itself, then makes (x, y) the current position. A pen of width 0 or 1 is one
//   pixel: one pixel per step along the longer axis, the other coordinate rounded to
//   the nearest pixel, an exact half rounded back towards the start. A line to the
//   current position draws nothing. Wider pens draw with round ends and joins, both
//   ends included. A PS_NULL pen draws nothing.
// - PolylineTo draws the lines from the current position through each point in turn,
//   the same pixels as LineTo to each of them, and makes the last point the current
//   position. Every line is in the one pen, so a one-pixel chain writes the lines
//   that run up and down one column as one run of pixels: a curve of many points a
//   column costs about what its columns cost.
// - FillRect(dc, rect, brush) and PatBlt(dc, x, y, w, h, PATCOPY) fill left..right-1 by
//   top..bottom-1 (x..x+w-1 by y..y+h-1) with the brush; no outline. PATINVERT turns
//   every pixel into pixel XOR brush colour (twice restores it); DSTINVERT inverts.
// - TextOut draws the text with the selected font in the text colour. x is the left
//   end, the right end or the centre of the text's advance (TA_LEFT, TA_RIGHT,
//   TA_CENTER); y is the top of the character cell (TA_TOP), the baseline
//   (TA_BASELINE) or the bottom of the cell (TA_BOTTOM). With OPAQUE the cell behind
//   the text is filled with the background colour first; TRANSPARENT paints no
//   background. A font with escapement 900 turns the whole frame 90 degrees
//   anticlockwise: the text reads upwards, TA_CENTER centres it vertically on y, and
//   the cell extends to the right of x. Texts are Latin-1, set without kerning: each
//   character's advance is its own, so digits line up in columns.
// - CreateFont: a positive height is the cell height (ascent + descent) in pixels, a
//   negative one the em height; width 0 keeps the face's own widths, otherwise the
//   glyphs are stretched horizontally so that the average character is that wide
//   (measured as the face "Arial" defines its average width); weight 600 and more is
//   bold, anything less regular. "Arial" is Liberation Sans, metric-compatible.
// - CreateCompatibleBitmap makes a bitmap of that size, black at first;
//   CreateCompatibleDC a memory context that draws into the bitmap selected into it.
//   BitBlt with SRCCOPY copies a rectangle from one context to another.
// - GetPixel gives the colour of a pixel of the context's window image or bitmap,
//   CLR_INVALID outside it.
// - Objects live until DeleteObject; the stock objects are never freed.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"
#include "platform/ui/window.h"

namespace plat {

struct DcObject;
using Hdc = DcObject*;
struct PenObject;
using Hpen = PenObject*;
struct BitmapObject;
using Hbitmap = BitmapObject*;
struct RgnObject;
using Hrgn = RgnObject*;

// Every object converts to Hgdiobj, the argument of SelectObject; what an object
// holds is the layer's own.
struct GdiObject {
    uint8_t kind;
};
using Hgdiobj = GdiObject*;
struct PenObject : GdiObject {};
struct BrushObject : GdiObject {};
struct FontObject : GdiObject {};
struct BitmapObject : GdiObject {};

constexpr Colorref CLR_INVALID = 0xFFFFFFFF;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Text alignment: one horizontal and one vertical choice.
constexpr uint32_t TA_LEFT = 0x0000;
constexpr uint32_t TA_RIGHT = 0x0010;
constexpr uint32_t TA_CENTER = 0x0020;
constexpr uint32_t TA_TOP = 0x0000;
constexpr uint32_t TA_BASELINE = 0x0100;
constexpr uint32_t TA_BOTTOM = 0x0200;

// Raster operations.
constexpr uint32_t SRCCOPY = 0x0001;
constexpr uint32_t PATCOPY = 0x0002;
constexpr uint32_t PATINVERT = 0x0003;
constexpr uint32_t DSTINVERT = 0x0004;
constexpr uint32_t BLACKNESS = 0x0005;
constexpr uint32_t WHITENESS = 0x0006;

// Font weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_EXTRALIGHT = 200;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

Hpen CreatePen(int style, int width, Colorref color);
Hbrush CreateSolidBrush(Colorref color);
// The arguments after the face-independent ones (italic .. pitchAndFamily) are kept
// for the program's text; italic, underline and strike-out are honoured.
Hfont CreateFont(int height, int width, int escapement, int orientation, int weight, uint32_t italic,
                 uint32_t underline, uint32_t strikeOut, uint32_t charSet, uint32_t outPrecision,
                 uint32_t clipPrecision, uint32_t quality, uint32_t pitchAndFamily, const char* face);
Hgdiobj GetStockObject(int index);
Hgdiobj SelectObject(Hdc dc, Hgdiobj object);
int DeleteObject(Hgdiobj object);

Hdc CreateCompatibleDC(Hdc dc);
Hbitmap CreateCompatibleBitmap(Hdc dc, int width, int height);
int DeleteDC(Hdc dc);

int MoveToEx(Hdc dc, int x, int y, Point* previous);
int LineTo(Hdc dc, int x, int y);
int PolylineTo(Hdc dc, const Point* points, uint32_t count);
int FillRect(Hdc dc, const Rect* rect, Hbrush brush);
int PatBlt(Hdc dc, int x, int y, int width, int height, uint32_t rop);
int BitBlt(Hdc dest, int x, int y, int width, int height, Hdc source, int sourceX, int sourceY, uint32_t rop);
int TextOut(Hdc dc, int x, int y, const char* text, int length);
// The text's advance and cell height in the selected font.
int GetTextExtentPoint(Hdc dc, const char* text, int length, Point* size);

// Narrows the context's clip to its part inside left..right-1 by top..bottom-1;
// SelectClipRgn with no region gives back the clip the context started with (a
// window's: the part being painted). The program makes no regions: any other gives 0.
int IntersectClipRect(Hdc dc, int left, int top, int right, int bottom);
int SelectClipRgn(Hdc dc, Hrgn region);

uint32_t SetTextAlign(Hdc dc, uint32_t align);
Colorref SetTextColor(Hdc dc, Colorref color);
Colorref SetBkColor(Hdc dc, Colorref color);
int SetBkMode(Hdc dc, int mode);

Colorref GetPixel(Hdc dc, int x, int y);
Colorref SetPixel(Hdc dc, int x, int y, Colorref color);

}  // namespace plat
