// The drawing palette: brushes, pens and "Arial" fonts created once before the main
// window and used unchanged by every editor, plot and gauge.
#pragma once

#include "platform/gdi/gdi.h"

extern plat::Hbrush gBrushPanel, gBrushWhite, gBrushYellow, gBrushSwitchBar;
extern plat::Hpen gPenGrid, gPenGridLight, gPenBlack, gPenWhite, gPenBlue, gPenNeedle, gPenDial, gPenThreshold;
extern plat::Hfont gFontVertical, gFontTitle, gFontSmall;

// Creates the palette in its order: brushes, pens, fonts.
void CreatePalette();
