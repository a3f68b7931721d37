// The grid editors' window procedures, their layout and hit test, the mouse, the
// local map menu and the in-place edit box; see grid_editors.h.
#include "views/grid_editors.h"

#include "window_state/page_state.h"
#include "window_state/ui_hooks.h"
#include "model/calibration.h"
#include "platform/gdi/painting.h"
#include "platform/ui/menus.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "views/grid_family.h"
#include "views/menu_releases.h"

plat::Hwnd gMapEditWnd, gMafEditWnd, gMethEditWnd, gBoostEditWnd;
plat::Hwnd gAutomapButton, gMapTraceButton, gFuelTraceButton;
plat::Hwnd gEditBox;

namespace {

constexpr uint32_t kEMapFeatures = GRID_MARKERS | GRID_VISITED_YELLOW | GRID_AUTOMAP_BLACK | GRID_LOCAL_MENU;
constexpr uint32_t kFuelFeatures = GRID_MARKERS | GRID_VISITED_YELLOW | GRID_LOCAL_MENU;
constexpr uint32_t kTwelveRowFeatures = GRID_FOCUS_ON_CLICK | GRID_ROW_LIMIT;

// The member table: kind, table, K, R, text top below the row top, box height, box top
// above the text top, the load marker's strip (x, width, height beyond H), the rpm
// marker's band height, features.
const GridMember kMapEditMember = {GRID_MAP, gEMap, 185, 24, 4, 16, 1, 52, 12, 0, 10, kEMapFeatures};
const GridMember kMafEditMember = {GRID_MAF, gFMap, 65, 24, 6, 18, 2, 50, 14, 30, 16, kFuelFeatures};
const GridMember kMethEditMember = {GRID_METH, gMethMap, 25, 12, 6, 18, 2, 50, 14, 30, 16, kTwelveRowFeatures};
const GridMember kBoostEditMember = {GRID_BOOST, gBoostMap, 51, 12, 6, 18, 2, 50, 14, 30, 16, kTwelveRowFeatures};

constexpr int LAST_SHOWN_ROW_OF_TWELVE = 11;

// A client area smaller than the margins leaves no grid: nothing lies on it, the
// paint draws nothing and no box opens. The windows are built larger, so this is
// only a guard against dividing by a zero size.
bool HasGrid(const GridLayout& grid) {
    return grid.width > 0 && grid.height > 0;
}

// The 12-row grids bring a row left above 11 by another page or a cursor command
// back to their top row.
void LimitRowsToTwelve() {
    if (gAnchorRow >= LAST_SHOWN_ROW_OF_TWELVE) gAnchorRow = LAST_SHOWN_ROW_OF_TWELVE;
    if (gCursorRow >= LAST_SHOWN_ROW_OF_TWELVE) gCursorRow = LAST_SHOWN_ROW_OF_TWELVE;
}

// The pointer position: the message's two 16-bit words, unsigned.
int HitAt(const GridLayout& grid, intptr_t lParam, int* column, int* row) {
    auto packed = static_cast<uintptr_t>(lParam);
    return GridHitTest(grid, plat::LOWORD(packed), plat::HIWORD(packed), column, row);
}

// One memory of the drawn cells per member: each class has one window.
GridCellMemory sCellMemory[4];

bool CoversClient(plat::Hwnd hwnd, const plat::Rect& painted) {
    plat::Rect client{};
    plat::GetClientRect(hwnd, &client);
    return painted.left <= 0 && painted.top <= 0 && painted.right >= client.right && painted.bottom >= client.bottom;
}

// The memory serves a paint of the whole window whose image changed only by the
// window's own paints since the memory was taken, at the same layout. Gives whether
// the paint covers the whole window: only then does the memory hold afterwards.
bool PrepareCellMemory(GridCellMemory* cells, plat::Hwnd hwnd, const GridLayout& grid, const plat::Rect& painted) {
    bool whole = CoversClient(hwnd, painted);
    uint32_t changes = plat::GetImageChangeCount(hwnd);
    bool kept = cells->window == hwnd && cells->imageChanges == changes && cells->width == grid.width &&
                cells->height == grid.height;
    cells->markersKnown = cells->valid && kept;
    cells->valid = cells->valid && whole && kept;
    cells->window = hwnd;
    cells->imageChanges = changes;
    cells->width = grid.width;
    cells->height = grid.height;
    return whole;
}

void OnPaint(plat::Hwnd hwnd, const GridMember& member, const GridLayout& grid) {
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    GridCellMemory* cells = &sCellMemory[member.kind];
    bool whole = PrepareCellMemory(cells, hwnd, grid, ps.paint);
    if (HasGrid(grid)) {
        PaintState paint{ps.dc};
        PaintGridEditor(&paint, member, grid, cells);
    }
    cells->valid = HasGrid(grid) && whole;
    plat::EndPaint(hwnd, &ps);
}

// The editors paint over their previous picture; only while the erase counter is
// above zero does the class background clear it, one erase per count.
intptr_t OnEraseBackground(plat::Hwnd hwnd, uintptr_t wParam, intptr_t lParam) {
    if (gEraseCount <= 0) return 1;
    gEraseCount -= 1;
    return plat::DefWindowProc(hwnd, plat::WM_ERASEBKGND, wParam, lParam);
}

void OnLeftButtonDown(const GridMember& member, const GridLayout& grid, uintptr_t keys, intptr_t lParam) {
    if (gEditBoxOpen == 1) CallCloseEditBox();  // the edit is dropped, nothing stored
    if (member.Has(GRID_FOCUS_ON_CLICK)) CallFocusMainWindow();
    int column, row;
    if (HitAt(grid, lParam, &column, &row)) {
        gCursorCol = column;
        gCursorRow = row;
        if ((keys & plat::MK_SHIFT) == 0) {
            gAnchorCol = column;
            gAnchorRow = row;
        }
    }
    CallRedrawCurrentPage();
}

// Dragging moves the cursor only, so the selection stretches from the anchor.
void OnMouseMove(const GridLayout& grid, uintptr_t keys, intptr_t lParam) {
    if (gEditBoxOpen == 1 || (keys & plat::MK_LBUTTON) == 0) return;
    int column, row;
    if (HitAt(grid, lParam, &column, &row)) {
        gCursorCol = column;
        gCursorRow = row;
    }
    CallRedrawCurrentPage();
}

// The anchor stays where the first press of the double click put it.
void OnDoubleClick(plat::Hwnd hwnd, const GridMember& member, const GridLayout& grid, intptr_t lParam) {
    if (member.Has(GRID_FOCUS_ON_CLICK)) CallFocusMainWindow();
    int column, row;
    if (!HitAt(grid, lParam, &column, &row)) return;
    gCursorCol = column;
    gCursorRow = row;
    plat::SendMessage(hwnd, plat::WM_COMMAND, plat::MAKEWPARAM(ID_EDIT_CELL, 0), 0);
}

// The main window: the top-level window the editor lies in.
plat::Hwnd MainWindowOf(plat::Hwnd hwnd) {
    for (plat::Hwnd parent = plat::GetParent(hwnd); parent != nullptr; parent = plat::GetParent(parent)) hwnd = parent;
    return hwnd;
}

// The menu is loaded at each right click and destroyed when its pop-up has closed:
// the editors keep no state, and a right click is no hot path. The chosen item
// arrives at the main window as a command, after the menu is gone.
void ShowLocalMenu(plat::Hwnd hwnd) {
    plat::Hmenu menu = plat::LoadMenu(&gProgramResources, MenuReleaseNow().mapMenu);
    if (menu == nullptr) return;
    plat::Point at{};
    plat::GetCursorPos(&at);
    plat::TrackPopupMenuEx(plat::GetSubMenu(menu, 0), plat::TPM_VERTICAL, at.x, at.y, MainWindowOf(hwnd), nullptr);
    plat::DestroyMenu(menu);
}

// A key press that asked for the box is posted to it, so the loop types it into the
// box after the message that opened it.
void ReplayPendingKey() {
    if (gPendingKey.message == 0) return;
    plat::PostMessage(gEditBox, gPendingKey.message, gPendingKey.wParam, gPendingKey.lParam);
    gPendingKey.message = 0;
}

// The box covers the cursor cell and overlaps its column's right line by two pixels;
// one line, no horizontal scrolling, the platform's default font.
void OpenEditBox(plat::Hwnd editor, const GridLayout& grid) {
    int column = gCursorCol, row = gCursorRow;
    CallCloseEditBox();
    if (!HasGrid(grid)) return;
    gEditBoxOpen = 1;
    gEditBox = plat::CreateWindow("EDIT", "", plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::ES_LEFT,
                                  column * grid.width / GRID_COLUMNS + GRID_LEFT,
                                  grid.height - (row + 1) * grid.height / grid.rows, grid.width / GRID_COLUMNS + 2,
                                  grid.height / grid.rows, editor, nullptr, &gProgramResources, nullptr);
    plat::SetFocus(gEditBox);
    ReplayPendingKey();
}

intptr_t OnCommand(plat::Hwnd hwnd, const GridMember& member, const GridLayout& grid, uintptr_t wParam,
                   intptr_t lParam) {
    if (plat::LOWORD(wParam) == ID_EDIT_CELL) {
        OpenEditBox(hwnd, grid);
        return plat::DefWindowProc(hwnd, plat::WM_COMMAND, wParam, lParam);
    }
    if (plat::HIWORD(wParam) == plat::BN_CLICKED && lParam != 0 &&
        OnEditorButton(member.kind, reinterpret_cast<plat::Hwnd>(lParam)))
        return 0;
    return plat::DefWindowProc(hwnd, plat::WM_COMMAND, wParam, lParam);
}

intptr_t GridEditorProc(const GridMember& member, plat::Hwnd hwnd, uint32_t message, uintptr_t wParam,
                        intptr_t lParam) {
    if (member.Has(GRID_ROW_LIMIT)) LimitRowsToTwelve();
    GridLayout grid = GridLayoutOf(hwnd, member);
    switch (message) {
    case plat::WM_PAINT: OnPaint(hwnd, member, grid); return 0;
    case plat::WM_ERASEBKGND: return OnEraseBackground(hwnd, wParam, lParam);
    case plat::WM_LBUTTONDOWN: OnLeftButtonDown(member, grid, wParam, lParam); return 0;
    case plat::WM_MOUSEMOVE: OnMouseMove(grid, wParam, lParam); return 0;
    case plat::WM_LBUTTONDBLCLK: OnDoubleClick(hwnd, member, grid, lParam); return 0;
    case plat::WM_RBUTTONDOWN:
        if (!member.Has(GRID_LOCAL_MENU)) break;
        ShowLocalMenu(hwnd);
        return 0;
    case plat::WM_COMMAND: return OnCommand(hwnd, member, grid, wParam, lParam);
    default: break;
    }
    return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

GridLayout GridLayoutOf(plat::Hwnd hwnd, const GridMember& member) {
    plat::Rect client{};
    plat::GetClientRect(hwnd, &client);
    return GridLayout{client.right - 61, client.bottom - member.marginBelow, member.rows};
}

// Truncation toward zero makes a point less than a column left of the grid column 0;
// a point at or below the grid's bottom line gives a negative row.
int GridHitTest(const GridLayout& grid, int x, int y, int* column, int* row) {
    if (!HasGrid(grid)) return 0;
    int c = (x - GRID_LEFT) * GRID_COLUMNS / grid.width;
    int r = (grid.rows - 1) - y * grid.rows / grid.height;
    if (c < 0 || c > GRID_COLUMNS - 1 || r < 0 || r > grid.rows - 1) return 0;
    *column = c;
    *row = r;
    return 1;
}

int GridRowTop(const GridLayout& grid, int row) {
    return (grid.rows - 1 - row) * grid.height / grid.rows;
}

intptr_t MapEditWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return GridEditorProc(kMapEditMember, hwnd, message, wParam, lParam);
}

intptr_t MafEditWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return GridEditorProc(kMafEditMember, hwnd, message, wParam, lParam);
}

intptr_t MethEditWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return GridEditorProc(kMethEditMember, hwnd, message, wParam, lParam);
}

intptr_t BoostEditWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return GridEditorProc(kBoostEditMember, hwnd, message, wParam, lParam);
}
