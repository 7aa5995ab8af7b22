/*
 * Maps pixel rectangles to tile numbers and back, and clips them to single tiles. Tile walks use
 * tileCover to find their range, then clipToTile or localClip for the part of each tile that was
 * asked for. Rectangles are half-open: x + width is the first column outside.
 */
#include "paintcore/memory/tiled/tiled_geometry.h"

#include <algorithm>

namespace kyTiledImage {

bool Rect::contains(const Point& p) const
{
    if (width <= 0 || height <= 0)
        return false;
    return p.x >= x && p.x <= x + width - 1 && p.y >= y && p.y <= y + height - 1;
}

Rect Rect::fromBox(int x, int y, int, int width, int height, int) { return Rect{x, y, width, height}; }

Point tileOf(const Point& pixel) { return Point{tileNumber(pixel.x), tileNumber(pixel.y)}; }

Rect tileCover(const Rect& pixels)
{
    const int32_t firstColumn = tileNumber(pixels.x);
    const int32_t firstRow = tileNumber(pixels.y);
    // The last pixel decides, not the edge after it: x = 0 with width 128 ends at pixel 127 and
    // covers one tile, while width 129 covers two.
    const int32_t lastColumn = tileNumber(pixels.x + pixels.width - 1);
    const int32_t lastRow = tileNumber(pixels.y + pixels.height - 1);
    return Rect{firstColumn, firstRow, lastColumn - firstColumn + 1, lastRow - firstRow + 1};
}

Rect tileRectToPixels(const Rect& tiles)
{
    return Rect{tiles.x * kTileSize, tiles.y * kTileSize, tiles.width * kTileSize, tiles.height * kTileSize};
}

Rect clipToTile(const Rect& rect, const Point& tile)
{
    return intersect(Rect{tile.x * kTileSize, tile.y * kTileSize, kTileSize, kTileSize}, rect);
}

Rect toTileLocal(const Rect& rect, const Point& tile)
{
    return Rect{rect.x - tile.x * kTileSize, rect.y - tile.y * kTileSize, rect.width, rect.height};
}

// For x = 100, width = 100 and tile column 1, the local x is -28 and the right edge 72, which
// clips to columns 0 to 71.
Rect localClip(const Rect& rect, const Point& tile) { return intersect(toTileLocal(rect, tile), kWholeTile); }

Rect intersect(const Rect& a, const Rect& b)
{
    if (a.empty() || b.empty())
        return kEmptyRect;
    const int32_t left = std::max(a.x, b.x);
    const int32_t top = std::max(a.y, b.y);
    const int32_t right = std::min(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::min(a.y + a.height, b.y + b.height);
    if (left < right && top < bottom)
        return Rect{left, top, right - left, bottom - top};
    return kEmptyRect;
}

}  // namespace kyTiledImage
