// The window's services for the logic below it; see ui_hooks.h.
#include "window_state/ui_hooks.h"

// Holds one function pointer per window service, with a Call wrapper for each that tests the
// pointer before calling, so the link, log readers and editors run the same way with or without a
// window. The void wrappers do nothing when the pointer is unset, the int wrappers return 0 and
// the string wrappers return "". Each call reads its pointer at that moment, so a hook filled in
// later takes effect on the next call.
void (*gSwitchPageHook)(int page);
void (*gShowWholeModelHook)();
void (*gRedrawCurrentPageHook)();
void (*gRefreshLivePanelHook)();
void (*gSetTitleStatusHook)(const char* text);
void (*gEnableConnectButtonHook)(int enable);
void (*gCloseEditBoxHook)();
void (*gFocusMainWindowHook)();
void (*gUpdateAutomapButtonsHook)();
void (*gKillTimersHook)();
void (*gSetTimersHook)();
int (*gEnterKeyStateHook)();
void (*gMessageBoxHook)(const char* text, const char* caption);
int (*gChooseFirmwareFileHook)(char* path, int size);
const char* (*gLogsFolderHook)();
const char* (*gProgramPathHook)();
void (*gDropWindowMessagesHook)(int count);

void CallSwitchPage(int page) {
    if (gSwitchPageHook) gSwitchPageHook(page);
}

void CallShowWholeModel() {
    if (gShowWholeModelHook) gShowWholeModelHook();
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

void CallKillTimers() {
    if (gKillTimersHook) gKillTimersHook();
}

void CallSetTimers() {
    if (gSetTimersHook) gSetTimersHook();
}

int CallEnterKeyState() {
    // Without a hook, 0 reads as Enter neither down nor pressed since the last call.
    return gEnterKeyStateHook ? gEnterKeyStateHook() : 0;
}

void CallMessageBox(const char* text, const char* caption) {
    if (gMessageBoxHook) gMessageBoxHook(text, caption);
}

int CallChooseFirmwareFile(char* path, int size) {
    // Without a hook the result is the same 0 as a cancelled dialog, and path is left as the
    // caller passed it.
    return gChooseFirmwareFileHook ? gChooseFirmwareFileHook(path, size) : 0;
}

const char* CallLogsFolder() {
    // A hook that returns null is also turned into "", so callers can always use the result as a
    // string.
    const char* folder = gLogsFolderHook ? gLogsFolderHook() : nullptr;
    return folder ? folder : "";
}

const char* CallProgramPath() {
    const char* path = gProgramPathHook ? gProgramPathHook() : nullptr;
    return path ? path : "";
}

void CallDropWindowMessages(int count) {
    if (gDropWindowMessagesHook) gDropWindowMessagesHook(count);
}
