// Keyboard routing: every key pressed in a top-level window of the program goes
// into the program's queue before any widget sees it, unaddressed; it is addressed
// to the focus window when the loop takes it, and goes to a standard control's
// widget only when the loop dispatches it there.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "platform/ui/loop_internal.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_internal.h"

namespace plat::detail {

namespace {

// Set while a key message is handed to a control, so that it passes unrouted.
int gRedelivering = 0;

// Pairs a Qt key code with the layer's virtual key; the tables below are searched in both
// directions, so the first pair with a given virtual key decides the reverse lookup.
struct KeyPair {
    int qt;
    uint32_t vk;
};

// Return and Enter both give VK_RETURN, and Tab and Backtab both give VK_TAB. Going back, QtKeyOf
// meets Key_Return and Key_Tab first, so a key taken from the queue never comes back as Enter or
// Backtab.
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},   {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},     {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_Home, VK_HOME},     {Qt::Key_End, VK_END},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
};

// Searched in VirtualKeyOf only for keypad keys, ahead of the named keys, so a keypad plus gives
// VK_ADD and not an OEM code. Period and Comma both give VK_DECIMAL, which maps back to
// Key_Period.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT}, {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
};

// Qt's codes for digits and capital letters equal their ASCII values, so they pass through
// unchanged. A keypad digit becomes VK_NUMPAD0 plus its value: keypad 7 gives VK_NUMPAD0 + 7.
uint32_t VirtualKeyOf(int key, bool keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return keypad ? VK_NUMPAD0 + static_cast<uint32_t>(key - Qt::Key_0) : static_cast<uint32_t>(key);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint32_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<uint32_t>(key - Qt::Key_F1);
    if (keypad) {
        for (const KeyPair& k : kKeypadKeys) {
            if (k.qt == key) return k.vk;
        }
    }
    for (const KeyPair& k : kNamedKeys) {
        if (k.qt == key) return k.vk;
    }
    // Any other printable Latin-1 key is offset from VK_OEM_BASE: ';' (0x3B) gives VK_OEM_BASE +
    // 0x3B. Space (0x20) is caught by the named table first.
    if (key >= 0x21 && key <= 0xFF) return VK_OEM_BASE + static_cast<uint32_t>(key);
    return VK_UNKNOWN;
}

