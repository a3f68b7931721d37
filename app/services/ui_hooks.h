// The window's services that the code below the main window calls: the link, the
// log readers and the editors call these, and the main window fills them in as it
// is built. An empty hook does nothing, so the logic runs (and is tested) without a
// window.
#pragma once

// Makes the page current (SwitchPage).
extern void (*gSwitchPageHook)(int page);

// Refills the Parameters, LS Switches and NOS/Methanol pages from the model, as a
// complete download does.
extern void (*gFillSettingPagesHook)();

// Repaints the current page at once (RedrawCurrentPage).
extern void (*gRedrawCurrentPageHook)();

// Rewrites the live-value panel from gLiveFrame and gConnected (RefreshLivePanel).
extern void (*gRefreshLivePanelHook)();

// Sets the window title to the release prefix followed by the text (SetTitleStatus).
extern void (*gSetTitleStatusHook)(const char* text);

// Enables or disables the "Connect" button.
extern void (*gEnableConnectButtonHook)(int enable);

// Cancels the in-place cell edit: the box goes, the page is repainted and the main
// window takes the focus (CloseEditBox).
extern void (*gCloseEditBoxHook)();

// Gives the keyboard focus to the main window (FocusMainWindow).
extern void (*gFocusMainWindowHook)();

// Makes the Trace and automapping buttons show gTraceOn and gAutomapOn
// (UpdateAutomapButtons).
extern void (*gUpdateAutomapButtonsHook)();

void CallSwitchPage(int page);
void CallFillSettingPages();
void CallRedrawCurrentPage();
void CallRefreshLivePanel();
void CallSetTitleStatus(const char* text);
void CallEnableConnectButton(int enable);
void CallCloseEditBox();
void CallFocusMainWindow();
void CallUpdateAutomapButtons();
