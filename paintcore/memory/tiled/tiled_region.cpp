/*
 * Each operation walks the tiles a pixel rectangle touches and works on one node at a time, in
 * that tile's local coordinates. Filling and writing depend on setRegionKind having given the
 * nodes storage first; compaction is the way back, from Filled to a kind without a page. A tile
 * that fails turns the result false, and the walk still goes on to the rest.
 */
#include "paintcore/memory/tiled/tiled_region.h"

#include "paintcore/memory/tiled/tiled_iterator.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kyTiledImage {

namespace {

using Walk = TypedTileIteratorRect<Type>;
using ConstWalk = TypedTileIteratorRect<ConstType>;

// Where the current tile's part starts in a caller buffer of the rectangle.
template <typename Iterator, typename Byte>
Byte* partStart(const Iterator& walk, Byte* buffer, const Rect& pixels, int rowBytes, int bpp)
{
    // Both rectangles are in image pixels, so their difference is the offset: for a rectangle
    // starting at x = 100 with 4-byte pixels, the tile that starts at x = 128 begins 28 pixels, or
    // 112 bytes, into the row.
    const Rect clipped = walk.clippedRect();
    return buffer + static_cast<ptrdiff_t>(clipped.y - pixels.y) * rowBytes +
           static_cast<ptrdiff_t>(clipped.x - pixels.x) * bpp;
}

}  // namespace

bool setRegionKind(Image& image, const Rect& pixels, TileKind kind, bool preserve)
{
    bool done = true;
    // A kind change always puts a new tile in the node and never writes into
    // the old one, so a shared tile needs no private copy here.
    for (Walk walk(image, pixels); walk.valid(); walk.next()) {
        TileKind wanted = kind;
        // Solid asked for a 200 x 128 rectangle at the origin makes the first tile Solid, while
        // the second, covered for 72 columns, becomes Filled.
        if (kind != Filled && walk.isEdge() && walk.localRect() != kWholeTile)
            wanted = Filled;
        if (!walk.node()->setKind(wanted, image, preserve))
            done = false;
    }
    return done;
}

bool fillRegion(Image& image, const void* pixel, const Rect& pixels)
{
    bool done = true;
    for (Walk walk(image, pixels); walk.valid(); walk.next()) {
        TileNodeWriter writer(walk.node());
        TileNode* node = walk.node();
        // An Empty node has no tile to write into.
        if (!writer.ok() || node->kind() == Empty) {
            done = false;
            continue;
        }
        const Rect local = walk.localRect();
        if (node->kind() == Solid) {
            if (local == kWholeTile)
                node->fill(pixel);
        } else {
            node->fillRect(pixel, local);
        }
    }
    return done;
}

bool writeRegion(Image& image, const void* source, const Rect& pixels, int rowBytes)
{
    const int bpp = image.bytesPerPixel();
    if (rowBytes == 0)
        rowBytes = pixels.width * bpp;
    bool done = true;
    for (Walk walk(image, pixels); walk.valid(); walk.next()) {
        TileNodeWriter writer(walk.node());
        if (!writer.ok() || walk.node()->kind() != Filled) {
            done = false;
            continue;
        }
        walk.node()->writeRect(partStart(walk, static_cast<const uint8_t*>(source), pixels, rowBytes, bpp), rowBytes,
                               walk.localRect());
    }
    return done;
}

void readRegion(const Image& image, void* destination, const Rect& pixels, int rowBytes)
{
    const int bpp = image.bytesPerPixel();
    if (rowBytes == 0)
        rowBytes = pixels.width * bpp;
    // Places outside the grid are not visited, so the caller's buffer keeps its old bytes there.
    for (ConstWalk walk(image, pixels); walk.valid(); walk.next()) {
        TileNodeReader reader(walk.node());
        walk.node()->read(partStart(walk, static_cast<uint8_t*>(destination), pixels, rowBytes, bpp), rowBytes,
                          walk.localRect(), image);
    }
}

bool compactRegion(Image& image, const Rect& pixels, const void* emptyPixel)
{
    const int bpp = image.bytesPerPixel();
    const int tileRowBytes = bpp * kTileSize;
    bool done = true;
    for (Walk walk(image, pixels); walk.valid(); walk.next()) {
        TileNode* node = walk.node();
        if (node->kind() != Filled)
            continue;
        // Compaction only replaces the node's tile, so a shared tile needs no
        // private copy: reading it is enough.
        TileNodeReader reader(node);
        const void* buffer = node->tilePointer()->constData();
        // Tested before the general case, so that a tile full of this value ends up Empty and not
        // Solid.
        if (isUniform(buffer, tileRowBytes, kTileSize, kTileSize, emptyPixel, bpp)) {
            node->setKind(Empty, image, false);
            continue;
        }
        uint8_t first[8];
        // Copied out because setKind replaces the tile that `buffer` points into, and fill needs
        // the value after that. Pixels may be 8 bytes at most.
        std::memcpy(first, buffer, static_cast<size_t>(bpp));
        if (isUniform(buffer, tileRowBytes, kTileSize, kTileSize, first, bpp)) {
            if (node->setKind(Solid, image, false))
                node->fill(first);
            else
                done = false;
        }
    }
    return done;
}

}  // namespace kyTiledImage