// Inverse of VirtualKeyOf. Keypad digits come back as plain digit keys; the keypad state travels
// in the key data instead, through ModifiersOf.
int QtKeyOf(uint32_t vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return static_cast<int>(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return Qt::Key_0 + static_cast<int>(vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    if (vk > VK_OEM_BASE && vk <= VK_OEM_BASE + 0xFF) return static_cast<int>(vk - VK_OEM_BASE);
    for (const KeyPair& k : kKeypadKeys) {
        if (k.vk == vk) return k.qt;
    }
    for (const KeyPair& k : kNamedKeys) {
        if (k.vk == vk) return k.qt;
    }
    return Qt::Key_unknown;
}

// Packs the modifier flags, the repeat flag and the first UTF-16 unit of the event's text. The
// character is 0 for keys with no text, such as the arrows.
intptr_t KeyDataOf(const QKeyEvent* key) {
    intptr_t flags = 0;
    Qt::KeyboardModifiers m = key->modifiers();
    if (m & Qt::KeypadModifier) flags |= KEYDATA_KEYPAD;
    if (key->isAutoRepeat()) flags |= KEYDATA_REPEAT;
    if (m & Qt::ShiftModifier) flags |= KEYDATA_SHIFT;
    if (m & Qt::ControlModifier) flags |= KEYDATA_CONTROL;
    if (m & Qt::AltModifier) flags |= KEYDATA_ALT;
    QString text = key->text();
    uint32_t character = text.isEmpty() ? 0 : text.at(0).unicode();
    return MakeKeyData(flags, character);
}

Qt::KeyboardModifiers ModifiersOf(intptr_t keyData) {
    Qt::KeyboardModifiers m;
    if (keyData & KEYDATA_SHIFT) m |= Qt::ShiftModifier;
    if (keyData & KEYDATA_CONTROL) m |= Qt::ControlModifier;
    if (keyData & KEYDATA_ALT) m |= Qt::AltModifier;
    if (keyData & KEYDATA_KEYPAD) m |= Qt::KeypadModifier;
    return m;
}

// Raises a counter around the synchronous send, so that RouteKeyEvent lets the event reach the
// widget instead of queueing it again. It is a counter, so nested sends also pass.
void SendUnrouted(QObject* widget, QKeyEvent* event) {
    ++gRedelivering;
    QCoreApplication::sendEvent(widget, event);
    --gRedelivering;
}

}  // namespace

int QtKeyForVirtualKey(uint32_t virtualKey) {
    return QtKeyOf(virtualKey);
}

// Only the frame widget of a Custom window counts. Dialogs, file dialogs and controls' own windows
// keep Qt's normal key handling.
bool IsProgramFrame(QObject* widget) {
    Window* window = FromWidget(widget);
    return window != nullptr && window->frame == widget && window->kind == Kind::Custom;
}

// Returns true when the event has been taken into the queue. Anything it declines goes on to Qt's
// own delivery.
bool RouteKeyEvent(QObject* receiver, QEvent* event) {
    bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || gRedelivering > 0) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (widget == nullptr || !IsProgramFrame(widget->window())) return false;
    // While a modal or pop-up widget is active, its keys go straight to it, and the queue waits
    // for the loop to end.
    if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Alt and Alt combinations belong to the menu bar.
    if (key->key() == Qt::Key_Alt || key->key() == Qt::Key_AltGr || (key->modifiers() & Qt::AltModifier)) return false;
    // An autorepeat is another key-down, never a key-up between.
    if (!press && key->isAutoRepeat()) return true;
    Window* target = EnclosingWindow(widget);
    if (target == nullptr) return false;
    // Qt's Enter key counts as the keypad even without the keypad modifier. It still maps to
    // VK_RETURN, so only the key data tells it apart from Return.
    bool keypad = (key->modifiers() & Qt::KeypadModifier) || key->key() == Qt::Key_Enter;
    intptr_t data = KeyDataOf(key) | (keypad ? KEYDATA_KEYPAD : 0);
    // The message carries the window the key arrived at. KeyTargetNow chooses the real target when
    // the key is taken.
    EnqueueKey(Msg{target->handle, press ? WM_KEYDOWN : WM_KEYUP, VirtualKeyOf(key->key(), keypad), data});
    return true;
}

Hwnd KeyTargetNow(Hwnd arrival) {
    if (Hwnd focus = GetFocus()) return focus;
    QWidget* active = QApplication::activeWindow();
    // IsProgramFrame has already checked that the window has a record, so FromWidget does not
    // return null here.
    if (active != nullptr && IsProgramFrame(active)) return FromWidget(active)->handle;
    return arrival;
}

void DeliverKeyToControl(QObject* widget, uint32_t message, uintptr_t wParam, intptr_t lParam, bool withText) {
    Qt::KeyboardModifiers modifiers = ModifiersOf(lParam);
    // A key event sent with text already types its character, so a WM_CHAR that follows it would
    // type the same character twice.
    if (message == WM_CHAR) {
        // Only an edit takes characters; control characters do nothing there.
        if (withText || wParam < 0x20 || wParam == 0x7F) return;
        // Key code 0 with only text makes the control insert the character without acting on a
        // key. The keypad modifier is dropped because it has no meaning for a character.
        QKeyEvent typed(QEvent::KeyPress, 0, modifiers & ~Qt::KeypadModifier,
                        QString(QChar(static_cast<char32_t>(wParam))));
        SendUnrouted(widget, &typed);
        return;
    }
    int key = QtKeyOf(static_cast<uint32_t>(wParam));
    // No Tab navigation between controls.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return;
    uint32_t character = KeyDataCharacter(lParam);
    // Text is attached only when the caller asks for it and the key data holds a character.
    QString text = withText && character != 0 ? QString(QChar(static_cast<char32_t>(character))) : QString();
    QEvent::Type type = message == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease;
    QKeyEvent event(type, key, modifiers, text, (lParam & KEYDATA_REPEAT) != 0);
    SendUnrouted(widget, &event);
}

}  // namespace plat::detail
