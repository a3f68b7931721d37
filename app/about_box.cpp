// The About box; see about_box.h.
#include "app/about_box.h"

#include "app/main_window.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "resources/command_ids.h"

intptr_t AboutDlgProc(plat::Hwnd dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == plat::WM_INITDIALOG) return 1;
    if (message != plat::WM_COMMAND) return 0;
    uint16_t id = plat::LOWORD(wParam);
    // A command from any other control returns 0 and leaves the dialog open.
    if (id != plat::IDOK && id != plat::IDCANCEL) return 0;
    // The button's identifier becomes DialogBox's return value, which ShowAboutBox does not use.
    plat::EndDialog(dialog, id);
    return 1;
}

void ShowAboutBox() {
    plat::DialogBox(gInstance, IDD_ABOUT, gMainWindow, AboutDlgProc);
}
