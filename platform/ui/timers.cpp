// Timers: a Qt precise timer per window timer, queuing at most one WM_TIMER at a
// time, so that ticks missed during a blocking step never pile up.
#include <QObject>
#include <QTimerEvent>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

struct TimerRecord {
    int qtTimer = 0;
    TimerProc proc = nullptr;
};

using TimerKey = std::pair<Hwnd, uintptr_t>;

std::map<TimerKey, TimerRecord>& Timers() {
    static std::map<TimerKey, TimerRecord> timers;
    return timers;
}

void OnTimeout(Hwnd hwnd, uintptr_t id) {
    auto found = Timers().find({hwnd, id});
    if (found == Timers().end()) return;
    if (IsQueued(hwnd, WM_TIMER, id)) {
        // Still waiting: make sure a nested loop serves it.
        RequestService();
        return;
    }
    Enqueue(Msg{hwnd, WM_TIMER, id, reinterpret_cast<intptr_t>(found->second.proc)});
}

// Takes the Qt timer events of all window timers: a timer event costs no signal.
class TimerHost : public QObject {
protected:
    void timerEvent(QTimerEvent* event) override {
        for (const auto& [key, record] : Timers()) {
            if (record.qtTimer != event->timerId()) continue;
            OnTimeout(key.first, key.second);
            return;
        }
    }
};

// Made once and kept to the end: timers may still run while the program exits.
TimerHost* Host() {
    static TimerHost* host = new TimerHost;
    return host;
}

void Remove(std::map<TimerKey, TimerRecord>::iterator it) {
    Hwnd hwnd = it->first.first;
    uintptr_t id = it->first.second;
    Host()->killTimer(it->second.qtTimer);
    Timers().erase(it);
    RemoveQueued([hwnd, id](const Msg& m) { return m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == id; });
}

}  // namespace

uintptr_t SetTimer(Hwnd hwnd, uintptr_t id, uint32_t milliseconds, TimerProc proc) {
    if (FromHandle(hwnd) == nullptr) return 0;
    TimerRecord& record = Timers()[{hwnd, id}];
    // Set again, a timer starts its period anew.
    if (record.qtTimer != 0) Host()->killTimer(record.qtTimer);
    record.proc = proc;
    record.qtTimer = Host()->startTimer(static_cast<int>(std::min<uint32_t>(milliseconds, 0x7FFFFFFF)),
                                        Qt::PreciseTimer);
    if (record.qtTimer != 0) return id;
    Timers().erase({hwnd, id});
    return 0;
}

int KillTimer(Hwnd hwnd, uintptr_t id) {
    auto found = Timers().find({hwnd, id});
    if (found == Timers().end()) return 0;
    Remove(found);
    return 1;
}

void detail::KillTimersOf(Hwnd hwnd) {
    for (auto it = Timers().lower_bound({hwnd, 0}); it != Timers().end() && it->first.first == hwnd;) {
        auto next = std::next(it);
        Remove(it);
        it = next;
    }
}

}  // namespace plat
