// The drawing palette; see palette.h.
#include "views/palette.h"

#include "views/log_view_releases.h"

plat::Hbrush gBrushPanel, gBrushWhite, gBrushYellow, gBrushSwitchBar;
plat::Hpen gPenGrid, gPenGridLight, gPenBlack, gPenWhite, gPenBlue, gPenNeedle, gPenDial, gPenThreshold;
plat::Hfont gFontVertical, gFontTitle, gFontSmall;

namespace {

constexpr uint32_t ANSI_CHARSET = 0;
constexpr uint32_t OUT_RASTER_PRECIS = 6;
constexpr uint32_t FAMILY_ROMAN = 0x10;

// Upright, extra-light "Arial" with its height as the cell height.
plat::Hfont ArialFont(int height, int width, int escapement) {
    return plat::CreateFont(height, width, escapement, escapement, plat::FW_EXTRALIGHT, 0, 0, 0, ANSI_CHARSET,
                            OUT_RASTER_PRECIS, 0, 0, FAMILY_ROMAN, "Arial");
}

}  // namespace

void CreatePalette() {
    gBrushPanel = plat::CreateSolidBrush(0xB0B0B0);
    gBrushWhite = plat::CreateSolidBrush(0xFFFFFF);
    gBrushYellow = plat::CreateSolidBrush(0x00FFFF);
    gPenGrid = plat::CreatePen(plat::PS_SOLID, 0, 0x787878);
    gPenGridLight = plat::CreatePen(plat::PS_SOLID, 0, 0x909090);
    gPenBlack = plat::CreatePen(plat::PS_SOLID, 0, 0x000000);
    gPenWhite = plat::CreatePen(plat::PS_SOLID, 0, 0xFFFFFF);
    gPenBlue = plat::CreatePen(plat::PS_SOLID, 0, 0xFF0000);
    gPenNeedle = plat::CreatePen(plat::PS_SOLID, 3, 0x0000FF);
    gPenDial = plat::CreatePen(plat::PS_SOLID, 2, 0x000000);
    // The earlier releases' log plots: the switched-output bars in the release's
    // colour, the knock threshold line of 4.03 in red.
    gBrushSwitchBar = plat::CreateSolidBrush(LogViewReleaseNow().switchBarColour);
    gPenThreshold = plat::CreatePen(plat::PS_SOLID, 0, 0x0000FF);
    gFontVertical = ArialFont(16, 10, 900);
    gFontTitle = ArialFont(16, 10, 0);
    gFontSmall = ArialFont(15, 6, 0);
}
