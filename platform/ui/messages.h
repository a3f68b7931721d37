// Window messages, notification codes, key codes and mouse flags of the layer.
//
// The values are the layer's own. Messages carry:
// - WM_COMMAND: the command or control id in LOWORD(wParam), the notification in
//   HIWORD(wParam) (0 from menus and from a click, BN_CLICKED; 1 from an
//   accelerator), the control's handle in lParam (0 from menus and accelerators).
// - Mouse messages: x in the low and y in the high 16 bits of lParam, client
//   coordinates read as unsigned words (a standard control dragged out of has
//   negative ones, as signed words); wParam holds MK_LBUTTON, MK_RBUTTON,
//   MK_MBUTTON, MK_SHIFT and MK_CONTROL as they were when the message arose.
// - WM_CONTEXTMENU: the window in wParam, the pointer's screen position packed as a
//   mouse message's in lParam, or -1 when the keyboard asked for the menu.
// - WM_KEYDOWN / WM_KEYUP: the virtual key in wParam and the key data in lParam
//   (KeyData below); WM_CHAR: the typed character in wParam, the key's data in lParam.
//   Letters and digits have their capital ASCII codes as virtual keys ('A', '0');
//   Enter is 0x0D, Esc 0x1B, Space 0x20, Backspace 0x08, Tab 0x09; the keypad
//   digits are VK_NUMPAD0.. and never the digit codes.
// - WM_TIMER: the timer id in wParam.
// - WM_ERASEBKGND: the device context to erase in wParam; the result is 1 when the
//   background counts as erased, 0 when it does not.
#pragma once

#include <cstdint>

