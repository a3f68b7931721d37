// Cell entry from the keyboard; see cell_entry.h.
#include "app/cell_entry.h"

#include "app/page_layouts.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "resources/command_ids.h"

plat::Hwnd GridEditorOfPage(int page) {
    switch (page) {
    case PAGE_MAF_EMULATION: return gMapEditWnd;
    case PAGE_FUEL_CORRECTION: return gMafEditWnd;
    case PAGE_NOS_METHANOL: return gMethEditWnd;
    case PAGE_BOOST: return gBoostEditWnd;
    default: return nullptr;
    }
}

void OpenCellEditBox() {
    plat::Hwnd editor = GridEditorOfPage(gCurrentPage);
    if (editor) plat::SendMessage(editor, plat::WM_COMMAND, plat::MAKEWPARAM(ID_EDIT_CELL, 0), 0);
}

int IsCellEntryKey(uintptr_t virtualKey) {
    return (virtualKey >= '0' && virtualKey <= '9') || virtualKey == plat::VK_DELETE;
}

// The editor posts the pending key into its new box before the send returns and
// clears it; clearing it here too drops a key that no box took.
void EnterCellByKey(uintptr_t wParam, intptr_t lParam) {
    gPendingKey = {plat::WM_KEYDOWN, wParam, lParam};
    OpenCellEditBox();
    gPendingKey.message = 0;
}
