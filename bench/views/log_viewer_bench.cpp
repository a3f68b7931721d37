// The log viewer's whole repaint of a full log (60,000 records) with all sixteen plotted
// channels shown and a selection band, as a drag repaints it at every mouse move:
// the off-screen paint of every record of every plot and the copy to the window.
// Beside it, in the same run, Qt's own painter drawing the same number of segments
// into an image of the viewer's size without antialiasing: sixteen polylines of
// 60,000 points at the viewer's columns, each curve scaled into its 21-pixel plot.
// Goals: "x_qt" (the repaint over Qt's polylines) at most 0.5, and "frame_share"
// (the repaint over half a 60 Hz frame, 8.3 ms) at most 1.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/services/ui_hooks.h"
#include "logging/log_channels.h"
#include "logging/log_records.h"
#include "logging/log_view_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"
#include "views/log_viewer.h"
#include "views/palette.h"

namespace {

constexpr double kHalfFrameSeconds = 1.0 / 120.0;
constexpr int kViewW = 800, kViewH = 678, kPlotW = 740, kBand = 41, kPlotH = 21;

plat::Hwnd sViewer;

// A drive: every field moving, so that the curves climb and fall all the time.
void FillFullLog() {
    for (int i = 0; i < LOG_CAPACITY; i++) {
        double t = i * 0.01;
        LogRecord& r = gLogRecords[i];
        r = LogRecord{};
        r.rpm = 3000 + static_cast<int>(2000 * std::sin(t) + 600 * std::sin(t * 7.3));
        r.speed = 60 + static_cast<int>(40 * std::sin(t * 0.3));
        r.boost = static_cast<float>(0.3 + 0.9 * std::sin(t * 1.1));
        r.mafIn = static_cast<float>(2.5 + 1.5 * std::sin(t * 1.7));
        r.mafOut = r.mafIn * 0.97f;
        r.throttle = static_cast<float>(50 + 45 * std::sin(t * 0.9));
        r.temperature = 30 + static_cast<int>(10 * std::sin(t * 0.05));
        r.afr = static_cast<float>(13 + 2 * std::sin(t * 2.3));
        r.injDuty = static_cast<float>(40 + 35 * std::sin(t * 1.3));
        r.wgDuty = static_cast<float>(30 + 25 * std::sin(t * 0.7));
        r.fuelCorr = static_cast<float>(5 * std::sin(t * 0.4));
        r.knock = static_cast<float>(0.5 + 0.4 * std::sin(t * 5.1));
        r.ecuLoad = 100 + static_cast<int>(80 * std::sin(t * 1.2));
        r.ecuIgnition = static_cast<float>(25 + 10 * std::sin(t * 0.8));
    }
    gLogCount = LOG_CAPACITY;
    for (int* flag : {&gShowRpm, &gShowBoost, &gShowThrottle, &gShowMafIn, &gShowMafOut, &gShowTemperature, &gShowAfr,
                      &gShowSpeed, &gShowInjDuty, &gShowWgDuty, &gShowInjPulse, &gShowRpmPerSpeed, &gShowKnock,
                      &gShowFuelCorr, &gShowEcuLoad, &gShowEcuIgnition})
        *flag = 1;
    gLogAnchorX = 200;  // a band over a quarter of the plots, the cursor at its right end
    gLogCursorX = 385;
}

void RepaintViewer() {
    plat::InvalidateRect(sViewer, nullptr, 0);
    plat::UpdateWindow(sViewer);
}

// The viewer as the program builds it: the palette, the 1600 x 1200 back surface and
// an 800 x 678 window of class "LOGVIEWER" in a frame; its redraws paint it at once.
void BuildViewer() {
    if (sViewer != nullptr) return;
    CreatePalette();
    plat::Hdc screen = plat::GetDC(nullptr);
    gBackDc = plat::CreateCompatibleDC(screen);
    plat::SelectObject(gBackDc, plat::CreateCompatibleBitmap(screen, 1600, 1200));
    plat::ReleaseDC(nullptr, screen);
    for (const char* name : {"BENCHFRAME", "LOGVIEWER"}) {
        plat::WndClass wc{};
        wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW | plat::CS_DBLCLKS;
        wc.proc = name[0] == 'L' ? LogViewerWndProc : plat::DefWindowProc;
        wc.background = plat::CreateSolidBrush(0xFFFFFF);
        wc.className = name;
        plat::RegisterClass(&wc);
    }
    plat::Hwnd frame = plat::CreateWindow("BENCHFRAME", "bench", plat::WS_OVERLAPPEDWINDOW, 0, 0, 900, 760, nullptr,
                                          nullptr, nullptr, nullptr);
    sViewer = plat::CreateWindow("LOGVIEWER", "", plat::WS_CHILD | plat::WS_VISIBLE, 0, 0, kViewW, kViewH, frame,
                                 nullptr, nullptr, nullptr);
    plat::ShowWindow(frame, plat::SW_SHOW);
    plat::PumpMessages();
    gRedrawCurrentPageHook = RepaintViewer;
    FillFullLog();
    RepaintViewer();
}

// The reference: each field's curve scaled into its plot, at the viewer's columns.
std::vector<std::vector<QPoint>> ReferenceCurves() {
    auto value = [](const LogRecord& r, int k) -> double {
        const double v[16] = {double(r.rpm),
                              r.boost,
                              r.throttle,
                              r.mafIn,
                              r.mafOut,
                              double(r.temperature),
                              r.afr,
                              double(r.speed),
                              r.injDuty,
                              r.wgDuty,
                              r.injDuty * 1200.0 / r.rpm,
                              double(r.rpm) / r.speed,
                              r.knock,
                              r.fuelCorr,
                              double(r.ecuLoad),
                              r.ecuIgnition};
        return v[k];
    };
    std::vector<std::vector<QPoint>> curves(16);
    for (int k = 0; k < 16; k++) {
        double least = 1e300, largest = -1e300;
        for (int i = 0; i < gLogCount; i++) {
            least = std::min(least, value(gLogRecords[i], k));
            largest = std::max(largest, value(gLogRecords[i], k));
        }
        int top = 10 + kBand * k;
        curves[k].push_back(QPoint(50, top + kPlotH));
        for (int i = 0; i < gLogCount; i++) {
            int p = static_cast<int>((value(gLogRecords[i], k) - least) * kPlotH / (largest - least));
            curves[k].push_back(QPoint(50 + i * kPlotW / gLogCount, top + kPlotH - p));
        }
    }
    return curves;
}

void DrawReference(QImage* image, const std::vector<std::vector<QPoint>>& curves) {
    QPainter painter(image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0, 0, 255), 0));
    for (const std::vector<QPoint>& curve : curves) painter.drawPolyline(curve.data(), static_cast<int>(curve.size()));
}

