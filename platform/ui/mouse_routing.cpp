// Mouse routing for the standard controls: a press, release, double click, drag or
// context-menu request on a button, check box, edit or drop-down list goes into the
// program's queue as a message, behind whatever input came before it, and reaches
// the control's widget only when the loop dispatches it there.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/ui/loop_internal.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_internal.h"

namespace plat::detail {

namespace {

// A control packs its client position as two 16-bit words; a drag out of it gives
// negative ones, read back signed.
intptr_t PackPosition(const QPoint& p) {
    return MAKELPARAM(static_cast<uint16_t>(p.x() & 0xFFFF), static_cast<uint16_t>(p.y() & 0xFFFF));
}

QPoint UnpackPosition(intptr_t lParam) {
    auto word = static_cast<uintptr_t>(lParam);
    return QPoint(static_cast<int16_t>(LOWORD(word)), static_cast<int16_t>(HIWORD(word)));
}

uintptr_t KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uintptr_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

Qt::MouseButtons ButtonsOf(uintptr_t flags) {
    Qt::MouseButtons buttons;
    if (flags & MK_LBUTTON) buttons |= Qt::LeftButton;
    if (flags & MK_RBUTTON) buttons |= Qt::RightButton;
    if (flags & MK_MBUTTON) buttons |= Qt::MiddleButton;
    return buttons;
}

Qt::KeyboardModifiers ModifiersOf(uintptr_t flags) {
    Qt::KeyboardModifiers modifiers;
    if (flags & MK_SHIFT) modifiers |= Qt::ShiftModifier;
    if (flags & MK_CONTROL) modifiers |= Qt::ControlModifier;
    return modifiers;
}

// Each mouse message and the event it stands for.
struct MouseMessage {
    uint32_t message;
    QEvent::Type type;
    Qt::MouseButton button;
};

constexpr MouseMessage kMouseMessages[] = {
    {WM_MOUSEMOVE, QEvent::MouseMove, Qt::NoButton},
    {WM_LBUTTONDOWN, QEvent::MouseButtonPress, Qt::LeftButton},
    {WM_LBUTTONUP, QEvent::MouseButtonRelease, Qt::LeftButton},
    {WM_LBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::LeftButton},
    {WM_RBUTTONDOWN, QEvent::MouseButtonPress, Qt::RightButton},
    {WM_RBUTTONUP, QEvent::MouseButtonRelease, Qt::RightButton},
    {WM_RBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::RightButton},
    {WM_MBUTTONDOWN, QEvent::MouseButtonPress, Qt::MiddleButton},
    {WM_MBUTTONUP, QEvent::MouseButtonRelease, Qt::MiddleButton},
    {WM_MBUTTONDBLCLK, QEvent::MouseButtonDblClick, Qt::MiddleButton},
};

// The message of a mouse event, or 0 for one a control never gets (other buttons).
uint32_t MessageOf(const QMouseEvent* mouse) {
    Qt::MouseButton button = mouse->type() == QEvent::MouseMove ? Qt::NoButton : mouse->button();
    for (const MouseMessage& m : kMouseMessages) {
        if (m.type == mouse->type() && m.button == button) return m.message;
    }
    return 0;
}

const MouseMessage* EventOf(uint32_t message) {
    for (const MouseMessage& m : kMouseMessages) {
        if (m.message == message) return &m;
    }
    return nullptr;
}

// The control that takes mouse input itself, or null.
Window* RoutedControl(QObject* receiver) {
    Window* window = FromWidget(receiver);
    if (window == nullptr || window->widget != receiver) return nullptr;
    return TakesMouseInput(window) ? window : nullptr;
}

// Gives false for a button that has no message: it goes to the control at once.
bool QueueMouse(Window* control, const QMouseEvent* mouse) {
    uint32_t message = MessageOf(mouse);
    if (message == 0) return false;
    Msg msg{control->handle, message, KeyFlags(mouse->buttons(), mouse->modifiers()),
            PackPosition(mouse->position().toPoint())};
    if (message == WM_MOUSEMOVE) {
        EnqueueMouseMove(msg);
    } else {
        EnqueueInput(msg);
    }
    return true;
}

// WM_CONTEXTMENU: the control in wParam and the pointer's screen position in lParam,
// -1 when the keyboard asked for the menu.
void QueueContextMenu(Window* control, const QContextMenuEvent* context) {
    intptr_t where = context->reason() == QContextMenuEvent::Keyboard ? -1 : PackPosition(context->globalPos());
    EnqueueInput(Msg{control->handle, WM_CONTEXTMENU, reinterpret_cast<uintptr_t>(control->handle), where});
}

// As the window system gives a press the focus: to the control when it takes the
// focus by a click and the press lies on it.
void FocusOnPress(QWidget* widget, const QPoint& at) {
    if (widget->isEnabled() && widget->rect().contains(at) && (widget->focusPolicy() & Qt::ClickFocus) != 0) {
        widget->setFocus(Qt::MouseFocusReason);
    }
}

// A pop-up open now (a dropped list, a menu) holds the mouse, as a grab would: a
// click that waited behind the one that opened it lands outside and only closes it.
// The whole click goes: its press, its drag, its menu request and its release.
bool gClosingClick = false;

void ClosePopups() {
    for (int guard = 0; guard < 16 && QApplication::activePopupWidget() != nullptr; ++guard) {
        QApplication::activePopupWidget()->close();
    }
}

bool SwallowedByPopup(QEvent::Type type) {
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        gClosingClick = QApplication::activePopupWidget() != nullptr;
        if (gClosingClick) ClosePopups();
        return gClosingClick;
    }
    bool swallowed = gClosingClick;
    if (type == QEvent::MouseButtonRelease) gClosingClick = false;
    return swallowed;
}

void DeliverContextMenu(QWidget* widget, intptr_t lParam) {
    if (lParam == -1) {
        QPoint centre = widget->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, widget->mapToGlobal(centre));
        QCoreApplication::sendEvent(widget, &event);
        return;
    }
    QPoint global = UnpackPosition(lParam);
    QContextMenuEvent event(QContextMenuEvent::Mouse, widget->mapFromGlobal(global), global);
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace

bool TakesMouseInput(const Window* window) {
    switch (window->kind) {
    case Kind::Button:
    case Kind::CheckBox:
    case Kind::Edit:
    case Kind::ComboBox: return true;
    default: return false;
    }
}

void ActivateForPress(const Msg& msg) {
    const MouseMessage* m = EventOf(msg.message);
    if (m == nullptr || (m->type != QEvent::MouseButtonPress && m->type != QEvent::MouseButtonDblClick)) return;
    Window* top = FromHandle(msg.hwnd);
    while (top != nullptr && top->parent != nullptr) top = top->parent;
    if (top != nullptr && top->frame != nullptr && top->kind == Kind::Custom) SendActivation(top, true);
}

bool RouteMouseEvent(QObject* receiver, QEvent* event) {
    QEvent::Type type = event->type();
    bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                 type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    // Only what comes from the window system: a delivery from the queue is not.
    if ((!mouse && type != QEvent::ContextMenu) || !event->spontaneous()) return false;
    // A move without a button changes nothing on a control.
    if (type == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (widget == nullptr || !IsProgramFrame(widget->window())) return false;
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr) return false;
    Window* control = RoutedControl(receiver);
    if (control == nullptr) return false;
    if (mouse && !QueueMouse(control, static_cast<QMouseEvent*>(event))) return false;
    if (!mouse) QueueContextMenu(control, static_cast<QContextMenuEvent*>(event));
    event->accept();
    return true;
}

void DeliverMouseToControl(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    QWidget* widget = window->widget;
    if (message == WM_CONTEXTMENU) {
        if (!gClosingClick) DeliverContextMenu(widget, lParam);
        return;
    }
    const MouseMessage* m = EventOf(message);
    if (m == nullptr || SwallowedByPopup(m->type)) return;
    QPoint at = UnpackPosition(lParam);
    if (m->type == QEvent::MouseButtonPress || m->type == QEvent::MouseButtonDblClick) FocusOnPress(widget, at);
    QMouseEvent event(m->type, at, widget->mapToGlobal(at), m->button, ButtonsOf(wParam), ModifiersOf(wParam));
    QCoreApplication::sendEvent(widget, &event);
}

}  // namespace plat::detail
