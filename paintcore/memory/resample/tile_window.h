#pragma once

// What the nearest and bilinear lines of samples keep between samples: the
// part of one source tile that lies inside the filter's rectangle, so that a
// block of samples inside it is read straight from the tile after one
// compare per axis.

#include "paintcore/memory/resample/sample_runs.h"
#include "paintcore/memory/tiled/tiled_geometry.h"
#include "paintcore/memory/tiled/tiled_pixel_reader.h"

#include <cstdint>

namespace paintcore {

// std::floor to an int in fewer steps, for positions inside the int range.
inline int floorToInt(double x)
{
    const int i = static_cast<int>(x);
    return i - (x < i);
}

class TileWindow {
public:
    // A square block of `side` samples from (x, y): false until taken.
    explicit TileWindow(int side) : reach(side - 1) {}

    bool holds(int x, int y) const
    {
        return static_cast<unsigned>(x - left) < spanX && static_cast<unsigned>(y - bottom) < spanY;
    }
    // The tile holding (x, y), clipped to the rectangle [x0, x1) x [y0, y1);
    // false, holding nothing, when the reader answers it pixel by pixel.
    bool take(const kyTiledImage::PixelReader& source, int x, int y, int x0, int y0, int x1, int y1)
    {
        constexpr int kSide = kyTiledImage::kTileSize;
        const void* tile = nullptr;
        const kyTiledImage::PixelReader::RunLayout layout = source.tileAt(x, y, &tile);
        if (layout == kyTiledImage::PixelReader::Scattered) {
            forget();
            return false;
        }
        repeated = layout == kyTiledImage::PixelReader::Repeated;
        origin = static_cast<const uint32_t*>(tile);
        originX = kyTiledImage::tileNumber(x) * kSide;
        originY = kyTiledImage::tileNumber(y) * kSide;
        left = originX > x0 ? originX : x0;
        bottom = originY > y0 ? originY : y0;
        spanX = static_cast<unsigned>((originX + kSide < x1 ? originX + kSide : x1) - left - reach);
        spanY = static_cast<unsigned>((originY + kSide < y1 ? originY + kSide : y1) - bottom - reach);
        return true;
    }
    void forget() { spanX = spanY = 0; }

    // The word at (x, y) of the held tile, and whether the tile is one
    // repeated value (then every address is that value's).
    const uint32_t* at(int x, int y) const
    {
        return repeated ? origin : origin + (y - originY) * kyTiledImage::kTileSize + (x - originX);
    }
    bool isRepeated() const { return repeated; }
    // Whether a tile is held at all.
    bool isHeld() const { return spanX != 0 && spanY != 0; }
    // The held tile's words and the positions holds() accepts.
    TilePart part() const { return TilePart{origin, originX, originY, left, bottom, spanX, spanY}; }

private:
    int reach;
    int left = 0, bottom = 0;
    unsigned spanX = 0, spanY = 0;
    const uint32_t* origin = nullptr;
    int originX = 0, originY = 0;
    bool repeated = false;
};

}  // namespace paintcore
