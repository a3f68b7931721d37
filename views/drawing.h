// The three drawing helpers every painter uses: a line dropped whole when any of
// its coordinates lies far outside, a rectangle's outline and a text. Each draws
// with the surface's current pen, font, text colour, alignment and background mode.
#pragma once

#include "platform/gdi/gdi.h"

// The farthest a coordinate of a drawn line may lie from the origin.
constexpr int DRAW_COORDINATE_LIMIT = 32000;

// A line from (x1, y1) to (x2, y2), its end pixel left out; nothing at all when any
// coordinate lies outside -32000..32000.
void DrawLineClipped(plat::Hdc dc, int x1, int y1, int x2, int y2);
// The four sides (x1, y1) - (x2, y1) - (x2, y2) - (x1, y2) - (x1, y1), unchecked.
void DrawFrameRect(plat::Hdc dc, int x1, int y1, int x2, int y2);
// A zero-terminated text with its reference point at (x, y).
void DrawTextAt(plat::Hdc dc, int x, int y, const char* text);
