// The file dialogs and the plain "Save"; see file_dialogs.h.
#include "app/file_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "app/page_switching.h"
#include "app/paths.h"
#include "app/services/page_state.h"
#include "app/setting_pages.h"
#include "app/window_placement.h"
#include "logging/log_file.h"
#include "logging/mdl_file.h"
#include "model/calibration.h"
#include "model/profile.h"
#include "model/safe_write.h"
#include "platform/system/system.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

plat::OpenFileName gOpenFileName;

namespace {

constexpr uint32_t DIALOG_FLAGS = plat::OFN_EXPLORER | plat::OFN_ENABLEHOOK | plat::OFN_NOCHANGEDIR;

const FileDialogForm kOpenProfile = {"Corvane Profile [*.crv]\0*.crv\0", "Open File", gMapsFolder, nullptr, 0};
const FileDialogForm kLoadParameters = {"Corvane Profile [*.par]\0*.par\0", "Load parameters", gSettingsFolder, nullptr,
                                        0};
const FileDialogForm kOpenLog = {"Corvane Data Log [*.log]\0*.log\0Mazda Data Log [*.mdl]\0*.mdl\0", "Open File",
                                 gLogsFolder, nullptr, 0};
const FileDialogForm kSaveProfileAs = {"Corvane Profile [*.crv]\0*.crv\0", "Save As", gMapsFolder, ".crv", 1};
const FileDialogForm kSaveLogAs = {"Corvane Log [*.log]\0*.log\0", "Save Log As", gLogsFolder, ".log", 1};
const FileDialogForm kOpenFirmware = {"Corvane Firmware [*.frw]\0*.frw\0", "Open File", gFirmwareFolder, nullptr, 0};

void FillDialogBlock(const FileDialogForm& form, char* file) {
    gOpenFileName = plat::OpenFileName{};
    gOpenFileName.structSize = sizeof gOpenFileName;
    gOpenFileName.owner = gMainWindow;
    gOpenFileName.instance = gInstance;
    gOpenFileName.filter = form.filter;
    gOpenFileName.file = file;
    gOpenFileName.maxFile = FILE_BUFFER_SIZE;
    gOpenFileName.initialDir = form.folder[0] != '\0' ? form.folder : nullptr;
    gOpenFileName.title = form.title;
    gOpenFileName.flags = DIALOG_FLAGS;
    gOpenFileName.defaultExtension = form.defaultExtension;
    gOpenFileName.hook = FileDialogHookProc;
}

// The dialog gives up to 259 characters, the stores hold 255: a longer path is
// refused as a whole rather than cut into the name of another file.
int FitsPathStore(const char* path) {
    if (std::strlen(path) < PATH_STORE_SIZE) return 1;
    char text[FILE_BUFFER_SIZE + 96];
    std::snprintf(text, sizeof text, "Cannot use %s:\nthe path is longer than %d characters.", path,
                  PATH_STORE_SIZE - 1);
    plat::MessageBox(gMainWindow, text, "Error", plat::MB_OK);
    return 0;
}

// A file in the root folder leaves the separator alone as its folder, as one in a
// drive's root leaves the drive, so that the next dialog opens there again.
void RememberFolder(const char* path, char* folderStore, char* nameStore) {
    SplitPath(path, folderStore, nameStore);
    if (folderStore[0] == '\0' && path[0] == plat::PATH_SEPARATOR) {
        folderStore[0] = plat::PATH_SEPARATOR;
        folderStore[1] = '\0';
    }
}

// The paths copied were checked to fit the store.
void CopyPath(char* store, const char* path) {
    size_t length = std::min(std::strlen(path), static_cast<size_t>(PATH_STORE_SIZE - 1));
    std::memcpy(store, path, length);
    store[length] = '\0';
}

int CanOpenForReading(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return 0;
    std::fclose(file);
    return 1;
}

// A save never fails in silence: the user learns which file was not written and why
// ("cannot write PATH: REASON").
void ReportNotSaved(const char* what) {
    char text[WRITE_ERROR_SIZE + 64];
    std::snprintf(text, sizeof text, "The %s was not saved:\n%s", what, LastWriteError());
    plat::MessageBox(gMainWindow, text, "Error", plat::MB_OK);
}

// After a profile or partial settings were read: the setting pages show the model,
// and the editors may erase their background twice as they repaint.
void ShowReadProfile() {
    FillGeneralPage();
    FillMethPage();
    ExchangeBoostPage();
    FillSwitchPage();
    gEraseCount = 2;
    RedrawCurrentPage();
}

}  // namespace

