// Builds the page containers and their contents; see page_layouts.h.
#include "app/page_layouts.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "app/main_window.h"
#include "app/window_releases.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "views/palette.h"

// Indexed by page number, with entry 0 unused; a page that is not built keeps a null entry after
// CreatePageContainers clears the array.
plat::Hwnd gPageContainer[PAGE_COUNT + 1];
// For each page, the windows of registered classes from PageWindow, packed from slot 0; the first
// null slot marks the end.
plat::Hwnd gPageWindows[PAGE_COUNT + 1][MAX_PAGE_WINDOWS];
// Pairs the page 1 table with its handles, where handles[i] belongs to rows[i] or is null when row
// i has no window in the running release.
PageControls gParametersControls = {&kParametersPage, {}};
PageControls gMethControls = {&kMethSettingsPage, {}};
// The four groups share one table and keep separate handles; groups that are not shown in the
// running release, such as C and D in 2.06, keep null handles.
PageControls gSwitchControls[SWITCH_GROUP_COUNT] = {
    {&kSwitchGroup, {}}, {&kSwitchGroup, {}}, {&kSwitchGroup, {}}, {&kSwitchGroup, {}}};
PageControls gBoostControls = {&kBoostSettingsPage, {}};

namespace {

constexpr uint32_t CHILD = plat::WS_CHILD | plat::WS_VISIBLE;

// Set by CreatePageContainers before any Child call, since every window created here uses it.
plat::Hinstance sInstance;

// Passes no menu or identifier, so the main window's procedure can tell these windows apart only
// by their handles.
plat::Hwnd Child(const char* className, const char* text, uint32_t style, int x, int y, int w, int h,
                 plat::Hwnd parent) {
    return plat::CreateWindow(className, text, CHILD | style, x, y, w, h, parent, nullptr, sInstance, nullptr);
}

// dx and dy shift the row's own position: the RPM check box (20, 102) in group B, whose corner is
// (320, 20), lands at (340, 122).
plat::Hwnd CreateControl(const PageControl& row, int dx, int dy, plat::Hwnd parent) {
    int x = row.x + dx, y = row.y + dy;
    switch (row.kind) {
    case PAGE_GROUP: return Child("BUTTON", row.text, plat::BS_GROUPBOX, x, y, row.width, row.height, parent);
    case PAGE_LABEL: return Child("STATIC", row.text, plat::SS_LEFT, x, y, row.width, row.height, parent);
    case PAGE_BLANK: return Child("STATIC", "", plat::SS_LEFT, x, y, row.width, row.height, parent);
    case PAGE_CHECK:
        return Child("BUTTON", row.text, plat::BS_AUTOCHECKBOX, x, y, row.width, row.height, parent);
    case PAGE_EDIT:
        return Child("EDIT", "", plat::ES_LEFT | plat::WS_BORDER, x, y, row.width, row.height, parent);
    case PAGE_CHOICE: {
        plat::Hwnd list = Child("COMBOBOX", "", plat::CBS_DROPDOWNLIST, x, y, row.width, row.height, parent);
        // Items are added in table order so that a list index equals the stored index; a nullptr
        // item list leaves the list empty.
        for (const char* const* item = row.items; item && *item; item++)
            plat::SendMessage(list, plat::CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(*item));
        return list;
    }
    }
    // Reached only by a kind outside PageControlKind, which gets no window.
    return nullptr;
}

// Every row of the table becomes a child of the container, in table order.
// A row of another release gets no window.
void CreateControls(PageControls* controls, int dx, int dy, plat::Hwnd container, int first = 0) {
    // `first` lets pages 7 and 9 skip row 0, the blank field that was already created before their
    // grid.
    for (int i = first; i < controls->table->count; i++) {
        const PageControl& row = controls->table->rows[i];
        // A row of another release is given a null handle rather than keeping a handle from an
        // earlier build.
        controls->handles[i] = RowInRelease(row) ? CreateControl(row, dx, dy, container) : nullptr;
    }
}

// The handles of an earlier build (a test's second main window) are forgotten, so
// that a page not built now exchanges nothing.
void ForgetControls() {
    // Clears every handle, including those of pages that PageIsBuilt leaves out this time.
    for (PageControls* controls : {&gParametersControls, &gMethControls, &gBoostControls})
        std::memset(controls->handles, 0, sizeof controls->handles);
    for (PageControls& controls : gSwitchControls) std::memset(controls.handles, 0, sizeof controls.handles);
    // The two grids belong to pages that may not be built, so a stale handle must not survive.
    gMethEditWnd = gBoostEditWnd = nullptr;
}

// Page 1 is 680 high, pages 2 and 3 are 691, and every other page is 690.
int ContainerHeight(int page) {
    if (page == PAGE_PARAMETERS) return 680;
    if (page == PAGE_MAF_EMULATION || page == PAGE_FUEL_CORRECTION) return 691;
    return 690;
}

// A window of a registered class on the page, remembered for the page's repaints.
plat::Hwnd PageWindow(int page, const char* className, int x, int y, int w, int h) {
    // If all MAX_PAGE_WINDOWS slots are taken, the window is still created and returned but is not
    // remembered for repaints.
    plat::Hwnd window = Child(className, "", 0, x, y, w, h, gPageContainer[page]);
    plat::Hwnd* slots = gPageWindows[page];
    for (int i = 0; i < MAX_PAGE_WINDOWS; i++)
        if (!slots[i]) {
            slots[i] = window;
            break;
        }
    return window;
}

plat::Hwnd CreateContainer(int page) {
    // Every container is a blank group box of the same place and width, a child of gMainWindow, so
    // the main window must exist first.
    gPageContainer[page] = Child("BUTTON", "", plat::BS_GROUPBOX, 200, 6, 804, ContainerHeight(page), gMainWindow);
    return gPageContainer[page];
}

plat::Hwnd EditorButton(const char* caption, int x, plat::Hwnd editor, int width) {
    // Editor buttons sit at y 640 inside the editor window itself, below its grid, and use the
    // small font, so gFontSmall must already be created.
    plat::Hwnd button = Child("BUTTON", caption, plat::BS_PUSHBUTTON, x, 640, width, 22, editor);
    plat::SendMessage(button, plat::WM_SETFONT, reinterpret_cast<uintptr_t>(gFontSmall), 0);
    return button;
}

void BuildMafEmulationPage() {
    CreateContainer(PAGE_MAF_EMULATION);
    // The editor is stored both in gMapEditWnd and in the page's window slots.
    gMapEditWnd = PageWindow(PAGE_MAF_EMULATION, "MAPEDIT", 10, 20, 774, 670);
    gAutomapButton = EditorButton("Start Automapping", 60, gMapEditWnd, 160);
    gMapTraceButton = EditorButton("Trace", 240, gMapEditWnd, 100);
}

void BuildFuelCorrectionPage() {
    CreateContainer(PAGE_FUEL_CORRECTION);
    gMafEditWnd = PageWindow(PAGE_FUEL_CORRECTION, "MAFEDIT", 10, 20, 774, 670);
    gFuelTraceButton = EditorButton("Trace", 60, gMafEditWnd, 100);
}

// Curve and viewer pages: their windows alone, top to bottom.
void BuildWindowPage(int page, const char* upper, int upperHeight, const char* lower) {
    // Pages with a lower window split at y 350: the upper one spans y 30 to 350 when it is 320
    // high.
    CreateContainer(page);
    PageWindow(page, upper, 10, 30, 774, upperHeight);
    if (lower) PageWindow(page, lower, 10, 350, 774, 320);
}

void BuildViewerPage(int page, const char* className) {
    CreateContainer(page);
    PageWindow(page, className, 2, 10, 800, 678);
}

// Pages 7 and 9: the blank field, then the grid, then the settings.
void BuildGridSettingsPage(int page, PageControls* controls, const char* gridClass, int gridHeight,
                           plat::Hwnd* grid) {
    plat::Hwnd container = CreateContainer(page);
    const PageControl& blank = controls->table->rows[0];
    // Handle 0 is created by hand so that the blank field comes before the grid, while the handles
    // still follow row order.
    controls->handles[0] = CreateControl(blank, 0, 0, container);
    *grid = PageWindow(page, gridClass, 10, 250, 774, gridHeight);
    // Starts at row 1, because row 0 is the blank created above.
    CreateControls(controls, 0, 0, container, 1);
}

// The six "Gear %d" groups of page 9, two rows of three; nothing stands behind them.
void BuildGearGroups(plat::Hwnd container) {
    // 16 bytes are enough for the longest caption, "Gear 6" plus its terminator.
    char caption[16];
    for (int n = 1; n <= 6; n++) {
        // Three groups to a row, 180 apart and 100 down: n = 5 gives r = 1 and c = 1, a group at
        // (410, 120).
        int r = (n - 1) / 3, c = (n - 1) % 3;
        std::snprintf(caption, sizeof caption, "Gear %d", n);
        // None of these windows is recorded, so nothing reads or fills them.
        Child("BUTTON", caption, plat::BS_GROUPBOX, 230 + 180 * c, 20 + 100 * r, 160, 80, container);
        Child("STATIC", "R/S Judge", plat::SS_LEFT, 240 + 180 * c, 40 + 100 * r, 100, 20, container);
        Child("EDIT", "", plat::ES_LEFT | plat::WS_BORDER, 320 + 180 * c, 40 + 100 * r, 60, 20, container);
        Child("STATIC", "Add Duty", plat::SS_LEFT, 240 + 180 * c, 68 + 100 * r, 100, 20, container);
        Child("EDIT", "", plat::ES_LEFT | plat::WS_BORDER, 320 + 180 * c, 68 + 100 * r, 60, 20, container);
    }
}

void BuildSwitchPage() {
    plat::Hwnd container = CreateContainer(PAGE_LS_SWITCHES);
    // The background field is created before the groups and is not kept in any handle table.
    Child("STATIC", "", plat::SS_LEFT, 2, 11, 800, 677, container);
    const SwitchGroupSet& groups = SwitchGroupsNow();
    // In 2.06 the count is two, so only gSwitchControls[0] and [1] get windows and the others keep
    // the null handles from ForgetControls.
    for (int k = 0; k < groups.count; k++) {
        const SwitchGroupPlace& place = groups.groups[k];
        Child("BUTTON", place.caption, plat::BS_GROUPBOX, place.x, place.y, SWITCH_GROUP_WIDTH,
              SWITCH_GROUP_HEIGHT, container);
        // Group k's rows go into gSwitchControls[k], offset by that group's corner.
        CreateControls(&gSwitchControls[k], place.x, place.y, container);
    }
}

}  // namespace

