// The program's main window with a log read in and the Log Viewer page shown, to look
// at the viewer in a real window and to measure a drag across it there.
//
//   log_viewer_driver FILE [--all-channels] [--select FROM TO] [--report]
//
// FILE is read as the outside logger's data log when its name contains ".mdl", else
// as a log text file, as the open dialog does. --all-channels shows all sixteen
// plotted channels; --select presses the left button at window column FROM of the
// viewer and drags to TO. --report prints, once, the viewer's screen position
// ("viewer X Y W H"), then once a second the mouse moves it received and the paints
// it made in that second ("moves N paints N"), for a script that drives the pointer.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/main_window.h"
#include "app/page_layouts.h"
#include "app/program_entry.h"
#include "logging/log_channels.h"
#include "logging/log_file.h"
#include "logging/mdl_file.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "views/log_viewer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Report {
    bool on = false;
    int moves = 0, paints = 0;
    Clock::time_point since = Clock::now();
};
Report sReport;

void PrintReportEachSecond() {
    if (std::chrono::duration<double>(Clock::now() - sReport.since).count() < 1.0) return;
    std::printf("moves %d paints %d\n", sReport.moves, sReport.paints);
    std::fflush(stdout);
    sReport.moves = sReport.paints = 0;
    sReport.since = Clock::now();
}

// The viewer's own procedure, counted: registered before the program's classes, so
// the program's registration of the class leaves this one in place.
intptr_t CountingViewerProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == plat::WM_MOUSEMOVE) sReport.moves++;
    intptr_t result = LogViewerWndProc(hwnd, message, wParam, lParam);
    if (message == plat::WM_PAINT) sReport.paints++;
    PrintReportEachSecond();
    return result;
}

void RegisterCountingViewer() {
    plat::WndClass wc{};
    wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW | plat::CS_DBLCLKS;
    wc.proc = CountingViewerProc;
    wc.instance = &gProgramResources;
    wc.cursor = plat::LoadCursor(nullptr, plat::IDC_ARROW);
    wc.background = plat::CreateSolidBrush(0xFFFFFF);
    wc.className = "LOGVIEWER";
    plat::RegisterClass(&wc);
}

void ShowAllChannels() {
    for (int* flag : {&gShowRpm, &gShowBoost, &gShowThrottle, &gShowMafIn, &gShowMafOut, &gShowTemperature, &gShowAfr,
                      &gShowSpeed, &gShowInjDuty, &gShowWgDuty, &gShowInjPulse, &gShowRpmPerSpeed, &gShowKnock,
                      &gShowFuelCorr, &gShowEcuLoad, &gShowEcuIgnition})
        *flag = 1;
}

intptr_t At(int x, int y) {
    return plat::MAKELPARAM(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

void Drag(plat::Hwnd viewer, int from, int to) {
    plat::SendMessage(viewer, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, At(from, 300));
    plat::SendMessage(viewer, plat::WM_MOUSEMOVE, plat::MK_LBUTTON, At(to, 300));
}

void PrintViewerPlace(plat::Hwnd viewer) {
    plat::Point origin{0, 0};
    plat::ClientToScreen(viewer, &origin);
    plat::Rect client{};
    plat::GetClientRect(viewer, &client);
    std::printf("viewer %d %d %d %d\n", origin.x, origin.y, client.right, client.bottom);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--all-channels] [--select FROM TO] [--report]\n", argv[0]);
        return 2;
    }
    plat::StartApplication(argc, argv);
    const char* path = argv[1];
    bool allChannels = false;
    int selectFrom = 0, selectTo = 0;
    for (int i = 2; i < argc; i++) {
        if (std::strcmp(argv[i], "--all-channels") == 0) allChannels = true;
        if (std::strcmp(argv[i], "--report") == 0) sReport.on = true;
        if (std::strcmp(argv[i], "--select") == 0 && i + 2 < argc) {
            selectFrom = std::atoi(argv[i + 1]);
            selectTo = std::atoi(argv[i + 2]);
        }
    }
    if (sReport.on) RegisterCountingViewer();
    plat::LoadString(&gProgramResources, IDS_MAIN_CLASS, gMainClassName, sizeof gMainClassName);
    RegisterWindowClasses(&gProgramResources);
    if (!CreateMainWindow(&gProgramResources, plat::SW_SHOW)) return 1;
    LoadAcceleratorTables(&gProgramResources);
    if (allChannels) ShowAllChannels();
    if (std::strstr(path, ".mdl") != nullptr)
        ReadMdlFile(path);
    else
        ReadLogFile(path);
    plat::Hwnd viewer = gPageWindows[PAGE_LOG_VIEWER][0];
    if (selectFrom != 0) Drag(viewer, selectFrom, selectTo);
    if (sReport.on) PrintViewerPlace(viewer);
    plat::Msg msg{};
    while (plat::GetMessage(&msg, nullptr, 0, 0)) HandleLoopMessage(&msg);
    return 0;
}
