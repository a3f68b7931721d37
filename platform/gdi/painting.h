// Painting windows: the persistent image behind every window of a registered class,
// invalidation, the erase-background message and the paint contexts.
//
// Contract:
// - Every window of a registered class owns an image of its client area that keeps
//   every pixel drawn into it until something draws over it. The screen shows that
//   image; the window system's own redraws only copy it. So a paint that draws
//   nothing somewhere leaves the previous picture there.
// - The image starts, and starts again whenever the window turns from hidden to
//   visible, as the grey 0xB0B0B0 of an uncovered screen, and the window is then
//   invalid with an erase pending. A size change makes a CS_HREDRAW / CS_VREDRAW
//   window invalid with erase; new area is grey.
// - InvalidateRect(hwnd, rect, erase) marks the rectangle (the whole client area for
//   none) for the next paint; with erase it also asks for an erase. Hiding or
//   destroying a child asks its nearest registered-class ancestor for an erase and a
//   paint of that area. Nothing else ever asks for an erase: WM_ERASEBKGND is sent
//   only when the window becomes visible, is invalidated with erase, or loses a child
//   over it.
// - BeginPaint sends the pending WM_ERASEBKGND first (with the paint context in
//   wParam; at most once per paint), marks the window valid, and gives a context that
//   clips to the invalid rectangle; PaintStruct::erase is 1 when the erase message
//   gave 0. Until EndPaint the screen keeps showing the picture from before the
//   paint; EndPaint puts on the screen, before it returns, the pixels that the paint
//   changed, and only those (a paint that draws the same picture again shows nothing
//   anew, and the controls over the window are drawn again only where something
//   under them changed).
// - UpdateWindow paints now, before it returns and without processing any other
//   message: WM_PAINT to the window when it is visible and invalid, then likewise to
//   each of its descendants, parent before children, in creation order.
// - A standard control always shows its own state: the window system draws it again
//   whenever that changes. InvalidateRect and UpdateWindow leave it alone.
// - GetDC gives a context on the whole image; ReleaseDC shows what was drawn, as
//   EndPaint does.
// - GetImageChangeCount counts what may have changed a window's image other than its
//   own paints: the image starting again or changing size, an erase message sent by
//   BeginPaint, a context of GetDC released. While it stays the same, the image holds
//   exactly what the window's paints drew, so a painter that remembers what it drew
//   may leave out what would come out the same.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/ui/types.h"

namespace plat {

struct PaintStruct {
    Hdc dc;
    int erase;
    Rect paint;
};

Hdc BeginPaint(Hwnd hwnd, PaintStruct* paint);
int EndPaint(Hwnd hwnd, const PaintStruct* paint);
Hdc GetDC(Hwnd hwnd);
int ReleaseDC(Hwnd hwnd, Hdc dc);
int InvalidateRect(Hwnd hwnd, const Rect* rect, int erase);
uint32_t GetImageChangeCount(Hwnd hwnd);
int UpdateWindow(Hwnd hwnd);

}  // namespace plat
