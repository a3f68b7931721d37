#include "bench_windows.h"

#include "platform/gdi/painting.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"

plat::Hbrush gFillBrushes[2];

namespace {
int sFillPaints = 0;
}

void RegisterBenchClass(const char* name, plat::WndProc proc, uint32_t background) {
    plat::WndClass wc{};
    wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW | plat::CS_DBLCLKS;
    wc.proc = proc;
    wc.background = plat::CreateSolidBrush(background);
    wc.className = name;
    plat::RegisterClass(&wc);
}

intptr_t FillWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != plat::WM_PAINT) return plat::DefWindowProc(hwnd, message, wParam, lParam);
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    plat::Rect all{};
    plat::GetClientRect(hwnd, &all);
    plat::FillRect(ps.dc, &all, gFillBrushes[sFillPaints++ % 2]);
    plat::EndPaint(hwnd, &ps);
    return 0;
}
