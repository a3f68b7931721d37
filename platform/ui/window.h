// Window classes and windows: registration, creation of windows and standard
// controls, visibility, placement, text and keyboard focus.
//
// Contract:
// - A class name is matched without regard to letter case. RegisterClass gives 0 when
//   the name is already registered. Every window of a registered class owns a
//   persistent image of its client area (see platform/gdi/painting.h).
// - CreateWindow makes a window of a registered class or a standard control:
//   "BUTTON" (BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_AUTOCHECKBOX, BS_GROUPBOX),
//   "STATIC" (SS_LEFT, SS_CENTER, SS_RIGHT, SS_ICON), "EDIT" (one line, ES_LEFT,
//   WS_BORDER, optionally ES_AUTOHSCROLL) and "COMBOBOX" (CBS_DROPDOWNLIST); it gives
//   0 for an unknown class. A window of a registered class gets WM_CREATE before it
//   is shown. Child positions are client coordinates of the parent; a later child
//   lies above an earlier one. Children carry no id unless the menu argument is
//   MenuFromId(id). A child without WS_VISIBLE is created hidden.
// - A top-level window (no parent) with WS_CAPTION is sized as the original platform
//   sizes it: the given outer size less 8-pixel borders, a 22-pixel caption and, with
//   a menu, a 20-pixel menu bar is its client area (1024 x 760 with a menu gives
//   1008 x 702). Its menu is the class menu unless one is given. The layout of its
//   children stays fixed when the user resizes it.
// - GetWindowRect gives the outer rectangle in screen coordinates as the window system
//   reports it; GetClientRect gives (0, 0, width, height) of the client area.
// - Showing a window or its parent makes it visible; hiding or disabling a parent
//   hides or disables its children with it. Hiding or destroying a window asks the
//   nearest window of a registered class under it to erase and repaint that area.
// - DestroyWindow sends WM_DESTROY to the window and then to its children, removes
//   their timers and queued messages, and frees them; the handles then name nothing.
// - SetWindowText sends WM_SETTEXT: a top-level window shows it as its title, a
//   STATIC shows the new text on the screen before the call returns (no messages are
//   processed; while WM_SETREDRAW 0 holds it back, at WM_SETREDRAW 1 together with
//   the others held back), an EDIT takes the whole text whatever its width, a button
//   its caption.
//   GetWindowText copies at most size - 1 characters and a terminator.
// - SetFocus gives the keyboard focus to the window (a window of a registered class
//   takes it only this way, never by a click) and gives the window that had it.
//   GetFocus gives the window that has the focus; a clicked button, check box, edit
//   or drop-down list takes the focus. There is no Tab navigation between controls.
// - Controls: a click (or Space) on a button or check box sends WM_COMMAND with
//   MAKEWPARAM(id, BN_CLICKED) and the control's handle in lParam to its parent; a
//   group box, like every control, drops the WM_COMMAND of its children, so nothing
//   passes it. BM_SETSTATE 1 shows a push button pressed until BM_SETSTATE 0, also
//   while disabled; a click releases it before its BN_CLICKED; BM_GETSTATE has
//   BST_PUSHED while shown pressed. An automatic check box toggles itself; BM_SETCHECK
//   and BM_GETCHECK set and give its check (1 checked). CB_ADDSTRING appends an item
//   and gives its index without selecting it; CB_SETCURSEL of an index with no item
//   leaves no selection and gives CB_ERR; CB_GETCURSEL gives CB_ERR (-1) with none.
//   A closed drop-down list ignores the mouse wheel; its opened list scrolls under it.
//   An EDIT without ES_AUTOHSCROLL takes, from typing and pasting, no more text than
//   fits its width in its font. A STATIC without text paints its field in the
//   button-face colour 0xF0F0F0; one with text draws only the text, over whatever
//   lies beneath it, on one line at the top of its field, never wrapped (text wider
//   than the field is cut off at its edges). A STATIC takes no clicks: they fall
//   through to the window beneath it. WM_SETFONT (font in wParam) and
//   WM_GETFONT set and give a control's font.
// - The default control font (controls without WM_SETFONT) is bold Liberation Sans
//   with a 13-pixel em; its digits are 7 pixels wide.
#pragma once

#include <cstdint>

#include "platform/ui/types.h"

