// The program's message loop, message sending and posting, the default window
// procedure, timers and the asynchronous Enter key.
//
// Contract:
// - The queue holds every message of every window in two parts: posted messages
//   (PostMessage, timer messages, TranslateMessage's characters) in the order they
//   arose, and keyboard and mouse input in the order it arrived. GetMessage takes a
//   posted message before any input, as the original platform's queue does, so a
//   message a handler posts comes before the input that waited behind the one it
//   handled; when neither waits it gives WM_PAINT for the first window (in creation
//   order) that is visible and invalid; after the queue ran empty following
//   PostQuitMessage(code) it gives WM_QUIT with wParam = code and returns 0, otherwise
//   1. PeekMessage is the same without waiting; it gives 0 when nothing is there.
// - Keys reach the program's loop before any window sees them: a key pressed in a
//   top-level window of the program is queued as WM_KEYDOWN / WM_KEYUP unaddressed,
//   and is addressed when it is taken to the window that has the focus then (the
//   top-level window when no window of it has one), after every message before it
//   was handled: a key that opens the cell box or moves the focus sends the keys
//   behind it to the new focus, however long they waited.
//   Every autorepeat is another WM_KEYDOWN with KEYDATA_REPEAT. WM_CHAR arises only
//   from TranslateMessage, which queues it to be the next message. DispatchMessage
//   hands a key message for a standard control to that control, which acts on it as
//   typed: an EDIT inserts the character of WM_CHAR and edits on WM_KEYDOWN, so a
//   key-down message posted to an edit types its character once translated. Keys
//   with Alt, and Alt itself, go to the menu bar and never reach the queue, nor do
//   keys while a dialog, message box, file dialog or menu is open.
// - Mouse input on a window of a registered class is queued as WM_LBUTTONDOWN/UP,
//   WM_RBUTTONDOWN/UP and WM_MOUSEMOVE; a move is queued only while the pointer is
//   inside the client area (also with no button down), and a move still waiting is
//   replaced by the newer one. With CS_DBLCLKS a quick second press arrives as
//   WM_LBUTTONDBLCLK (WM_RBUTTONDBLCLK) instead of the down message.
// - Mouse input on a button, check box, edit or drop-down list is queued too, as the
//   button messages (double clicks included, the middle button as WM_MBUTTON*),
//   WM_MOUSEMOVE while a button is held (also outside the control, after a press on
//   it) and WM_CONTEXTMENU; DispatchMessage hands it to the control, which acts on it
//   then (takes the focus, presses, toggles, drops its list, places the caret). So
//   every key and click reaches its window in the order it arrived, however long
//   the loop was held. A press taken into a top-level window the program has not
//   been told is active (WM_ACTIVATE) activates it first, as the window system does
//   before it delivers a click, and that activation is not told again when the
//   window system's own comes later. While a pop-up is open (a dropped list, a menu) a click that
//   waited in the queue lands outside it: its press closes the pop-up and the rest
//   of that click is dropped. A control passes on nothing to its parent. Input on
//   the menu bar, and the wheel, go straight to where they point.
// - SendMessage calls the window's procedure now and gives its result; PostMessage
//   queues the message and returns at once. A handle that names no window gets
//   nothing: SendMessage gives 0, PostMessage 0, DispatchMessage 0.
// - Modal loops (message boxes, dialogs, file dialogs, pop-up menus, and any menu or
//   context menu a control runs) keep dispatching posted messages, timer messages and
//   paints, with TranslateMessage but without accelerators. Input that waited when a
//   message box, dialog, file dialog or pop-up menu of the layer opened waits until it
//   has ended: a key typed for the page never answers a box it was not typed for.
// - SetTimer(hwnd, id, ms) starts the window's timer id, or restarts it with the new
//   period; it gives id. Every ms milliseconds it queues WM_TIMER (wParam id), but
//   never a second one while one is still waiting: after a blocking step there is one
//   late WM_TIMER and then the normal cadence. A handler that processes no messages
//   is never re-entered. KillTimer stops the timer and removes its waiting message.
// - DefWindowProc: WM_CLOSE destroys the window; WM_ERASEBKGND fills the client area
//   with the class background and gives 1; WM_PAINT begins and ends a paint, so the
//   window becomes valid; WM_ACTIVATE (becoming active) gives the focus to the window
//   itself; WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH keep the window's text (a
//   top-level window shows it as its title); WM_KEYDOWN of F10 opens the menu bar of
//   a window that has one; every other message does nothing and gives 0.
// - GetAsyncKeyState(VK_RETURN) works while a long loop holds the thread: each call
//   processes the window system's waiting events, swallowing all user input (keys,
//   mouse, wheel, closing); no message is dispatched meanwhile. Presses and releases
//   of Enter (main or keypad) are noted whenever they arrive, in a call or not. The
//   result has ASYNC_KEY_DOWN while Enter is down and ASYNC_KEY_PRESSED when it was
//   pressed since the previous call, which the call clears. Any other key gives 0.
// - CloseOnTerminationSignals(window): from then on SIGINT, SIGTERM and SIGHUP no
//   longer end the process; their handler only notes them (platform/system/signals.h;
//   one the process was started with ignored stays ignored).
//   A noted signal closes the window as its close box does: once the messages queued
//   before it are taken, GetMessage gives WM_CLOSE addressed to the window, whose
//   default processing destroys it. Only the program's own loop (GetMessage,
//   PeekMessage) takes it; a long step that holds the thread delays it until the loop
//   runs again. Signals noted before the close is taken give one WM_CLOSE. Every
//   message box, dialog and pop-up menu open when a signal comes is answered as its
//   Esc would (the message box's No, Cancel or only button; a dialog, file dialog or
//   the layer's own, cancelled; a menu, closed), and one opened after a signal is
//   answered so without being shown: a program that is ending never waits on a
//   question nobody may be there to answer. Gives 1, or 0 when the signals cannot be
//   noted (they then keep their default action).
// - TerminationSignalNoted() gives the number of the last termination signal noted
//   since CloseOnTerminationSignals, 0 while none was.
#pragma once

#include <cstdint>

#include "platform/ui/messages.h"
#include "platform/ui/types.h"

namespace plat {

int GetMessage(Msg* msg, Hwnd hwnd, uint32_t filterMin, uint32_t filterMax);
constexpr uint32_t PM_NOREMOVE = 0;
constexpr uint32_t PM_REMOVE = 1;
int PeekMessage(Msg* msg, Hwnd hwnd, uint32_t filterMin, uint32_t filterMax, uint32_t remove);
int TranslateMessage(const Msg* msg);
intptr_t DispatchMessage(const Msg* msg);
void PostQuitMessage(int exitCode);

intptr_t SendMessage(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
int PostMessage(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t DefWindowProc(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t CallWindowProc(WndProc proc, Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A timer procedure, called instead of the window procedure when one is given.
using TimerProc = void (*)(Hwnd hwnd, uint32_t message, uintptr_t id, uint32_t time);
uintptr_t SetTimer(Hwnd hwnd, uintptr_t id, uint32_t milliseconds, TimerProc proc);
int KillTimer(Hwnd hwnd, uintptr_t id);

constexpr int ASYNC_KEY_PRESSED = 0x0001;
constexpr int ASYNC_KEY_DOWN = 0x4000;
int GetAsyncKeyState(uint32_t virtualKey);

int CloseOnTerminationSignals(Hwnd window);
int TerminationSignalNoted();

}  // namespace plat
