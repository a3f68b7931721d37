// The dashboard's paint beside a window of the same size whose paint only fills its
// surface ("x_fill": the paint's cost as a multiple of that fill), in three cases:
// - "over_shown": as the connection tick asks for it, over the previous picture,
//   which the paint finds as it left it (it draws again only the needles that moved);
// - "whole": the whole dashboard drawn over the previous picture, as after anything
//   else changed the window's image (here an erase request that the erase counter
//   at zero answers without erasing);
// - "cleared": the tick's paint while the erase counter is above zero (after a page
//   switch or a profile load), which clears the window first, over its own picture.
// Between two paints the frame changes, as it does between two ticks, and the fill
// changes its colour, so both have something to show. The dashboard repaints at
// every 20-ms tick, so its goal is at most 1/40 of the tick ("tick_share" at most
// 0.025, 0.5 ms), the whole paint included. The connected program on page 11 is a case of
// bench/app.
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
#include "views/dashboard.h"
#include "views/palette.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTickSeconds = 0.020;
constexpr int kWidth = 800, kHeight = 678;
int sPaints = 0;  // paints of the dashboard, for a frame that moves back and forth

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// A frame with every needle somewhere on its scale.
void MakeLiveFrame() {
    gHeader.MAP_00V = 1024;
    gHeader.MAP_05V = 573;
    gHeader.THROTTLE_LO = 410;
    gHeader.THROTTLE_HI = 3686;
    gHeader.AFR_0V = 735;
    gHeader.AFR_5V = 2205;
    for (int i = 0; i < IAT_POINTS; i++) gSensors.iatCalibration[i] = static_cast<int16_t>(150 - 6 * i);
    gLiveFrame.rpm = 3120;
    gLiveFrame.speed = 87;
    gLiveFrame.mapRaw = 1500;
    gLiveFrame.mafInRaw = 1800;
    gLiveFrame.mafOutRaw = 2100;
    gLiveFrame.throttleRaw = 1600;
    gLiveFrame.iatRaw = 1200;
    gLiveFrame.afrRaw = 1700;
    gLiveFrame.injDuty = 43;
}

const BenchPair& PaintWindows() {
    static BenchPair w = [] {
        CreatePalette();
        BenchPair made = CreateBenchPair("DASHVIEWER", DashViewerWndProc, 0xFFFFFF, kWidth, kHeight);
        MakeLiveFrame();
        return made;
    }();
    return w;
}

// One paint as the program's redraw asks for it: invalid, painted now.
void PaintOnce(plat::Hwnd hwnd, int erase = 0) {
    plat::InvalidateRect(hwnd, nullptr, erase);
    plat::UpdateWindow(hwnd);
}

// The next tick's frame: every needle a little further or back.
void NextFrame() {
    int step = sPaints++ % 2 == 0 ? 1 : -1;
    gLiveFrame.rpm = static_cast<int16_t>(gLiveFrame.rpm + 150 * step);
    gLiveFrame.speed = static_cast<int16_t>(gLiveFrame.speed + 5 * step);
    gLiveFrame.mapRaw = static_cast<int16_t>(gLiveFrame.mapRaw + 60 * step);
    gLiveFrame.mafInRaw = static_cast<int16_t>(gLiveFrame.mafInRaw + 80 * step);
    gLiveFrame.mafOutRaw = static_cast<int16_t>(gLiveFrame.mafOutRaw + 80 * step);
    gLiveFrame.throttleRaw = static_cast<int16_t>(gLiveFrame.throttleRaw + 90 * step);
    gLiveFrame.iatRaw = static_cast<int16_t>(gLiveFrame.iatRaw + 100 * step);
    gLiveFrame.afrRaw = static_cast<int16_t>(gLiveFrame.afrRaw + 120 * step);
    gLiveFrame.injDuty = static_cast<uint8_t>(gLiveFrame.injDuty + 4 * step);
}

enum PaintCase { OVER_SHOWN, WHOLE, CLEARED };

void PaintDashboard(plat::Hwnd dash, PaintCase paintCase) {
    NextFrame();
    gEraseCount = paintCase == CLEARED ? 1 : 0;
    PaintOnce(dash, paintCase == WHOLE ? 1 : 0);
}

template <typename Work>
double SecondsOf(Work work, int repeats) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return Seconds(start) / repeats;
}

void BM_DashboardPaint(benchmark::State& state, PaintCase paintCase) {
    const BenchPair& w = PaintWindows();
    for (auto _ : state) PaintDashboard(w.view, paintCase);
    double fill = SecondsOf([&] { PaintOnce(w.fill); }, 200);
    double paint = SecondsOf([&] { PaintDashboard(w.view, paintCase); }, 200);
    state.counters["tick_share"] = paint / kTickSeconds;
    state.counters["x_fill"] = paint / fill;
    state.counters["fill_ms"] = fill * 1000.0;
    state.counters["paint_ms"] = paint * 1000.0;
    gEraseCount = 0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_DashboardPaint, over_shown, OVER_SHOWN)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DashboardPaint, whole, WHOLE)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DashboardPaint, cleared, CLEARED)->Unit(benchmark::kMillisecond);
