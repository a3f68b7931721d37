// Page switching, selection and cell entry; see page_switching.h.
#include "app/page_switching.h"

#include <algorithm>

#include "app/main_window.h"
#include "app/page_layouts.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "app/setting_pages.h"
#include "app/window_releases.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "model/lenient_number.h"
#include "platform/gdi/painting.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace {

constexpr int EDIT_BOX_TEXT_SIZE = 120;  // the box's text is read up to 119 characters

// The order in which SwitchPage shows or hides the containers.
constexpr int kContainerOrder[] = {1, 2, 3, 4, 7, 5, 6, 8, 9, 10, 11};

struct CellTable {
    int16_t* cells;
    int lowest;
    int highest;
};

// The table that cell entry writes on the page, with the range it keeps.
bool CellTableOfPage(int page, CellTable* table) {
    switch (page) {
    case PAGE_MAF_EMULATION: *table = {gEMap, 0, 4095}; return true;
    case PAGE_FUEL_CORRECTION: *table = {gFMap, -75, 200}; return true;
    case PAGE_NOS_METHANOL: *table = {gMethMap, -75, 200}; return true;
    case PAGE_BOOST: *table = {gBoostMap, 0, 100}; return true;
    default: return false;
    }
}

// Page 2 takes volts of the MAF output signal, the other grids whole percent.
int TypedCellValue(int page, const char* text, const CellTable& table) {
    int value = page == PAGE_MAF_EMULATION ? TruncateToInt(LenientDouble(text) * 819.0 + 0.5) : LenientInt(text);
    return std::clamp(value, table.lowest, table.highest);
}

// Every selected cell inside the 24 x 20 table gets the value.
void StoreIntoSelection(const CellTable& table, int value) {
    for (int row = std::max(gSelFirstRow, 0); row <= std::min(gSelLastRow, MAP_ROWS - 1); row++)
        for (int col = std::max(gSelFirstCol, 0); col <= std::min(gSelLastCol, MAP_COLS - 1); col++)
            table.cells[row * MAP_COLS + col] = static_cast<int16_t>(value);
}

void ExchangeAllSettingPages() {
    ApplyGeneralPage();
    FillGeneralPage();
    ApplyMethPage();
    ExchangeBoostPage();
    ApplySwitchPage();
    ComputeDerivedThresholds();
    FillMethPage();
    ExchangeBoostPage();
    FillSwitchPage();
}

void PressPageButtons(int page) {
    for (int p = 1; p <= PAGE_COUNT; p++)
        if (gPageButton[p]) plat::SendMessage(gPageButton[p], plat::BM_SETSTATE, p == page ? 1 : 0, 0);
}

void ShowOnlyContainer(int page) {
    for (int p : kContainerOrder) {
        plat::EnableWindow(gPageContainer[p], p == page);
        plat::ShowWindow(gPageContainer[p], p == page ? plat::SW_SHOW : plat::SW_HIDE);
    }
}

// The page's container and every window in it, painted now, parent first.
void PaintCurrentPageNow(int erase) {
    plat::Hwnd container = gPageContainer[gCurrentPage];
    plat::InvalidateRect(container, nullptr, erase);
    for (plat::Hwnd window : gPageWindows[gCurrentPage])
        if (window) plat::InvalidateRect(window, nullptr, erase);
    plat::UpdateWindow(container);
}

}  // namespace

void FocusMainWindow() {
    plat::SetFocus(gMainWindow);
}

void RedrawCurrentPage() {
    if (gCurrentPage < 2 || gCurrentPage > PAGE_COUNT) return;
    PaintCurrentPageNow(0);
}

// Each window's erase rule decides whether its background is cleared: the grid
// editors and the dashboard clear it while the erase counter allows.
void RedrawCurrentPageErased() {
    if (gCurrentPage < 2 || gCurrentPage > PAGE_COUNT) return;
    PaintCurrentPageNow(1);
}

void CloseEditBox() {
    if (gEditBox) {
        plat::DestroyWindow(gEditBox);
        gEditBox = nullptr;
    }
    gEraseCount = 2;
    gEditBoxOpen = 0;
    RedrawCurrentPage();
    FocusMainWindow();
}

void CommitEditBox() {
    if (!gEditBox) return;
    char text[EDIT_BOX_TEXT_SIZE] = "";
    plat::GetWindowText(gEditBox, text, sizeof text);
    CellTable table;
    if (CellTableOfPage(gCurrentPage, &table)) {
        int value = TypedCellValue(gCurrentPage, text, table);
        NormalizeSelection();
        StoreIntoSelection(table, value);
    }
    CloseEditBox();
}

void UpdateAutomapButtons() {
    plat::SendMessage(gMapTraceButton, plat::BM_SETSTATE, gTraceOn ? 1 : 0, 0);
    plat::EnableWindow(gMapTraceButton, !gAutomapOn);
    plat::SendMessage(gFuelTraceButton, plat::BM_SETSTATE, gTraceOn ? 1 : 0, 0);
    plat::SendMessage(gAutomapButton, plat::BM_SETSTATE, gAutomapOn ? 1 : 0, 0);
    plat::SetWindowText(gAutomapButton, gAutomapOn ? "Stop Automaping" : "Start Automaping");
}

void SwitchPage(int page) {
    if (!PageIsBuilt(page)) return;
    gAnchorCol = gCursorCol;
    gAnchorRow = gCursorRow;
    gAutomapOn = 0;
    gTraceOn = 0;
    UpdateAutomapButtons();
    CloseEditBox();
    ExchangeAllSettingPages();
    gEraseCount = 2;  // a changed methanol limit may have spent one on the page being left
    gCurrentPage = page;
    PressPageButtons(page);
    ShowOnlyContainer(page);
    FocusMainWindow();
}

int CurvePointCount(int page) {
    switch (page) {
    case PAGE_TEMP_CORRECTION:
    case PAGE_MAF_CALIBRATION: return IAT_POINTS;
    case PAGE_KNOCK_CALIBRATION: return KNOCK_POINTS;
    default: return 0;
    }
}

int CurveSelectionOnPage(int page, int* first, int* last) {
    NormalizeSelection();
    int points = CurvePointCount(page);
    if (points == 0) return 0;
    *first = std::clamp(gCurveSelFirst, 0, points - 1);
    *last = std::clamp(gCurveSelLast, 0, points - 1);
    return 1;
}
