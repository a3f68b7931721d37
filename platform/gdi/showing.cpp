// What the screen shows of a registered-class window: its shown image, which the
// window system copies to the screen, and the tiles of the surface drawn into since
// they were last shown. Showing copies into the shown image only the drawn tiles
// that differ from it, and puts only those on the screen: a paint that draws the
// same picture again costs no copy at all, and the controls over the window are
// drawn again only where something under them changed.
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/ui/direct_paint.h"
#include "platform/ui/window_internal.h"

namespace plat::detail {

namespace {

constexpr int kNarrowestTile = 32;
constexpr int kTileColumns = 64;  // one bit each in a word

// The rows of pixels of the surface and of the shown image.
struct Pictures {
    explicit Pictures(Window* window)
        : surface(window->surface.constBits()),
          shown(window->shown.bits()),
          surfaceStride(window->surface.bytesPerLine()),
          shownStride(window->shown.bytesPerLine()) {}
    const uchar* SurfaceRow(int y, size_t offset) const { return surface + y * surfaceStride + offset; }
    uchar* ShownRow(int y, size_t offset) const { return shown + y * shownStride + offset; }
    const uchar* surface;
    uchar* shown;
    qsizetype surfaceStride, shownStride;
};

// The rectangle of tiles first..last of a row of tiles, within the surface.
QRect TilesRect(const Window* window, int row, int first, int last) {
    QRect tiles(first * window->tileWidth, row * kTileHeight, (last - first + 1) * window->tileWidth, kTileHeight);
    return tiles.intersected(window->surface.rect());
}

// The first row of the rectangle in which the surface differs from the shown image,
// or past its bottom.
int FirstDifferentRow(const Pictures& p, const QRect& area) {
    const size_t offset = static_cast<size_t>(area.left()) * sizeof(QRgb);
    const size_t bytes = static_cast<size_t>(area.width()) * sizeof(QRgb);
    int y = area.top();
    while (y <= area.bottom() && std::memcmp(p.SurfaceRow(y, offset), p.ShownRow(y, offset), bytes) == 0) ++y;
    return y;
}

// Copies the tile into the shown image when any of its rows differs.
bool CopyIfChanged(const Pictures& p, const QRect& tile) {
    int y = FirstDifferentRow(p, tile);
    if (y > tile.bottom()) return false;
    const size_t offset = static_cast<size_t>(tile.left()) * sizeof(QRgb);
    const size_t bytes = static_cast<size_t>(tile.width()) * sizeof(QRgb);
    for (; y <= tile.bottom(); ++y) std::memcpy(p.ShownRow(y, offset), p.SurfaceRow(y, offset), bytes);
    return true;
}

// Adds the tile to the changed ones, joined with its left neighbour in the same row.
void AddChanged(Window* window, const QRect& tile) {
    std::vector<QRect>& changed = window->changedTiles;
    if (!changed.empty() && changed.back().top() == tile.top() && changed.back().right() + 1 == tile.left()) {
        changed.back().setRight(tile.right());
    } else {
        changed.push_back(tile);
    }
}

// Takes the first run of neighbouring drawn tiles off the row's columns. A run that
// the paint left as it was (most of them) costs one comparison per row of pixels;
// otherwise each of its tiles is compared and copied.
void ShowRun(Window* window, const Pictures& p, int row, uint64_t* columns) {
    const int first = std::countr_zero(*columns);
    const int count = std::countr_one(*columns >> first);
    *columns &= count == kTileColumns ? 0 : ~(((uint64_t{1} << count) - 1) << first);
    QRect run = TilesRect(window, row, first, first + count - 1);
    if (FirstDifferentRow(p, run) > run.bottom()) return;
    for (int column = first; column < first + count; ++column) {
        QRect tile = TilesRect(window, row, column, column);
        if (CopyIfChanged(p, tile)) AddChanged(window, tile);
    }
}

}  // namespace

void NoteDrawn(Hdc dc, const QRect& area) {
    Window* window = dc->window;
    if (window == nullptr || window->drawnTiles.empty()) return;
    QRect drawn = area.intersected(window->surface.rect());
    if (drawn.isEmpty()) return;
    const int first = drawn.left() / window->tileWidth;
    const int last = drawn.right() / window->tileWidth;
    const uint64_t columns = (last - first == kTileColumns - 1 ? ~uint64_t{0} : (uint64_t{1} << (last - first + 1)) - 1)
                             << first;
    for (int row = drawn.top() / kTileHeight; row <= drawn.bottom() / kTileHeight; ++row)
        window->drawnTiles[static_cast<size_t>(row)] |= columns;
}

// The rows come cut to the drawable rectangle.
void ChangedRows::Flush() {
    if (dc_ == nullptr || left_ > right_) return;
    NoteDrawn(dc_, QRect(QPoint(static_cast<int>(left_), static_cast<int>(top_)),
                         QPoint(static_cast<int>(right_), static_cast<int>(bottom_))));
    left_ = top_ = INT64_MAX;
    right_ = bottom_ = INT64_MIN;
}

// The shown image shares the surface's pixels until the program first draws
// something different into it: a window that only ever shows its background costs
// one image, not two.
void MatchShownImage(Window* window) {
    const QImage& surface = window->surface;
    window->shown = surface;
    if (surface.isNull()) {
        window->drawnTiles.clear();
        return;
    }
    window->tileWidth = std::max(kNarrowestTile, (surface.width() + kTileColumns - 1) / kTileColumns);
    window->drawnTiles.assign(static_cast<size_t>((surface.height() + kTileHeight - 1) / kTileHeight), 0);
}

void ShowDrawnTiles(Window* window) {
    window->changedTiles.clear();
    if (window->surface.constBits() == window->shown.constBits()) {
        std::fill(window->drawnTiles.begin(), window->drawnTiles.end(), 0);
        return;
    }
    const Pictures pictures(window);
    for (size_t row = 0; row < window->drawnTiles.size(); ++row) {
        uint64_t columns = window->drawnTiles[row];
        window->drawnTiles[row] = 0;
        while (columns != 0) ShowRun(window, pictures, static_cast<int>(row), &columns);
    }
    if (window->changedTiles.empty() || window->widget == nullptr || !window->widget->isVisible()) return;
    QRegion changed;
    changed.setRects(window->changedTiles.data(), static_cast<int>(window->changedTiles.size()));
    if (!RepaintDirectly(window->widget, changed)) window->widget->repaint(changed);
}

}  // namespace plat::detail
