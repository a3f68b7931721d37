// Building the main window; see main_window.h.
#include "app/main_window.h"

#include <cstdio>

#include "app/file_dialogs.h"
#include "app/live_panel.h"
#include "app/page_layouts.h"
#include "app/page_switching.h"
#include "app/paths.h"
#include "app/program_entry.h"
#include "window_state/page_state.h"
#include "window_state/status_lines.h"
#include "window_state/ui_hooks.h"
#include "app/setting_pages.h"
#include "app/window_placement.h"
#include "app/window_releases.h"
#include "link/automap.h"
#include "link/connection_tick.h"
#include "link/link_state.h"
#include "model/calibration.h"
#include "model/profile.h"
#include "platform/gdi/painting.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window.h"
#include "views/log_viewer.h"
#include "views/palette.h"

plat::Hwnd gMainWindow;
plat::Hwnd gPageButton[PAGE_COUNT + 1];
plat::Hwnd gLiveValueControls[LIVE_VALUE_COUNT];
plat::Hwnd gConnectionLine, gActivityLine;
plat::Hwnd gConnectButton;
plat::Hinstance gInstance;

namespace {

constexpr uint32_t CHILD = plat::WS_CHILD | plat::WS_VISIBLE;
constexpr int TITLE_SIZE = 256;
constexpr int BACK_SURFACE_WIDTH = 1600, BACK_SURFACE_HEIGHT = 1200;
// The status lines centre their text at x 85 of the panel, as 150-pixel fields at x 10
// would, but reach out to the panel's left margin: the widest text the link shows,
// "(downloading meth-map...)", is 162 pixels in gFontSmall.
constexpr int STATUS_LINE_X = 2, STATUS_LINE_WIDTH = 166;

const char* const kLiveLabels[LIVE_VALUE_COUNT] = {"RPM:",     "MAP:", "MAFIn:", "MAFOut:", "FuelCorr:", "Throttle:",
                                                   "IAT:",     "AFR:", "Speed:", "Inj.Duty:", "Knock:",  "LSSwitches:"};

plat::Hwnd Child(const char* className, const char* text, uint32_t style, int x, int y, int w, int h,
                 plat::Hwnd parent) {
    return plat::CreateWindow(className, text, CHILD | style, x, y, w, h, parent, nullptr, gInstance, nullptr);
}

void ShowStatusLine(StatusLine line, const char* text) {
    plat::SetWindowText(line == STATUS_CONNECTION_LINE ? gConnectionLine : gActivityLine, text);
}

void EnableConnectButton(int enable) {
    plat::EnableWindow(gConnectButton, enable);
}

void StopTimers() {
    plat::KillTimer(gMainWindow, TIMER_CONNECTION_TICK);
    plat::KillTimer(gMainWindow, TIMER_READ_PAGE_CONTROLS);
}

int EnterKeyState() {
    return plat::GetAsyncKeyState(plat::VK_RETURN);
}

void ShowMessageBox(const char* text, const char* caption) {
    plat::MessageBox(gMainWindow, text, caption, plat::MB_OK);
}

const char* LogsFolder() {
    return gLogsFolder;
}

void DropWindowMessages(int count) {
    plat::Msg msg;
    for (int i = 0; i < count; i++) plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE);
}

// The logic below the windows reaches them through these; the connection tick runs
// the automapping step through its own.
void InstallWindowHooks() {
    gAutomapStepHook = AutomapStep;
    gStatusLineSink = ShowStatusLine;
    gSwitchPageHook = SwitchPage;
    gShowWholeModelHook = ShowWholeModel;
    gRedrawCurrentPageHook = RedrawCurrentPage;
    gRefreshLivePanelHook = RefreshLivePanel;
    gSetTitleStatusHook = SetTitleStatus;
    gEnableConnectButtonHook = EnableConnectButton;
    gCloseEditBoxHook = CloseEditBox;
    gFocusMainWindowHook = FocusMainWindow;
    gUpdateAutomapButtonsHook = UpdateAutomapButtons;
    gKillTimersHook = StopTimers;
    gSetTimersHook = StartTimers;
    gEnterKeyStateHook = EnterKeyState;
    gMessageBoxHook = ShowMessageBox;
    gChooseFirmwareFileHook = FirmwareFileDialog;
    gLogsFolderHook = LogsFolder;
    gProgramPathHook = plat::GetProgramPath;
    gDropWindowMessagesHook = DropWindowMessages;
}

