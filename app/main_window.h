// The main window: its construction at start-up (port scan, start-up values, the
// configuration files, palette, page buttons, live-value panel, status lines,
// "Connect", the pages, the off-screen surface and the two timers) and its title.
#pragma once

#include "window_state/page_numbers.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/types.h"

constexpr int LIVE_VALUE_COUNT = 12;
constexpr uintptr_t TIMER_CONNECTION_TICK = 1;     // every 20 ms
constexpr uintptr_t TIMER_READ_PAGE_CONTROLS = 2;  // every 1000 ms

extern plat::Hwnd gMainWindow;
// gPageButton[p] is page p's button; page 9 has none (its entry and entry 0 stay 0).
extern plat::Hwnd gPageButton[PAGE_COUNT + 1];
extern plat::Hwnd gLiveValueControls[LIVE_VALUE_COUNT];
extern plat::Hwnd gConnectionLine, gActivityLine;
extern plat::Hwnd gConnectButton;
extern plat::Hinstance gInstance;

// 1 when the main window exists, 0 when it could not be created.
int CreateMainWindow(plat::Hinstance instance, int showCommand);

// Starts timer 1 (the connection tick, 20 ms) and timer 2 (the page reader,
// 1,000 ms), or starts them again after the live recording stopped them.
void StartTimers();

// The title becomes "Corvane 6.01    " followed by the text (none: the prefix alone),
// cut to 255 characters.
void SetTitleStatus(const char* text);
