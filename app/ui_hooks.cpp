// The window's services for the logic below it; see ui_hooks.h.
#include "app/ui_hooks.h"

void (*gSwitchPageHook)(int page);
void (*gFillSettingPagesHook)();

void CallSwitchPage(int page) {
    if (gSwitchPageHook) gSwitchPageHook(page);
}

void CallFillSettingPages() {
    if (gFillSettingPagesHook) gFillSettingPagesHook();
}
