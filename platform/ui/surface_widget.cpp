// The widgets behind windows of registered classes: the client widget that shows
// the window's persistent image and turns mouse input into queued messages, and the
// frame of a top-level window with its menu bar.
#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "platform/gdi/gdi_internal.h"
#include "platform/ui/direct_paint.h"
#include "platform/ui/loop_internal.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/window_internal.h"

namespace plat::detail {

namespace {

uintptr_t MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    uintptr_t flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

intptr_t MousePosition(const QPoint& p) {
    return MAKELPARAM(static_cast<uint16_t>(p.x() & 0xFFFF), static_cast<uint16_t>(p.y() & 0xFFFF));
}

class SurfaceWidget : public QWidget, public DirectPainted {
public:
    SurfaceWidget(Window* window, QWidget* parent) : QWidget(parent), handle_(window->handle) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        // The controls inside find the default control font in their parent from their
        // creation: their class font then changes nothing when they are polished, and
        // a drop-down list builds no list view before it first opens.
        setFont(DefaultControlFont()->font);
    }

    // A blank window fills with its colour; the shown image is copied.
    bool PaintsDirectly(const QRect&) const override {
        const Window* window = FromHandle(handle_);
        return window != nullptr && (window->shown.isNull() || window->shown.format() == QImage::Format_RGB32);
    }
    bool CoversField() const override { return true; }

protected:
    // The screen only ever copies the shown image; the program paints into the
    // surface, whose changes the paint's end copies into it. Straight into the
    // backing store where it can; else through a painter, one rectangle of the paint
    // region at a time: under a clip of many rectangles (children cut out) Qt blends
    // span by span on its thread pool, at every repaint.
    void paintEvent(QPaintEvent* event) override {
        Window* window = FromHandle(handle_);
        if (window == nullptr) return;
        QPoint offset;
        DirectPaint direct(this, redirected(&offset), offset, sharedPainter(), event->region());
        if (window->shown.isNull()) {
            FillPaintRegion(this, &direct, event->rect(), QColor(window->blankColour));
            return;
        }
        if (direct.Copy(window->shown)) return;
        QPainter painter(this);
        for (const QRect& part : event->region()) {
            painter.setClipRect(part);
            painter.drawImage(part.topLeft(), window->shown, part);
        }
    }

    void resizeEvent(QResizeEvent*) override {
        Window* window = FromHandle(handle_);
        if (window == nullptr) return;
        ResizeSurface(window, width(), height());
        SendMessage(handle_, WM_SIZE, 0, MAKELPARAM(static_cast<uint16_t>(width()), static_cast<uint16_t>(height())));
    }

    void showEvent(QShowEvent* event) override {
        Window* window = FromHandle(handle_);
        if (window != nullptr && !event->spontaneous()) ResetSurface(window);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) Post(WM_LBUTTONDOWN, event);
        if (event->button() == Qt::RightButton) Post(WM_RBUTTONDOWN, event);
    }

    // A quick second press: a double click for CS_DBLCLKS classes, else a press.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        Window* window = FromHandle(handle_);
        bool doubles = window != nullptr && window->cls != nullptr && (window->cls->data.style & CS_DBLCLKS) != 0;
        if (event->button() == Qt::LeftButton) Post(doubles ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, event);
        if (event->button() == Qt::RightButton) Post(doubles ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN, event);
    }

    // No capture: a release or move outside the client area is not this window's.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!rect().contains(event->position().toPoint())) return;
        if (event->button() == Qt::LeftButton) Post(WM_LBUTTONUP, event);
        if (event->button() == Qt::RightButton) Post(WM_RBUTTONUP, event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        QPoint p = event->position().toPoint();
        if (!rect().contains(p)) return;
        EnqueueMouseMove(
            Msg{handle_, WM_MOUSEMOVE, MouseKeyFlags(event->buttons(), event->modifiers()), MousePosition(p)});
    }

private:
    void Post(uint32_t message, QMouseEvent* event) {
        QPoint p = event->position().toPoint();
        EnqueueInput(Msg{handle_, message, MouseKeyFlags(event->buttons(), event->modifiers()), MousePosition(p)});
    }

    // The record is looked up at every event: after DestroyWindow it is gone while
    // the widget waits for its deletion.
    Hwnd handle_;
};

class FrameWidget : public QWidget {
public:
    explicit FrameWidget(Window* window) : QWidget(nullptr), handle_(window->handle) {}

protected:
    void resizeEvent(QResizeEvent*) override {
        Window* window = FromHandle(handle_);
        if (window == nullptr) return;
        int bar = MenuBarHeight();
        if (window->menuBar != nullptr) window->menuBar->setGeometry(0, 0, width(), bar);
        if (window->widget != nullptr) window->widget->setGeometry(0, bar, width(), height() - bar);
    }

    // The close box asks the window procedure (WM_CLOSE), which destroys by default.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        PostMessage(handle_, WM_CLOSE, 0, 0);
    }

    bool event(QEvent* event) override {
        Window* window = FromHandle(handle_);
        if (window != nullptr && event->type() == QEvent::WindowActivate) SendActivation(window, true);
        if (window != nullptr && event->type() == QEvent::WindowDeactivate) SendActivation(window, false);
        return QWidget::event(event);
    }

public:
    int MenuBarHeight() const {
        Window* window = FromHandle(handle_);
        return window != nullptr && window->menuBar != nullptr ? window->menuBar->sizeHint().height() : 0;
    }

private:
    Hwnd handle_;
};

}  // namespace

void SendActivation(Window* top, bool active) {
    if (top->activated == active) return;
    top->activated = active;
    SendMessage(top->handle, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

QWidget* CreateSurfaceWidget(Window* window, QWidget* parent) {
    return new SurfaceWidget(window, parent);
}

QWidget* CreateFrame(Window* window) {
    auto* frame = new FrameWidget(window);
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    return frame;
}

void SetClientSize(Window* window, int width, int height) {
    if (window->frame == nullptr || window->frame == window->widget) {
        window->widget->resize(width, height);
        return;
    }
    int bar = static_cast<FrameWidget*>(window->frame)->MenuBarHeight();
    window->frame->resize(width, height + bar);
    // A frame not yet shown gets its resize event only when shown: place now.
    if (window->menuBar != nullptr) window->menuBar->setGeometry(0, 0, width, bar);
    window->widget->setGeometry(0, bar, width, height);
}

}  // namespace plat::detail
