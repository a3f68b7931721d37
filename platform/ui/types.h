// Handles and plain value types shared by the window and drawing layers.
//
// A window handle (Hwnd) names one window for as long as it exists. Handles are
// compared by identity and never reused: a handle kept after its window was
// destroyed matches no window, and messages sent or posted to it are dropped.
// Colours are written 0x00BBGGRR (red in the low byte); the layer converts them.
// LOWORD/HIWORD and MAKEWPARAM/MAKELPARAM pack two 16-bit words as the messages
// carry them; a mouse position is read back as two unsigned 16-bit words.
#pragma once

#include <cstdint>

namespace plat {

struct HwndTag;
using Hwnd = HwndTag*;

struct Rect {
    int left;
    int top;
    int right;
    int bottom;
};

struct Point {
    int x;
    int y;
};

using Colorref = uint32_t;

constexpr Colorref RGB(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<Colorref>(red) | (static_cast<Colorref>(green) << 8) | (static_cast<Colorref>(blue) << 16);
}
constexpr uint8_t GetRValue(Colorref c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t GetGValue(Colorref c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t GetBValue(Colorref c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// A window procedure: the window, the message, its two parameters; returns the result.
using WndProc = intptr_t (*)(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

struct Msg {
    Hwnd hwnd;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

constexpr uint16_t LOWORD(uintptr_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t HIWORD(uintptr_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
constexpr uintptr_t MAKEWPARAM(uint16_t low, uint16_t high) {
    return static_cast<uintptr_t>(low) | (static_cast<uintptr_t>(high) << 16);
}
constexpr intptr_t MAKELPARAM(uint16_t low, uint16_t high) {
    return static_cast<intptr_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}

// The program's module: its resources (menus, accelerators, dialogs, strings, icons).
struct ResourceModule;
using Hinstance = const ResourceModule*;

// A resource is named by a number (109) or by a name ("LogLocalMenu", matched
// without regard to letter case).
struct ResourceId {
    int number;
    const char* name;
    constexpr ResourceId() : number(0), name(nullptr) {}
    constexpr ResourceId(int n) : number(n), name(nullptr) {}
    constexpr ResourceId(const char* s) : number(0), name(s) {}
};
constexpr ResourceId MAKEINTRESOURCE(int number) { return ResourceId(number); }

}  // namespace plat
