// The program's own costs against references measured in the same run:
// - start-up: a process that starts the program's window layer and builds and
//   paints the main window, against a process that shows and paints an empty Qt
//   window, both started afresh from this one ("x_empty_window"; goal at most 1.5);
// - the connected program: CPU time of the program's thread over 10 s with the
//   stand-in unit at 115,200 baud, page 2 shown and Trace on, as a share of one
//   core ("core_share"; goal under 0.05).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/main_window.h"
#include "app/page_switching.h"
#include "app/program_entry.h"
#include "app/services/page_state.h"
#include "link/link_state.h"
#include "model/calibration.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "serial_ports.h"
#include "temp_dir.h"
#include "tools/unit-sim/unit_sim.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void PrepareClasses() {
    static bool done = false;
    if (done) return;
    plat::LoadString(&gProgramResources, IDS_MAIN_CLASS, gMainClassName, sizeof gMainClassName);
    RegisterWindowClasses(&gProgramResources);
    done = true;
}

std::string sSelf;  // this program's path, to start the probes

// The program's own loop, as WinMain runs it, for that many seconds.
void RunProgramLoop(int seconds) {
    Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
    plat::Msg msg;
    while (Clock::now() < end && plat::GetMessage(&msg, nullptr, 0, 0)) HandleLoopMessage(&msg);
}

// The probes: each runs in a process of its own and ends as soon as its window is
// painted.
[[noreturn]] void RunEmptyWindowProbe() {
    QWidget window;
    window.resize(1008, 702);
    window.show();
    window.repaint();
    QApplication::processEvents();
    std::_Exit(0);
}

[[noreturn]] void RunMainWindowProbe() {
    PointSerialPorts({});
    PrepareClasses();
    CreateMainWindow(&gProgramResources, plat::SW_SHOW);
    plat::PumpMessages();
    std::_Exit(0);
}

double ProbeSeconds(const char* probe) {
    char* args[] = {sSelf.data(), const_cast<char*>(probe), nullptr};
    Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, sSelf.c_str(), nullptr, nullptr, args, environ) != 0) return 0;
    int status = 0;
    waitpid(child, &status, 0);
    return Seconds(start);
}

void BM_StartupToFirstPaint(benchmark::State& state) {
    TempDir folder;  // the probes find no configuration files here
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    double program = 0, reference = 0;
    for (auto _ : state) {
        program += ProbeSeconds("--probe-main-window");
        reference += ProbeSeconds("--probe-empty-window");
    }
    std::filesystem::current_path(previous);
    state.counters["x_empty_window"] = program / reference;
    state.counters["program_ms"] = 1000 * program / static_cast<double>(state.iterations());
}

void BM_ConnectedCpuShare(benchmark::State& state) {
    PointSerialPorts({});
    PrepareClasses();
    TempDir folder;
    unitsim::Options options;
    options.pace = true;
    options.patternImages = true;
    unitsim::UnitSim unit(options);
    unit.Start();
    setenv("TARNWICK_COM1", unit.DevicePath(), 1);
    ClearCalibration();
    CreateMainWindow(&gProgramResources, plat::SW_SHOW);
    plat::PumpMessagesFor(1000);
    SwitchPage(PAGE_MAF_EMULATION);
    gTraceOn = 1;
    for (auto _ : state) {
        double cpu = ThreadCpuSeconds();
        Clock::time_point start = Clock::now();
        RunProgramLoop(10);
        state.counters["core_share"] = (ThreadCpuSeconds() - cpu) / Seconds(start);
        state.counters["connected"] = gConnected;
    }
    plat::DestroyWindow(gMainWindow);
    gMainWindow = nullptr;
}

}  // namespace

BENCHMARK(BM_StartupToFirstPaint)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConnectedCpuShare)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    sSelf = std::filesystem::absolute(argv[0]).string();
    std::string probe = argc > 1 ? argv[1] : "";
    plat::StartApplication(argc, argv);
    if (probe == "--probe-empty-window") RunEmptyWindowProbe();
    if (probe == "--probe-main-window") RunMainWindowProbe();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
