// Opening the in-place cell edit box from the keyboard: Ctrl+E, and a digit or
// Delete pressed while the main window has the focus, which becomes the box's
// first key.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

// The grid editor of the page: 2 MAPEDIT, 3 MAFEDIT, 7 METHEDIT, 9 BOOSTEDIT; 0 on
// every other page.
plat::Hwnd GridEditorOfPage(int page);

// Sends ID_EDIT_CELL to the current page's grid editor, which opens the box over its
// cursor cell and replays the pending key into it; nothing on a page without a grid.
void OpenCellEditBox();

// 1 for the digit keys 0..9 of the main keyboard (not the keypad) and Delete.
int IsCellEntryKey(uintptr_t virtualKey);

// The key press becomes the pending key and the box opens with it. On a page
// without a grid the key is dropped: no later box types it.
void EnterCellByKey(uintptr_t wParam, intptr_t lParam);
