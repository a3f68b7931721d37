// Setting a paint's objects only when they change; see paint_state.h.
#include "views/paint_state.h"

namespace {

// Skips the select when the handle recorded here is the one wanted. It sees only selections made
// through it, so a direct plat::SelectObject on the same dc leaves the record out of step.
void Use(plat::Hdc dc, plat::Hgdiobj* current, plat::Hgdiobj wanted) {
    if (*current == wanted) return;
    plat::SelectObject(dc, wanted);
    *current = wanted;
}

}  // namespace

void UsePen(PaintState* paint, plat::Hpen pen) {
    Use(paint->dc, &paint->pen, pen);
}

void UseBrush(PaintState* paint, plat::Hbrush brush) {
    Use(paint->dc, &paint->brush, brush);
}

void UseFont(PaintState* paint, plat::Hfont font) {
    Use(paint->dc, &paint->font, font);
}

// Colour and alignment are skipped on the same rule.
void UseTextColor(PaintState* paint, plat::Colorref color) {
    if (paint->textColor == color) return;
    plat::SetTextColor(paint->dc, color);
    paint->textColor = color;
}

void UseTextAlign(PaintState* paint, uint32_t align) {
    if (paint->align == align) return;
    plat::SetTextAlign(paint->dc, align);
    paint->align = align;
}
