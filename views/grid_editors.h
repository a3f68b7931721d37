// The four grid editors, one window class each: "MAPEDIT" (the MAF-output map,
// page 2), "MAFEDIT" (the fuel-correction map, page 3), "METHEDIT" (the
// water/methanol map, page 7) and "BOOSTEDIT" (the wastegate-duty map, page 9).
// They paint their table, move the shared grid cursor and anchor with the mouse,
// open the in-place edit box over the cursor cell and, in the first two, offer the
// local map menu and the Trace and automapping buttons. They keep no state of their
// own: everything comes from the model and the shared page state.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

// The editor windows and the buttons inside the e-map and fuel-correction grids,
// created by the page builder.
extern plat::Hwnd gMapEditWnd, gMafEditWnd, gMethEditWnd, gBoostEditWnd;
extern plat::Hwnd gAutomapButton, gMapTraceButton, gFuelTraceButton;

// The open in-place edit box, or 0.
extern plat::Hwnd gEditBox;

intptr_t MapEditWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t MafEditWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t MethEditWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t BoostEditWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
