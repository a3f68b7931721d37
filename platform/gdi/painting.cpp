// Painting windows: the persistent image of each registered-class window, its
// invalid and erase-pending state, and the paint contexts.
#include <QPainter>
#include <QWidget>

#include <set>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/painting.h"
#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat {

using namespace detail;

namespace {

// What the screen holds where nothing was painted yet: the main window's grey.
const QRgb kUncoveredGrey = qRgb(0xB0, 0xB0, 0xB0);

// Serials (creation order) of the registered-class windows that are invalid.
std::set<uintptr_t>& InvalidWindows() {
    static std::set<uintptr_t> invalid;
    return invalid;
}

QRect FromRect(const Rect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

Rect ToRect(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool OnScreen(const Window* window) {
    return window->widget != nullptr && window->widget->isVisible();
}

// The pixels of a surface of the new size: the old picture, new area grey.
void KeepPixelsResized(Window* window) {
    EndPaintersOn(&window->surface);
    QImage resized = NewPixelImage(window->surfaceSize.width(), window->surfaceSize.height());
    if (!resized.isNull()) {
        resized.fill(kUncoveredGrey);
        QPainter copy(&resized);
        copy.drawImage(0, 0, window->surface);
    }
    window->surface = resized;
    // The window system shows the resized window afresh, from this copy.
    MatchShownImage(window);
}

// The children are walked by handle from a list kept between calls: a procedure may
// create or destroy windows while it paints.
std::vector<Hwnd>& WalkList() {
    static std::vector<Hwnd> list;
    return list;
}

void PaintTree(Window* window) {
    Hwnd handle = window->handle;
    if (window->kind == Kind::Custom && window->invalid && OnScreen(window)) {
        SendMessage(handle, WM_PAINT, 0, 0);
    }
    Window* still = FromHandle(handle);
    if (still == nullptr) return;
    std::vector<Hwnd>& list = WalkList();
    const size_t begin = list.size();
    for (Window* child : still->children) list.push_back(child->handle);
    const size_t end = list.size();
    for (size_t i = begin; i < end; ++i) {
        if (Window* child = FromHandle(list[i])) PaintTree(child);
    }
    list.resize(begin);
}

}  // namespace

QRect detail::SurfaceRect(const Window* window) {
    return QRect(QPoint(0, 0), window->surfaceSize);
}

void detail::MakeSurfacePixels(Window* window) {
    if (!window->surface.isNull() || window->surfaceSize.isEmpty()) return;
    window->surface = NewPixelImage(window->surfaceSize.width(), window->surfaceSize.height());
    if (window->surface.isNull()) return;
    window->surface.fill(window->blankColour);
    MatchShownImage(window);
}

// A window that has pixels keeps them; one that has none starts blank, so a window
// that only ever shows its background (the main window) never needs any.
void detail::ResetSurface(Window* window) {
    EndPaintersOn(&window->surface);
    window->imageChanges++;
    window->shown = QImage();  // the fill below then writes the surface's own pixels
    window->surfaceSize = window->widget->size();
    window->blankColour = kUncoveredGrey;
    if (window->surface.size() != window->surfaceSize) window->surface = QImage();
    if (!window->surface.isNull()) window->surface.fill(kUncoveredGrey);
    MatchShownImage(window);
    MarkInvalid(window, SurfaceRect(window), true);
}

// A hidden window keeps no pixels: becoming visible starts its image afresh anyway,
// and the pages hidden at start-up then cost no memory until they are first shown.
void detail::ResizeSurface(Window* window, int width, int height) {
    if (!OnScreen(window)) {
        EndPaintersOn(&window->surface);
        window->imageChanges++;
        window->surface = QImage();
        window->surfaceSize = QSize();
        MatchShownImage(window);
        return;
    }
    if (window->surfaceSize == QSize(width, height)) return;
    window->imageChanges++;
    QRect old = SurfaceRect(window);
    window->surfaceSize = QSize(width, height);
    if (!window->surface.isNull()) KeepPixelsResized(window);
    const uint32_t redraw = CS_HREDRAW | CS_VREDRAW;
    bool whole = window->cls != nullptr && (window->cls->data.style & redraw) != 0;
    QRegion fresh = QRegion(SurfaceRect(window)).subtracted(QRegion(old));
    MarkInvalid(window, whole ? SurfaceRect(window) : fresh.boundingRect(), true);
}

// A standard control shows its own state at all times (the window system draws it
// again when that changes), so marking it leaves nothing to paint.
void detail::MarkInvalid(Window* window, const QRect& rect, bool erase) {
    if (window->kind != Kind::Custom) return;
    QRect area = rect.intersected(SurfaceRect(window));
    if (area.isEmpty()) return;
    window->dirty = window->invalid ? window->dirty.united(area) : area;
    window->invalid = true;
    window->erasePending = window->erasePending || erase;
    InvalidWindows().insert(window->serial);
    RequestService();
}

void detail::AskAncestorToErase(Window* window) {
    if (window->widget == nullptr || window->parent == nullptr) return;
    QRect area = window->widget->geometry();
    Window* ancestor = window->parent;
    while (ancestor != nullptr && ancestor->kind != Kind::Custom) {
        if (ancestor->parent == nullptr || ancestor->widget == nullptr) return;
        area.translate(ancestor->widget->pos());
        ancestor = ancestor->parent;
    }
    if (ancestor != nullptr) MarkInvalid(ancestor, area, true);
}

std::vector<Hwnd> detail::WindowsWaitingForPaint() {
    std::vector<Hwnd> waiting;
    for (uintptr_t serial : InvalidWindows()) {
        Window* window = FromHandle(reinterpret_cast<Hwnd>(serial));
        if (window != nullptr && window->invalid) waiting.push_back(window->handle);
    }
    return waiting;
}

Window* detail::NextWindowToPaint() {
    for (uintptr_t serial : InvalidWindows()) {
        Window* window = FromHandle(reinterpret_cast<Hwnd>(serial));
        if (window != nullptr && window->invalid && OnScreen(window)) return window;
    }
    return nullptr;
}

void detail::ForgetPaintState(Window* window) {
    InvalidWindows().erase(window->serial);
    EndPaintersOn(&window->surface);
}

Hdc BeginPaint(Hwnd hwnd, PaintStruct* paint) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || window->kind != Kind::Custom || paint == nullptr) return nullptr;
    QRect area = window->invalid ? window->dirty : QRect();
    bool erase = window->erasePending;
    window->invalid = false;
    window->erasePending = false;
    window->dirty = QRect();
    InvalidWindows().erase(window->serial);
    Hdc dc = NewWindowDc(window, area);
    paint->dc = dc;
    paint->paint = ToRect(area);
    paint->erase = 0;
    if (erase) window->imageChanges++;
    if (erase) paint->erase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<uintptr_t>(dc), 0) == 0 ? 1 : 0;
    return dc;
}

