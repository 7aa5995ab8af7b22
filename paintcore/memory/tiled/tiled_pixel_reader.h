#pragma once

// Direct pixel addressing over a rectangle of a tiled image: one node reader
// (or writer) per covered tile, held for the life of the object, so that a
// pixel's address costs one index, two shifts and two masks. Several threads
// may ask one reader at once while nobody changes the image's nodes.

#include "foundation/core/reference_count.h"
#include "paintcore/memory/tiled/tiled_iterator.h"

#include <cstddef>
#include <vector>

namespace kyTiledImage {

// The node handles of the tiles that cover a rectangle, in walk order.
template <typename Handle>
class CoveredTiles {
public:
    template <typename Access>
    void take(TypedTileIteratorRect<Access> walk, const Rect& pixels)
    {
        asked = pixels;
        originX = tileNumber(pixels.x) * kTileSize;
        originY = tileNumber(pixels.y) * kTileSize;
        columns = walk.tileColumns();
        rows = walk.tileRows();
        handles.clear();
        if (columns > 0 && rows > 0)
            handles.reserve(static_cast<size_t>(columns) * rows);
        for (; walk.valid(); walk.next())
            handles.emplace_back(walk.node());
    }

    // The handle of the tile holding (x, y) and the pixel's index in it.
    const Handle& at(int x, int y, int& pixelInTile) const
    {
        const int dx = x - originX;
        const int dy = y - originY;
        pixelInTile = (dy & kTileMask) * kTileSize + (dx & kTileMask);
        return handles[static_cast<size_t>((dx >> kTileShift) + (dy >> kTileShift) * columns)];
    }

    const std::vector<Handle>& all() const { return handles; }

private:
    std::vector<Handle> handles;
    int columns = 0;
    int rows = 0;
    Rect asked;
    int originX = 0;
    int originY = 0;
};

class PixelReader : public ky::ReferenceCount {
public:
    // The rectangle must lie inside the image's grid.
    PixelReader(const Image& image, const Rect& pixels);
    PixelReader(const PixelReader&) = delete;
    PixelReader& operator=(const PixelReader&) = delete;

    // For pixels of the rectangle only; read-only use. A uniform cell answers
    // the address of its one value for all of its pixels.
    virtual const void* pixelAddress(int x, int y) const = 0;
    // How the `count` pixels of row y from x on lie, all in the rectangle:
    // Contiguous (one after another from *address), Repeated (every one is
    // the value at *address) or Scattered (ask pixel by pixel).
    enum RunLayout { Scattered = 0, Contiguous = 1, Repeated = 2 };
    virtual RunLayout runAddress(int x, int y, int count, const void** address) const
    {
        (void)x, (void)y, (void)count, (void)address;
        return Scattered;
    }
    // How the tile holding (x, y) lies: Contiguous (*address is its first
    // pixel, rows kTileSize pixels apart), Repeated (*address is its one
    // value) or Scattered (ask pixel by pixel).
    virtual RunLayout tileAt(int x, int y, const void** address) const
    {
        (void)x, (void)y, (void)address;
        return Scattered;
    }

protected:
    const Image* image;
    CoveredTiles<TileNodeReader> tiles;
};

template <typename P>
class TypedPixelReader : public PixelReader {
public:
    TypedPixelReader(const Image& image, const Rect& pixels) : PixelReader(image, pixels) {}

    const void* pixelAddress(int x, int y) const override
    {
        int pixel = 0;
        const TileNode* node = tiles.at(x, y, pixel).node();
        if (node->kind() == Filled)
            return static_cast<const P*>(node->tilePointer()->constData()) + pixel;
        return node->uniformValue(*image);
    }
    RunLayout runAddress(int x, int y, int count, const void** address) const override
    {
        if (tileNumber(x) != tileNumber(x + count - 1))
            return Scattered;
        int pixel = 0;
        const TileNode* node = tiles.at(x, y, pixel).node();
        if (node->kind() == Filled) {
            *address = static_cast<const P*>(node->tilePointer()->constData()) + pixel;
            return Contiguous;
        }
        *address = node->uniformValue(*image);
        return Repeated;
    }
    RunLayout tileAt(int x, int y, const void** address) const override
    {
        int pixel = 0;
        const TileNode* node = tiles.at(x, y, pixel).node();
        if (node->kind() == Filled) {
            *address = node->tilePointer()->constData();
            return Contiguous;
        }
        *address = node->uniformValue(*image);
        return Repeated;
    }
};

// The writing twin: it lays the image's bounds over its rectangle, gives
// every covered node a private tile and answers writable addresses in Filled
// tiles; null for a pixel of a tile that is not Filled (callers make the
// tiles they write Filled first).
class PixelWriter : public ky::ReferenceCount {
public:
    PixelWriter(Image& image, const Rect& pixels);
    PixelWriter(const PixelWriter&) = delete;
    PixelWriter& operator=(const PixelWriter&) = delete;

    void* pixelAddress(int x, int y) const;
    // False when a shared tile could not be copied for writing.
    bool ok() const;

private:
    Image* image;
    CoveredTiles<TileNodeWriter> tiles;
};

}  // namespace kyTiledImage
