// Paints written straight into a widget's backing store; see direct_paint.h.
#include "platform/ui/direct_paint.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace plat::detail {

namespace {

bool Is32Bit(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied;
}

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

DirectPaint::DirectPaint(QPaintDevice* device, QPoint offset, const QPainter* shared, const QRegion& region)
    : offset_(offset), region_(region) {
    if (device == nullptr || shared != nullptr || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    if (image->devicePixelRatio() != 1.0 || !Is32Bit(*image)) return;
    image_ = image;
    // Taken once: scanLine() makes sure of a private copy of the picture at every
    // row it gives.
    bits_ = image->bits();
    stride_ = image->bytesPerLine();
}

int DirectPaint::Fill(const QBrush& brush) {
    if (image_ == nullptr || brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) return 0;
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

void FillPaintRegion(QWidget* widget, DirectPaint* direct, const QRect& bounds, const QBrush& brush) {
    if (direct->Fill(brush)) return;
    QPainter(widget).fillRect(bounds, brush);
}

}  // namespace plat::detail
