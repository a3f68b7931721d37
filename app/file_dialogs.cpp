// The file dialogs and the plain "Save"; see file_dialogs.h.
#include "app/file_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "app/page_switching.h"
#include "app/paths.h"
#include "window_state/page_state.h"
#include "app/setting_pages.h"
#include "app/window_placement.h"
#include "logging/log_file.h"
#include "logging/mdl_file.h"
#include "model/calibration.h"
#include "model/input_file.h"
#include "model/profile.h"
#include "model/safe_write.h"
#include "platform/system/system.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "views/menu_releases.h"

plat::OpenFileName gOpenFileName;

namespace {

constexpr uint32_t DIALOG_FLAGS = plat::OFN_EXPLORER | plat::OFN_ENABLEHOOK | plat::OFN_NOCHANGEDIR;

const FileDialogForm kOpenProfile = {"Corvane Profile [*.crv]\0*.crv\0", "Open File", gMapsFolder, nullptr, 0};
const FileDialogForm kLoadParameters = {"Corvane Profile [*.par]\0*.par\0", "Load parameters", gSettingsFolder, nullptr,
                                        0};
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
// refused as a whole rather than cut into the name of another file, and so is one
// too long for the dialog's buffer, which the dialog does not give at all.
void ReportPathTooLong(const char* path) {
    char text[FILE_BUFFER_SIZE + 96];
    std::snprintf(text, sizeof text, "Cannot use %s:\nthe path is longer than %d characters.", path,
                  PATH_STORE_SIZE - 1);
    plat::MessageBox(gMainWindow, text, "Error", plat::MB_OK);
}

int FitsPathStore(const char* path) {
    if (std::strlen(path) < PATH_STORE_SIZE) return 1;
    ReportPathTooLong(path);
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

// A read never fails in silence either: the user learns which file was not read and
// why ("cannot open PATH: REASON"), and that nothing changed.
void ReportNotRead(const char* what) {
    char text[READ_ERROR_SIZE + 64];
    std::snprintf(text, sizeof text, "%s:\n%s", what, LastReadError());
    plat::MessageBox(gMainWindow, text, "Error", plat::MB_OK);
}

// The mapping limits are cleared for a profile that is read, so that one without
// MAP_BAR_LO gets both derived from its MAP_LO and MAP_HI; a file that cannot be read
// leaves them as they were.
int ReadCalibration(const char* path) {
    int16_t low = gHeader.MAP_BAR_LO, high = gHeader.MAP_BAR_HI;
    gHeader.MAP_BAR_LO = 0;
    gHeader.MAP_BAR_HI = 0;
    if (ReadProfile(path)) return 1;
    gHeader.MAP_BAR_LO = low;
    gHeader.MAP_BAR_HI = high;
    return 0;
}

// A save never fails in silence: the user learns which file was not written and why
// ("cannot write PATH: REASON").
void ReportNotSaved(const char* what) {
    char text[WRITE_ERROR_SIZE + 64];
    std::snprintf(text, sizeof text, "The %s was not saved:\n%s", what, LastWriteError());
    plat::MessageBox(gMainWindow, text, "Error", plat::MB_OK);
}

}  // namespace

int RunFileDialog(const FileDialogForm& form, char* file) {
    FillDialogBlock(form, file);
    int chosen = form.save ? plat::GetSaveFileName(&gOpenFileName) : plat::GetOpenFileName(&gOpenFileName);
    if (chosen) return FitsPathStore(file);
    if (plat::CommDlgExtendedError() == plat::FNERR_BUFFERTOOSMALL) ReportPathTooLong("the path chosen");
    return 0;
}

uintptr_t FileDialogHookProc(plat::Hwnd hookDialog, uint32_t message, uintptr_t, intptr_t) {
    if (message != plat::WM_INITDIALOG) return 0;
    CenterWindowOnMain(plat::GetParent(hookDialog));
    return 1;
}

// A file that cannot be read is reported and changes nothing: the model, the pages
// and the profile that "Save" writes stay as they were.
void OpenProfileDialog() {
    char file[FILE_BUFFER_SIZE] = "";
    if (!RunFileDialog(kOpenProfile, file)) return;
    RememberFolder(file, gMapsFolder, nullptr);
    if (!ReadCalibration(file)) return ReportNotRead("The calibration was not opened");
    CopyPath(gProfilePath, file);
    SplitPath(file, nullptr, gProfileName);
    ShowWholeModel();
}

void LoadParametersDialog() {
    char file[FILE_BUFFER_SIZE] = "";
    if (!RunFileDialog(kLoadParameters, file)) return;
    RememberFolder(file, gSettingsFolder, nullptr);
    if (!ReadProfile(file)) return ReportNotRead("The partial settings were not loaded");
    ShowWholeModel();
}

// The extension test is the program's own and sees letter case: "RUN.LOG" is read by
// neither reader, "x.log.mdl" by both, the outside-log reader last.
// The release's filters; release 5.03 reads whatever was chosen as a log text file,
// 4.03 and before read only names holding ".log".
void OpenLogDialog() {
    const MenuRelease& release = MenuReleaseNow();
    const FileDialogForm openLog = {release.logFilter, "Open File", gLogsFolder, nullptr, 0};
    char file[FILE_BUFFER_SIZE] = "";
    if (!RunFileDialog(openLog, file)) return;
    RememberFolder(file, gLogsFolder, nullptr);
    int read = 1;
    if (release.logOpenRule == LOG_OPEN_AS_LOG) {
        read = ReadLogFile(file);
    } else {
        if (std::strstr(file, ".log")) read = ReadLogFile(file);
        if (release.logOpenRule == LOG_OPEN_BY_EXTENSION && std::strstr(file, ".mdl")) read = ReadMdlFile(file);
    }
    if (!read) ReportNotRead("The log was not loaded");
}

int SaveProfileAsDialog() {
    char file[FILE_BUFFER_SIZE];
    CopyPath(file, gProfileName);
    if (!RunFileDialog(kSaveProfileAs, file)) return 0;
    RememberFolder(file, gMapsFolder, nullptr);
    if (!WriteProfile(file)) {
        ReportNotSaved("calibration");
        return 0;
    }
    CopyPath(gProfilePath, file);
    SplitPath(file, nullptr, gProfileName);
    return 1;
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
