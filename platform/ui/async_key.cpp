// The asynchronous Enter key: its presses and releases are noted whenever they
// arrive; polled while a long loop holds the thread, it lets the window system's
// events run while swallowing all user input.
#include <QCoreApplication>
#include <QKeyEvent>

#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"

namespace plat {

using namespace detail;

namespace {

bool gHolding = false;
bool gEnterDown = false;
bool gEnterPressed = false;

bool IsEnter(const QEvent* event) {
    int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::InputMethod: return true;
    default: return false;
    }
}

}  // namespace

bool detail::InputHeld() {
    return gHolding;
}

// Only the window system's own key events count: a key the loop hands to a control
// was noted when it arrived.
void detail::NoteKeyState(const QEvent* event) {
    if (!event->spontaneous() || !IsEnter(event)) return;
    if (event->type() == QEvent::KeyPress) {
        gEnterDown = true;
        gEnterPressed = true;
    } else if (!static_cast<const QKeyEvent*>(event)->isAutoRepeat()) {
        gEnterDown = false;
    }
}

// Once another program has the focus, the release of a key held here goes there:
// the key counts as up, so a later poll does not find it held for ever.
void detail::NoteActivation(const QEvent* event) {
    if (event->type() == QEvent::ApplicationDeactivate) gEnterDown = false;
}

bool detail::HoldInputEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return true;
    case QEvent::Close:
        // Refused, so the window stays.
        event->ignore();
        return true;
    default: return IsUserInput(event->type());
    }
}

int GetAsyncKeyState(uint32_t virtualKey) {
    if (virtualKey != VK_RETURN || QCoreApplication::instance() == nullptr) return 0;
    gHolding = true;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    gHolding = false;
    int state = (gEnterDown ? ASYNC_KEY_DOWN : 0) | (gEnterPressed ? ASYNC_KEY_PRESSED : 0);
    gEnterPressed = false;
    return state;
}

}  // namespace plat
