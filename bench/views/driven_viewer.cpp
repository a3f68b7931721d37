// The log viewer driven by the real pointer; see driven_viewer.h.
#include "driven_viewer.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "child_processes.h"

namespace {

// A move waits this long for the screen before the run counts as failed.
constexpr int kScreenDeadlineMs = 10000;
// The rows watched: inside the first plot (top 10, height 21), under the frame's top
// edge and above its bottom one, where the band inverts every pixel.
constexpr int kWatchedTop = 11, kWatchedRows = 20;
// Where on the plots the pointer goes down and moves: the middle of the stack.
constexpr int kPointerRow = 300;

std::string DriverPath() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    return (std::filesystem::path(std::string(path, static_cast<size_t>(n))).parent_path() / "log_viewer_driver")
        .string();
}

// The driver looks at no serial device of the machine: COM1 to COM16 do not exist.
std::vector<std::pair<std::string, std::string>> DriverEnvironment(const std::string& display) {
    std::vector<std::pair<std::string, std::string>> env = {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", display}};
    for (int n = 1; n <= 16; ++n) env.push_back({"TARNWICK_COM" + std::to_string(n), ""});
    return env;
}

}  // namespace

DrivenViewer::~DrivenViewer() {
    if (pressed_) pointer_->ReleaseLeft();
    if (pid_ > 0) kill(pid_, SIGKILL);
    Probe probe{pid_, report_};
    WaitForProbe(&probe);
}

bool DrivenViewer::Start(const std::string& display, const std::string& log, std::string* why) {
    const std::string driver = DriverPath();
    if (!std::filesystem::exists(driver)) {
        *why = "cannot find " + driver;
        return false;
    }
    pointer_ = std::make_unique<ScreenPointer>(display);
    if (!pointer_->Ready()) {
        *why = "cannot reach the X server " + display + " or it has no XTest extension";
        return false;
    }
    Probe probe = StartProgram({driver, log, "--all-channels", "--report"}, DriverEnvironment(display), 1);
    pid_ = probe.pid;
    report_ = probe.report;
    int width = 0, height = 0;
    std::string line = ReadReportLine(probe, 60000);
    if (std::sscanf(line.c_str(), "viewer %d %d %d %d", &left_, &top_, &width, &height) != 4) {
        *why = "the driver did not show the viewer (" + driver + ")";
        return false;
    }
    if (!ShowsPlots()) {
        *why = "the viewer's plots did not reach the screen";
        return false;
    }
    return true;
}

// Before its first paint the window shows grey; the plots have a white ground.
bool DrivenViewer::ShowsPlots() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenDeadlineMs);
    while (std::chrono::steady_clock::now() < end) {
        for (uint32_t pixel : pointer_->Column(left_ + kPointerRow, top_ + kWatchedTop, kWatchedRows))
            if ((pixel & 0xFFFFFF) == 0xFFFFFF) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool DrivenViewer::MoveAndWait(int x, int watched) {
    const int column = left_ + watched, top = top_ + kWatchedTop;
    const std::vector<uint32_t> before = pointer_->Column(column, top, kWatchedRows);
    if (before.empty()) return false;
    pointer_->MoveTo(left_ + x, top_ + kPointerRow);
    if (!pressed_) {
        pointer_->PressLeft();
        pressed_ = true;
    }
    return pointer_->WaitForChange(column, top, before, kScreenDeadlineMs);
}

// The press itself is waited for through the move that goes before it: a move with
// no button changes nothing, so the column changes only at the press.
bool DrivenViewer::PressAt(int x) {
    cursor_ = x;
    return MoveAndWait(x, x);
}

// Rightwards the new end column turns inverted; leftwards the old one turns back.
bool DrivenViewer::DragTo(int x) {
    const int watched = x > cursor_ ? x : cursor_;
    cursor_ = x;
    return MoveAndWait(x, watched);
}

double DrivenViewer::CpuSeconds() const {
    return ProcessRunSeconds(pid_);
}
