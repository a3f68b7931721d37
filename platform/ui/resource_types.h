// The forms of the program's resources: menus, accelerator tables, dialogs,
// strings and icons, written as plain tables in resources/ and collected in one
// ResourceModule, which is the program's instance handle (Hinstance).
//
// A menu is a flat list in the order it is shown: MENU_POPUP opens a pop-up with its
// caption, MENU_ITEM and MENU_SEPARATOR fill it, MENU_END closes it; pop-ups nest.
// Item texts keep their "\t" key hints: they are display text only and make no
// keyboard shortcut. An accelerator table is searched in its order and the first
// matching entry wins (see accelerators.h). Dialog positions and sizes are in dialog
// units: a horizontal unit is 2 pixels and a vertical unit 2 pixels.
// An icon is a picture of rows of characters, each character a colour of its palette
// (a space is transparent).
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

namespace plat {

enum MenuEntryKind : uint8_t { MENU_ITEM, MENU_SEPARATOR, MENU_POPUP, MENU_END };

struct MenuEntry {
    MenuEntryKind kind;
    const char* text;  // item text or pop-up caption; none for separators and ends
    uint16_t id;       // command of an item
};

struct MenuResource {
    ResourceId id;
    const MenuEntry* entries;
    int count;
};

// Accelerator entry flags: without ACCEL_VIRTKEY the key is a typed character.
constexpr uint8_t ACCEL_VIRTKEY = 0x01;
constexpr uint8_t ACCEL_SHIFT = 0x04;
constexpr uint8_t ACCEL_CONTROL = 0x08;

struct AccelEntry {
    uint8_t flags;
    uint32_t key;  // virtual key (messages.h) or character code
    uint16_t command;
};

struct AccelResource {
    ResourceId id;
    const AccelEntry* entries;
    int count;
};

struct StringResource {
    int id;
    const char* text;
};

struct IconColor {
    char symbol;
    Colorref color;
};

struct IconResource {
    int id;
    int width;
    int height;
    const char* const* rows;  // height rows of width characters
    const IconColor* palette;
    int paletteCount;
};

// One control of a dialog. A STATIC with SS_ICON shows the icon named by iconId.
struct DialogItem {
    const char* className;
    const char* text;
    uint32_t style;
    int x, y, width, height;  // dialog units
    int id;
    int iconId;
};

struct DialogResource {
    ResourceId id;
    const char* caption;
    int width, height;  // client area, dialog units
    const DialogItem* items;
    int count;
};

struct ResourceModule {
    const MenuResource* menus;
    int menuCount;
    const AccelResource* accelerators;
    int acceleratorCount;
    const StringResource* strings;
    int stringCount;
    const IconResource* icons;
    int iconCount;
    const DialogResource* dialogs;
    int dialogCount;
};

// LoadString copies string resource id into buffer (at most size - 1 characters and
// a terminator) and gives the number of characters copied; 0 when there is none.
int LoadString(Hinstance instance, int id, char* buffer, int size);

}  // namespace plat
