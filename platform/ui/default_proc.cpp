// The default window procedure: what a window does with a message its own
// procedure leaves.
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/gdi/painting.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// Fills the whole client area with the class's background brush and gives 1 (erased); with no
// class or no brush it gives 0 and leaves the area untouched.
intptr_t EraseWithClassBackground(Window* window, uintptr_t wParam) {
    auto dc = reinterpret_cast<Hdc>(wParam);
    if (window->cls == nullptr || window->cls->data.background == nullptr) return 0;
    Rect client{};
    GetClientRect(window->handle, &client);
    FillRect(dc, &client, window->cls->data.background);
    return 1;
}

// Copies at most size - 1 bytes and always ends them with a terminator; gives the count without
// it. For example, text "Hello" with size 4 copies "Hel" and gives 3. Size 0 writes nothing.
intptr_t CopyWindowText(const Window* window, uintptr_t size, intptr_t lParam) {
    auto* out = reinterpret_cast<char*>(lParam);
    if (out == nullptr || size == 0) return 0;
    size_t n = std::min(window->text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, window->text.data(), n);
    out[n] = '\0';
    return static_cast<intptr_t>(n);
}

// Activates the menu bar's first action; a window without a menu bar, or with an empty one, is
// left alone.
void OpenMenuBar(Window* window) {
    if (window->menuBar == nullptr || window->menuBar->actions().isEmpty()) return;
    window->menuBar->setActiveAction(window->menuBar->actions().first());
}

}  // namespace

intptr_t DefWindowProc(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    switch (message) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_ERASEBKGND: return EraseWithClassBackground(window, wParam);
    case WM_PAINT: {
        PaintStruct paint{};
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ACTIVATE:
        // Only activation gives the focus; ActivateOwner's WM_ACTIVATE relies on this default.
        if (wParam != WA_INACTIVE) SetFocus(hwnd);
        return 0;
    case WM_SETTEXT:
        // A null lParam clears the text to empty.
        window->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
        if (window->frame != nullptr) window->frame->setWindowTitle(FromLatin1(window->text.c_str()));
        return 1;
    case WM_GETTEXT: return CopyWindowText(window, wParam, lParam);
    // Excludes the terminator, so a WM_GETTEXT buffer needs this plus 1.
    case WM_GETTEXTLENGTH: return static_cast<intptr_t>(window->text.size());
    case WM_SETFONT: window->font = reinterpret_cast<Hfont>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<intptr_t>(window->font);
    case WM_SETREDRAW: SetRedraw(window, wParam != 0); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_F10) OpenMenuBar(window);
        return 0;
    default: return 0;
    }
}

}  // namespace plat
