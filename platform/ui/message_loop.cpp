// The message queue and the program's loop: getting, translating, dispatching,
// sending and posting messages, and serving the queue from nested loops.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <deque>

#include "platform/gdi/painting.h"
#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// Input as it waits: a key is addressed only when taken (toFocus), a mouse message
// keeps the window it arrived at.
struct InputMsg {
    Msg msg;
    bool toFocus;
};

std::deque<Msg> gPosted;
std::deque<InputMsg> gInput;
// Layer modal loops running now: input waits until they have ended.
int gModalDepth = 0;
bool gQuitPosted = false;
int gQuitCode = 0;

// While GetMessage or PeekMessage processes the window system's events, the depth of
// event delivery at which it does so; events delivered one level deeper come
// straight from that pump, deeper ones from a nested loop.
bool gPumping = false;
int gPumpDepth = 0;
bool gServicePending = false;
// Messages were queued, or windows marked, without a service event, where the loop
// looks at the queue next anyway; a nested loop begun before that is woken as it
// would wait.
bool gServiceOwed = false;

const QEvent::Type kServiceEvent = static_cast<QEvent::Type>(QEvent::User + 0x51);

void DrainFromNestedLoop();

class ServiceAgent : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() != kServiceEvent) return QObject::event(event);
        gServicePending = false;
        if (InputHeld()) return true;
        if (gPumping && DeliveryDepth() == gPumpDepth + 1) return true;  // GetMessage takes them
        DrainFromNestedLoop();
        return true;
    }
};

ServiceAgent* Agent() {
    static ServiceAgent* agent = new ServiceAgent;
    return agent;
}

void PaintWaitingWindows() {
    for (Hwnd hwnd : WindowsWaitingForPaint()) {
        Window* window = FromHandle(hwnd);
        if (window != nullptr && window->invalid && window->widget->isVisible()) SendMessage(hwnd, WM_PAINT, 0, 0);
    }
}

// A nested loop (a message box, a menu, a control's own menu) serves the queue
// itself: queued messages, then paints. Accelerators are not translated there.
void DrainFromNestedLoop() {
    Msg msg;
    while (TakeQueued(&msg, true)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    PaintWaitingWindows();
}

void PostServiceEvent() {
    gServicePending = true;
    QCoreApplication::postEvent(Agent(), new QEvent(kServiceEvent));
}

// Whether GetMessage or PeekMessage looks at the queue before any loop waits: the
// caller is an event the pump delivers itself (the tick's timer), or the program's
// own code outside any event delivery (what DispatchMessage runs).
bool LoopLooksNext() {
    return gPumping ? DeliveryDepth() == gPumpDepth + 1 : DeliveryDepth() == 0;
}

// A loop about to wait while a service is owed (a nested loop began first) is woken
// to serve the queue.
void WatchForWaitsWhileOwed(QAbstractEventDispatcher* dispatcher) {
    static QPointer<QAbstractEventDispatcher> watched;
    if (watched == dispatcher) return;
    watched = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [] {
        if (!gServiceOwed || gServicePending) return;
        gServiceOwed = false;
        PostServiceEvent();
    });
}

// Processes the window system's events once, waiting for one when asked to.
void PumpWindowSystem(bool wait) {
    bool wasPumping = gPumping;
    int wasDepth = gPumpDepth;
    gPumping = true;
    gPumpDepth = DeliveryDepth();
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    // Widgets of destroyed windows go once no event handler runs.
    if (DeliveryDepth() == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gPumping = wasPumping;
    gPumpDepth = wasDepth;
}

bool NextMessage(Msg* msg, bool remove) {
    gServiceOwed = false;
    if (TakeQueued(msg, remove)) return true;
    if (TakeSignalClose(msg, remove)) return true;
    if (gQuitPosted) {
        *msg = Msg{nullptr, WM_QUIT, static_cast<uintptr_t>(gQuitCode), 0};
        if (remove) gQuitPosted = false;
        return true;
    }
    if (Window* window = NextWindowToPaint()) {
        *msg = Msg{window->handle, WM_PAINT, 0, 0};
        return true;
    }
    return false;
}

uint32_t CharacterOfKey(uintptr_t key, intptr_t keyData) {
    if (uint32_t recorded = KeyDataCharacter(keyData)) return recorded;
    if ((keyData & (KEYDATA_CONTROL | KEYDATA_ALT)) != 0) return 0;
    if (key >= '0' && key <= '9') return static_cast<uint32_t>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<uint32_t>('0' + (key - VK_NUMPAD0));
    if (key >= 'A' && key <= 'Z') {
        return static_cast<uint32_t>((keyData & KEYDATA_SHIFT) != 0 ? key : key - 'A' + 'a');
    }
    switch (key) {
    case VK_SPACE:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_BACK:
    case VK_TAB: return static_cast<uint32_t>(key);
    default: return 0;
    }
}

Msg Addressed(const InputMsg& input) {
    Msg msg = input.msg;
    if (input.toFocus) msg.hwnd = KeyTargetNow(input.msg.hwnd);
    return msg;
}

// The message as a match sees it: a key not yet addressed has no window.
Msg AsWaiting(const InputMsg& input) {
    Msg msg = input.msg;
    if (input.toFocus) msg.hwnd = nullptr;
    return msg;
}

}  // namespace

