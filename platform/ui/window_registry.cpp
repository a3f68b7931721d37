// The records behind window handles: serial numbers that are never reused, and the
// look-up from a handle or a widget to its record.
#include <QWidget>

#include <algorithm>
#include <unordered_map>

#include "platform/ui/window_internal.h"

namespace plat::detail {

namespace {

// By serial: every message sent or dispatched looks its window up here.
std::unordered_map<uintptr_t, Window*>& Records() {
    static std::unordered_map<uintptr_t, Window*> records;
    return records;
}

std::unordered_map<const QObject*, Window*>& ByWidget() {
    static std::unordered_map<const QObject*, Window*> byWidget;
    return byWidget;
}

uintptr_t gNextSerial = 1;

}  // namespace

Window* FromHandle(Hwnd hwnd) {
    auto found = Records().find(reinterpret_cast<uintptr_t>(hwnd));
    if (found == Records().end() || found->second->destroyed) return nullptr;
    return found->second;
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
    window->serial = gNextSerial++;
    window->handle = reinterpret_cast<Hwnd>(window->serial);
    Records()[window->serial] = window;
    return window;
}

void BindWidget(Window* window, QWidget* widget) {
    if (widget != nullptr) ByWidget()[widget] = window;
}

void ForgetWindowRecord(Window* window) {
    for (auto it = ByWidget().begin(); it != ByWidget().end();) {
        it = it->second == window ? ByWidget().erase(it) : std::next(it);
    }
    Records().erase(window->serial);
    delete window;
}

std::vector<Window*> WindowsInCreationOrder() {
    std::vector<Window*> all;
    all.reserve(Records().size());
    for (auto& [serial, window] : Records()) {
        if (!window->destroyed) all.push_back(window);
    }
    // Serials are given out in creation order.
    std::sort(all.begin(), all.end(), [](const Window* a, const Window* b) { return a->serial < b->serial; });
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
