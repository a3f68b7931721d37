// Window classes, and the creation and destruction of windows and controls.
#include <QComboBox>
#include <QIcon>
#include <QMenuBar>
#include <QPixmap>
#include <QWidget>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/ui/loop_internal.h"
#include "platform/ui/menus.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// The original platform's frame: 8-pixel borders, a 22-pixel caption, a 20-pixel menu.
constexpr int kBorder = 8;
constexpr int kCaption = 22;
constexpr int kMenuBar = 20;

// Registered classes in registration order; a class's atom is its 1-based position here. Each
// record sits behind a unique_ptr, so it stays put when the vector grows, and so does the
// className pointer into its name string.
std::vector<std::unique_ptr<WindowClassRecord>>& Classes() {
    static std::vector<std::unique_ptr<WindowClassRecord>> classes;
    return classes;
}

// Each byte goes through unsigned char, so bytes above 127 never reach toupper as negative values.
std::string Capitals(const char* name) {
    std::string s = name;
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Either field counts: a named menu has number 0, so testing the number alone would miss it.
bool HasMenuName(const ResourceId& id) {
    return id.number != 0 || id.name != nullptr;
}

// A menu passed in wins; otherwise the class menu is loaded from the class's instance. Either way
// window->menu holds it, and DestroyWindow destroys it. The large and small icons go into one
// QIcon; with neither, the frame's icon is left as it is.
void SetUpTopLevel(Window* window, Hmenu menu) {
    window->frame = CreateFrame(window);
    window->widget = CreateSurfaceWidget(window, window->frame);
    const WndClass& cls = window->cls->data;
    if (menu == nullptr && HasMenuName(cls.menuName)) menu = LoadMenu(cls.instance, cls.menuName);
    if (menu != nullptr) {
        window->menu = menu;
        window->menuBar = BuildMenuBar(window, menu);
    }
    QIcon icon;
    if (cls.icon != nullptr) icon.addPixmap(QPixmap::fromImage(IconImage(cls.icon)));
    if (cls.smallIcon != nullptr) icon.addPixmap(QPixmap::fromImage(IconImage(cls.smallIcon)));
    if (!icon.isNull()) window->frame->setWindowIcon(icon);
}

// A standard control needs a parent; without one this fails and CreateWindow frees the record.
// Only a registered-class window keeps its text in window->text, and only a top-level window has a
// frame to show it as a title. A null text becomes empty.
bool BuildWidgets(Window* window, Window* parent, const char* text, Hmenu menu) {
    QWidget* parentWidget = parent != nullptr ? parent->widget : nullptr;
    if (window->kind != Kind::Custom) {
        if (parent == nullptr) return false;
        window->widget = CreateControlWidget(window, text, parentWidget);
        return window->widget != nullptr;
    }
    if (parent != nullptr) {
        window->widget = CreateSurfaceWidget(window, parentWidget);
    } else {
        SetUpTopLevel(window, menu);
    }
    window->text = text != nullptr ? text : "";
    if (window->frame != nullptr) window->frame->setWindowTitle(FromLatin1(text));
    return true;
}

// The parent goes first, then each child depth-first; controls get no WM_DESTROY but still pass it
// to their children. The child handles are copied and looked up again, because a WM_DESTROY
// handler may destroy windows; a handle that names nothing any more is skipped.
void SendDestroy(Window* window) {
    if (window->kind == Kind::Custom || window->kind == Kind::Dialog) SendMessage(window->handle, WM_DESTROY, 0, 0);
    std::vector<Hwnd> children;
    for (Window* child : window->children) children.push_back(child->handle);
    for (Hwnd child : children) {
        if (Window* c = FromHandle(child)) SendDestroy(c);
    }
}

// Children go first, so every record below is gone before its parent is deleted. Marking the
// record destroyed before freeing it makes its handle name nothing afterwards.
void Forget(Window* window) {
    for (Window* child : window->children) Forget(child);
    window->children.clear();
    Hwnd handle = window->handle;
    KillTimersOf(handle);
    RemoveQueued([handle](const Msg& m) { return m.hwnd == handle; });
    ForgetPaintState(window);
    window->destroyed = true;
    ForgetWindowRecord(window);
}

// After this, walks over the parent's children no longer reach the window.
void Unlink(Window* window) {
    if (window->parent == nullptr) return;
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
}

// The widgets go at the next turn of the event loop: the window may be destroyed
// from inside one of its own event handlers. Until then they are hidden.
void RetireWidgets(Window* window) {
    // Deleting a top-level frame takes its client widget with it.
    QWidget* top = window->frame != nullptr ? window->frame : window->widget;
    if (top == nullptr || window->kind == Kind::Dialog || window->kind == Kind::FileDialog) return;
    top->hide();
    top->deleteLater();
}

}  // namespace

// Case-insensitive linear search. A null name finds nothing.
const WindowClassRecord* detail::FindClass(const char* name) {
    if (name == nullptr) return nullptr;
    for (auto& record : Classes()) {
        if (strcasecmp(record->name.c_str(), name) == 0) return record.get();
    }
    return nullptr;
}

// Gives 0 for a missing class, name or procedure, and for a name already taken in any letter case.
// The record points className at its own capitalised copy, so the caller's string need not outlive
// the call. The atom is the new count, so the first class gives 1 and 0 never names one.
uint16_t RegisterClass(const WndClass* windowClass) {
    if (windowClass == nullptr || windowClass->className == nullptr || windowClass->proc == nullptr) return 0;
    if (FindClass(windowClass->className) != nullptr) return 0;
    auto record = std::make_unique<WindowClassRecord>();
    record->name = Capitals(windowClass->className);
    record->data = *windowClass;
    record->data.className = record->name.c_str();
    Classes().push_back(std::move(record));
    return static_cast<uint16_t>(Classes().size());
}

