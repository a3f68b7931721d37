/*
 * Sets up the window pair the window benchmarks time. It registers three classes with one
 * background and makes a frame wide enough for two children side by side: the measured view and a
 * fill window whose paint switches between two brushes, so each repaint changes every pixel.
 * CreateBenchPair makes the brushes before it creates any window, so gFillBrushes is set before
 * the fill window first paints.
 */
#include "bench_windows.h"

#include "platform/gdi/painting.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/test_drivers.h"

plat::Hbrush gFillBrushes[2];

namespace {
// Counts the fill window's paints. Its parity picks the brush, so the first paint uses [0], the
// second [1], the third [0] again.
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
    // Any other message gets the platform's default handling.
    if (message != plat::WM_PAINT) return plat::DefWindowProc(hwnd, message, wParam, lParam);
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    plat::Rect all{};
    plat::GetClientRect(hwnd, &all);
    plat::FillRect(ps.dc, &all, gFillBrushes[sFillPaints++ % 2]);
    plat::EndPaint(hwnd, &ps);
    return 0;
}

BenchPair CreateBenchPair(const char* className, plat::WndProc proc, uint32_t background, int width, int height) {
    gFillBrushes[0] = plat::CreateSolidBrush(0x405060);
    gFillBrushes[1] = plat::CreateSolidBrush(0x506070);
    RegisterBenchClass("BENCHFRAME", plat::DefWindowProc, background);
    RegisterBenchClass(className, proc, background);
    RegisterBenchClass("BENCHFILL", FillWndProc, background);
    BenchPair made{};
    // The frame is 2 * width + 40 wide. The view sits at x = 10 and the fill at x = width + 20, so
    // width 180 gives a 400-wide frame with the fill spanning 200 to 380.
    made.frame = plat::CreateWindow("BENCHFRAME", "bench", plat::WS_OVERLAPPEDWINDOW, 0, 0, 2 * width + 40, height + 80,
                                    nullptr, nullptr, nullptr, nullptr);
    uint32_t child = plat::WS_CHILD | plat::WS_VISIBLE;
    made.view = plat::CreateWindow(className, "", child, 10, 20, width, height, made.frame, nullptr, nullptr, nullptr);
    made.fill = plat::CreateWindow("BENCHFILL", "", child, width + 20, 20, width, height, made.frame, nullptr, nullptr,
                                   nullptr);
    plat::ShowWindow(made.frame, plat::SW_SHOW);
    plat::UpdateWindow(made.frame);
    // Lets the first paints finish here, so they don't land inside a measurement.
    plat::PumpMessages();
    return made;
}
