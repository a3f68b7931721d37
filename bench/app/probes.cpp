// The probes; see probes.h.
#include "probes.h"

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/main_window.h"
#include "app/page_switching.h"
#include "app/program_entry.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "child_processes.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/test_drivers.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace {

using Clock = std::chrono::steady_clock;

// Ends the process once the first paint is on the screen: the window system paints
// the widgets of a window one after the other and then copies them to the screen, so
// the first event after the paint events marks its end.
class FirstPaintSpotter : public QObject {
public:
    explicit FirstPaintSpotter(int (*exitCode)()) : exitCode_(exitCode) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted_ = true;
        } else if (painted_) {
            std::_Exit(exitCode_());
        }
        return false;
    }

private:
    int (*exitCode_)();
    bool painted_ = false;
};

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Report(const std::string& line) {
    std::string text = line + "\n";
    if (write(PROBE_REPORT_FD, text.data(), text.size()) < 0) std::_Exit(3);
}

void RegisterProgramClasses() {
    plat::LoadString(&gProgramResources, IDS_MAIN_CLASS, gMainClassName, sizeof gMainClassName);
    RegisterWindowClasses(&gProgramResources);
}

// The program's own loop, as WinMain runs it, until the time is up or the condition
// holds.
template <typename Done>
void RunProgramLoop(Clock::duration limit, Done done) {
    Clock::time_point end = Clock::now() + limit;
    plat::Msg msg;
    while (Clock::now() < end && !done() && plat::GetMessage(&msg, nullptr, 0, 0)) HandleLoopMessage(&msg);
}

[[noreturn]] void RunPlainWindowProbe(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaintSpotter spotter([] { return 0; });
    app.installEventFilter(&spotter);
    QWidget window;
    window.resize(1008, 702);
    window.show();
    while (true) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The program's loop as WinMain runs it, until the first paint ends the process.
[[noreturn]] void RunMainWindowProbe(int argc, char** argv) {
    plat::StartApplication(argc, argv);
    FirstPaintSpotter spotter([] { return gFoundPortCount; });
    QCoreApplication::instance()->installEventFilter(&spotter);
    RegisterProgramClasses();
    if (!CreateMainWindow(&gProgramResources, plat::SW_SHOW)) std::_Exit(255);
    plat::Msg msg;
    while (plat::GetMessage(&msg, nullptr, 0, 0)) HandleLoopMessage(&msg);
    std::_Exit(255);
}

// Page 2 is shown with Trace on; any other page as it is.
[[noreturn]] void RunConnectedProbe(int argc, char** argv, int seconds, int page) {
    plat::StartApplication(argc, argv);
    RegisterProgramClasses();
    if (!CreateMainWindow(&gProgramResources, plat::SW_SHOW)) std::_Exit(2);
    RunProgramLoop(std::chrono::seconds(20), [] { return gConnected && !gLinkIdle; });
    SwitchPage(page);
    if (page == PAGE_MAF_EMULATION) gTraceOn = 1;
    RunProgramLoop(std::chrono::milliseconds(500), [] { return false; });
    Report("start");
    double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    Clock::time_point start = Clock::now();
    bool throughout = gConnected && !gLinkIdle;
    RunProgramLoop(std::chrono::seconds(seconds), [&throughout] {
        throughout = throughout && gConnected && !gLinkIdle;
        return false;
    });
    char line[160];
    std::snprintf(line, sizeof line, "cpu=%.4f thread=%.4f wall=%.4f connected=%d",
                  CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu, CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread,
                  std::chrono::duration<double>(Clock::now() - start).count(), throughout ? 1 : 0);
    Report(line);
    std::_Exit(0);
}

}  // namespace

void RunProbeIfAsked(int argc, char** argv) {
    if (argc < 2) return;
    if (std::strcmp(argv[1], "--probe-plain-window") == 0) RunPlainWindowProbe(argc, argv);
    if (std::strcmp(argv[1], "--probe-main-window") == 0) RunMainWindowProbe(argc, argv);
    if (std::strcmp(argv[1], "--probe-connected") == 0 && argc > 2)
        RunConnectedProbe(argc, argv, std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : PAGE_MAF_EMULATION);
}