int RunFileDialog(const FileDialogForm& form, char* file) {
    FillDialogBlock(form, file);
    int chosen = form.save ? plat::GetSaveFileName(&gOpenFileName) : plat::GetOpenFileName(&gOpenFileName);
    return chosen && FitsPathStore(file);
}

uintptr_t FileDialogHookProc(plat::Hwnd hookDialog, uint32_t message, uintptr_t, intptr_t) {
    if (message != plat::WM_INITDIALOG) return 0;
    CenterWindowOnMain(plat::GetParent(hookDialog));
    return 1;
}

// The mapping limits are cleared only for a file that is read, so that a profile
// without MAP_BAR_LO gets both derived from its MAP_LO and MAP_HI; a typed name of
// a file that does not exist still becomes the current profile.
void OpenProfileDialog() {
    char file[FILE_BUFFER_SIZE] = "";
    if (!RunFileDialog(kOpenProfile, file)) return;
    RememberFolder(file, gMapsFolder, gProfileName);
    CopyPath(gProfilePath, file);
    if (CanOpenForReading(file)) {
        gHeader.MAP_BAR_LO = 0;
        gHeader.MAP_BAR_HI = 0;
    }
    ReadProfile(file);
    ShowReadProfile();
}

void LoadParametersDialog() {
    char file[FILE_BUFFER_SIZE] = "";
    if (!RunFileDialog(kLoadParameters, file)) return;
    RememberFolder(file, gSettingsFolder, nullptr);
    ReadProfile(file);
    ShowReadProfile();
}

// The extension test is the program's own and sees letter case: "RUN.LOG" is read by
// neither reader, "x.log.mdl" by both, the outside-log reader last.
void OpenLogDialog() {
    char file[FILE_BUFFER_SIZE] = "";
    if (!RunFileDialog(kOpenLog, file)) return;
    RememberFolder(file, gLogsFolder, nullptr);
    if (std::strstr(file, ".log")) ReadLogFile(file);
    if (std::strstr(file, ".mdl")) ReadMdlFile(file);
}

void SaveProfileAsDialog() {
    char file[FILE_BUFFER_SIZE];
    CopyPath(file, gProfileName);
    if (!RunFileDialog(kSaveProfileAs, file)) return;
    RememberFolder(file, gMapsFolder, nullptr);
    if (!WriteProfile(file)) {
        ReportNotSaved("calibration");
        return;
    }
    CopyPath(gProfilePath, file);
    SplitPath(file, nullptr, gProfileName);
}

void SaveProfile() {
    if (gProfilePath[0] == '\0') {
        SaveProfileAsDialog();
        return;
    }
    if (!WriteProfile(gProfilePath)) ReportNotSaved("calibration");
}

void SaveLogAsDialog() {
    char file[FILE_BUFFER_SIZE] = "";
    if (!RunFileDialog(kSaveLogAs, file)) return;
    RememberFolder(file, gLogsFolder, nullptr);
    if (!WriteLogFile(file)) ReportNotSaved("log");
}

int FirmwareFileDialog(char* path, int size) {
    char file[FILE_BUFFER_SIZE] = "";
    if (!RunFileDialog(kOpenFirmware, file) || static_cast<int>(std::strlen(file)) >= size) return 0;
    RememberFolder(file, gFirmwareFolder, nullptr);
    CopyPath(path, file);
    return 1;
}
