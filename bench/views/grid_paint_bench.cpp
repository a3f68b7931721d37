// The e-map editor's whole paint at the size the page gives it (774 x 670, a grid of
// 713 x 485) with a busy picture: every cell a different value, a selection, visited
// cells, live markers and both section graphs. It repaints at every 20-ms tick while
// a unit is connected, so its goal is at most 1/40 of the tick ("tick_share" at most
// 0.025, 0.5 ms). The tick's repaint draws again only the cells whose value or colour
// changed; "full_paint_ms" is a paint of every cell, as after an erase. Beside them,
// in the same run, a window of the same size whose paint only fills its surface
// ("x_fill": the repaint's cost as a multiple of that fill).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "window_state/page_state.h"
#include "bench_windows.h"
#include "link/packets.h"
#include "model/calibration.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"
#include "views/grid_editors.h"
#include "views/palette.h"

namespace {

constexpr double kTickSeconds = 0.020;
constexpr int kWidth = 774, kHeight = 670;

// A picture with something in every part the paint draws.
void MakeBusyPicture() {
    gHeader.MAP_00V = 1024;
    gHeader.MAP_05V = 573;
    gHeader.MAP_LO = 410;
    gHeader.MAP_HI = 2703;
    gHeader.MAP_UNITS = 1;
    for (int i = 0; i < MAP_CELLS; i++) gEMap[i] = static_cast<int16_t>((i * 37) % 4096);
    for (int r = 4; r < 9; r++)
        for (int c = 6; c < 10; c++) MarkVisitedCell(r, c);
    gAnchorCol = 6;
    gAnchorRow = 7;
    gCursorCol = 8;
    gCursorRow = 9;
    gLiveFrame.rpm = 3120;
    gLiveFrame.mapRaw = 1500;
}

const BenchPair& BenchWindows() {
    static BenchPair w = [] {
        CreatePalette();
        BenchPair made = CreateBenchPair("MAPEDIT", MapEditWndProc, 0xB0B0B0, kWidth, kHeight);
        MakeBusyPicture();
        return made;
    }();
    return w;
}

// One paint as the program's redraw asks for it: invalid without erase, painted now.
void PaintOnce(plat::Hwnd hwnd) {
    plat::InvalidateRect(hwnd, nullptr, 0);
    plat::UpdateWindow(hwnd);
}

template <typename Work>
double SecondsOf(Work work, int repeats) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void BM_MapEditPaint(benchmark::State& state) {
    const BenchPair& w = BenchWindows();
    for (auto _ : state) PaintOnce(w.view);
    double fill = SecondsOf([&] { PaintOnce(w.fill); }, 200);
    double paint = SecondsOf([&] { PaintOnce(w.view); }, 200);
    double full = SecondsOf(
        [&] {
            plat::ReleaseDC(w.view, plat::GetDC(w.view));  // the image may have changed: every cell
            PaintOnce(w.view);
        },
        200);
    state.counters["full_paint_ms"] = full * 1000.0;
    state.counters["tick_share"] = paint / kTickSeconds;
    state.counters["x_fill"] = paint / fill;
    state.counters["fill_ms"] = fill * 1000.0;
    state.counters["paint_ms"] = paint * 1000.0;
}

// The tick's repaint as a connected unit gives it: the live markers move at every
// tick, and every tenth tick the traced selection moves a row.
void BM_MapEditTick(benchmark::State& state) {
    const BenchPair& w = BenchWindows();
    int tick = 0;
    auto step = [&] {
        tick++;
        gLiveFrame.rpm = static_cast<int16_t>(800 + (tick * 37) % 6000);
        gLiveFrame.mapRaw = static_cast<int16_t>(500 + (tick * 53) % 2000);
        if (tick % 10 == 0) gCursorRow = gAnchorRow = (tick / 10) % 24;
        PaintOnce(w.view);
    };
    for (auto _ : state) step();
    double fill = SecondsOf([&] { PaintOnce(w.fill); }, 200);
    double paint = SecondsOf(step, 500);
    state.counters["tick_share"] = paint / kTickSeconds;
    state.counters["x_fill"] = paint / fill;
    state.counters["paint_ms"] = paint * 1000.0;
}

}  // namespace

BENCHMARK(BM_MapEditPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapEditTick)->Unit(benchmark::kMillisecond);
