// Centring windows: the main window on the screen, a dialog on the main window.
#pragma once

#include "platform/ui/types.h"

void CenterWindowOnScreen(plat::Hwnd window);
void CenterWindowOnMain(plat::Hwnd window);
