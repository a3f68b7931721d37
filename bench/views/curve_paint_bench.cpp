// The curve pages' repaint as the program's redraw does it: both windows of a page
// invalidated without erase and painted at once, at the sizes the page gives them,
// with a busy picture (curves over the whole scale, a selection, the cursor, the
// live marker). Page 4 repaints at every 20-ms tick while a unit is connected, so
// its goal is at most 1/40 of the tick ("tick_share" at most 0.025, 0.5 ms); pages
// 5 (the 257-point reverse table) and 6 repaint after each key. Beside them, in the
// same run, windows of the same sizes whose paint only fills their surface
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
#include "views/curve_editors.h"
#include "views/palette.h"

namespace {

constexpr double kTickSeconds = 0.020;
constexpr int kWidth = 774, kHalfHeight = 320, kKnockHeight = 650;

void MakeBusyPicture() {
    for (int j = 0; j < IAT_POINTS; j++) {
        gSensors.iatCalibration[j] = static_cast<int16_t>(140 - 6 * j);
        gSensors.iatCorrection[j] = static_cast<int16_t>((j * 7) % 90 - 45);
        gSensors.mafCalibration[j] = static_cast<uint16_t>(j * j * 32);
    }
    for (int j = 0; j < KNOCK_POINTS; j++) gSensors.knockCalibration[j] = static_cast<int16_t>(600 + 150 * j);
    BuildMafReverseTable();
    gCurveAnchor = 6;
    gCurvePos = 14;
    gLiveFrame.iatRaw = 1800;
}

// A page: its container and the windows in it.
struct Page {
    plat::Hwnd container;
    plat::Hwnd windows[2];
};

plat::Hwnd Child(const char* className, plat::Hwnd parent, int x, int y, int height) {
    return plat::CreateWindow(className, "", plat::WS_CHILD | plat::WS_VISIBLE, x, y, kWidth, height, parent, nullptr,
                              nullptr, nullptr);
}

// Two windows, one above the other as on pages 4 and 5, or one as on page 6.
Page MakePage(plat::Hwnd frame, int x, const char* upper, const char* lower) {
    Page page{};
    page.container = Child("BENCHPAGE", frame, x, 0, 690);
    page.windows[0] = Child(upper, page.container, 10, 30, lower ? kHalfHeight : kKnockHeight);
    if (lower) page.windows[1] = Child(lower, page.container, 10, 350, kHalfHeight);
    return page;
}

struct Pages {
    Page temperature, maf, knock, fillTwo, fillOne;
};

const Pages& BenchPages() {
    static Pages pages = [] {
        CreatePalette();
        gFillBrushes[0] = plat::CreateSolidBrush(0x405060);
        gFillBrushes[1] = plat::CreateSolidBrush(0x506070);
        RegisterBenchClass("BENCHFRAME", plat::DefWindowProc, 0xB0B0B0);
        RegisterBenchClass("BENCHPAGE", plat::DefWindowProc, 0xB0B0B0);
        RegisterBenchClass("TEMPCALIBRATION", TempCalibrationWndProc, 0xB0B0B0);
        RegisterBenchClass("TEMPCORRECTION", TempCorrectionWndProc, 0xB0B0B0);
        RegisterBenchClass("MAFCALIBRATION", MafCalibrationWndProc, 0xB0B0B0);
        RegisterBenchClass("MAFREVERSE", MafReverseWndProc, 0xB0B0B0);
        RegisterBenchClass("KNOCKCALIBRATION", KnockCalibrationWndProc, 0xB0B0B0);
        RegisterBenchClass("BENCHFILL", FillWndProc, 0xB0B0B0);
        plat::Hwnd frame = plat::CreateWindow("BENCHFRAME", "bench", plat::WS_OVERLAPPEDWINDOW, 0, 0, 4100, 700,
                                              nullptr, nullptr, nullptr, nullptr);
        Pages made{};
        made.temperature = MakePage(frame, 0, "TEMPCALIBRATION", "TEMPCORRECTION");
        made.maf = MakePage(frame, 800, "MAFCALIBRATION", "MAFREVERSE");
        made.knock = MakePage(frame, 1600, "KNOCKCALIBRATION", nullptr);
        made.fillTwo = MakePage(frame, 2400, "BENCHFILL", "BENCHFILL");
        made.fillOne = MakePage(frame, 3200, "BENCHFILL", nullptr);
        plat::ShowWindow(frame, plat::SW_SHOW);
        plat::UpdateWindow(frame);
        plat::PumpMessages();
        MakeBusyPicture();
        return made;
    }();
    return pages;
}

// As RedrawCurrentPage: the container and its windows invalid without erase, then
// painted now.
void RedrawPage(const Page& page) {
    plat::InvalidateRect(page.container, nullptr, 0);
    for (plat::Hwnd w : page.windows)
        if (w) plat::InvalidateRect(w, nullptr, 0);
    plat::UpdateWindow(page.container);
}

template <typename Work>
double SecondsOf(Work work, int repeats) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void MeasurePage(benchmark::State& state, const Page& page, const Page& fill) {
    for (auto _ : state) RedrawPage(page);
    double fillSeconds = SecondsOf([&] { RedrawPage(fill); }, 300);
    double paintSeconds = SecondsOf([&] { RedrawPage(page); }, 300);
    state.counters["tick_share"] = paintSeconds / kTickSeconds;
    state.counters["x_fill"] = paintSeconds / fillSeconds;
    state.counters["fill_ms"] = fillSeconds * 1000.0;
    state.counters["paint_ms"] = paintSeconds * 1000.0;
}

void BM_TempCorrectionPageRepaint(benchmark::State& state) {
    MeasurePage(state, BenchPages().temperature, BenchPages().fillTwo);
}

void BM_MafCalibrationPageRepaint(benchmark::State& state) {
    MeasurePage(state, BenchPages().maf, BenchPages().fillTwo);
}

void BM_KnockCalibrationPageRepaint(benchmark::State& state) {
    MeasurePage(state, BenchPages().knock, BenchPages().fillOne);
}

}  // namespace

BENCHMARK(BM_TempCorrectionPageRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MafCalibrationPageRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KnockCalibrationPageRepaint)->Unit(benchmark::kMillisecond);
