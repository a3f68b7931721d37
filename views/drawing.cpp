// The drawing helpers; see drawing.h.
#include "views/drawing.h"

#include <cstring>

namespace {

// Both limits count as inside: 32000 passes, 32001 fails.
bool WithinLimit(int v) {
    return v >= -DRAW_COORDINATE_LIMIT && v <= DRAW_COORDINATE_LIMIT;
}

}  // namespace

void DrawLineClipped(plat::Hdc dc, int x1, int y1, int x2, int y2) {
    // A single coordinate past the limit drops the whole line; nothing is clipped to fit.
    if (!WithinLimit(x1) || !WithinLimit(y1) || !WithinLimit(x2) || !WithinLimit(y2)) return;
    plat::MoveToEx(dc, x1, y1, nullptr);
    plat::LineTo(dc, x2, y2);
}

void DrawFrameRect(plat::Hdc dc, int x1, int y1, int x2, int y2) {
    // Ends where it began, so the outline closes.
    plat::MoveToEx(dc, x1, y1, nullptr);
    plat::LineTo(dc, x2, y1);
    plat::LineTo(dc, x2, y2);
    plat::LineTo(dc, x1, y2);
    plat::LineTo(dc, x1, y1);
}

void DrawTextAt(plat::Hdc dc, int x, int y, const char* text) {
    // The length comes from the terminator, so the text must be zero-terminated.
    plat::TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}
