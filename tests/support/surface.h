// A white memory surface to draw on through the drawing layer, read back pixel by
// pixel: as an image, or as the set of pixels that are no longer white. Given an
// ink colour, a one-pixel pen of it is selected and kept until the end.
#pragma once

#include <set>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/ui/test_drivers.h"

class Surface {
public:
    static constexpr plat::Colorref PAPER = 0xFFFFFF;

    Surface(int width, int height) : width_(width), height_(height) {
        dc_ = plat::CreateCompatibleDC(nullptr);
        bitmap_ = plat::CreateCompatibleBitmap(dc_, width, height);
        plat::SelectObject(dc_, bitmap_);
        plat::PatBlt(dc_, 0, 0, width, height, plat::WHITENESS);
    }
    Surface(int width, int height, plat::Colorref ink) : Surface(width, height) {
        pen_ = plat::CreatePen(plat::PS_SOLID, 0, ink);
        plat::SelectObject(dc_, pen_);
    }
    ~Surface() {
        plat::DeleteDC(dc_);
        plat::DeleteObject(bitmap_);
        if (pen_) plat::DeleteObject(pen_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    plat::Hdc dc() const { return dc_; }

    plat::PixelImage Image() const {
        plat::PixelImage image;
        image.width = width_;
        image.height = height_;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) image.pixels.push_back(plat::GetPixel(dc_, x, y));
        return image;
    }

    // The pixels (x, y) drawn on, whatever their colour.
    std::set<std::pair<int, int>> Inked() const {
        std::set<std::pair<int, int>> inked;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (plat::GetPixel(dc_, x, y) != PAPER) inked.insert({x, y});
        return inked;
    }

private:
    int width_, height_;
    plat::Hdc dc_;
    plat::Hbitmap bitmap_;
    plat::Hpen pen_ = nullptr;
};
