// The dashboard's whole paint (nine gauges, 800 x 678) as the connection tick asks
// for it, over the previous picture ("erase_count:0") and cleared first, as it is
// after a page switch ("erase_count:1"), beside a window of the same size whose paint
// only fills its surface ("x_fill": the paint's cost as a multiple of that fill).
// Between two paints the frame changes, as it does between two ticks, and the fill
// changes its colour, so both have something to show. The dashboard repaints at
// every 20-ms tick, so its goal is at most 1/40 of the tick ("tick_share" at most
// 0.025, 0.5 ms). The connected program on page 11 is a case of bench/app.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "app/services/page_state.h"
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
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

plat::Hbrush sFillBrushes[2];
int sPaints = 0;

intptr_t FillProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != plat::WM_PAINT) return plat::DefWindowProc(hwnd, message, wParam, lParam);
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    plat::Rect all{0, 0, kWidth, kHeight};
    plat::FillRect(ps.dc, &all, sFillBrushes[sPaints++ % 2]);
    plat::EndPaint(hwnd, &ps);
    return 0;
}

void Register(const char* name, plat::WndProc proc) {
    plat::WndClass wc{};
    wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW | plat::CS_DBLCLKS;
    wc.proc = proc;
    wc.background = plat::CreateSolidBrush(0xFFFFFF);
    wc.className = name;
    plat::RegisterClass(&wc);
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

struct Windows {
    plat::Hwnd frame, dash, fill;
};

const Windows& PaintWindows() {
    static Windows w = [] {
        CreatePalette();
        sFillBrushes[0] = plat::CreateSolidBrush(0x405060);
        sFillBrushes[1] = plat::CreateSolidBrush(0x506070);
        Register("BENCHFRAME", plat::DefWindowProc);
        Register("DASHVIEWER", DashViewerWndProc);
        Register("BENCHFILL", FillProc);
        Windows made{};
        made.frame = plat::CreateWindow("BENCHFRAME", "bench", plat::WS_OVERLAPPEDWINDOW, 0, 0, 1640, 720, nullptr,
                                        nullptr, nullptr, nullptr);
        uint32_t child = plat::WS_CHILD | plat::WS_VISIBLE;
        made.dash =
            plat::CreateWindow("DASHVIEWER", "", child, 10, 20, kWidth, kHeight, made.frame, nullptr, nullptr, nullptr);
        made.fill =
            plat::CreateWindow("BENCHFILL", "", child, 820, 20, kWidth, kHeight, made.frame, nullptr, nullptr, nullptr);
        plat::ShowWindow(made.frame, plat::SW_SHOW);
        plat::UpdateWindow(made.frame);
        plat::PumpMessages();
        MakeLiveFrame();
        return made;
    }();
    return w;
}

// One paint as the program's redraw asks for it: invalid without erase, painted now.
void PaintOnce(plat::Hwnd hwnd) {
    plat::InvalidateRect(hwnd, nullptr, 0);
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

void PaintDashboard(plat::Hwnd dash) {
    NextFrame();
    PaintOnce(dash);
}

template <typename Work>
double SecondsOf(Work work, int repeats) {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return Seconds(start) / repeats;
}

// state.range(0): the erase counter during the paints (0: over the old picture,
// 1: the whole window cleared first).
void BM_DashboardPaint(benchmark::State& state) {
    const Windows& w = PaintWindows();
    gEraseCount = static_cast<int>(state.range(0));
    for (auto _ : state) PaintDashboard(w.dash);
    double fill = SecondsOf([&] { PaintOnce(w.fill); }, 200);
    double paint = SecondsOf([&] { PaintDashboard(w.dash); }, 200);
    state.counters["tick_share"] = paint / kTickSeconds;
    state.counters["x_fill"] = paint / fill;
    state.counters["fill_ms"] = fill * 1000.0;
    state.counters["paint_ms"] = paint * 1000.0;
    gEraseCount = 0;
}

}  // namespace

BENCHMARK(BM_DashboardPaint)->Arg(0)->Arg(1)->ArgName("erase_count")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat::StartApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
