// A termination signal turned into a close of the main window: the signal's note
// wakes the window system's loop, the modal windows open then are answered as their
// Esc would, and the program's own loop then takes WM_CLOSE.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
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
int gLastSignal = 0;
QSocketNotifier* gNotifier = nullptr;

// A message box is answered with its escape button (No, Cancel, or its only button),
// any other dialog is rejected as its Esc would; false when none is open.
bool CancelActiveModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal); box != nullptr && box->escapeButton() != nullptr) {
        box->escapeButton()->click();
        return true;
    }
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (dialog != nullptr) dialog->reject();
    return dialog != nullptr;
}

// Every pop-up menu and modal window open now, innermost first.
void CancelOpenModals() {
    for (int guard = 0; guard < 16 && QApplication::activePopupWidget() != nullptr; ++guard)
        QApplication::activePopupWidget()->close();
    for (int guard = 0; guard < 16 && CancelActiveModal(); ++guard) {
    }
}

void OnSignalNoted() {
    int signal = TakeTerminationSignals();
    if (signal == 0) return;
    gLastSignal = signal;
    gClosePending = FromHandle(gWindowToClose) != nullptr;
    CancelOpenModals();
}

}  // namespace

int CloseOnTerminationSignals(Hwnd window) {
    int notes = NoteTerminationSignals();
    if (notes < 0) return 0;
    gWindowToClose = window;
    gLastSignal = 0;
    if (gNotifier == nullptr) {
        gNotifier = new QSocketNotifier(notes, QSocketNotifier::Read);
        QObject::connect(gNotifier, &QSocketNotifier::activated, [] { OnSignalNoted(); });
    }
    return 1;
}

int TerminationSignalNoted() {
    return gLastSignal;
}

bool detail::EndingBySignal() {
    return gLastSignal != 0;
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
