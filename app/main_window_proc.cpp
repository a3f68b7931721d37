// The main window's procedure; see main_window_proc.h.
#include "app/main_window_proc.h"

#include "app/cell_entry.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/page_switching.h"
#include "window_state/page_state.h"
#include "app/setting_pages.h"
#include "link/connection_tick.h"
#include "platform/gdi/painting.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"

namespace {

void OnTimer(uintptr_t id) {
    if (id == TIMER_CONNECTION_TICK) ConnectionTick();
    if (id == TIMER_READ_PAGE_CONTROLS && !gAutomapOn) ReadCurrentPageControls();
}

// A click on a page button (page 9 has none) or "Connect".
void OnButtonClicked(intptr_t control) {
    for (int page = 1; page <= PAGE_COUNT; page++) {
        if (gPageButton[page] && control == reinterpret_cast<intptr_t>(gPageButton[page])) {
            SwitchPage(page);
            return;
        }
    }
    if (control == reinterpret_cast<intptr_t>(gConnectButton)) {
        ConnectLink();
        FocusMainWindow();
    }
}

void OnPaint(plat::Hwnd hwnd) {
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    plat::EndPaint(hwnd, &ps);
}

// Buttons carry no identifier: after their handles are compared, the identifier 0
// of a click finds no command and goes to default processing.
int OnCommand(uintptr_t wParam, intptr_t lParam) {
    if (plat::HIWORD(wParam) == plat::BN_CLICKED && lParam != 0) OnButtonClicked(lParam);
    return RunCommand(plat::LOWORD(wParam));
}

}  // namespace

intptr_t MainWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case plat::WM_DESTROY:  // "E&xit" and the close box end here alike; what the page shows is saved
        ReadCurrentPageControls();
        plat::PostQuitMessage(0);
        return 0;
    case plat::WM_PAINT:  // the main window's grey comes from its erase
        OnPaint(hwnd);
        return 0;
    case plat::WM_KEYDOWN:  // only keys no accelerator took reach here
        if (!IsCellEntryKey(wParam)) break;
        EnterCellByKey(wParam, lParam);
        return 0;
    case plat::WM_TIMER: OnTimer(wParam); return 0;
    case plat::WM_COMMAND:
        if (OnCommand(wParam, lParam)) return 0;
        break;
    default: break;
    }
    return plat::DefWindowProc(hwnd, message, wParam, lParam);
}
