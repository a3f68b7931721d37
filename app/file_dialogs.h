// The file dialogs of the "&File" and "Tools" menus and the plain "Save": one dialog
// block filled afresh for each, the folder store each starts in and remembers, and
// what each does with the chosen file. Cancel changes nothing.
#pragma once

#include <cstdint>

#include "platform/ui/dialogs.h"
#include "platform/ui/types.h"

// The one dialog block that every file dialog of the program fills before it opens.
extern plat::OpenFileName gOpenFileName;

// The chosen path's buffer, on the caller's stack.
constexpr int FILE_BUFFER_SIZE = 260;

// What differs between the dialogs: the filter pairs ("description\0pattern\0"), the
// title, the folder store it starts in (none while the store is empty), the default
// extension with its dot (or none) and whether it is the save dialog.
struct FileDialogForm {
    const char* filter;
    const char* title;
    const char* folder;
    const char* defaultExtension;
    int save;
};

// Fills gOpenFileName for the form and runs the dialog on file, which holds the
// initial name. 1 with the chosen full path in file; 0 on cancel, and for a path
// longer than a path store holds (or than the dialog's buffer), which is refused
// with a message box.
int RunFileDialog(const FileDialogForm& form, char* file);

// Centres the file dialog's frame (the hook window's parent) on the main window as
// the dialog opens; 1 for WM_INITDIALOG, 0 for everything else.
uintptr_t FileDialogHookProc(plat::Hwnd hookDialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// The readers below read only a regular file (model/input_file.h); one that cannot
// be read (missing, unreadable, a folder, a FIFO, a device) is reported in a message
// box with the file and the reason, and changes nothing.
// "Open calibration...": the chosen file is read and becomes the current profile.
void OpenProfileDialog();
// "Load partial settings...": the chosen file is read over the model.
void LoadParametersDialog();
// "Load Log File": a path holding ".log" is read as a log file, one holding ".mdl"
// as an outside data log.
void OpenLogDialog();
// "Save As...": the model is written to the chosen file, which becomes the current
// profile; 1 then. A failed write is reported and keeps the current profile; 0 then,
// as on cancel.
int SaveProfileAsDialog();
// "Save": the model is written to the current profile, or "Save As..." without one.
void SaveProfile();
// "Save Log As...": the log is written to the chosen file.
void SaveLogAsDialog();
// The firmware update's dialog: 1 with the chosen path in path (size bytes at most);
// its folder becomes the firmware folder the next one opens in. 0 on cancel.
int FirmwareFileDialog(char* path, int size);
