// What the window benchmarks share: their start under the offscreen platform (the
// main() in offscreen_main.cpp), window classes registered in one call, and the plain
// fill that is their reference.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/ui/window.h"

// Registers a class with double clicks and redraw on resize, its background a solid
// colour.
void RegisterBenchClass(const char* name, plat::WndProc proc, uint32_t background);

// The reference paint: its client area filled with gFillBrushes[0] and [1] in turn,
// two colours, so that every paint writes every pixel (a fill over its own colour
// writes nothing).
extern plat::Hbrush gFillBrushes[2];
intptr_t FillWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A shown frame holding a window of the measured class and, beside it, a reference
// fill window of the same size (the fill's two colours made here).
struct BenchPair {
    plat::Hwnd frame, view, fill;
};
BenchPair CreateBenchPair(const char* className, plat::WndProc proc, uint32_t background, int width, int height);
