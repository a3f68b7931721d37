// A widget's paint written straight into the picture it paints: the window's
// backing store, when that is a 32-bit image at scale 1. Its fills, copies and
// blends then cost what their pixels cost, with no painter set up and no clip built
// from the paint's region, 50 times a second for the live panel and the page. A
// paint into anything else (a grab into a pixmap, a scaled screen, a widget
// rendered through another painter) is not direct, and goes through a painter.
#pragma once

#include <QBrush>
#include <QImage>
#include <QPoint>
#include <QRegion>

class QPainter;
class QWidget;

namespace plat::detail {

class DirectPaint {
public:
    // device and offset: what the widget's redirected() gives in its paint event,
    // shared: its sharedPainter(); region: the paint event's region, which is all
    // the paint may change.
    DirectPaint(QPaintDevice* device, QPoint offset, const QPainter* shared, const QRegion& region);

    // Each writes only inside the region and returns 1, or returns 0 and writes
    // nothing when the paint is not direct or what it is given is not as it says.
    // Fills the region with the brush, a plain opaque colour.
    int Fill(const QBrush& brush);
    // Copies the pixels of the RGB32 source, placed at the widget's top-left corner.
    int Copy(const QImage& source);
    // Draws the part of the premultiplied ink image over what the picture holds,
    // the part's top-left corner at the point of the widget, as a painter blends it.
    int Blend(const QImage& ink, const QRect& part, QPoint at);

private:
    QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits_ + y * stride_); }

    QImage* image_ = nullptr;
    uchar* bits_ = nullptr;
    qsizetype stride_ = 0;
    QPoint offset_;
    const QRegion& region_;
};

// Fills the paint's region of the widget with the brush: straight into the picture
// where it can, else through a painter over the bounds.
void FillPaintRegion(QWidget* widget, DirectPaint* direct, const QRect& bounds, const QBrush& brush);

}  // namespace plat::detail
