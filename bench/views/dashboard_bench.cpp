// The dashboard's costs against references measured in the same run:
// - its whole paint (nine gauges, 800 x 678) as the connection tick asks for it,
//   over the previous picture ("over") and cleared first, as it is after a page
//   switch ("cleared"), beside a window of the same size whose paint only fills its
//   surface ("x_fill"). It repaints at every 20-ms tick, so its goal is at most 1/40
//   of the tick ("tick_share" at most 0.025, 0.5 ms);
// - the connected program with page 11 shown: the stand-in unit in a process of its
//   own, paced at 115,200 baud, and the CPU time of all of this process's threads
//   over 10 s as a share of one core ("core_share"; goal under 0.05), beside the
//   same program on page 1, which the tick does not repaint ("page1_share"). A run
//   in which the link did not stay connected gives no figure; after three such runs
//   the benchmark fails.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "app/main_window.h"
#include "app/page_switching.h"
#include "app/program_entry.h"
#include "app/services/page_numbers.h"
#include "app/services/page_state.h"
#include "link/connection_tick.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "model/calibration.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/painting.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "serial_ports.h"
#include "temp_dir.h"
#include "views/dashboard.h"
#include "views/palette.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTickSeconds = 0.020;
constexpr int kWidth = 800, kHeight = 678;
constexpr int kConnectedSeconds = 10;
constexpr int kConnectedAttempts = 3;

bool sFailed = false;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

plat::Hbrush sFillBrush;

intptr_t FillProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message != plat::WM_PAINT) return plat::DefWindowProc(hwnd, message, wParam, lParam);
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    plat::Rect all{0, 0, kWidth, kHeight};
    plat::FillRect(ps.dc, &all, sFillBrush);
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
        sFillBrush = plat::CreateSolidBrush(0x405060);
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
    for (auto _ : state) PaintOnce(w.dash);
    double fill = SecondsOf([&] { PaintOnce(w.fill); }, 200);
    double paint = SecondsOf([&] { PaintOnce(w.dash); }, 200);
    state.counters["tick_share"] = paint / kTickSeconds;
    state.counters["x_fill"] = paint / fill;
    state.counters["fill_ms"] = fill * 1000.0;
    state.counters["paint_ms"] = paint * 1000.0;
    gEraseCount = 0;
}

// The stand-in unit as a process of its own, reached through a link in a folder of
// its own; stopped as Ctrl+C stops it.
class UnitProcess {
public:
    UnitProcess() : link_(folder_.File("unit")) {
        char* args[] = {const_cast<char*>(TARNWICK_UNIT_SIM), const_cast<char*>("--link"), link_.data(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, TARNWICK_UNIT_SIM, &quiet, nullptr, args, environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&quiet);
    }
    ~UnitProcess() {
        if (pid_ <= 0) return;
        kill(pid_, SIGINT);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    UnitProcess(const UnitProcess&) = delete;
    UnitProcess& operator=(const UnitProcess&) = delete;

    // True once the link is there, within a generous deadline.
    bool Ready() const {
        Clock::time_point start = Clock::now();
        while (pid_ > 0 && !std::filesystem::is_symlink(link_)) {
            if (Seconds(start) > 10) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return pid_ > 0;
    }
    const std::string& Link() const { return link_; }

private:
    TempDir folder_;
    std::string link_;
    pid_t pid_ = 0;
};

// The program's own loop, as WinMain runs it, for that many seconds.
void RunProgramLoop(double seconds) {
    Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    plat::Msg msg;
    while (Clock::now() < end && plat::GetMessage(&msg, nullptr, 0, 0)) HandleLoopMessage(&msg);
}

// Connected again when a loaded machine let the link go idle, as "Connect" would.
bool Connect() {
    Clock::time_point start = Clock::now();
    while (!gConnected || gLinkIdle) {
        if (Seconds(start) > 20) return false;
        if (gLinkIdle) ConnectLink();
        RunProgramLoop(0.05);
    }
    return true;
}

struct Share {
    double process = 0, mainThread = 0;
    bool connected = false;
};

// CPU time of the whole process and of the main thread over the run, per second.
Share MeasureShare(int page) {
    Share share;
    if (!Connect()) return share;
    SwitchPage(page);
    RunProgramLoop(0.5);  // the page shown and settled
    double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    Clock::time_point start = Clock::now();
    RunProgramLoop(kConnectedSeconds);
    double wall = Seconds(start);
    share.process = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process) / wall;
    share.mainThread = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread) / wall;
    share.connected = gConnected && !gLinkIdle;  // an idle link stays idle: it never dropped
    return share;
}

Share MeasureConnected(int page, int* dropped) {
    Share share;
    for (int attempt = 0; attempt < kConnectedAttempts; ++attempt) {
        share = MeasureShare(page);
        if (share.connected) break;
        ++*dropped;
    }
    return share;
}

void BM_ConnectedDashboardCpuShare(benchmark::State& state) {
    UnitProcess unit;
    if (!unit.Ready()) {
        sFailed = true;
        state.SkipWithError("the stand-in unit did not start");
        return;
    }
    TempDir folder;  // no configuration files
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    PointSerialPorts({{1, unit.Link()}});
    plat::LoadString(&gProgramResources, IDS_MAIN_CLASS, gMainClassName, sizeof gMainClassName);
    RegisterWindowClasses(&gProgramResources);
    ClearCalibration();
    CreateMainWindow(&gProgramResources, plat::SW_SHOW);
    for (auto _ : state) {
        int dropped = 0;
        Share dash = MeasureConnected(PAGE_DASHBOARD, &dropped);
        Share page1 = MeasureConnected(PAGE_PARAMETERS, &dropped);
        state.counters["dropped_runs"] = dropped;
        if (!dash.connected || !page1.connected) {
            sFailed = true;
            state.SkipWithError("the link was not connected throughout");
            break;
        }
        state.counters["core_share"] = dash.process;
        state.counters["main_thread_share"] = dash.mainThread;
        state.counters["page1_share"] = page1.process;
        state.counters["dashboard_share"] = dash.process - page1.process;
    }
    plat::DestroyWindow(gMainWindow);
    gMainWindow = nullptr;
    std::filesystem::current_path(previous);
}

}  // namespace

BENCHMARK(BM_DashboardPaint)->Arg(0)->Arg(1)->ArgName("erase_count")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectedDashboardCpuShare)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    plat::StartApplication(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return sFailed ? 1 : 0;
}
