#pragma once

// Geometry of tiled images: pixel positions and tile numbers, rectangles, and
// the arithmetic that maps between image pixels, tiles and tile-local pixels.
// Tiles are 128 x 128 pixels; tile numbers are the floor of pixel / 128, so
// negative pixels fall in negative tiles.

#include <cstdint>

namespace kyTiledImage {

constexpr int kTileSize = 128;
constexpr int kTileShift = 7;
constexpr int kTileMask = kTileSize - 1;
constexpr int kTilePixels = kTileSize * kTileSize;

enum TileKind : int32_t { Empty = 0, Solid = 1, Filled = 2 };

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

struct Rect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(const Point& p) const;
    // From an il box (x, y, z, width, height, depth): z and depth are dropped.
    static Rect fromBox(int x, int y, int z, int width, int height, int depth);

    friend bool operator==(const Rect& a, const Rect& b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

constexpr Rect kEmptyRect{0, 0, 0, 0};
constexpr Rect kWholeTile{0, 0, kTileSize, kTileSize};

// Floor of c / 128.
inline int32_t tileNumber(int32_t c) { return c >= 0 ? c / kTileSize : (c + 1) / kTileSize - 1; }

Point tileOf(const Point& pixel);
// The tiles from the tile of (x, y) to the tile of the last pixel, as first
// column, first row, columns, rows.
Rect tileCover(const Rect& pixels);
Rect tileRectToPixels(const Rect& tiles);
// The tile's pixel rectangle intersected with `rect`, in image coordinates.
Rect clipToTile(const Rect& rect, const Point& tile);
Rect toTileLocal(const Rect& rect, const Point& tile);
// toTileLocal clipped to the whole tile.
Rect localClip(const Rect& rect, const Point& tile);
// Empty inputs, and rectangles that only touch, give the empty rectangle.
Rect intersect(const Rect& a, const Rect& b);

}  // namespace kyTiledImage