void ReadConfiguration() {
    ResetLinkState();
    StartPortSearch();
    StoreStartupValues();
    ReadProfile("default.cfg");
    ReadProfile("workmap.cfg");
}

// The release's buttons, top to bottom; a page without a button has no handle.
void CreatePageButtons() {
    const WindowRelease& release = WindowReleaseNow();
    for (plat::Hwnd& button : gPageButton) button = nullptr;
    for (int i = 0; i < release.pageButtonCount; i++) {
        const PageButtonRow& row = release.pageButtons[i];
        gPageButton[row.page] = Child("BUTTON", row.caption, plat::BS_PUSHBUTTON, 10, 16 + 26 * i, 180, 24, gMainWindow);
    }
}

// The frame is a captionless push button; the blank field covers its face but for a
// 12-pixel band at the top and 2-pixel margins, so it reads as a raised border.
void CreateLivePanel() {
    plat::Hwnd frame = Child("BUTTON", "", plat::BS_PUSHBUTTON, 10, 332, 180, 348, gMainWindow);
    Child("STATIC", "", plat::SS_LEFT, 2, 12, 176, 334, frame);
    for (int k = 0; k < LIVE_VALUE_COUNT; k++)
        Child("STATIC", kLiveLabels[k], plat::SS_RIGHT, 10, 8 + 20 * k, 80, 24, frame);
    gConnectionLine = Child("STATIC", "", plat::SS_CENTER, STATUS_LINE_X, 276, STATUS_LINE_WIDTH, 20, frame);
    gActivityLine = Child("STATIC", "", plat::SS_CENTER, STATUS_LINE_X, 304, STATUS_LINE_WIDTH, 20, frame);
    plat::SendMessage(gConnectionLine, plat::WM_SETFONT, reinterpret_cast<uintptr_t>(gFontSmall), 0);
    plat::SendMessage(gActivityLine, plat::WM_SETFONT, reinterpret_cast<uintptr_t>(gFontSmall), 0);
    for (int k = 0; k < LIVE_VALUE_COUNT; k++)
        gLiveValueControls[k] = Child("STATIC", "", plat::SS_RIGHT, 100, 8 + 20 * k, 50, 20, frame);
}

void CreateBackSurface() {
    plat::Hdc screen = plat::GetDC(gMainWindow);
    gBackDc = plat::CreateCompatibleDC(screen);
    plat::SelectObject(gBackDc, plat::CreateCompatibleBitmap(screen, BACK_SURFACE_WIDTH, BACK_SURFACE_HEIGHT));
    plat::ReleaseDC(gMainWindow, screen);
}

}  // namespace

int CreateMainWindow(plat::Hinstance instance, int showCommand) {
    ResetPageState();
    InstallWindowHooks();
    ReadConfiguration();
    gInstance = instance;
    CreatePalette();
    gMainWindow = plat::CreateWindow(gMainClassName, "", plat::WS_OVERLAPPEDWINDOW, 100, 100, 1024, 760, nullptr,
                                     nullptr, instance, nullptr);
    SetTitleStatus(nullptr);
    CenterWindowOnScreen(gMainWindow);
    CreatePageButtons();
    CreateLivePanel();
    RefreshLivePanel();
    gConnectButton = Child("BUTTON", "Connect", plat::BS_PUSHBUTTON, 10, 682, 180, 20, gMainWindow);
    CreatePageContainers(instance);
    FillSettingPages();
    SwitchPage(PAGE_PARAMETERS);
    if (!gMainWindow) return 0;
    CreateBackSurface();
    plat::ShowWindow(gMainWindow, showCommand);
    // Centred again: the window system adds its frame to the outer rectangle only
    // once the window is shown, which moves the centre by half the frame.
    CenterWindowOnScreen(gMainWindow);
    plat::UpdateWindow(gMainWindow);
    StartTimers();
    return 1;
}

void StartTimers() {
    plat::SetTimer(gMainWindow, TIMER_CONNECTION_TICK, 20, nullptr);
    plat::SetTimer(gMainWindow, TIMER_READ_PAGE_CONTROLS, 1000, nullptr);
}

// The earlier releases keep their fixed title whatever the identity search reports.
void SetTitleStatus(const char* text) {
    const WindowRelease& release = WindowReleaseNow();
    if (!release.titleTakesIdentity) text = nullptr;
    char title[TITLE_SIZE];
    std::snprintf(title, sizeof title, "%s%s", release.title, text ? text : "");
    plat::SetWindowText(gMainWindow, title);
}
