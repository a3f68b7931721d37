// The program's own costs against references measured in the same run, each in
// processes started afresh (probes.h), offscreen and under Xvfb:
// - start-up to the first paint of the main window, against a plain Qt Widgets
//   program showing an empty window ("x_plain_window"; goal at most 1.5). The port
//   scan runs with the stand-in unit on COM1; its fixed pause per found port is
//   reported apart ("scan_pause_ms") and left out of the ratio;
// - the connected program, with the stand-in paced at 115,200 baud, page 2 shown and
//   Trace on: the CPU time of all its threads as a share of one core ("core_share";
//   goal at most 0.02 offscreen and 0.03 under Xvfb), the main thread's share, and
//   under Xvfb the X server's share ("xserver_share"; goal at most 0.01). A run in
//   which the link was not connected throughout gives no figure; after three such
//   runs the benchmark fails;
// - the same with page 11 shown, whose nine gauges the tick repaints 50 times a
//   second ("core_share"; goal under 0.05).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "window_state/page_numbers.h"
#include "child_processes.h"
#include "probes.h"
#include "serial_ports.h"
#include "temp_dir.h"
#include "tools/unit-sim/unit_sim.h"

namespace {

using Clock = std::chrono::steady_clock;
using Environment = std::vector<std::pair<std::string, std::string>>;

constexpr int kConnectedSeconds = 10;
constexpr int kConnectedAttempts = 3;
// The port scan pauses this long after each port it finds.
constexpr double kScanPauseMs = 50;

bool sFailed = false;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The probes' window system; false (and the benchmark skipped) when there is none.
bool WindowSystem(benchmark::State& state, const std::string& platform, Environment* env) {
    env->push_back({"QT_QPA_PLATFORM", platform});
    if (platform != "xcb") return true;
    const XServer& server = SharedXServer();
    if (server.display.empty()) {
        state.SkipWithError("Xvfb could not be started");
        return false;
    }
    env->push_back({"DISPLAY", server.display});
    return true;
}

// The current folder, a fresh one without configuration files, for the probes.
class ProbeFolder {
public:
    ProbeFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.path()); }
    ~ProbeFolder() { std::filesystem::current_path(previous_); }

private:
    TempDir folder_;
    std::filesystem::path previous_;
};

double ProbeSeconds(const char* probe, const Environment& env, int* exitCode) {
    Clock::time_point start = Clock::now();
    Probe child = StartProbe({probe}, env);
    *exitCode = WaitForProbe(&child);
    return Seconds(start);
}

void BM_StartupToFirstPaint(benchmark::State& state, const std::string& platform) {
    Environment env;
    if (!WindowSystem(state, platform, &env)) return;
    ProbeFolder folder;
    unitsim::UnitSim unit;
    unit.Start();
    PointSerialPorts({{1, unit.DevicePath()}});
    double program = 0, plain = 0, pauses = 0;
    for (auto _ : state) {
        int foundPorts = 0, plainExit = 0;
        program += ProbeSeconds("--probe-main-window", env, &foundPorts);
        plain += ProbeSeconds("--probe-plain-window", env, &plainExit);
        if (foundPorts < 0 || plainExit != 0) state.SkipWithError("a start-up probe failed");
        pauses += foundPorts * kScanPauseMs / 1000;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["x_plain_window"] = (program - pauses) / plain;
    state.counters["program_ms"] = 1000 * (program - pauses) / n;
    state.counters["plain_ms"] = 1000 * plain / n;
    state.counters["scan_pause_ms"] = 1000 * pauses / n;
}

struct ConnectedReport {
    double cpu = 0, thread = 0, wall = 0;
    int connected = 0;
};

bool ParseReport(const std::string& line, ConnectedReport* report) {
    return std::sscanf(line.c_str(), "cpu=%lf thread=%lf wall=%lf connected=%d", &report->cpu, &report->thread,
                       &report->wall, &report->connected) == 4 &&
           report->wall > 0;
}

struct ConnectedRun {
    ConnectedReport report;
    double xCpu = 0, elapsed = 0;
    int polls = 0;
    bool reported = false;
};

// One run of the connected probe, with the X server's CPU time and the stand-in's
// answers over the same time.
ConnectedRun RunConnectedProbe(unitsim::UnitSim& unit, const Environment& env, pid_t xserver, int page) {
    ConnectedRun run;
    Probe child = StartProbe({"--probe-connected", std::to_string(kConnectedSeconds), std::to_string(page)}, env);
    bool started = ReadReportLine(child, 60000) == "start";
    double xStart = xserver > 0 ? ProcessCpuSeconds(xserver) : 0;
    int pollsStart = unit.AnsweredCount();
    Clock::time_point start = Clock::now();
    run.reported = started && ParseReport(ReadReportLine(child, (kConnectedSeconds + 30) * 1000), &run.report);
    run.elapsed = Seconds(start);
    run.xCpu = xserver > 0 ? ProcessCpuSeconds(xserver) - xStart : 0;
    run.polls = unit.AnsweredCount() - pollsStart;
    WaitForProbe(&child);
    return run;
}

// A run in which the link dropped gives no figure; a busy machine may delay the
// stand-in past the poll's allowance now and then, so a run is tried up to three
// times and the dropped ones are counted.
void BM_ConnectedCpuShare(benchmark::State& state, const std::string& platform, int page) {
    Environment env;
    if (!WindowSystem(state, platform, &env)) return;
    ProbeFolder folder;
    unitsim::Options options;
    options.pace = true;
    options.patternImages = true;
    unitsim::UnitSim unit(options);
    unit.Start();
    PointSerialPorts({{1, unit.DevicePath()}});
    const pid_t xserver = platform == "xcb" ? SharedXServer().pid : -1;
    for (auto _ : state) {
        ConnectedRun run;
        int dropped = 0;
        for (int attempt = 0; attempt < kConnectedAttempts; ++attempt) {
            run = RunConnectedProbe(unit, env, xserver, page);
            if (run.reported && run.report.connected) break;
            dropped += run.reported ? 1 : 0;
        }
        state.counters["dropped_runs"] = dropped;
        if (!run.reported || !run.report.connected) {
            sFailed = true;
            state.SkipWithError(run.reported ? "the link was not connected throughout" : "the connected probe failed");
            return;
        }
        state.counters["core_share"] = run.report.cpu / run.report.wall;
        state.counters["main_thread_share"] = run.report.thread / run.report.wall;
        if (xserver > 0) state.counters["xserver_share"] = run.xCpu / run.elapsed;
        state.counters["polls_per_s"] = run.polls / run.elapsed;
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_StartupToFirstPaint, offscreen, std::string("offscreen"))
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToFirstPaint, xvfb, std::string("xcb"))->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConnectedCpuShare, offscreen, std::string("offscreen"), PAGE_MAF_EMULATION)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConnectedCpuShare, xvfb, std::string("xcb"), PAGE_MAF_EMULATION)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConnectedCpuShare, dashboard_offscreen, std::string("offscreen"), PAGE_DASHBOARD)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConnectedCpuShare, dashboard_xvfb, std::string("xcb"), PAGE_DASHBOARD)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    RunProbeIfAsked(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return sFailed ? 1 : 0;
}
