// A widget's paint written straight into the picture it paints: the window's
// backing store, when that is a 32-bit image at scale 1. Its fills, copies and
// blends then cost what their pixels cost, with no painter set up and no clip built
// from the paint's region, 50 times a second for the live panel and the page. A
// paint into anything else (a grab into a pixmap, a scaled screen, a widget
// rendered through another painter) is not direct, and goes through a painter.
//
// A repaint made only of such paints can also be made without Qt's repaint pass:
// the widgets' paint events are sent in Qt's order straight into the backing
// store, and the area is shown.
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
    // widget: the widget painting; device and offset: what its redirected() gives
    // in its paint event, shared: its sharedPainter(); region: the paint event's
    // region, which is all the paint may change.
    DirectPaint(const QWidget* widget, QPaintDevice* device, QPoint offset, const QPainter* shared,
                const QRegion& region);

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

// Whether a direct paint fills with the brush: a plain opaque colour.
bool FillsDirectly(const QBrush& brush);

// A widget whose paint, where it says so, writes only through a direct paint.
class DirectPainted {
public:
    // Whether its paint of the area (its own coordinates) into a 32-bit picture at
    // scale 1 writes only fills, copies and blends.
    virtual bool PaintsDirectly(const QRect& area) const = 0;
    // Whether its paint covers whatever part of its field it is given with opaque
    // pixels, so that nothing beneath needs painting there.
    virtual bool CoversField() const = 0;

protected:
    ~DirectPainted() = default;
};

// Repaints the area of the base widget (its coordinates) straight into its
// window's backing store and shows it there: each widget the area reaches, the
// base first, gets its paint event in the order Qt would send it, but for the parts
// a child's field covers. Only for a base that Qt counts opaque, when the picture
// is a 32-bit image at scale 1, nothing else lies over the area, and every widget
// there paints directly. Returns 1, or 0 with nothing painted.
int RepaintDirectly(QWidget* base, const QRegion& area);

// Fills the paint's region of the widget with the brush: straight into the picture
// where it can, else through a painter over the bounds.
void FillPaintRegion(QWidget* widget, DirectPaint* direct, const QRect& bounds, const QBrush& brush);

}  // namespace plat::detail