template <typename Work>
double LeastSecondsOf(Work work, int repeats) {
    double least = 1e9;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        least = std::min(least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return least;
}

void BM_LogViewerFullRepaint(benchmark::State& state) {
    BuildViewer();
    for (auto _ : state) RepaintViewer();
    std::vector<std::vector<QPoint>> curves = ReferenceCurves();
    QImage image(kViewW, kViewH + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    // In turns, so that a busy moment of the machine falls on both.
    double paint = 1e9, qt = 1e9;
    for (int round = 0; round < 10; round++) {
        paint = std::min(paint, LeastSecondsOf(RepaintViewer, 3));
        qt = std::min(qt, LeastSecondsOf([&] { DrawReference(&image, curves); }, 3));
    }
    state.counters["paint_ms"] = paint * 1000.0;
    state.counters["qt_ms"] = qt * 1000.0;
    state.counters["x_qt"] = paint / qt;
    state.counters["frame_share"] = paint / kHalfFrameSeconds;
}

// A drag: a mouse move with the button down, which moves the cursor and repaints.
void BM_LogViewerDragMove(benchmark::State& state) {
    BuildViewer();
    int x = 300;
    for (auto _ : state) {
        x = x >= 700 ? 300 : x + 1;
        plat::SendMessage(sViewer, plat::WM_MOUSEMOVE, plat::MK_LBUTTON,
                          plat::MAKELPARAM(static_cast<uint16_t>(x), 300));
    }
    state.counters["moves_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_LogViewerFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogViewerDragMove)->Unit(benchmark::kMillisecond);
