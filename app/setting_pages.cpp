// Fill and apply of the setting pages; see setting_pages.h. The layout tables say
// which word each control shows and how; one fill and one apply serve every row.
#include "app/setting_pages.h"

#include <cmath>

#include "app/page_layouts.h"
#include "app/page_switching.h"
#include "window_state/page_numbers.h"
#include "window_state/page_state.h"
#include "model/calibration.h"
#include "model/conversions.h"
#include "model/lenient_number.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

namespace {

constexpr int EDIT_TEXT_SIZE = 128;  // an edit's text is read up to 127 characters
constexpr double kHundredth = static_cast<double>(0.01f);

int RowWord(const PageControl& row, int switchGroup) {
    switch (row.base) {
    case WORD_HEADER: return row.word;
    case WORD_SWITCH_RECORD: return HEADER_WORD(switchOutputs) + switchGroup * 25 + row.word;
    case WORD_SWITCH_NAME: return HEADER_WORD(SW_A_NAME) + switchGroup;
    }
    return row.word;
}

// Rounded halves away from zero: adding a half and truncating would round only a
// positive value, and a negative one (a count below THROTTLE_LO) would creep by one
// at every fill and apply.
int RoundHalfAway(double value) {
    return TruncateToInt(std::round(value));
}

// A throttle count shown as the percent between the two throttle points; with equal
// points it shows 0.
int ThrottleCountToPercent(int count) {
    int span = gHeader.THROTTLE_HI - gHeader.THROTTLE_LO;
    if (span == 0) return 0;
    return RoundHalfAway(static_cast<double>(count - gHeader.THROTTLE_LO) * 100 / span);
}

int ThrottlePercentToCount(double percent) {
    int lo = gHeader.THROTTLE_LO, hi = gHeader.THROTTLE_HI;
    return RoundHalfAway(percent * (hi - lo) * 0.01 + lo);
}

void FillControl(plat::Hwnd control, const PageControl& row, int word) {
    int16_t value = GetHeaderWord(word);
    switch (row.exchange) {
    case EXCHANGE_NONE: break;
    case EXCHANGE_CHECK: plat::SendMessage(control, plat::BM_SETCHECK, value > 0 ? 1 : 0, 0); break;
    case EXCHANGE_CHOICE: plat::SendMessage(control, plat::CB_SETCURSEL, static_cast<uintptr_t>(value), 0); break;
    case EXCHANGE_INTEGER: plat::SetWindowText(control, PrintText("%d", value)); break;
    case EXCHANGE_HUNDREDTHS: plat::SetWindowText(control, PrintText(row.format, value * kHundredth)); break;
    case EXCHANGE_VOLTS: plat::SetWindowText(control, FormatVolts(value)); break;
    case EXCHANGE_THROTTLE_PERCENT: plat::SetWindowText(control, PrintText("%d", ThrottleCountToPercent(value))); break;
    }
}

// The value the control holds, as the 32-bit number its word takes the low 16 bits of.
int ReadControl(plat::Hwnd control, const PageControl& row) {
    char text[EDIT_TEXT_SIZE] = "";
    if (row.kind == PAGE_EDIT) plat::GetWindowText(control, text, sizeof text);
    switch (row.exchange) {
    case EXCHANGE_NONE: return 0;
    case EXCHANGE_CHECK: return plat::SendMessage(control, plat::BM_GETCHECK, 0, 0) == 1 ? 1 : 0;
    case EXCHANGE_CHOICE: return static_cast<int>(plat::SendMessage(control, plat::CB_GETCURSEL, 0, 0));
    case EXCHANGE_INTEGER: return LenientInt(text);
    case EXCHANGE_HUNDREDTHS: return RoundHalfAway(LenientDouble(text) * 100);
    case EXCHANGE_VOLTS: return VoltsToRaw(static_cast<float>(LenientDouble(text)));
    case EXCHANGE_THROTTLE_PERCENT: return ThrottlePercentToCount(LenientDouble(text));
    }
    return 0;
}

// A row without a window (another release's, or a page this release lacks)
// exchanges nothing.
void FillControls(const PageControls& controls, int switchGroup = 0) {
    for (int i = 0; i < controls.table->count; i++) {
        const PageControl& row = controls.table->rows[i];
        if (controls.handles[i] == nullptr) continue;
        FillControl(controls.handles[i], row, RowWord(row, switchGroup));
    }
}

// Controls are read in table order; a word derived from others is computed after
// all of them are in, which gives what reading them in the page's order gives.
void ApplyControls(const PageControls& controls, int switchGroup = 0) {
    for (int i = 0; i < controls.table->count; i++) {
        const PageControl& row = controls.table->rows[i];
        if (controls.handles[i] != nullptr && row.exchange != EXCHANGE_NONE)
            SetHeaderWord(RowWord(row, switchGroup), Low16(ReadControl(controls.handles[i], row)));
    }
}

}  // namespace

void FillGeneralPage() {
    FillControls(gParametersControls);
}

void ApplyGeneralPage() {
    ApplyControls(gParametersControls);
    gHeader.MAP_LO = Low16(BarToRaw(gHeader.MAP_BAR_LO));
    gHeader.MAP_HI = Low16(BarToRaw(gHeader.MAP_BAR_HI));
    gHeader.REV2x_RPMOFF = gHeader.REV2x_RPMON;
    gHeader.o2fbMaxLoadRaw = Low16(BarToRaw(gHeader.O2FB_MaxLoad));
}

void FillMethPage() {
    FillControls(gMethControls);
}

// The meth-map grid spans the two bar limits: a changed limit repaints it with its
// background erased once.
void ApplyMethPage() {
    int16_t lo = gHeader.METH_BAR_LO, hi = gHeader.METH_BAR_HI;
    ApplyControls(gMethControls);
    ComputeDerivedThresholds();
    if (gHeader.METH_BAR_LO != lo || gHeader.METH_BAR_HI != hi) {
        gEraseCount = 1;
        RedrawCurrentPageErased();
    }
}

void FillSwitchPage() {
    for (int k = 0; k < SWITCH_GROUP_COUNT; k++) FillControls(gSwitchControls[k], k);
}

void ApplySwitchPage() {
    for (int k = 0; k < SWITCH_GROUP_COUNT; k++) ApplyControls(gSwitchControls[k], k);
    ComputeDerivedThresholds();
}

void ExchangeBoostPage() {}

void ReadCurrentPageControls() {
    switch (gCurrentPage) {
    case PAGE_PARAMETERS: ApplyGeneralPage(); break;
    case PAGE_NOS_METHANOL: ApplyMethPage(); break;
    case PAGE_LS_SWITCHES: ApplySwitchPage(); break;
    case PAGE_BOOST: ExchangeBoostPage(); break;
    default: break;
    }
}

void FillSettingPages() {
    FillGeneralPage();
    FillMethPage();
    ExchangeBoostPage();
    FillSwitchPage();
}

void ShowWholeModel() {
    FillSettingPages();
    gEraseCount = 2;
    RedrawCurrentPageErased();
}
