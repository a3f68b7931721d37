// The eleven page containers of the main window and everything in them: the editor
// and viewer windows of the graphical pages and the setting controls of pages 1, 7,
// 8 and 9, built once at start-up and kept for the whole run.
#pragma once

#include "app/page_layout.h"
#include "window_state/page_numbers.h"
#include "platform/ui/types.h"
#include "views/grid_editors.h"

// gPageContainer[p] is page p's container (index 0 unused).
extern plat::Hwnd gPageContainer[PAGE_COUNT + 1];

// The windows of registered classes on each page (editors, curves, viewers), which
// RedrawCurrentPage repaints; the rest of a slot is 0.
constexpr int MAX_PAGE_WINDOWS = 2;
extern plat::Hwnd gPageWindows[PAGE_COUNT + 1][MAX_PAGE_WINDOWS];

// The windows made from a layout table, one handle per row.
struct PageControls {
    const PageTable* table;
    plat::Hwnd handles[MAX_PAGE_ROWS];
};

extern PageControls gParametersControls;
extern PageControls gMethControls;
extern PageControls gSwitchControls[SWITCH_GROUP_COUNT];
extern PageControls gBoostControls;

// Builds the eleven containers with their contents, in the page order 1, 2, 3, 6,
// 4, 7, 9, 5, 8, 10, 11, as children of the main window.
void CreatePageContainers(plat::Hinstance instance);
