// Window centring; see window_placement.h. Halves are integer divisions.
#include "app/window_placement.h"

#include "app/main_window.h"
#include "platform/ui/window.h"

namespace {

constexpr uint32_t MOVE_ONLY = plat::SWP_NOSIZE | plat::SWP_NOZORDER | plat::SWP_NOACTIVATE;

}  // namespace

void CenterWindowOnScreen(plat::Hwnd window) {
    plat::Rect r;
    plat::GetWindowRect(window, &r);
    int left = plat::GetSystemMetrics(plat::SM_CXSCREEN) / 2 - (r.right - r.left) / 2;
    int top = plat::GetSystemMetrics(plat::SM_CYSCREEN) / 2 - (r.bottom - r.top) / 2;
    plat::SetWindowPos(window, nullptr, left, top, 0, 0, MOVE_ONLY);
}

// Once the main window is gone (a save offered at exit) the screen takes its place.
void CenterWindowOnMain(plat::Hwnd window) {
    plat::Rect m{}, r{};
    if (!plat::GetWindowRect(gMainWindow, &m)) return CenterWindowOnScreen(window);
    plat::GetWindowRect(window, &r);
    int left = (m.left + m.right) / 2 - (r.right - r.left) / 2;
    int top = (m.top + m.bottom) / 2 - (r.bottom - r.top) / 2;
    plat::SetWindowPos(window, nullptr, left, top, 0, 0, MOVE_ONLY);
}
