// The log viewer's whole repaint of a full log (60,000 records) with all sixteen plotted
// channels shown and a selection band, as a drag repaints it at every mouse move:
// the off-screen paint of every record of every plot and the copy to the window.
// Beside it, in the same run, Qt's own painter drawing the same number of segments
// into an image of the viewer's size without antialiasing: sixteen polylines of
// 60,000 points at the viewer's columns, each curve scaled into its 21-pixel plot.
// Goals: "x_qt" (the repaint over Qt's polylines) at most 0.5, and "frame_share"
// (the repaint over half a 60 Hz frame, 8.3 ms) at most 1.
//
// A drag step end to end, in the real program under Xvfb (driven_viewer.h): the
// driver with a composed 60,000-record log and all sixteen channels, the left button
// pressed on the plots and the pointer moved by XTest, each move waited for until
// the screen shows it. The figure is the driver's CPU time (all its threads) per
// move, "step_ms", beside the repaint at a move of the same log in this process,
// "paint_ms", measured in turns with it; "frame_share" (the step over 8.3 ms) at
// most 1. Each is the median of the rounds, with their least and largest; "load" is
// the machine's load average over the last minute as the run began and ended.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPoint>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "window_state/ui_hooks.h"
#include "child_processes.h"
#include "logging/log_channels.h"
#include "logging/log_file.h"
#include "logging/log_records.h"
#include "logging/log_view_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"
#include "temp_dir.h"
#include "views/log_viewer.h"
#include "views/palette.h"

#if TARNWICK_XTEST
#include "driven_viewer.h"
#endif

namespace {

constexpr double kHalfFrameSeconds = 1.0 / 120.0;
constexpr int kViewW = 800, kViewH = 678, kPlotW = 740, kBand = 41, kPlotH = 21;

plat::Hwnd sViewer;

void ShowAllChannels() {
    for (int* flag : {&gShowRpm, &gShowBoost, &gShowThrottle, &gShowMafIn, &gShowMafOut, &gShowTemperature, &gShowAfr,
                      &gShowSpeed, &gShowInjDuty, &gShowWgDuty, &gShowInjPulse, &gShowRpmPerSpeed, &gShowKnock,
                      &gShowFuelCorr, &gShowEcuLoad, &gShowEcuIgnition})
        *flag = 1;
}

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
    ShowAllChannels();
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

#if TARNWICK_XTEST
// The drag end to end: rounds of moves across the plots, in turns with rounds of the
// repaint at a move in this process, both over the same columns.
constexpr int kDragRounds = 7, kStepsPerRound = 100, kPaintsPerRound = 30;
constexpr int kAnchorColumn = 120, kFirstColumn = 150, kLastColumn = 690, kColumnStep = 4;

// The window column of move k: from the first column to the last and back.
int DragColumn(int k) {
    const int span = (kLastColumn - kFirstColumn) / kColumnStep;
    const int along = k % (2 * span);
    return kFirstColumn + kColumnStep * (along <= span ? along : 2 * span - along);
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double LoadAverage() {
    std::ifstream file("/proc/loadavg");
    double load = -1;
    file >> load;
    return load;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The log of a made-up drive, composed from the log text format.
bool ComposeLog(const std::string& path) {
    const std::string command = "python3 '" TARNWICK_COMPOSE_LOGS "' log 60000 '" + path + "'";
    return std::system(command.c_str()) == 0;
}

// CPU seconds per repaint at a move, the button down, in this process.
double PaintRound(int* k) {
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < kPaintsPerRound; ++i, ++*k)
        plat::SendMessage(sViewer, plat::WM_MOUSEMOVE, plat::MK_LBUTTON,
                          plat::MAKELPARAM(static_cast<uint16_t>(DragColumn(*k)), 300));
    return (ThreadCpuSeconds() - start) / kPaintsPerRound;
}

// The driver's CPU seconds per move; -1 when a move did not reach the screen.
double DragRound(DrivenViewer* viewer, int* k) {
    const double start = viewer->CpuSeconds();
    for (int i = 0; i < kStepsPerRound; ++i, ++*k)
        if (!viewer->DragTo(DragColumn(*k))) return -1;
    return (viewer->CpuSeconds() - start) / kStepsPerRound;
}

void BM_LogViewerDragUnderXvfb(benchmark::State& state) {
    const double loadBefore = LoadAverage();
    const XServer& server = SharedXServer();
    if (server.display.empty()) {
        state.SkipWithError("Xvfb could not be started (Debian package xvfb): no drag under a real X server");
        return;
    }
    TempDir folder;
    const std::string log = folder.File("drive.log");
    if (!ComposeLog(log)) {
        state.SkipWithError("cannot compose the log with python3 " TARNWICK_COMPOSE_LOGS);
        return;
    }
    // The driver keeps its files in the folder it runs in.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    DrivenViewer viewer;
    std::string why;
    const bool started = viewer.Start(server.display, log, &why);
    std::filesystem::current_path(previous);
    if (!started || !viewer.PressAt(kAnchorColumn)) {
        state.SkipWithError(started ? "the press did not reach the screen" : why.c_str());
        return;
    }
    BuildViewer();
    ReadLogFile(log.c_str());
    ShowAllChannels();
    plat::SendMessage(sViewer, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON,
                      plat::MAKELPARAM(static_cast<uint16_t>(kAnchorColumn), 300));
    std::vector<double> steps, paints;
    for (auto _ : state) {
        int dragged = 0, painted = 0;
        for (int round = 0; round < kDragRounds; ++round) {
            paints.push_back(PaintRound(&painted));
            steps.push_back(DragRound(&viewer, &dragged));
            if (steps.back() < 0) {
                state.SkipWithError("a move did not reach the screen within 10 s");
                return;
            }
        }
    }
    const double step = Median(steps), paint = Median(paints);
    state.counters["step_ms"] = step * 1000.0;
    state.counters["step_least_ms"] = *std::min_element(steps.begin(), steps.end()) * 1000.0;
    state.counters["step_largest_ms"] = *std::max_element(steps.begin(), steps.end()) * 1000.0;
    state.counters["paint_ms"] = paint * 1000.0;
    state.counters["paint_least_ms"] = *std::min_element(paints.begin(), paints.end()) * 1000.0;
    state.counters["paint_largest_ms"] = *std::max_element(paints.begin(), paints.end()) * 1000.0;
    state.counters["x_paint"] = step / paint;
    state.counters["frame_share"] = step / kHalfFrameSeconds;
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
}
#else
void BM_LogViewerDragUnderXvfb(benchmark::State& state) {
    state.SkipWithError("built without XTest (Debian package libxtst-dev): no drag under a real X server");
}
#endif

}  // namespace

BENCHMARK(BM_LogViewerFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogViewerDragMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogViewerDragUnderXvfb)->Iterations(1)->Unit(benchmark::kMillisecond);