namespace plat {

struct MenuTag;
using Hmenu = MenuTag*;
struct IconTag;
using Hicon = IconTag*;
struct CursorTag;
using Hcursor = CursorTag*;
struct GdiObject;
struct BrushObject;
using Hbrush = BrushObject*;
struct FontObject;
using Hfont = FontObject*;

// Class styles.
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0004;

// Window styles (high bits) shared by every kind of window.
constexpr uint32_t WS_CHILD = 1u << 16;
constexpr uint32_t WS_VISIBLE = 1u << 17;
constexpr uint32_t WS_DISABLED = 1u << 18;
constexpr uint32_t WS_BORDER = 1u << 19;
constexpr uint32_t WS_CAPTION = 1u << 20;
constexpr uint32_t WS_SYSMENU = 1u << 21;
constexpr uint32_t WS_THICKFRAME = 1u << 22;
constexpr uint32_t WS_MINIMIZEBOX = 1u << 23;
constexpr uint32_t WS_MAXIMIZEBOX = 1u << 24;
constexpr uint32_t WS_TABSTOP = 1u << 25;
constexpr uint32_t WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Control styles (low bits); the kind of a button, static or edit is one field.
constexpr uint32_t CONTROL_KIND_MASK = 0x00F0;
constexpr uint32_t BS_PUSHBUTTON = 0x0000;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x0010;
constexpr uint32_t BS_AUTOCHECKBOX = 0x0020;
constexpr uint32_t BS_GROUPBOX = 0x0030;
constexpr uint32_t SS_LEFT = 0x0000;
constexpr uint32_t SS_CENTER = 0x0010;
constexpr uint32_t SS_RIGHT = 0x0020;
constexpr uint32_t SS_ICON = 0x0030;
constexpr uint32_t ES_LEFT = 0x0000;
constexpr uint32_t ES_AUTOHSCROLL = 0x0100;
constexpr uint32_t CBS_DROPDOWNLIST = 0x0010;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 2;
constexpr int SW_SHOWDEFAULT = 3;
constexpr int SW_SHOWMAXIMIZED = 4;
constexpr int SW_SHOWMINIMIZED = 5;

// SetWindowPos flags.
constexpr uint32_t SWP_NOSIZE = 0x0100;
constexpr uint32_t SWP_NOMOVE = 0x0200;
constexpr uint32_t SWP_NOZORDER = 0x0400;
constexpr uint32_t SWP_NOACTIVATE = 0x0800;

// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// The standard cursor.
constexpr int IDC_ARROW = 1;

struct WndClass {
    uint32_t style;
    WndProc proc;
    Hinstance instance;
    Hicon icon;
    Hicon smallIcon;
    Hcursor cursor;
    Hbrush background;
    ResourceId menuName;  // number 0 and no name: no menu
    const char* className;
};

uint16_t RegisterClass(const WndClass* windowClass);

Hwnd CreateWindow(const char* className, const char* windowName, uint32_t style, int x, int y, int width,
                  int height, Hwnd parent, Hmenu menu, Hinstance instance, void* param);
// The creation data that WM_CREATE carries in lParam.
struct CreateStruct {
    void* param;
    Hinstance instance;
    Hwnd parent;
    int x, y, width, height;
    uint32_t style;
    const char* windowName;
    const char* className;
};
// A child's id, passed where CreateWindow takes the menu.
Hmenu MenuFromId(int id);

int DestroyWindow(Hwnd hwnd);
int IsWindow(Hwnd hwnd);
// Gives 1 when the window was visible before.
int ShowWindow(Hwnd hwnd, int command);
int IsWindowVisible(Hwnd hwnd);
// Gives 1 when the window was disabled before.
int EnableWindow(Hwnd hwnd, int enable);
int IsWindowEnabled(Hwnd hwnd);
int MoveWindow(Hwnd hwnd, int x, int y, int width, int height, int repaint);
int SetWindowPos(Hwnd hwnd, Hwnd insertAfter, int x, int y, int width, int height, uint32_t flags);
int GetWindowRect(Hwnd hwnd, Rect* rect);
int GetClientRect(Hwnd hwnd, Rect* rect);
int ClientToScreen(Hwnd hwnd, Point* point);
int ScreenToClient(Hwnd hwnd, Point* point);
Hwnd GetParent(Hwnd hwnd);
int SetWindowText(Hwnd hwnd, const char* text);
int GetWindowText(Hwnd hwnd, char* buffer, int size);
Hwnd SetFocus(Hwnd hwnd);
Hwnd GetFocus();

Hicon LoadIcon(Hinstance instance, ResourceId id);
Hcursor LoadCursor(Hinstance instance, int id);
int GetSystemMetrics(int index);
// The pointer's position in screen coordinates.
int GetCursorPos(Point* point);
int SetCursorPos(int x, int y);

}  // namespace plat
