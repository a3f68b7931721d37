// Visibility, enabling, placement, rectangles, text and keyboard focus of windows,
// and the screen and pointer.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// The last window given the focus, for when the application itself has none.
Hwnd gLastFocus = nullptr;

// Visibility, enabling and placement act on this widget: the frame of a top-level window, so its
// title and menu go along, or else the client widget.
QWidget* Outer(Window* window) {
    return window->frame != nullptr ? window->frame : window->widget;
}

}  // namespace

// isVisible is false under a hidden parent, so the result tells what was on the screen. The erase
// is asked before hide, while the area still shows. Maximize and minimize apply only to a frame;
// for a child they are a plain show.
int ShowWindow(Hwnd hwnd, int command) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    QWidget* outer = Outer(window);
    bool wasVisible = outer->isVisible();
    if (command == SW_HIDE) {
        if (wasVisible) AskAncestorToErase(window);
        outer->hide();
    } else if (window->frame != nullptr && command == SW_SHOWMAXIMIZED) {
        outer->showMaximized();
    } else if (window->frame != nullptr && command == SW_SHOWMINIMIZED) {
        outer->showMinimized();
    } else {
        outer->show();
    }
    return wasVisible ? 1 : 0;
}

int IsWindowVisible(Hwnd hwnd) {
    Window* window = FromHandle(hwnd);
    return window != nullptr && Outer(window)->isVisible() ? 1 : 0;
}

// WA_ForceDisabled is set only by setEnabled(false) on this widget itself, not by a disabled
// parent. WM_ENABLE is sent only when that state changes, so enabling an enabled window sends
// nothing.
int EnableWindow(Hwnd hwnd, int enable) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    QWidget* outer = Outer(window);
    bool wasDisabled = outer->testAttribute(Qt::WA_ForceDisabled);
    outer->setEnabled(enable != 0);
    if (wasDisabled == (enable != 0)) SendMessage(hwnd, WM_ENABLE, enable != 0 ? 1 : 0, 0);
    return wasDisabled ? 1 : 0;
}

// A child of a disabled parent still counts as enabled here.
int IsWindowEnabled(Hwnd hwnd) {
    Window* window = FromHandle(hwnd);
    return window != nullptr && !Outer(window)->testAttribute(Qt::WA_ForceDisabled) ? 1 : 0;
}

// The repaint flag is not read.
int MoveWindow(Hwnd hwnd, int x, int y, int width, int height, int) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    PlaceWindow(window, x, y, width, height, true, true);
    return 1;
}

// insertAfter is not read, so the z-order never changes; only the move and size flags count.
int SetWindowPos(Hwnd hwnd, Hwnd, int x, int y, int width, int height, uint32_t flags) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    PlaceWindow(window, x, y, width, height, (flags & SWP_NOMOVE) == 0, (flags & SWP_NOSIZE) == 0);
    return 1;
}

// A top-level window reports frameGeometry, the outer rectangle with the system's decoration.
// Right and bottom are left + width and top + height, one past QRect::right().
int GetWindowRect(Hwnd hwnd, Rect* rect) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || rect == nullptr) return 0;
    QRect r;
    if (window->frame != nullptr) {
        r = window->frame->frameGeometry();
    } else {
        r = QRect(window->widget->mapToGlobal(QPoint(0, 0)), window->widget->size());
    }
    *rect = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return 1;
}

// For a drop-down list, this is the closed height that PlaceWindow gave it, not the height asked
// for.
int GetClientRect(Hwnd hwnd, Rect* rect) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || rect == nullptr) return 0;
    *rect = Rect{0, 0, window->widget->width(), window->widget->height()};
    return 1;
}

// Coordinates are relative to the client widget, so a top-level window's caption and menu lie
// outside them.
int ClientToScreen(Hwnd hwnd, Point* point) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || point == nullptr) return 0;
    QPoint p = window->widget->mapToGlobal(QPoint(point->x, point->y));
    *point = Point{p.x(), p.y()};
    return 1;
}

int ScreenToClient(Hwnd hwnd, Point* point) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || point == nullptr) return 0;
    QPoint p = window->widget->mapFromGlobal(QPoint(point->x, point->y));
    *point = Point{p.x(), p.y()};
    return 1;
}

Hwnd GetParent(Hwnd hwnd) {
    Window* window = FromHandle(hwnd);
    return window != nullptr && window->parent != nullptr ? window->parent->handle : nullptr;
}

int SetWindowText(Hwnd hwnd, const char* text) {
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<intptr_t>(text)) != 0 ? 1 : 0;
}

// The buffer is emptied first, so it holds a string even when nothing is copied. The result is
// whatever the procedure returns for WM_GETTEXT.
int GetWindowText(Hwnd hwnd, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<uintptr_t>(size), reinterpret_cast<intptr_t>(buffer)));
}

// Null clears the focus and the remembered window but still gives the previous one. A handle that
// names nothing gives null and changes nothing. gLastFocus is set even if the application has no
// focus to give.
Hwnd SetFocus(Hwnd hwnd) {
    Hwnd previous = GetFocus();
    if (hwnd == nullptr) {
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        gLastFocus = nullptr;
        return previous;
    }
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return nullptr;
    window->widget->setFocus(Qt::OtherFocusReason);
    gLastFocus = hwnd;
    return previous;
}

// The focus widget may be an inner part of a control, so the nearest enclosing window answers.
// With no application focus, the remembered window counts until it is destroyed.
Hwnd GetFocus() {
    if (QWidget* focused = QApplication::focusWidget()) {
        Window* window = EnclosingWindow(focused);
        return window != nullptr ? window->handle : nullptr;
    }
    return FromHandle(gLastFocus) != nullptr ? gLastFocus : nullptr;
}

// Every request gives the same non-null pointer, so cursor handles compare equal.
Hcursor LoadCursor(Hinstance, int) {
    static int arrow = 0;
    return reinterpret_cast<Hcursor>(&arrow);
}

// Gives 0 for any other index, and when there is no primary screen.
int GetSystemMetrics(int index) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return 0;
    if (index == SM_CXSCREEN) return screen->geometry().width();
    if (index == SM_CYSCREEN) return screen->geometry().height();
    return 0;
}

int GetCursorPos(Point* point) {
    if (point == nullptr) return 0;
    QPoint p = QCursor::pos();
    *point = Point{p.x(), p.y()};
    return 1;
}

int SetCursorPos(int x, int y) {
    QCursor::setPos(x, y);
    return 1;
}

}  // namespace plat
