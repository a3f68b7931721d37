// The program entry: the working folders beside the program, the window classes,
// the main window, the message loop with its per-message accelerator table, and
// "workmap.cfg" written at the end, also when a termination signal (Ctrl+C, SIGTERM,
// SIGHUP) closed the main window.
#pragma once

#include "platform/ui/accelerators.h"
#include "platform/ui/types.h"

constexpr int MAIN_CLASS_NAME_SIZE = 100;
// String 109: the main window's class name.
extern char gMainClassName[MAIN_CLASS_NAME_SIZE];

void RegisterWindowClasses(plat::Hinstance instance);

// Loads accelerator tables 109 and 133 for the loop.
void LoadAcceleratorTables(plat::Hinstance instance);

// The accelerator table for the message about to be handled: 109 on pages 1 and 8,
// and on page 9 while the focus is not on the main window; 133 everywhere else.
plat::Haccel ChooseAcceleratorTable();

// Handles one message as the loop does: the edit box's Esc and Enter, otherwise
// the accelerators, then translation and dispatch.
void HandleLoopMessage(plat::Msg* msg);

// The exit code when "workmap.cfg" could not be written and the calibration was not
// saved elsewhere either; standard error says why.
constexpr int EXIT_NOT_SAVED = 1;

// Returns the exit code of the quit message (0 when the main window could not be
// made), or EXIT_NOT_SAVED.
int WinMain(plat::Hinstance instance, plat::Hinstance previous, const char* commandLine, int showCommand);
