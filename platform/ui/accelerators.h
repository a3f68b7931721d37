// Accelerator tables: keys that the program's loop turns into commands.
//
// Contract:
// - LoadAccelerators gives the table resource of that id, or 0 when there is none.
// - TranslateAccelerator(hwnd, table, msg) tries the table's entries in their order;
//   the first match wins. WM_KEYDOWN matches an ACCEL_VIRTKEY entry of its virtual
//   key when Ctrl and Shift are exactly as the entry names them and Alt is up
//   (autorepeats match too); WM_CHAR matches a character entry of its character when
//   Ctrl and Alt are up, whatever Shift (so "+" matches from either plus key). Other
//   messages match nothing.
// - On a match the key is consumed: WM_COMMAND with MAKEWPARAM(command, 1) and lParam
//   0 is sent to hwnd (the program passes the window the key was addressed to, the
//   focus window; a standard control ignores the command), and the result is 1; the
//   caller then neither translates nor dispatches the message. Otherwise the result is
//   0 and nothing happens.
#pragma once

#include "platform/ui/resource_types.h"
#include "platform/ui/types.h"

namespace plat {

using Haccel = const AccelResource*;

Haccel LoadAccelerators(Hinstance instance, ResourceId id);
int TranslateAccelerator(Hwnd hwnd, Haccel table, Msg* msg);

}  // namespace plat
