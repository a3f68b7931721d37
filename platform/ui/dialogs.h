// Message boxes, modal dialogs from dialog resources, and the open and save file
// dialogs.
//
// Contract:
// - Each runs a modal loop: the owner takes no input meanwhile, while queued
//   messages, timer messages and paints keep being dispatched (no accelerators).
// - MessageBox(owner, text, caption, MB_OK) shows the text without an icon and gives
//   IDOK; MB_OKCANCEL and MB_YESNO add the second button (IDCANCEL, IDNO).
// - DialogBox builds the dialog resource's controls, sends WM_INITDIALOG to the
//   dialog procedure (when it gives 1, the default push button takes the focus) and
//   runs until EndDialog(dialog, result); it gives that result, or -1 when there is no
//   such resource. The dialog procedure gets every message of the dialog and the
//   notifications of its controls; Enter clicks the default push button (its
//   WM_COMMAND carries the button's id), Esc and the close box send WM_COMMAND
//   IDCANCEL. A dialog procedure gives 1 for a message it handled, 0 otherwise.
// - GetOpenFileName / GetSaveFileName show the layer's own file dialog (not the
//   desktop's) with the filter pairs ("description\0pattern\0 ... \0"; patterns match
//   without regard to letter case; the filterIndex-th pair is selected, the first
//   when it is 0), the title, the initial folder when it is non-empty (with or without
//   a trailing separator) and the buffer's text as the initial name. The open dialog
//   accepts a name that does not exist unless OFN_FILEMUSTEXIST; the save dialog does
//   not ask before overwriting unless OFN_OVERWRITEPROMPT. A typed name without an
//   extension gets defaultExtension (given with or without its dot). The current
//   folder never changes. With OFN_ENABLEHOOK the hook gets WM_INITDIALOG once the
//   dialog is shown, with a hook window whose parent is the dialog's frame window.
//   On OK the chosen full path is copied into file and the result is 1; on cancel, or
//   when the path does not fit into maxFile characters with its terminator, file is
//   left as it was and the result is 0. CommDlgExtendedError then tells the two
//   apart: FNERR_BUFFERTOOSMALL for the path that did not fit, 0 for a cancel (and
//   after a dialog that gave 1).
// - When a message box, dialog or file dialog ends, its owner's top-level window is
//   active again and has had WM_ACTIVATE (whose default gives it the focus).
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

namespace plat {

constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_OKCANCEL = 0x0001;
constexpr uint32_t MB_YESNO = 0x0004;
int MessageBox(Hwnd owner, const char* text, const char* caption, uint32_t type);

// A dialog procedure gives 1 when it handled the message.
using DlgProc = intptr_t (*)(Hwnd dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t DialogBox(Hinstance instance, ResourceId id, Hwnd owner, DlgProc proc);
int EndDialog(Hwnd dialog, intptr_t result);

using FileHookProc = uintptr_t (*)(Hwnd hookWindow, uint32_t message, uintptr_t wParam, intptr_t lParam);

constexpr uint32_t OFN_OVERWRITEPROMPT = 0x0002;
constexpr uint32_t OFN_ENABLEHOOK = 0x0020;
constexpr uint32_t OFN_NOCHANGEDIR = 0x0008;
constexpr uint32_t OFN_FILEMUSTEXIST = 0x1000;
constexpr uint32_t OFN_EXPLORER = 0x80000;

struct OpenFileName {
    uint32_t structSize;
    Hwnd owner;
    Hinstance instance;
    const char* filter;
    char* customFilter;
    uint32_t maxCustomFilter;
    uint32_t filterIndex;
    char* file;
    uint32_t maxFile;
    char* fileTitle;
    uint32_t maxFileTitle;
    const char* initialDir;
    const char* title;
    uint32_t flags;
    uint16_t fileOffset;
    uint16_t fileExtension;
    const char* defaultExtension;
    intptr_t customData;
    FileHookProc hook;
    const char* templateName;
};

int GetOpenFileName(OpenFileName* ofn);
int GetSaveFileName(OpenFileName* ofn);

constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;
uint32_t CommDlgExtendedError();

}  // namespace plat