namespace plat {

// Window messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0101;
constexpr uint32_t WM_DESTROY = 0x0102;
constexpr uint32_t WM_CLOSE = 0x0103;
constexpr uint32_t WM_QUIT = 0x0104;
constexpr uint32_t WM_SIZE = 0x0105;
constexpr uint32_t WM_ACTIVATE = 0x0106;
constexpr uint32_t WM_ENABLE = 0x0107;
constexpr uint32_t WM_PAINT = 0x0110;
constexpr uint32_t WM_ERASEBKGND = 0x0111;
constexpr uint32_t WM_SETTEXT = 0x0120;
constexpr uint32_t WM_GETTEXT = 0x0121;
constexpr uint32_t WM_GETTEXTLENGTH = 0x0122;
constexpr uint32_t WM_SETFONT = 0x0123;
constexpr uint32_t WM_GETFONT = 0x0124;
// wParam 0 holds back the new texts of the statics inside the window (and in the
// window itself) from the screen; 1 shows every one of them together, in one paint,
// before SendMessage returns.
constexpr uint32_t WM_SETREDRAW = 0x0125;
constexpr uint32_t WM_KEYDOWN = 0x0130;
constexpr uint32_t WM_KEYUP = 0x0131;
constexpr uint32_t WM_CHAR = 0x0132;
constexpr uint32_t WM_MOUSEMOVE = 0x0140;
constexpr uint32_t WM_LBUTTONDOWN = 0x0141;
constexpr uint32_t WM_LBUTTONUP = 0x0142;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0143;
constexpr uint32_t WM_RBUTTONDOWN = 0x0144;
constexpr uint32_t WM_RBUTTONUP = 0x0145;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0146;
constexpr uint32_t WM_MBUTTONDOWN = 0x0147;
constexpr uint32_t WM_MBUTTONUP = 0x0148;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0149;
constexpr uint32_t WM_CONTEXTMENU = 0x014A;
constexpr uint32_t WM_COMMAND = 0x0150;
constexpr uint32_t WM_TIMER = 0x0151;
constexpr uint32_t WM_INITDIALOG = 0x0152;
// The first message number free for the program's own messages.
constexpr uint32_t WM_APP = 0x8000;

// Button messages.
constexpr uint32_t BM_GETCHECK = 0x0200;
constexpr uint32_t BM_SETCHECK = 0x0201;
constexpr uint32_t BM_GETSTATE = 0x0202;
constexpr uint32_t BM_SETSTATE = 0x0203;
constexpr uintptr_t BST_UNCHECKED = 0;
constexpr uintptr_t BST_CHECKED = 1;
constexpr intptr_t BST_PUSHED = 0x10;  // in the result of BM_GETSTATE

// Drop-down list messages. CB_ERR is the result for "no item".
constexpr uint32_t CB_ADDSTRING = 0x0210;
constexpr uint32_t CB_SETCURSEL = 0x0211;
constexpr uint32_t CB_GETCURSEL = 0x0212;
constexpr uint32_t CB_GETCOUNT = 0x0213;
constexpr intptr_t CB_ERR = -1;

// Notification codes (HIWORD of wParam of WM_COMMAND).
constexpr uint16_t BN_CLICKED = 0;
constexpr uint16_t NOTIFY_MENU = 0;
constexpr uint16_t NOTIFY_ACCELERATOR = 1;

// WM_ACTIVATE wParam.
constexpr uintptr_t WA_INACTIVE = 0;
constexpr uintptr_t WA_ACTIVE = 1;

// Dialog and message box results (OK is 1 and Cancel 2).
constexpr intptr_t IDOK = 1;
constexpr intptr_t IDCANCEL = 2;
constexpr intptr_t IDYES = 3;
constexpr intptr_t IDNO = 4;

// Mouse key flags (wParam of mouse messages).
constexpr uintptr_t MK_SHIFT = 0x01;
constexpr uintptr_t MK_CONTROL = 0x02;
constexpr uintptr_t MK_LBUTTON = 0x10;
constexpr uintptr_t MK_RBUTTON = 0x20;
constexpr uintptr_t MK_MBUTTON = 0x40;

// Virtual keys that are not a letter or a digit.
constexpr uint32_t VK_BACK = 0x08;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_ESCAPE = 0x1B;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_LEFT = 0x101;
constexpr uint32_t VK_UP = 0x102;
constexpr uint32_t VK_RIGHT = 0x103;
constexpr uint32_t VK_DOWN = 0x104;
constexpr uint32_t VK_PRIOR = 0x105;  // Page Up
constexpr uint32_t VK_NEXT = 0x106;   // Page Down
constexpr uint32_t VK_HOME = 0x107;
constexpr uint32_t VK_END = 0x108;
constexpr uint32_t VK_INSERT = 0x109;
constexpr uint32_t VK_DELETE = 0x10A;
constexpr uint32_t VK_SHIFT = 0x110;
constexpr uint32_t VK_CONTROL = 0x111;
constexpr uint32_t VK_MENU = 0x112;  // Alt
constexpr uint32_t VK_F1 = 0x121;    // VK_F1 + n - 1 is Fn, up to F12
constexpr uint32_t VK_F7 = VK_F1 + 6;
constexpr uint32_t VK_F8 = VK_F1 + 7;
constexpr uint32_t VK_F10 = VK_F1 + 9;
constexpr uint32_t VK_F12 = VK_F1 + 11;
constexpr uint32_t VK_NUMPAD0 = 0x130;  // VK_NUMPAD0 + n is keypad digit n
constexpr uint32_t VK_ADD = 0x13A;
constexpr uint32_t VK_SUBTRACT = 0x13B;
constexpr uint32_t VK_MULTIPLY = 0x13C;
constexpr uint32_t VK_DIVIDE = 0x13D;
constexpr uint32_t VK_DECIMAL = 0x13E;
// Other printable keys (punctuation) are VK_OEM_BASE + the character the key names.
constexpr uint32_t VK_OEM_BASE = 0x200;
constexpr uint32_t VK_UNKNOWN = 0x3FF;

// Key data (lParam of WM_KEYDOWN, WM_KEYUP and WM_CHAR):
//   bits 0..15  repeat count (1)
//   bit 16      the key is on the numeric keypad (keypad Enter included)
//   bit 17      autorepeat: the key was already down
//   bits 18..20 Shift, Ctrl and Alt were down
//   bits 32..52 the character the key types (0 for none); TranslateMessage posts it
//               as WM_CHAR. A key with no character recorded (a key message made by
//               the program) types its digit, its letter or Space.
constexpr intptr_t KEYDATA_KEYPAD = intptr_t{1} << 16;
constexpr intptr_t KEYDATA_REPEAT = intptr_t{1} << 17;
constexpr intptr_t KEYDATA_SHIFT = intptr_t{1} << 18;
constexpr intptr_t KEYDATA_CONTROL = intptr_t{1} << 19;
constexpr intptr_t KEYDATA_ALT = intptr_t{1} << 20;
constexpr int KEYDATA_CHAR_SHIFT = 32;

constexpr intptr_t MakeKeyData(intptr_t flags, uint32_t character) {
    return 1 | flags | (static_cast<intptr_t>(character & 0x1FFFFF) << KEYDATA_CHAR_SHIFT);
}
constexpr uint32_t KeyDataCharacter(intptr_t keyData) {
    return static_cast<uint32_t>((static_cast<uint64_t>(keyData) >> KEYDATA_CHAR_SHIFT) & 0x1FFFFF);
}

}  // namespace plat
