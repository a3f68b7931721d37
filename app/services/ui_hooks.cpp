// The window's services for the logic below it; see ui_hooks.h.
#include "app/services/ui_hooks.h"

// Zero-initialised at namespace scope, so each hook is null until the main window assigns it;
// nothing in this file assigns one.
void (*gSwitchPageHook)(int page);
void (*gFillSettingPagesHook)();
void (*gRedrawCurrentPageHook)();
void (*gRefreshLivePanelHook)();
void (*gSetTitleStatusHook)(const char* text);
void (*gEnableConnectButtonHook)(int enable);
void (*gCloseEditBoxHook)();
void (*gFocusMainWindowHook)();
void (*gUpdateAutomapButtonsHook)();

// The hook is checked at every call rather than once, so a hook assigned after start-up, or set
// back to null, takes effect at the next call.
void CallSwitchPage(int page) {
    if (gSwitchPageHook) gSwitchPageHook(page);
}

void CallFillSettingPages() {
    if (gFillSettingPagesHook) gFillSettingPagesHook();
}

void CallRedrawCurrentPage() {
    if (gRedrawCurrentPageHook) gRedrawCurrentPageHook();
}

void CallRefreshLivePanel() {
    if (gRefreshLivePanelHook) gRefreshLivePanelHook();
}

void CallSetTitleStatus(const char* text) {
    if (gSetTitleStatusHook) gSetTitleStatusHook(text);
}

// The flag is passed through unchanged; what a nonzero value means is left to the hook.
void CallEnableConnectButton(int enable) {
    if (gEnableConnectButtonHook) gEnableConnectButtonHook(enable);
}

void CallCloseEditBox() {
    if (gCloseEditBoxHook) gCloseEditBoxHook();
}

void CallFocusMainWindow() {
    if (gFocusMainWindowHook) gFocusMainWindowHook();
}

void CallUpdateAutomapButtons() {
    if (gUpdateAutomapButtonsHook) gUpdateAutomapButtonsHook();
}
