// The live-value panel; see live_panel.h. Every text is set on every call.
#include "app/live_panel.h"

#include "app/main_window.h"
#include "app/page_switching.h"
#include "window_state/page_state.h"
#include "window_state/status_lines.h"
#include "link/link_state.h"
#include "link/packets.h"
#include "model/conversions.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace {

// The field is the index into gLiveValueControls, in the order of the panel's labels: 0 is RPM and
// 11 is LSSwitches.
void SetValue(int field, const char* text) {
    plat::SetWindowText(gLiveValueControls[field], text);
}

// Each raw value is converted before printing: volts with two decimals, throttle as a percent,
// intake temperature in Celsius and AFR with one decimal.
void ShowFrame(const LiveFrame& f) {
    SetValue(0, PrintText("%d", f.rpm));
    SetValue(1, FormatMapValue(f.mapRaw));
    SetValue(2, PrintText("%.2f", RawToVolts(f.mafInRaw)));
    SetValue(3, PrintText("%.2f", RawToVolts(f.mafOutRaw)));
    SetValue(4, PrintText("%d%%", f.fuelCorr));
    SetValue(5, PrintText("%d%%", ThrottleRawToPercent(f.throttleRaw)));
    SetValue(6, PrintText("%d", IatRawToCelsius(f.iatRaw)));
    SetValue(7, PrintText("%.1f", AfrFromRaw(f.afrRaw)));
    SetValue(8, PrintText("%d", f.speed));
    SetValue(9, PrintText("%d", f.injDuty));
    SetValue(10, PrintText("%.2f", RawToVolts(f.knockRaw)));
    char switches[5];
    FormatSwitchStates(f.switchStates, switches);
    SetValue(11, switches);
}

}  // namespace

void FormatSwitchStates(unsigned states, char out[5]) {
    // Bit n gives the letter 'A' + n, so states 5 (bits 0 and 2) gives "A.C."; bits above 3 are
    // ignored.
    for (int bit = 0; bit < 4; bit++) out[bit] = (states >> bit) & 1 ? static_cast<char>('A' + bit) : '.';
    out[4] = '\0';
}

// The panel's texts reach the screen together, in one paint of the panel.
void RefreshLivePanel() {
    // The panel is the parent of the value controls, which is the frame button that
    // CreateLivePanel makes.
    plat::Hwnd panel = plat::GetParent(gLiveValueControls[0]);
    // Redraw stays off while the twelve texts and the connection line change, and goes back on
    // once all of them are set.
    plat::SendMessage(panel, plat::WM_SETREDRAW, 0, 0);
    if (gConnected)
        ShowFrame(gLiveFrame);
    else
        for (int k = 0; k < LIVE_VALUE_COUNT; k++) SetValue(k, "n/a");
    SetStatusLine(STATUS_CONNECTION_LINE, gConnected ? "connected" : "not connected");
    plat::SendMessage(panel, plat::WM_SETREDRAW, 1, 0);
    if (gCurrentPage == PAGE_DASHBOARD) RedrawCurrentPage();
}
