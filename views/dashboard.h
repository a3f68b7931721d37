// The dashboard of page 11, window class "DASHVIEWER": the live values of the last
// polled frame as nine dial gauges. The page has no input of its own; it repaints
// whenever the live-value panel is refreshed while it is the page shown, that is on
// every connected tick. It paints over its previous picture and lets the background
// be erased only while the erase counter allows it.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/ui/types.h"

intptr_t DashViewerWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

// One gauge in the rectangle left, top, width x height: the rectangle filled with
// the selected brush, a dial of radius width / 2, the name, divisions + 1 ticks with
// their labels ("%d" after truncation for kind 'i', "%1.1f" for 'f') in the selected
// font and alignment, and the needle of the value, not clamped to min..max.
void DrawGauge(plat::Hdc dc, int left, int top, int width, int height, float value, float min, float max,
               const char* name, char kind, int divisions);
