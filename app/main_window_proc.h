// The main window's procedure: its timers, the page buttons and "Connect", the
// commands of the menu and the accelerator tables, and the digit and Delete keys
// that open the cell edit box.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

intptr_t MainWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
