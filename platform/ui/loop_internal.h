// The layer's inside view of the message queue, shared by the loop, the timers, the
// key routing, the modal loops and the test drivers.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/types.h"

class QObject;
class QEvent;

namespace plat::detail {

// Two queues, as the window system keeps them: posted messages (PostMessage, timers,
// TranslateMessage's characters) are taken before input, and input (keys, mouse) in
// the order it came. A key waits unaddressed: it goes to the window that has the
// focus when it is taken, after every message before it has been handled. Input
// waits while a modal loop of the layer runs (a message box, a dialog, a file dialog,
// a pop-up menu) and is taken once it has ended.
void Enqueue(const Msg& msg);
// Queues the message to be the next one taken (TranslateMessage's WM_CHAR).
void EnqueueFront(const Msg& msg);
// Mouse input, addressed to the window it arrived at.
void EnqueueInput(const Msg& msg);
// Queues a mouse move, replacing a move of the same window still waiting.
void EnqueueMouseMove(const Msg& msg);
// A key; msg.hwnd is the window it arrived at, which takes it only when no window
// has the focus when it is taken.
void EnqueueKey(const Msg& msg);
bool IsQueued(Hwnd hwnd, uint32_t message, uintptr_t wParam);
// Unaddressed keys match with a null window.
void RemoveQueued(const std::function<bool(const Msg&)>& match);
int CountQueued(Hwnd hwnd, uint32_t message);
bool TakeQueued(Msg* msg, bool remove);

// Asks for the queue to be served: wakes a waiting GetMessage, and inside a nested
// loop (a modal dialog, a menu, a control's own menu) dispatches the queued messages
// and paints from that loop.
void RequestService();

// Every event of the application passes here first; true means consumed.
bool PreFilterEvent(QObject* receiver, QEvent* event);
// How many event deliveries are running now, nested.
int DeliveryDepth();

// Runs while a layer modal loop (message box, dialog, file dialog, pop-up menu) is open.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// Key and mouse routing and the asynchronous Enter key (key_routing.cpp,
// mouse_routing.cpp, async_key.cpp).
bool RouteKeyEvent(QObject* receiver, QEvent* event);
// The window a key taken from the queue now goes to: the focus window, else the
// program's active top-level window, else the window the key arrived at.
Hwnd KeyTargetNow(Hwnd arrival);
bool RouteMouseEvent(QObject* receiver, QEvent* event);
// Notes a press or release of Enter (any key event may come).
void NoteKeyState(const QEvent* event);
// The program losing the focus: a key held down counts as released.
void NoteActivation(const QEvent* event);
bool HoldInputEvent(QEvent* event);
bool InputHeld();
// Delivers a key message to a standard control's widget as typed.
void DeliverKeyToControl(QObject* widget, uint32_t message, uintptr_t wParam, intptr_t lParam, bool withText);
int QtKeyForVirtualKey(uint32_t virtualKey);
// The application's frames of program top-level windows (not dialogs).
bool IsProgramFrame(QObject* widget);

// The close that a termination signal asks for (termination_close.cpp): true with
// WM_CLOSE for the window when one waits; remove takes it.
bool TakeSignalClose(Msg* msg, bool remove);
// After a termination signal a modal window is answered as its Esc would without
// being shown.
bool EndingBySignal();

// Timers (timers.cpp).
void KillTimersOf(Hwnd hwnd);

}  // namespace plat::detail
