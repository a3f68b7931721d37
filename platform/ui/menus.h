// Menus built from the menu tables: the menu bar, pop-up menus and check marks.
//
// Contract:
// - LoadMenu builds a new menu from the resource of that number or name (names
//   matched without regard to letter case); 0 when there is none. DestroyMenu frees a
//   loaded menu and its pop-ups. GetSubMenu(menu, n) gives the n-th pop-up of the
//   menu (positions count items and separators), 0 when that position holds none.
// - CheckMenuItem(menu, item, MF_BYCOMMAND | MF_CHECKED) puts a check mark on the item
//   with that command, searching the menu and its pop-ups; MF_UNCHECKED removes it;
//   MF_BYPOSITION names the item by position instead. It gives the previous state
//   (MF_CHECKED or MF_UNCHECKED), or -1 when no such item exists.
// - TrackPopupMenuEx(menu, flags, x, y, owner, 0) shows the pop-up with its top-left
//   corner at the screen point (moved only as far as needed to stay on the screen)
//   and runs a modal loop until an item is chosen or the menu is cancelled. The chosen
//   item's WM_COMMAND, MAKEWPARAM(id, 0) with lParam 0, is posted to owner after the
//   menu has closed, and the result is 1; a cancel gives 0 and sends nothing. With
//   TPM_RETURNCMD the chosen id is the result and nothing is posted.
// - A top-level window's menu bar shows its menu's pop-ups; a chosen item posts its
//   WM_COMMAND to the window after the menu has closed. Item texts show their "\t"
//   hints as hints; no menu item makes a keyboard shortcut.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"
#include "platform/ui/window.h"

namespace plat {

constexpr uint32_t MF_BYCOMMAND = 0x0000;
constexpr uint32_t MF_BYPOSITION = 0x0400;
constexpr uint32_t MF_UNCHECKED = 0x0000;
constexpr uint32_t MF_CHECKED = 0x0008;

constexpr uint32_t TPM_LEFTALIGN = 0x0000;
constexpr uint32_t TPM_TOPALIGN = 0x0000;
constexpr uint32_t TPM_LEFTBUTTON = 0x0000;
constexpr uint32_t TPM_VERTICAL = 0x0040;
constexpr uint32_t TPM_RETURNCMD = 0x0100;

Hmenu LoadMenu(Hinstance instance, ResourceId id);
int DestroyMenu(Hmenu menu);
Hmenu GetSubMenu(Hmenu menu, int position);
int GetMenuItemCount(Hmenu menu);
int CheckMenuItem(Hmenu menu, uint32_t item, uint32_t flags);
int TrackPopupMenuEx(Hmenu menu, uint32_t flags, int x, int y, Hwnd owner, const void* exclude);

}  // namespace plat
