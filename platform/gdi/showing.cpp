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
#include "platform/ui/window_internal.h"

namespace plat::detail {

namespace {

constexpr int kTileHeight = 8;
constexpr int kNarrowestTile = 32;
constexpr int kTileColumns = 64;  // one bit each in a word

QRect TileRect(const Window* window, int row, int column) {
    QRect tile(column * window->tileWidth, row * kTileHeight, window->tileWidth, kTileHeight);
    return tile.intersected(window->surface.rect());
}

// Copies the tile into the shown image when any of its rows differs.
bool CopyIfChanged(Window* window, const QRect& tile) {
    const size_t offset = static_cast<size_t>(tile.left()) * sizeof(QRgb);
    const size_t bytes = static_cast<size_t>(tile.width()) * sizeof(QRgb);
    int y = tile.top();
    while (y <= tile.bottom() &&
           std::memcmp(window->surface.constScanLine(y) + offset, window->shown.constScanLine(y) + offset, bytes) == 0)
        ++y;
    if (y > tile.bottom()) return false;
    uchar* shown = window->shown.bits();
    const qsizetype stride = window->shown.bytesPerLine();
    for (; y <= tile.bottom(); ++y)
        std::memcpy(shown + y * stride + offset, window->surface.constScanLine(y) + offset, bytes);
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
    for (size_t row = 0; row < window->drawnTiles.size(); ++row) {
        uint64_t columns = window->drawnTiles[row];
        window->drawnTiles[row] = 0;
        for (; columns != 0; columns &= columns - 1) {
            QRect tile = TileRect(window, static_cast<int>(row), std::countr_zero(columns));
            if (CopyIfChanged(window, tile)) AddChanged(window, tile);
        }
    }
    if (window->changedTiles.empty() || window->widget == nullptr || !window->widget->isVisible()) return;
    QRegion changed;
    changed.setRects(window->changedTiles.data(), static_cast<int>(window->changedTiles.size()));
    window->widget->repaint(changed);
}

}  // namespace plat::detail
