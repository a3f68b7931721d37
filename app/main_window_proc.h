// The main window's procedure: its timers, its page buttons and "Connect".
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

intptr_t MainWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
