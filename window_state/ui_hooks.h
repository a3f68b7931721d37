// The window's services that the code below the main window calls: the link, the
// log readers and the editors call these, and the main window fills them in as it
// is built. An empty hook does nothing, so the logic runs (and is tested) without a
// window.
#pragma once

// Makes the page current (SwitchPage).
extern void (*gSwitchPageHook)(int page);

// Shows a model that changed as a whole (a complete download): the Parameters, LS
// Switches and NOS/Methanol pages refilled from it, the page shown drawn afresh
// with its background erased (ShowWholeModel).
extern void (*gShowWholeModelHook)();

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

// Stops timer 1 (the connection tick) and timer 2 (the page reader) of the main
// window (KillTimer), and starts them again at 20 and 1,000 ms (SetTimer).
extern void (*gKillTimersHook)();
extern void (*gSetTimersHook)();

// The asynchronous state of Enter (GetAsyncKeyState with VK_RETURN) while a long
// step holds the thread: not 0 while Enter is down or when it was pressed since the
// call before. Without a window: 0.
extern int (*gEnterKeyStateHook)();

// A message box with one OK button, owned by the main window; returns once it is
// closed.
extern void (*gMessageBoxHook)(const char* text, const char* caption);

// Runs the firmware file's open dialog: 1 with the chosen path in path (size bytes
// at most, terminated), its folder remembered for the next firmware dialog; 0 when
// it was cancelled. Without a window: 0.
extern int (*gChooseFirmwareFileHook)(char* path, int size);

// The folder the live recording writes "default.log" into (gLogsFolder). Without a
// window: "" (the current folder).
extern const char* (*gLogsFolderHook)();

// The path the program was started by, the first element of its argument vector
// (GetProgramPath). Without a window: "".
extern const char* (*gProgramPathHook)();

// Takes count messages from the thread's queue and drops them (PeekMessage with
// PM_REMOVE), as a recording of some releases does once the stream has ended.
// Without a window: nothing.
extern void (*gDropWindowMessagesHook)(int count);

void CallSwitchPage(int page);
void CallShowWholeModel();
void CallRedrawCurrentPage();
void CallRefreshLivePanel();
void CallSetTitleStatus(const char* text);
void CallEnableConnectButton(int enable);
void CallCloseEditBox();
void CallFocusMainWindow();
void CallUpdateAutomapButtons();
void CallKillTimers();
void CallSetTimers();
int CallEnterKeyState();
void CallMessageBox(const char* text, const char* caption);
int CallChooseFirmwareFile(char* path, int size);
const char* CallLogsFolder();
const char* CallProgramPath();
void CallDropWindowMessages(int count);
