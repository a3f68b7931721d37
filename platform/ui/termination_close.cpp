// A termination signal turned into a close of the main window: the signal's note
// wakes the window system's loop, and the program's own loop then takes WM_CLOSE.
#include <QSocketNotifier>

#include "platform/system/signals.h"
#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

Hwnd gWindowToClose = nullptr;
bool gClosePending = false;
QSocketNotifier* gNotifier = nullptr;

void OnSignalNoted() {
    if (TakeTerminationSignals() != 0) gClosePending = true;
}

}  // namespace

int CloseOnTerminationSignals(Hwnd window) {
    int notes = NoteTerminationSignals();
    if (notes < 0) return 0;
    gWindowToClose = window;
    if (gNotifier == nullptr) {
        gNotifier = new QSocketNotifier(notes, QSocketNotifier::Read);
        QObject::connect(gNotifier, &QSocketNotifier::activated, [] { OnSignalNoted(); });
    }
    return 1;
}

bool detail::TakeSignalClose(Msg* msg, bool remove) {
    if (!gClosePending) return false;
    if (FromHandle(gWindowToClose) == nullptr) {
        gClosePending = false;
        return false;
    }
    *msg = Msg{gWindowToClose, WM_CLOSE, 0, 0};
    if (remove) gClosePending = false;
    return true;
}

}  // namespace plat
