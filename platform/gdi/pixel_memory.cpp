// Pixel images for window surfaces and bitmaps, in memory that the system may back
// with large pages: filling a fresh image of several megabytes then costs a few
// page faults instead of thousands.
#include <sys/mman.h>

#include <cstdlib>

#include "platform/gdi/gdi_internal.h"

namespace plat::detail {

namespace {

constexpr size_t LARGE_PAGE = size_t{2} << 20;

void FreePixels(void* pixels) {
    std::free(pixels);
}

}  // namespace

QImage NewPixelImage(int width, int height) {
    if (width <= 0 || height <= 0) return QImage();
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t bytes = stride * static_cast<size_t>(height);
    if (bytes < LARGE_PAGE) return QImage(width, height, QImage::Format_RGB32);
    size_t rounded = (bytes + LARGE_PAGE - 1) / LARGE_PAGE * LARGE_PAGE;
    void* pixels = std::aligned_alloc(LARGE_PAGE, rounded);
    if (pixels == nullptr) return QImage();
    madvise(pixels, rounded, MADV_HUGEPAGE);
    return QImage(static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(stride), QImage::Format_RGB32,
                  FreePixels, pixels);
}

}  // namespace plat::detail
