// Paints written straight into a widget's backing store; see direct_paint.h.
#include "platform/ui/direct_paint.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat::detail {

namespace {

bool Is32Bit(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

bool IsDirectPicture(const QPaintDevice* device) {
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    const auto* image = static_cast<const QImage*>(device);
    return image->devicePixelRatio() == 1.0 && Is32Bit(*image);
}

// While a direct repaint sends a widget its paint event: the picture it paints
// into, and the offset Qt's redirection would give it.
struct Route {
    const QWidget* widget = nullptr;
    QPaintDevice* device = nullptr;
    QPoint offset;
};
Route gRoute;

// A widget of a direct repaint and the region (its coordinates) it paints.
struct Part {
    QWidget* widget;
    QRegion region;
};

// x times a / 255 in each of the four bytes, rounded as Qt's raster engine rounds.
QRgb ByteMul(QRgb x, uint32_t a) {
    uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// The source premultiplied over the destination.
QRgb SourceOver(QRgb source, QRgb destination) {
    const uint32_t alpha = qAlpha(source);
    if (alpha == 255) return source;
    if (alpha == 0) return destination;
    return source + ByteMul(destination, 255 - alpha);
}

}  // namespace

DirectPaint::DirectPaint(const QWidget* widget, QPaintDevice* device, QPoint offset, const QPainter* shared,
                         const QRegion& region)
    : offset_(offset), region_(region) {
    if (device == nullptr && widget == gRoute.widget) {
        device = gRoute.device;
        offset_ = gRoute.offset;
    }
    if (shared != nullptr || !IsDirectPicture(device)) return;
    auto* image = static_cast<QImage*>(device);
    image_ = image;
    // Taken once: scanLine() makes sure of a private copy of the picture at every
    // row it gives.
    bits_ = image->bits();
    stride_ = image->bytesPerLine();
}

int DirectPaint::Fill(const QBrush& brush) {
    if (image_ == nullptr || !FillsDirectly(brush)) return 0;
    const QRgb colour = brush.color().rgb();
    const QRect picture = image_->rect().translated(offset_);
    for (const QRect& part : region_) {
        const QRect area = part.intersected(picture).translated(-offset_);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            QRgb* row = Row(y);
            std::fill(row + area.left(), row + area.right() + 1, colour);
        }
    }
    return 1;
}

int DirectPaint::Copy(const QImage& source) {
    if (image_ == nullptr || source.format() != QImage::Format_RGB32) return 0;
    // Qt reads a pixel of an RGB32 image as opaque, whatever its top byte holds.
    const bool opaqueCopy = image_->format() == QImage::Format_RGB32;
    const QRect within = source.rect().intersected(image_->rect().translated(offset_));
    for (const QRect& part : region_) {
        const QRect area = part.intersected(within);
        if (area.isEmpty()) continue;
        const size_t bytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + area.left();
            QRgb* to = Row(y - offset_.y()) + (area.left() - offset_.x());
            if (opaqueCopy) {
                std::memcpy(to, from, bytes);
                continue;
            }
            for (int x = 0; x < area.width(); ++x) to[x] = from[x] | 0xff000000;
        }
    }
    return 1;
}

int DirectPaint::Blend(const QImage& ink, const QRect& part, QPoint at) {
    if (image_ == nullptr || ink.format() != QImage::Format_ARGB32_Premultiplied) return 0;
    const QRect placed = QRect(at, part.size()).intersected(image_->rect().translated(offset_));
    const QPoint shift = part.topLeft() - at;  // from the widget to the ink image
    for (const QRect& clip : region_) {
        const QRect area = clip.intersected(placed);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(ink.constScanLine(y + shift.y()));
            QRgb* to = Row(y - offset_.y());
            for (int x = area.left(); x <= area.right(); ++x) {
                QRgb& pixel = to[x - offset_.x()];
                pixel = SourceOver(from[x + shift.x()], pixel);
            }
        }
    }
    return 1;
}

