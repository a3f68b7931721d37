// Accelerator tables: the first entry that matches a key-down or a typed character
// consumes it and sends its command to the window.
#include "platform/ui/accelerators.h"

#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// Takes its modifier state from the key-data bits of lParam only; an entry of a virtual key can
// match only a key-down and a character entry only a typed character.
bool Matches(const AccelEntry& entry, const Msg& msg) {
    bool ctrl = (msg.lParam & KEYDATA_CONTROL) != 0;
    bool shift = (msg.lParam & KEYDATA_SHIFT) != 0;
    bool alt = (msg.lParam & KEYDATA_ALT) != 0;
    bool virtualKey = (entry.flags & ACCEL_VIRTKEY) != 0;
    if (msg.message == WM_KEYDOWN) {
        // Ctrl and Shift must equal the entry's flags both ways, so an entry without ACCEL_SHIFT
        // misses when Shift is held.
        return virtualKey && !alt && entry.key == msg.wParam && ((entry.flags & ACCEL_CONTROL) != 0) == ctrl &&
               ((entry.flags & ACCEL_SHIFT) != 0) == shift;
    }
    if (msg.message == WM_CHAR) return !virtualKey && !ctrl && !alt && entry.key == msg.wParam;
    return false;
}

}  // namespace

// Scans the instance's tables for the id; a null instance or no match gives nullptr.
Haccel LoadAccelerators(Hinstance instance, ResourceId id) {
    if (instance == nullptr) return nullptr;
    for (int i = 0; i < instance->acceleratorCount; ++i) {
        if (SameResourceId(instance->accelerators[i].id, id)) return &instance->accelerators[i];
    }
    return nullptr;
}

int TranslateAccelerator(Hwnd hwnd, Haccel table, Msg* msg) {
    if (table == nullptr || msg == nullptr) return 0;
    for (int i = 0; i < table->count; ++i) {
        const AccelEntry& entry = table->entries[i];
        if (!Matches(entry, *msg)) continue;
        // Returning at the first match means a later entry for the same key never fires.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(entry.command, NOTIFY_ACCELERATOR), 0);
        return 1;
    }
    return 0;
}

}  // namespace plat
