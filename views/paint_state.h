// A paint's device context together with the pen, brush, font, text colour and
// alignment the painter put into it, so that each is set only when it changes.
// A painter starts one per paint: a new context holds none of the palette's objects.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

struct PaintState {
    plat::Hdc dc;
    plat::Hgdiobj pen = nullptr;
    plat::Hgdiobj brush = nullptr;
    plat::Hgdiobj font = nullptr;
    plat::Colorref textColor = plat::CLR_INVALID;
    uint32_t align = UINT32_MAX;
};

void UsePen(PaintState* paint, plat::Hpen pen);
void UseBrush(PaintState* paint, plat::Hbrush brush);
void UseFont(PaintState* paint, plat::Hfont font);
void UseTextColor(PaintState* paint, plat::Colorref color);
void UseTextAlign(PaintState* paint, uint32_t align);