// Needs gMainWindow and gFontSmall to exist already, since the containers and editor buttons use
// them.
void CreatePageContainers(plat::Hinstance instance) {
    sInstance = instance;
    // Pages built again (a test's second main window) remember only their new windows.
    std::memset(gPageWindows, 0, sizeof gPageWindows);
    // Pages that PageIsBuilt leaves out keep null containers.
    std::memset(gPageContainer, 0, sizeof gPageContainer);
    // Must run before any build, so that a page built now starts with empty handles.
    ForgetControls();
    // Page 1 is built in every release; its rows of other releases get null handles.
    CreateControls(&gParametersControls, 0, 0, CreateContainer(PAGE_PARAMETERS));
    BuildMafEmulationPage();
    BuildFuelCorrectionPage();
    // Pages 4, 7 and 9 depend on PageIsBuilt; the other pages are built in every release.
    if (PageIsBuilt(PAGE_KNOCK_CALIBRATION)) BuildWindowPage(PAGE_KNOCK_CALIBRATION, "KnockCalibration", 650, nullptr);
    BuildWindowPage(PAGE_TEMP_CORRECTION, "TempCalibration", 320, "TempCorrection");
    if (PageIsBuilt(PAGE_NOS_METHANOL))
        BuildGridSettingsPage(PAGE_NOS_METHANOL, &gMethControls, "METHEDIT", 400, &gMethEditWnd);
    if (PageIsBuilt(PAGE_BOOST)) {
        BuildGridSettingsPage(PAGE_BOOST, &gBoostControls, "BOOSTEDIT", 430, &gBoostEditWnd);
        // The gear groups go into the same container after the settings rows.
        BuildGearGroups(gPageContainer[PAGE_BOOST]);
    }
    BuildWindowPage(PAGE_MAF_CALIBRATION, "MAFCALIBRATION", 320, "MAFREVERSE");
    BuildSwitchPage();
    BuildViewerPage(PAGE_LOG_VIEWER, "LogViewer");
    BuildViewerPage(PAGE_DASHBOARD, "DashViewer");
}