int EndPaint(Hwnd hwnd, const PaintStruct* paint) {
    if (paint == nullptr) return 0;
    FreeDc(paint->dc);
    if (Window* window = FromHandle(hwnd)) ShowDrawnTiles(window);
    return 1;
}

Hdc GetDC(Hwnd hwnd) {
    if (hwnd == nullptr) return CreateCompatibleDC(nullptr);
    Window* window = FromHandle(hwnd);
    if (window == nullptr || window->kind != Kind::Custom) return nullptr;
    return NewWindowDc(window, SurfaceRect(window));
}

int ReleaseDC(Hwnd hwnd, Hdc dc) {
    if (!IsLiveDc(dc)) return 0;
    Window* window = dc->window;
    if (window != nullptr) window->imageChanges++;
    FreeDc(dc);
    if (window != nullptr && FromHandle(hwnd) == window) ShowDrawnTiles(window);
    return 1;
}

int InvalidateRect(Hwnd hwnd, const Rect* rect, int erase) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr || window->widget == nullptr) return 0;
    QRect whole = window->kind == Kind::Custom ? SurfaceRect(window) : window->widget->rect();
    MarkInvalid(window, rect != nullptr ? FromRect(*rect) : whole, erase != 0);
    return 1;
}

uint32_t GetImageChangeCount(Hwnd hwnd) {
    Window* window = FromHandle(hwnd);
    return window != nullptr ? window->imageChanges : 0;
}

int UpdateWindow(Hwnd hwnd) {
    Window* window = FromHandle(hwnd);
    if (window == nullptr) return 0;
    PaintTree(window);
    return 1;
}

}  // namespace plat
