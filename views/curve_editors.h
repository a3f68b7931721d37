// The five curve windows, one window class each: "KNOCKCALIBRATION" (the knock
// thresholds, page 6), "TEMPCALIBRATION" and "TEMPCORRECTION" (the IAT calibration
// above the IAT fuel correction, page 4), "MAFCALIBRATION" and "MAFREVERSE" (the MAF
// calibration above its derived reverse table, page 5). Each draws its curve over a
// labelled grid with the curve selection in white, a yellow square on the cursor
// point and a caption reading out that point. They take no keys: the main window's
// commands move the cursor and step the values, then redraw the page. A click in one
// of the temperature windows chooses which of the two curves the keys edit.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

intptr_t KnockCalibrationWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t TempCalibrationWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t TempCorrectionWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t MafCalibrationWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t MafReverseWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
