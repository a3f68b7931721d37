// The About box: dialog 103 with the program's icon, its name and version, and OK.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

// 1 for the messages it handles: WM_INITDIALOG (the default button takes the focus)
// and WM_COMMAND of OK (Enter) or Cancel (Esc, the close box), which end the dialog.
intptr_t AboutDlgProc(plat::Hwnd dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Shows the About box modally, owned by the main window, until OK or Cancel.
void ShowAboutBox();