// The id travels in the pointer's bits; CreateWindow reads it back as a child's id.
Hmenu MenuFromId(int id) {
    return reinterpret_cast<Hmenu>(static_cast<uintptr_t>(id));
}

void detail::PlaceWindow(Window* window, int x, int y, int width, int height, bool move, bool size) {
    if (window->frame != nullptr) {
        if (move) window->frame->move(x, y);
        // A move alone, or a window whose frame is its own client widget, goes to the frame as
        // given. Any other resize becomes a client size.
        if (!size || window->frame == window->widget) {
            if (size) window->frame->resize(width, height);
            return;
        }
        // With WS_CAPTION, 640 x 480 without a menu gives 624 x 442; a size smaller than the frame
        // clamps to 0. Without a caption, the given size is the client size.
        bool caption = (window->style & WS_CAPTION) != 0;
        int clientWidth = caption ? width - 2 * kBorder : width;
        int clientHeight =
            caption ? height - 2 * kBorder - kCaption - (window->menu != nullptr ? kMenuBar : 0) : height;
        SetClientSize(window, std::max(clientWidth, 0), std::max(clientHeight, 0));
        return;
    }
    // A drop-down list's height is its opened list; closed it is as high as its font needs.
    if (window->kind == Kind::ComboBox && size) {
        // For example, a closed height of 22 and items 13 + 4 = 17 high give a request of 150 (150
        // - 22) / 17 = 7 visible items. At least 1 item shows.
        auto* combo = static_cast<QComboBox*>(window->widget);
        int closed = combo->sizeHint().height();
        int item = combo->fontMetrics().height() + 4;
        combo->setMaxVisibleItems(std::max(1, (height - closed) / item));
        height = closed;
    }
    // With SWP_NOMOVE or SWP_NOSIZE, the other part stays as it is.
    if (move && size) {
        window->widget->setGeometry(x, y, width, height);
    } else if (move) {
        window->widget->move(x, y);
    } else if (size) {
        window->widget->resize(width, height);
    }
}

Hwnd CreateWindow(const char* className, const char* windowName, uint32_t style, int x, int y, int width, int height,
                  Hwnd parent, Hmenu menu, Hinstance instance, void* param) {
    // A parent handle that names no window fails the whole creation.
    Window* parentWindow = parent != nullptr ? FromHandle(parent) : nullptr;
    if (parent != nullptr && parentWindow == nullptr) return nullptr;
    const WindowClassRecord* cls = FindClass(className);
    Kind kind = Kind::Custom;
    // A registered class wins over a standard control of the same name.
    if (cls == nullptr && !ControlKindFor(className, style, &kind)) return nullptr;
    Window* window = NewWindowRecord(kind);
    window->cls = cls;
    window->proc = cls != nullptr ? cls->data.proc : ControlWindowProc;
    window->style = style;
    window->parent = parentWindow;
    // For a child, the menu argument is its id; for a top-level window, it is the menu.
    if (parentWindow != nullptr) window->id = static_cast<int>(reinterpret_cast<uintptr_t>(menu));
    if (!BuildWidgets(window, parentWindow, windowName, parentWindow != nullptr ? nullptr : menu)) {
        ForgetWindowRecord(window);
        return nullptr;
    }
    // Both the client widget and the frame map back to the record; a null frame is skipped.
    BindWidget(window, window->widget);
    BindWidget(window, window->frame);
    if (parentWindow != nullptr) parentWindow->children.push_back(window);
    // Placed before WM_CREATE, so the handler sees its final size. The surface takes the client
    // widget's actual size.
    PlaceWindow(window, x, y, width, height, true, true);
    if (kind == Kind::Custom) ResizeSurface(window, window->widget->width(), window->widget->height());
    if (style & WS_DISABLED) (window->frame != nullptr ? window->frame : window->widget)->setEnabled(false);
    Hwnd handle = window->handle;
    if (kind == Kind::Custom) {
        CreateStruct create{param, instance, parent, x, y, width, height, style, windowName, className};
        // -1 refuses the window: it is destroyed, with WM_DESTROY, and creation gives null.
        if (SendMessage(handle, WM_CREATE, 0, reinterpret_cast<intptr_t>(&create)) == -1) {
            DestroyWindow(handle);
            return nullptr;
        }
    }
    // The WM_CREATE handler may have destroyed the window itself.
    if (FromHandle(handle) == nullptr) return nullptr;
    // A child follows WS_VISIBLE directly; a top-level window is shown only through ShowWindow.
    if (parentWindow != nullptr) {
        window->widget->setVisible((style & WS_VISIBLE) != 0);
    } else if (style & WS_VISIBLE) {
        ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

// Gives 0 for a handle that names nothing, and 1 otherwise. This includes the case where a
// WM_DESTROY handler already destroyed the window, which the second look-up catches. The erase is
// asked only while the window is still on the screen. The record is freed last, by Forget.
int DestroyWindow(Hwnd hwnd) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    SendDestroy(window);
    window = FromHandle(hwnd);
    if (window == nullptr) return 1;
    if (window->widget != nullptr && window->widget->isVisible()) AskAncestorToErase(window);
    Unlink(window);
    RetireWidgets(window);
    if (window->menu != nullptr) DestroyMenu(window->menu);
    Forget(window);
    return 1;
}

// A destroyed window's handle gives 0, since handles are never reused.
int IsWindow(Hwnd hwnd) {
    return FromHandle(hwnd) != nullptr ? 1 : 0;
}

}  // namespace plat
