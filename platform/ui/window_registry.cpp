// The records behind window handles: serial numbers that are never reused, and the
// look-up from a handle or a widget to its record.
#include <QWidget>

#include <unordered_map>
#include <vector>

#include "platform/ui/window_internal.h"

namespace plat::detail {

namespace {

// By serial, which is the index: every message sent or dispatched looks its window
// up here. A forgotten window leaves an empty slot, one pointer for each window the
// program ever made.
std::vector<Window*>& Records() {
    static std::vector<Window*> records{nullptr};  // serial 0 is no window
    return records;
}

std::unordered_map<const QObject*, Window*>& ByWidget() {
    static std::unordered_map<const QObject*, Window*> byWidget;
    return byWidget;
}

}  // namespace

Window* FromHandle(Hwnd hwnd) {
    const uintptr_t serial = reinterpret_cast<uintptr_t>(hwnd);
    if (serial >= Records().size()) return nullptr;
    Window* window = Records()[serial];
    return window != nullptr && !window->destroyed ? window : nullptr;
}

Window* FromWidget(const QObject* object) {
    auto found = ByWidget().find(object);
    if (found == ByWidget().end() || found->second->destroyed) return nullptr;
    return found->second;
}

Window* EnclosingWindow(QWidget* widget) {
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (Window* window = FromWidget(w)) return window;
    }
    return nullptr;
}

Window* NewWindowRecord(Kind kind) {
    auto* window = new Window;
    window->kind = kind;
    window->serial = Records().size();
    window->handle = reinterpret_cast<Hwnd>(window->serial);
    Records().push_back(window);
    return window;
}

void BindWidget(Window* window, QWidget* widget) {
    if (widget != nullptr) ByWidget()[widget] = window;
}

void ForgetWindowRecord(Window* window) {
    for (auto it = ByWidget().begin(); it != ByWidget().end();) {
        it = it->second == window ? ByWidget().erase(it) : std::next(it);
    }
    Records()[window->serial] = nullptr;
    delete window;
}

std::vector<Window*> WindowsInCreationOrder() {
    std::vector<Window*> all;
    for (Window* window : Records()) {
        if (window != nullptr && !window->destroyed) all.push_back(window);
    }
    return all;
}

QString FromLatin1(const char* text) {
    return QString::fromLatin1(text != nullptr ? text : "");
}

std::string ToLatin1(const QString& text) {
    QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace plat::detail