void detail::Enqueue(const Msg& msg) {
    gPosted.push_back(msg);
    RequestService();
}

void detail::EnqueueFront(const Msg& msg) {
    gPosted.push_front(msg);
    RequestService();
}

void detail::EnqueueInput(const Msg& msg) {
    gInput.push_back(InputMsg{msg, false});
    RequestService();
}

void detail::EnqueueKey(const Msg& msg) {
    gInput.push_back(InputMsg{msg, true});
    RequestService();
}

void detail::EnqueueMouseMove(const Msg& msg) {
    if (!gInput.empty() && !gInput.back().toFocus && gInput.back().msg.message == WM_MOUSEMOVE &&
        gInput.back().msg.hwnd == msg.hwnd) {
        gInput.back().msg = msg;
    } else {
        gInput.push_back(InputMsg{msg, false});
    }
    RequestService();
}

bool detail::IsQueued(Hwnd hwnd, uint32_t message, uintptr_t wParam) {
    return std::any_of(gPosted.begin(), gPosted.end(),
                       [&](const Msg& m) { return m.hwnd == hwnd && m.message == message && m.wParam == wParam; }) ||
           std::any_of(gInput.begin(), gInput.end(), [&](const InputMsg& input) {
               Msg m = Addressed(input);
               return m.hwnd == hwnd && m.message == message && m.wParam == wParam;
           });
}

void detail::RemoveQueued(const std::function<bool(const Msg&)>& match) {
    std::erase_if(gPosted, match);
    std::erase_if(gInput, [&match](const InputMsg& input) { return match(AsWaiting(input)); });
}

int detail::CountQueued(Hwnd hwnd, uint32_t message) {
    auto count = std::count_if(gPosted.begin(), gPosted.end(),
                               [&](const Msg& m) { return m.hwnd == hwnd && m.message == message; });
    count += std::count_if(gInput.begin(), gInput.end(), [&](const InputMsg& input) {
        Msg m = Addressed(input);
        return m.hwnd == hwnd && m.message == message;
    });
    return static_cast<int>(count);
}

bool detail::TakeQueued(Msg* msg, bool remove) {
    if (!gPosted.empty()) {
        *msg = gPosted.front();
        if (remove) gPosted.pop_front();
        return true;
    }
    if (gInput.empty() || gModalDepth > 0) return false;
    *msg = Addressed(gInput.front());
    if (!remove) return true;
    gInput.pop_front();
    ActivateForPress(*msg);
    return true;
}

// One service event waits at a time. Posting it wakes a loop that waits, and while
// it waits no loop goes to sleep, so nothing else needs waking. Where the loop looks
// at the queue next anyway, none is posted (a wake-up and a pass of the loop saved
// at every tick) unless a nested loop is about to wait first.
void detail::RequestService() {
    if (gServicePending || QCoreApplication::instance() == nullptr) return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (LoopLooksNext() && dispatcher != nullptr) {
        WatchForWaitsWhileOwed(dispatcher);
        gServiceOwed = true;
        return;
    }
    PostServiceEvent();
}

// Whatever waits already is served from the modal loop.
ModalScope::ModalScope() {
    ++gModalDepth;
    RequestService();
}

// Input that waited for the modal loop is served by the loop that goes on.
ModalScope::~ModalScope() {
    --gModalDepth;
    if (!gInput.empty()) RequestService();
}

int GetMessage(Msg* msg, Hwnd, uint32_t, uint32_t) {
    if (msg == nullptr) return -1;
    while (!NextMessage(msg, true)) PumpWindowSystem(true);
    return msg->message == WM_QUIT ? 0 : 1;
}

int PeekMessage(Msg* msg, Hwnd, uint32_t, uint32_t, uint32_t remove) {
    if (msg == nullptr) return 0;
    PumpWindowSystem(false);
    return NextMessage(msg, remove == PM_REMOVE) ? 1 : 0;
}

int TranslateMessage(const Msg* msg) {
    if (msg == nullptr || msg->message != WM_KEYDOWN) return 0;
    uint32_t character = CharacterOfKey(msg->wParam, msg->lParam);
    if (character == 0) return 0;
    EnqueueFront(Msg{msg->hwnd, WM_CHAR, character, msg->lParam});
    return 1;
}

intptr_t DispatchMessage(const Msg* msg) {
    if (msg == nullptr || FromHandle(msg->hwnd) == nullptr) return 0;
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TimerProc>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, 0);
        return 0;
    }
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    gQuitPosted = true;
    gQuitCode = exitCode;
    RequestService();
}

intptr_t SendMessage(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    return window->proc != nullptr ? window->proc(hwnd, message, wParam, lParam) : 0;
}

int PostMessage(Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (hwnd != nullptr && FromHandle(hwnd) == nullptr) return 0;
    Enqueue(Msg{hwnd, message, wParam, lParam});
    return 1;
}

intptr_t CallWindowProc(WndProc proc, Hwnd hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
}

}  // namespace plat