bool FillsDirectly(const QBrush& brush) {
    return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

namespace {

// Cuts the area of the widget (its coordinates) to each of its ancestors up to its
// window. Gives 0 where a widget over the widget or over one of those ancestors
// (a sibling after it) lies over the area, or one of them draws through an effect.
int CutToWhatShows(const QWidget* widget, QRegion* area) {
    QPoint offset;  // the widget's corner in the parent's coordinates
    for (const QWidget* w = widget; !w->isWindow(); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (parent == nullptr || w->graphicsEffect() != nullptr) return 0;
        offset += w->pos();
        *area &= parent->rect().translated(-offset);
        const QRect bounds = area->boundingRect().translated(offset);
        const QObjectList& siblings = parent->children();
        for (qsizetype k = siblings.indexOf(w) + 1; k < siblings.size(); ++k) {
            if (!siblings[k]->isWidgetType()) continue;
            const auto* sibling = static_cast<const QWidget*>(siblings[k]);
            if (sibling->isVisible() && !sibling->isWindow() && sibling->geometry().intersects(bounds)) return 0;
        }
    }
    return 1;
}

// The widget and the children over it that the area (its coordinates) reaches, in
// the order Qt paints them: each after its parent, siblings from the bottom up. A
// child that covers its field leaves its parent nothing to paint there. Gives 0
// where one of them does not paint directly there.
int GatherParts(QWidget* widget, const DirectPainted* painted, const QRegion& area, std::vector<Part>* parts) {
    if (painted == nullptr || widget->autoFillBackground() || widget->graphicsEffect() != nullptr ||
        !painted->PaintsDirectly(area.boundingRect()))
        return 0;
    const size_t self = parts->size();
    parts->push_back(Part{widget, area});
    for (QObject* object : widget->children()) {
        if (!object->isWidgetType()) continue;
        auto* child = static_cast<QWidget*>(object);
        const QRect field = child->geometry();
        if (!child->isVisible() || child->isWindow() || !area.intersects(field)) continue;
        QRegion part = area & field;
        part.translate(-child->pos());
        const auto* childPainted = dynamic_cast<const DirectPainted*>(child);
        if (!GatherParts(child, childPainted, part, parts)) return 0;
        if (childPainted->CoversField()) (*parts)[self].region -= field;
    }
    return 1;
}

}  // namespace

int RepaintDirectly(QWidget* base, const QRegion& area) {
    QWidget* window = base->window();
    QBackingStore* store = window->backingStore();
    // Only an opaque base: nothing beneath it is painted. An unmapped window, or one
    // whose backing store has not yet followed a resize, waits for Qt's own repaint.
    if (!base->testAttribute(Qt::WA_OpaquePaintEvent) || store == nullptr || window->windowHandle() == nullptr ||
        !window->testAttribute(Qt::WA_Mapped) || !base->isVisible() || !base->updatesEnabled() ||
        store->size() != window->size())
        return 0;
    QRegion shown = area & base->rect();
    if (!CutToWhatShows(base, &shown) || shown.isEmpty()) return 0;
    static std::vector<Part> parts;  // kept: the tick allocates no list
    parts.clear();
    if (!GatherParts(base, dynamic_cast<const DirectPainted*>(base), shown, &parts)) return 0;
    const QPoint corner = base->mapTo(window, QPoint(0, 0));
    const QRegion onWindow = shown.translated(corner);
    store->beginPaint(onWindow);
    QPaintDevice* device = store->paintDevice();
    if (!IsDirectPicture(device)) {
        store->endPaint();
        return 0;
    }
    for (const Part& part : parts) {
        if (part.region.isEmpty()) continue;
        gRoute = Route{part.widget, device, -part.widget->mapTo(window, QPoint(0, 0))};
        QPaintEvent event(part.region);
        QCoreApplication::sendEvent(part.widget, &event);
    }
    gRoute = Route{};
    parts.clear();
    store->endPaint();
    store->flush(onWindow, window->windowHandle());
    return 1;
}

void FillPaintRegion(QWidget* widget, DirectPaint* direct, const QRect& bounds, const QBrush& brush) {
    if (direct->Fill(brush)) return;
    QPainter(widget).fillRect(bounds, brush);
}

}  // namespace plat::detail
