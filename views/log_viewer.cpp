// The log viewer's window procedure: the paint through the off-screen surface, the
// time axis, the stacking of the shown plots, the mouse, the channel menus and the
// channel toggles; see log_viewer.h.
#include "views/log_viewer.h"

#include <span>

#include "window_state/ui_hooks.h"
#include "logging/log_channels.h"
#include "logging/log_records.h"
#include "logging/log_view_state.h"
#include "model/conversions.h"
#include "platform/gdi/painting.h"
#include "platform/ui/menus.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "views/drawing.h"
#include "views/log_plots.h"
#include "views/log_plots_family.h"
#include "views/log_view_releases.h"
#include "views/menu_releases.h"
#include "views/palette.h"

plat::Hdc gBackDc;

namespace {

constexpr int PLOT_LEFT = 50;     // every plot's left edge
constexpr int PLOT_MARGINS = 60;  // the client width less the plot width
constexpr int FIRST_PLOT_TOP = 10;
constexpr int BELOW_PLOT = 20;  // each band's room under its plot
constexpr int FEWEST_RECORDS_PLOTTED = 11;
constexpr plat::Colorref TIME_LABEL_GREY = 0x707070;

constexpr int MAX_PLOTS = 16;

// The client size and the plots' width, from which every position follows.
struct ViewSize {
    int width, height, plotWidth;
};

ViewSize ViewSizeOf(plat::Hwnd hwnd) {
    plat::Rect client{};
    plat::GetClientRect(hwnd, &client);
    int width = client.right - client.left, height = client.bottom - client.top;
    return ViewSize{width, height, width - PLOT_MARGINS};
}

// The shown channels' plots in stacking order; gives their number.
int VisiblePlots(LogPlot plots[MAX_PLOTS]) {
    const LogViewRelease& release = LogViewReleaseNow();
    int n = 0;
    for (int i = 0; i < release.channelCount; i++) {
        const ViewerChannel& channel = release.channels[i];
        if (channel.plot != nullptr && *channel.flag != 0 && n < MAX_PLOTS) plots[n++] = channel.plot;
    }
    return n;
}

// Each shown channel gets an equal band; its plot fills the band but for the 20
// pixels below it. With fewer than 11 records, or none shown, no plot is drawn.
void PaintPlots(const ViewSize& size) {
    LogPlot plots[MAX_PLOTS];
    int n = VisiblePlots(plots);
    if (gLogCount < FEWEST_RECORDS_PLOTTED || n == 0) return;
    int band = (size.height - 10) / n;
    for (int k = 0; k < n; k++)
        plots[k](gBackDc, PLOT_LEFT, FIRST_PLOT_TOP + k * band, size.plotWidth, band - BELOW_PLOT);
}

// The time axis counts hundreds of records; each label lies under the vertical grid
// line the plots draw at the same record, label 0 at the plots' left edge (also for
// an empty log, which has that label alone).
void PaintTimeLabels(const ViewSize& size) {
    const int count = gLogCount, step = LogGridStep(count);
    plat::SetTextColor(gBackDc, TIME_LABEL_GREY);
    for (int j = 0; j <= count / step; j++) {
        int64_t offset = count == 0 ? 0 : static_cast<int64_t>(j) * step * size.plotWidth / count;
        DrawTextAt(gBackDc, PLOT_LEFT + static_cast<int>(offset), size.height - 20, PrintText("%d", (j * step) / 100));
    }
}

// The whole picture is drawn off screen and copied in one transfer. An empty log
// shows the viewer without plots, as a short one does, so that no picture of a log
// read before stays on the screen.
void OnPaint(plat::Hwnd hwnd, const ViewSize& size) {
    plat::PaintStruct ps;
    plat::BeginPaint(hwnd, &ps);
    plat::SelectObject(gBackDc, gFontSmall);
    plat::SelectObject(gBackDc, gPenGrid);
    plat::SelectObject(gBackDc, gBrushWhite);
    plat::SetBkMode(gBackDc, plat::TRANSPARENT);
    plat::PatBlt(gBackDc, 0, 0, size.width, size.height + 2, plat::PATCOPY);
    PaintPlots(size);
    PaintTimeLabels(size);
    plat::BitBlt(ps.dc, 0, 0, size.width, size.height + 2, gBackDc, 0, 0, plat::SRCCOPY);
    plat::EndPaint(hwnd, &ps);
}

// The pointer's column counted from the plots' left edge: the position's low word,
// unsigned, less 50. Only columns strictly inside the plots count.
int PlotColumnOf(intptr_t lParam) {
    return plat::LOWORD(static_cast<uintptr_t>(lParam)) - PLOT_LEFT;
}

bool InsidePlots(int column, const ViewSize& size) {
    return column > 0 && column < size.plotWidth;
}

// A drag moves the cursor; past either end it stays at the last column inside.
void OnMouseMove(const ViewSize& size, uintptr_t keys, intptr_t lParam) {
    int column = PlotColumnOf(lParam);
    if ((keys & plat::MK_LBUTTON) == 0 || !InsidePlots(column, size)) return;
    gLogCursorX = column;
    CallRedrawCurrentPage();
}

// A press puts anchor and cursor on one column, which the plots show as a one-pixel
// inverted line that a drag widens into the band.
void OnLeftButtonDown(const ViewSize& size, intptr_t lParam) {
    int column = PlotColumnOf(lParam);
    if (!InsidePlots(column, size)) return;
    gLogAnchorX = gLogCursorX = column;
    CallRedrawCurrentPage();
}

void OnDoubleClick() {
    gLogAnchorX = gLogCursorX = 0;
    CallRedrawCurrentPage();
}

// The release's menu of the log's kind, loaded at each right click with a check
// mark at every plotted channel shown (never at 6.01's "LS Switches", which nothing
// draws); items the menu lacks are not found. The choice arrives at the viewer as a
// command after the menu has closed.
void ShowChannelMenu(plat::Hwnd hwnd) {
    const MenuRelease& menus = MenuReleaseNow();
    const LogViewRelease& release = LogViewReleaseNow();
    plat::Hmenu menu = plat::LoadMenu(&gProgramResources, gLogIsMdl != 0 ? menus.mdlLogMenu : menus.logMenu);
    if (menu == nullptr) return;
    plat::Hmenu popup = plat::GetSubMenu(menu, 0);
    for (const ViewerChannel& channel : std::span(release.channels, release.channelCount))
        if (channel.plot != nullptr && *channel.flag != 0)
            plat::CheckMenuItem(popup, channel.command, plat::MF_BYCOMMAND | plat::MF_CHECKED);
    plat::Point at{};
    plat::GetCursorPos(&at);
    plat::TrackPopupMenuEx(popup, plat::TPM_VERTICAL, at.x, at.y, hwnd, nullptr);
    plat::DestroyMenu(menu);
}

// Shows or hides the channel of a toggle command; gives 0 for any other command.
int ToggleChannel(uint16_t command) {
    const LogViewRelease& release = LogViewReleaseNow();
    for (const ViewerChannel& channel : std::span(release.channels, release.channelCount)) {
        if (channel.command != command) continue;
        *channel.flag = *channel.flag == 0 ? 1 : 0;
        CallRedrawCurrentPage();
        return 1;
    }
    return 0;
}

}  // namespace

intptr_t LogViewerWndProc(plat::Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const ViewSize size = ViewSizeOf(hwnd);
    UpdateLogViewState(size.plotWidth);
    switch (message) {
    case plat::WM_PAINT: OnPaint(hwnd, size); return 0;
    case plat::WM_ERASEBKGND: return 0;  // the paint covers the whole client area
    case plat::WM_MOUSEMOVE: OnMouseMove(size, wParam, lParam); return 0;
    case plat::WM_LBUTTONDOWN: OnLeftButtonDown(size, lParam); return 0;
    case plat::WM_LBUTTONDBLCLK: OnDoubleClick(); return 0;
    case plat::WM_RBUTTONDOWN: ShowChannelMenu(hwnd); return 0;
    case plat::WM_COMMAND:
        if (ToggleChannel(plat::LOWORD(wParam))) return 0;
        break;
    default: break;
    }
    return plat::DefWindowProc(hwnd, message, wParam, lParam);
}
