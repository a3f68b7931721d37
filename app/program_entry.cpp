// The program entry and message loop; see program_entry.h.
#include "app/program_entry.h"

#include <cstdio>

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/main_window_proc.h"
#include "app/page_switching.h"
#include "app/paths.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "app/window_releases.h"
#include "logging/log_records.h"
#include "model/profile.h"
#include "model/safe_write.h"
#include "platform/gdi/gdi.h"
#include "platform/system/system.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resource_types.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"
#include "views/curve_editors.h"
#include "views/dashboard.h"
#include "views/grid_editors.h"
#include "views/log_viewer.h"
#include "views/menu_releases.h"

char gMainClassName[MAIN_CLASS_NAME_SIZE];

namespace {

plat::Haccel sSettingsAccelerators;  // table 109
plat::Haccel sEditorAccelerators;    // table 133

struct ClassRow {
    const char* name;
    plat::WndProc proc;
    plat::Colorref background;
};

// The editors' and viewers' classes, in the order registered. Those whose painting
// and input are not there yet have the default procedure, which shows the class
// background.
const ClassRow kEditorClasses[] = {
    {"MAPEDIT", MapEditWndProc, 0xB0B0B0},
    {"MAFEDIT", MafEditWndProc, 0xB0B0B0},
    {"METHEDIT", MethEditWndProc, 0xB0B0B0},
    {"BOOSTEDIT", BoostEditWndProc, 0xB0B0B0},
    {"KNOCKCALIBRATION", KnockCalibrationWndProc, 0xB0B0B0},
    {"TEMPCALIBRATION", TempCalibrationWndProc, 0xB0B0B0},
    {"TEMPCORRECTION", TempCorrectionWndProc, 0xB0B0B0},
    {"MAFCALIBRATION", MafCalibrationWndProc, 0xB0B0B0},
    {"MAFREVERSE", MafReverseWndProc, 0xB0B0B0},
    {"LOGVIEWER", LogViewerWndProc, 0xFFFFFF},
    {"DASHVIEWER", DashViewerWndProc, 0xFFFFFF},
};

// Releases 3.01 and 2.06 keep no folders: the stores stay empty, so their files are
// named relative to the current directory.
void CreateWorkingFolders() {
    if (!WindowReleaseNow().createsFolders) {
        gMapsFolder[0] = gSettingsFolder[0] = gLogsFolder[0] = gFirmwareFolder[0] = '\0';
        return;
    }
    SetProgramFolders(plat::GetProgramPath());
    plat::CreateFolder(gMapsFolder);
    plat::CreateFolder(gSettingsFolder);
    plat::CreateFolder(gLogsFolder);
    plat::CreateFolder(gFirmwareFolder);
}

// "workmap.cfg" written at the end. When it cannot be, standard error says which
// file and why, and the person at the screen is offered to save the calibration
// elsewhere ("Save As..." in the maps folder), again after a save that failed or was
// cancelled, until it is saved or the offer is declined; 1 when it was saved.
// After a termination signal nothing is asked: the terminal may be gone, a script
// or a shutdown may wait for the end, and nobody may be there to answer.
int SaveWorkingCalibration() {
    if (WriteProfile("workmap.cfg")) return 1;
    std::fprintf(stderr, "tarnwick: %s\n", LastWriteError());
    if (plat::TerminationSignalNoted() != 0) return 0;
    char text[WRITE_ERROR_SIZE + 96];
    std::snprintf(text, sizeof text, "The working calibration was not saved:\n%s\n\nSave it elsewhere?",
                  LastWriteError());
    while (plat::MessageBox(nullptr, text, "Error", plat::MB_YESNO) == plat::IDYES)
        if (SaveProfileAsDialog()) return 1;
    return 0;
}

bool IsKeyDown(const plat::Msg& msg, uintptr_t key) {
    return msg.message == plat::WM_KEYDOWN && msg.wParam == key;
}

}  // namespace

void RegisterWindowClasses(plat::Hinstance instance) {
    plat::Hcursor arrow = plat::LoadCursor(nullptr, plat::IDC_ARROW);
    for (const ClassRow& row : kEditorClasses) {
        if (!ClassIsRegistered(row.name)) continue;
        plat::WndClass wc{};
        wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW | plat::CS_DBLCLKS;
        wc.proc = row.proc;
        wc.instance = instance;
        wc.cursor = arrow;
        wc.background = plat::CreateSolidBrush(row.background);
        wc.className = row.name;
        plat::RegisterClass(&wc);
    }
    plat::WndClass main{};
    main.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
    main.proc = MainWndProc;
    main.instance = instance;
    main.icon = plat::LoadIcon(instance, IDI_LARGE_ICON);
    main.smallIcon = plat::LoadIcon(instance, IDI_SMALL_ICON);
    main.cursor = arrow;
    main.background = plat::CreateSolidBrush(0xB0B0B0);
    main.menuName = MenuReleaseNow().mainMenu;
    main.className = gMainClassName;
    plat::RegisterClass(&main);
}

void LoadAcceleratorTables(plat::Hinstance instance) {
    sSettingsAccelerators = plat::LoadAccelerators(instance, IDA_SETTINGS_ACCELERATORS);
    sEditorAccelerators = plat::LoadAccelerators(instance, IDA_EDITOR_ACCELERATORS);
}

plat::Haccel ChooseAcceleratorTable() {
    if (gCurrentPage == PAGE_PARAMETERS || gCurrentPage == PAGE_LS_SWITCHES) return sSettingsAccelerators;
    if (gCurrentPage == PAGE_BOOST && plat::GetFocus() != gMainWindow) return sSettingsAccelerators;
    return sEditorAccelerators;
}

// While the edit box is open no accelerator is translated; Esc cancels and Enter
// commits, whatever window the key is addressed to, and the key then goes to a
// window that no longer exists.
void HandleLoopMessage(plat::Msg* msg) {
    plat::Haccel table = ChooseAcceleratorTable();
    if (gEditBoxOpen) {
        if (IsKeyDown(*msg, plat::VK_ESCAPE))
            CloseEditBox();
        else if (IsKeyDown(*msg, plat::VK_RETURN))
            CommitEditBox();
    } else if (plat::TranslateAccelerator(msg->hwnd, table, msg)) {
        return;
    }
    plat::TranslateMessage(msg);
    plat::DispatchMessage(msg);
}

int WinMain(plat::Hinstance instance, plat::Hinstance, const char*, int showCommand) {
    // The 60,000-record log buffer is filled at once by a read or a recording.
    plat::AdviseLargePages(gLogRecords, sizeof gLogRecords);
    CreateWorkingFolders();
    plat::LoadString(instance, IDS_MAIN_CLASS, gMainClassName, sizeof gMainClassName);
    RegisterWindowClasses(instance);
    if (!CreateMainWindow(instance, showCommand)) return 0;
    // Ctrl+C, SIGTERM and SIGHUP close the main window as its close box does.
    plat::CloseOnTerminationSignals(gMainWindow);
    LoadAcceleratorTables(instance);
    plat::Msg msg{};
    while (plat::GetMessage(&msg, nullptr, 0, 0)) HandleLoopMessage(&msg);
    if (!SaveWorkingCalibration()) return EXIT_NOT_SAVED;
    return static_cast<int>(msg.wParam);
}
